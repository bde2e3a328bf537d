// The name boxes whose text goes into a single-byte field of a file (a game
// slot's name in GAMESTAT.DAT, a colour's name in the colour table): a
// character the field cannot hold, typed or pasted, is refused as it comes,
// and a longer text is cut to the field in the box, so that what the box
// shows is what is stored; any other text is stored as shown.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <functional>
#include <string>

#include "platform/ansi_text.h"
#include "shell/game_slots.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmGLIST.h"
#include "store/bytes.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/storable_entries.h"
#include "support/ui/typed_boxes.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace stored_names_test {

// A name box, and what its field holds once the window has stored the box.
struct NameBox {
    const char* what;
    std::function<QLineEdit&()> open;
    std::function<std::string()> stored;
    std::size_t length;
};

void PrintTo(const NameBox& box, std::ostream* out) { *out << box.what; }

// Slot 5's name, stored as the player moves on to slot 3 and read back from
// GAMESTAT.DAT; slot 5 is chosen again to go on.
NameBox SlotName() {
    return {"a game slot's name",
            [] () -> QLineEdit& {
                frmGLIST& list = frmGLIST::Default();
                list.Show();
                test::ProcessEvents();
                list.cmdGame(5).Press();
                return list.txtGame(5);
            },
            [] {
                frmGLIST::Default().cmdGame(3).Press();
                const std::string name = ReadSlotRecord(CurrentSession().programFolder, 5).GameName;
                frmGLIST::Default().cmdGame(5).Press();
                return name;
            },
            kSlotNameLength};
}

// Colour 3's name, stored as the palette unloads.
NameBox ColourName() {
    return {"a colour's name",
            [] () -> QLineEdit& {
                frmColor& palette = frmColor::Default();
                palette.Show();
                return palette.txtColor(3);
            },
            [] {
                frmColor::UnloadDefault();
                return CurrentRaceColors().ColorNameTable[3];
            },
            kColorNameLength};
}

class StoredNames : public ::testing::TestWithParam<NameBox> {
protected:
    void SetUp() override {
        test::ResetProgramState();
        CurrentSession().programFolder = dir_.makeDir("program");
    }
    void TearDown() override {
        frmColor::UnloadDefault();
        frmGLIST::UnloadDefault();
        test::ProcessEvents();
        CurrentSession() = Session{};
    }
    test::TempDir dir_;
};

TEST_P(StoredNames, WhatTheBoxShowsIsWhatIsStored) {
    const NameBox& name = GetParam();
    const int length = static_cast<int>(name.length);
    for (const test::StorableEntry& e : test::StorableEntries(length)) {
        SCOPED_TRACE(e.what);
        QLineEdit& box = name.open();
        test::TypeOverBox(box, test::StorableEntryStart());
        test::EnterOverBox(box, e);
        EXPECT_EQ(box.text(), test::StorableEntryShown(e, length));
        const QString shown = box.text();
        EXPECT_EQ(name.stored(), PadText(platform::ToAnsi(shown), name.length));
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, StoredNames, ::testing::Values(SlotName(), ColourName()));

}  // namespace stored_names_test
}  // namespace vk
