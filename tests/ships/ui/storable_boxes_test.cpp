// The boxes of a loaded race whose text goes into a single-byte field (a
// ship's name, a friendly code, a task's name, the note lines): a character
// the field cannot hold, typed or pasted, is refused as it comes, and a
// longer text is cut to the field in the box, so that what the box shows is
// what is stored, byte for byte, and what the turn sends the host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "messages/notes.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/message_ops.h"
#include "platform/ansi_text.h"
#include "shell/ui/common_dialogs.h"
#include "ships/cargo_fixture.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "ship_screen_support.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/records.h"
#include "support/ui/program_state.h"
#include "support/ui/storable_entries.h"
#include "support/ui/typed_boxes.h"
#include "support/ui/window_helpers.h"
#include "tools/ui/frmTask.h"
#include "turns/turn_file.h"

namespace vk {
namespace storable_boxes_test {

using test::kCargoRace;
using test::kLoner;

// Puts the player's text into a box: the box keeps what it was given.
using Fill = std::function<void(QLineEdit&)>;

// A box of a window: opened, filled, its text stored as the window stores
// it; the field as stored comes back (and, for a ship's name, what the
// turn sends).
struct StorableBox {
    const char* what;
    std::size_t length;
    std::function<std::string(const std::filesystem::path& game, const Fill& fill)> fillAndStore;
    std::function<std::string(const std::filesystem::path& game)> sent;
};

void PrintTo(const StorableBox& box, std::ostream* out) { *out << box.what; }

RandomAccessFile& Notes() { return CurrentRecords().slots[DataSlot::Notes]; }

StorableBox ShipName() {
    return {"a ship's name", kShipNameLength,
            [](const std::filesystem::path& game, const Fill& fill) {
                frmShip& screen = test::OpenShipScreen();
                test::WhenActivated("frmGetStr", [fill] {
                    fill(*frmGetStr::Default().txtText);
                    frmGetStr::Default().cmdEnter->Press();
                    if (frmGetStr::IsLoaded()) frmGetStr::Default().cmdCancel->Press();  // a text it would not take
                });
                test::TypeChar(screen, 'n');
                return test::ShipOnDisk(game, kLoner).Name;
            },
            [](const std::filesystem::path& game) {
                const test::DecodedTurn turn = test::CompileCargoTurn(game);
                const test::DecodedCommand* name =
                    test::FindCommand(turn, static_cast<int>(TurnCode::ShipSetName), kLoner);
                return name ? std::string(name->payload.begin(), name->payload.end()) : std::string("(not sent)");
            }};
}

StorableBox FriendlyCode() {
    return {"a friendly code", kFriendlyCodeLength,
            [](const std::filesystem::path&, const Fill& fill) {
                test::WhenActivated("frmFcode", [fill] {
                    fill(*frmFcode::Default().txtFcode);
                    frmFcode::Default().cmdEnter->Press();
                    if (frmFcode::IsLoaded()) frmFcode::Default().cmdCancel->Press();  // a text it would not take
                });
                const auto code = ships::AskFriendlyCode(ships::CodeFor::Ship, "abc", nullptr);
                test::ProcessEvents();  // the unloaded dialog is deleted from the main loop
                return code.value_or("(none)");
            },
            {}};
}

StorableBox TaskName() {
    return {"a task's name", kTaskNameLength,
            [](const std::filesystem::path& game, const Fill& fill) {
                OpenWaypointWindow();
                frmWayPoint& waypoints = frmWayPoint::Default();
                EXPECT_TRUE(test::WaitFor([&] { return !test::ReadFile(game / "TASK3.DAT").empty(); }));
                waypoints.optAW(1).SetValue(true);
                waypoints.cmdTask->Press();
                frmTask& task = frmTask::Default();
                Q_EMIT task.taskl(2).Click();
                fill(*task.txtTask);
                task.cmdEnter->Press();
                test::ProcessEvents();
                return LoadTask(game, kCargoRace, 2).Name;
            },
            {}};
}

StorableBox PlanetNoteLine() {
    return {"a planet note's line", kPlanetNoteLineLength,
            [](const std::filesystem::path&, const Fill& fill) {
                messages::ShowNoteWindow(test::kHomePlanet);
                frmNote& note = frmNote::Default();
                fill(*note.txtNote2);
                note.cmdSave->Press();
                return PadText(LoadPlanetNote(Notes(), test::kHomePlanet).line2, kPlanetNoteLineLength);
            },
            {}};
}

StorableBox ShipNote() {
    return {"a ship note", kNoteSize,
            [](const std::filesystem::path&, const Fill& fill) {
                messages::ShowShipNoteWindow(kLoner);
                frmNoteS& note = frmNoteS::Default();
                fill(*note.txtNote);
                note.cmdSave->Press();
                return PadText(LoadShipNote(Notes(), kLoner), kNoteSize);
            },
            {}};
}

class StorableBoxes : public ::testing::TestWithParam<StorableBox> {
protected:
    void SetUp() override {
        test::ResetProgramState();
        race_ = std::make_unique<test::CargoRace>();
        race_->selectShip(kLoner);
    }
    void TearDown() override {
        test::UnloadAllWindows();
        race_.reset();
        test::ResetProgramState();
    }
    std::unique_ptr<test::CargoRace> race_;
};

TEST_P(StorableBoxes, WhatTheBoxShowsIsWhatIsStored) {
    const StorableBox& box = GetParam();
    const int length = static_cast<int>(box.length);
    for (const test::StorableEntry& e : test::StorableEntries(length)) {
        SCOPED_TRACE(e.what);
        std::optional<QString> shown;
        const std::string stored = box.fillAndStore(race_->game(), [&](QLineEdit& line) {
            test::TypeOverBox(line, test::StorableEntryStart());
            test::EnterOverBox(line, e);
            shown = line.text();
        });
        ASSERT_TRUE(shown.has_value()) << "the box was not reached";
        EXPECT_EQ(*shown, test::StorableEntryShown(e, length));
        const std::string expected = PadText(platform::ToAnsi(*shown), box.length);
        EXPECT_EQ(stored, expected);
        if (box.sent) {
            EXPECT_EQ(box.sent(race_->game()), expected) << "sent to the host";
        }
        test::UnloadAllWindows();
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, StorableBoxes,
                         ::testing::Values(ShipName(), FriendlyCode(), TaskName(), PlanetNoteLine(), ShipNote()));

}  // namespace storable_boxes_test
}  // namespace vk
