// The race window's size at the Large text size under a window manager: a
// race loaded again after Back, and again after a fresh start of the program
// (the preferences written and read back), comes up at the size it was left
// at, frame and all, and stores that size again.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "store/gen_record.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace race_window_size_test {

constexpr int kRace = 3;
constexpr std::int16_t kLargeText = 200;

// The outer size, in twips, as the race window reports and stores it.
struct OuterSize {
    int width = 0;
    int height = 0;
    bool operator==(const OuterSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OuterSize& size) {
    return out << size.width << " x " << size.height << " twips";
}

OuterSize SizeOf(const frmRace& window) { return {window.Width(), window.Height()}; }
OuterSize StoredSize() {
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    return {slot.Width, slot.Height};
}

// How the player leaves the window in its first session: at the size it
// took, or dragged larger by its frame.
struct SizeCase {
    const char* what;
    int widerBy = 0;   // pixels
    int tallerBy = 0;  // pixels
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.what; }

class RaceWindowSize : public ::testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        StartProgram();
        test::Universe universe = test::DemoUniverse(kRace);
        universe.write(game_, program_);
        ASSERT_TRUE(WriteUnpackedFlag(game_, kRace, 1));
        // A race never loaded: its preference file is empty, so the text size
        // set here holds at its first load.
        CurrentPreferences().WindowScalePercents[1] = kLargeText;
    }
    void TearDown() override { test::ResetProgramState(); }

    // What a start of the program does for the race window: the window hooks,
    // the race window loaded hidden, the race list shown.
    void StartProgram() {
        const test::SlotFolders folders = test::UseSlotFolders(dir_);
        program_ = folders.program;
        game_ = folders.game;
        InstallPreferenceWindowHooks();
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        frmRace::Default();
        frmRacePick::Default().Show();
        EXPECT_TRUE(test::WaitForFrame(frmRacePick::Default()));
    }

    // A fresh start: everything in memory is gone, only the files remain.
    void RestartProgram() {
        test::ResetProgramState();
        StartProgram();
    }

    // Loads the race from the race list; the race window once framed.
    static frmRace& LoadRace() {
        frmRacePick::Default().cmdRace(kRace).Press();
        frmRace& window = frmRace::Default();
        EXPECT_TRUE(test::WaitForFrame(window));
        return window;
    }

    // The window's size once the window manager has settled it, when that is
    // `expected` (else after the usual deadline, what it is then).
    static OuterSize SettledSize(const frmRace& window, const OuterSize& expected) {
        test::WaitFor([&] { return SizeOf(window) == expected; });
        return SizeOf(window);
    }

    static void Back(frmRace& window) {
        window.cmdBack->Press();
        test::ProcessEvents();
        ASSERT_FALSE(frmRace::IsLoaded());
    }

    test::TempDir dir_;
    std::filesystem::path program_, game_;
};

TEST_P(RaceWindowSize, ComesBackAtTheSizeItWasLeftAtAcrossLoadsAndStarts) {
    const SizeCase& c = GetParam();
    frmRace& first = LoadRace();
    // The first session's size at Large: the normal size grown for the text.
    const OuterSize grown{14520, 11760};
    ASSERT_EQ(SettledSize(first, grown), grown);
    const int pixel = 15;  // twips
    const OuterSize left{grown.width + c.widerBy * pixel, grown.height + c.tallerBy * pixel};
    first.resize(first.size() + QSize(c.widerBy, c.tallerBy));  // the player drags the frame
    ASSERT_EQ(SettledSize(first, left), left);
    Back(first);
    ASSERT_EQ(StoredSize(), left);

    for (const char* round : {"load", "load", "start", "load", "start"}) {
        SCOPED_TRACE(round);
        if (std::string(round) == "start") RestartProgram();
        frmRace& window = LoadRace();
        EXPECT_EQ(SettledSize(window, left), left);
        Back(window);
        EXPECT_EQ(StoredSize(), left);
    }
}

INSTANTIATE_TEST_SUITE_P(AtLarge, RaceWindowSize,
                         ::testing::Values(SizeCase{"the size it took", 0, 0},
                                           SizeCase{"a size the player chose", 80, 60}));

}  // namespace race_window_size_test
}  // namespace vk
