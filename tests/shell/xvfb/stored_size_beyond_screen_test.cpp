// A race whose race window was stored far wider than any screen (2,000,000
// twips), loaded by the program on an X display without a window manager,
// where nothing but the program itself keeps a window on the screen: the
// race window shows at once, as wide as the screen and as high as stored,
// its whole frame on the screen. (This program runs under a window manager;
// the program under test gets an X server of its own without one.) Left,
// the race stores the size shown.
#include <gtest/gtest.h>

#include <optional>

#include "shell/startup.h"
#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/bare_display.h"

namespace vk {
namespace stored_size_beyond_screen_test {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr std::int32_t kStoredHeight = 9000;  // 600 pixels

Preferences RaceWindowStoredBeyondTheScreen() {
    Preferences stored;
    stored.WindowPlacement[kSlotRace] = {0, 0, 2000000, kStoredHeight, kWindowNormal};
    return stored;
}

// Slot 1 of a program folder plays race 1, whose race window was stored
// 2,000,000 twips wide; the program runs on the bare display.
class StoredSizeBeyondTheScreen : public ::testing::Test {
protected:
    test::RaceOnBareDisplay race_{kScreenWidth, kScreenHeight, RaceWindowStoredBeyondTheScreen()};
};

TEST_F(StoredSizeBeyondTheScreen, TheRaceWindowShowsFittedWithoutAWindowManager) {
    const auto run = race_.RunToTheRaceWindow({});
    ASSERT_FALSE(HasFailure());
    const auto shown = race_.WaitForWindow(*run, QString::fromStdString(VersionText()));
    ASSERT_TRUE(shown.has_value()) << "the race window never showed";
    test::ExpectScreenWideAsStoredHigh(*shown, kScreenWidth, kScreenHeight, kStoredHeight / 15);
}

// Back leaves the race: its preference file then holds the size shown.
TEST_F(StoredSizeBeyondTheScreen, LeavingTheRaceStoresTheSizeShown) {
    const auto run = race_.RunToTheRaceWindow({"frmRace.cmdBack"});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(run->WaitForOutput("shown frmRacePick\n", 2, test::RaceOnBareDisplay::kReachRaceWindowMs))
        << run->output();
    Preferences read;
    ReadPreferenceBytes(read, test::ReadFile(race_.GameFolder() / PreferencesFileName(1)));
    EXPECT_EQ(read.WindowPlacement[kSlotRace], (WindowSlot{0, 0, kScreenWidth * 15, kStoredHeight, kWindowNormal}))
        << read.WindowPlacement[kSlotRace].Width << " x " << read.WindowPlacement[kSlotRace].Height;
}

}  // namespace stored_size_beyond_screen_test
}  // namespace vk
