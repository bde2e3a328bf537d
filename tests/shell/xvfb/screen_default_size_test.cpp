// The planet and ship screens opened at Large under a window manager, never
// given a size of their own: they come up as "a" lays them out at that text
// size, whether the race was loaded at Large or Large was set in the options
// afterwards; at that size the planet screen's map keeps its proportion to
// the column of frames beside it. A screen the player sized keeps the width
// they gave it when the text size changes.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/form.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/program_start.h"
#include "support/ui/program_state.h"
#include "support/ui/screen_default_size.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"

namespace vk {
namespace screen_default_size_test {

constexpr int kRace = 3;

// A screen, and when Large is chosen: before the race is loaded, or in the
// options while the race window is up.
struct OpenCase {
    const char* what;
    Screen screen;
    int scaleEntry;  // its WindowScalePercents entry
    bool setInTheOptions;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.what; }

class ScreenDefaultSize : public ::testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        ASSERT_TRUE(test::WriteUnpackedDemoRace(dir_, kRace));
        ASSERT_TRUE(test::StartProgramAtRaceList(dir_));
    }
    void TearDown() override { test::ResetProgramState(); }

    // Large for the screen in the options window, opened from the race window.
    static void ChooseLargeInTheOptions(frmRace& race, int scaleEntry) {
        race.cmdOptions->Press();
        frmOptions& options = frmOptions::Default();
        options.hsbText(scaleEntry - 1).SetValue(test::kLargeTextSize);
        options.cmdClose->Press();
        test::ProcessEvents();
    }

    // The window manager takes requests in order: once it has activated the
    // window asked after a size (another window first, so that it is asked),
    // the size it gave is in, and no late answer to an earlier request
    // overrides what the program does next.
    static bool ActivatedAfterTheSizes(QWidget& other, QWidget& window) {
        return test::ActivateWindow(other) && test::ActivateWindow(window);
    }

    // The race window's button for the screen.
    static platform::CommandButton& OpenButton(frmRace& race, Screen screen) {
        return *(screen == Screen::Planet ? race.cmdPlanet : race.cmdShip);
    }

    test::TempDir dir_;
};

TEST_P(ScreenDefaultSize, OpensAtLargeAsItsNormalSizeKeyLaysItOut) {
    const OpenCase& c = GetParam();
    auto& percent = CurrentPreferences().WindowScalePercents[static_cast<std::size_t>(c.scaleEntry)];
    if (!c.setInTheOptions) percent = test::kLargeTextSize;
    frmRacePick::Default().cmdRace(kRace).Press();
    frmRace& race = frmRace::Default();
    ASSERT_TRUE(test::WaitForFrame(race));
    if (c.setInTheOptions) ChooseLargeInTheOptions(race, c.scaleEntry);
    ASSERT_EQ(percent, test::kLargeTextSize);

    OpenButton(race, c.screen).Press();
    test::ExpectOpenedAsItsNormalSizeKeyLaysItOut(c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    NeverSized, ScreenDefaultSize,
    ::testing::Values(OpenCase{"planet screen, Large chosen in the options", Screen::Planet, 3, true},
                      OpenCase{"planet screen, race loaded at Large", Screen::Planet, 3, false},
                      OpenCase{"ship screen, Large chosen in the options", Screen::Ship, 2, true},
                      OpenCase{"ship screen, race loaded at Large", Screen::Ship, 2, false}));

// A screen the player gave a width of their own (its frame dragged at the
// normal text size, wider than its default) keeps that width when Large is
// chosen in the options: the layout may make it taller for the larger text,
// never retake the default width.
using ScreenDraggedSize = ScreenDefaultSize;

TEST_P(ScreenDraggedSize, KeepsThePlayersWidthWhenTheTextSizeChangesInTheOptions) {
    const OpenCase& c = GetParam();
    frmRacePick::Default().cmdRace(kRace).Press();
    frmRace& race = frmRace::Default();
    ASSERT_TRUE(test::WaitForFrame(race));
    OpenButton(race, c.screen).Press();
    platform::Form& window = *LoadedScreenWindow(c.screen);
    ASSERT_TRUE(test::WaitForFrame(window));

    // Wide enough for the screen's least width at Large, and unlike its
    // default width there.
    const QSize dragged(1300, window.height() + 24);
    window.resize(dragged);  // the player drags the frame
    ASSERT_TRUE(ActivatedAfterTheSizes(race, window));
    ASSERT_EQ(window.size(), dragged);
    ChooseLargeInTheOptions(race, c.scaleEntry);
    ASSERT_TRUE(ActivatedAfterTheSizes(race, window));
    EXPECT_EQ(window.width(), dragged.width()) << "dragged to " << dragged.width() << "x" << dragged.height()
                                               << ", at Large " << window.width() << "x" << window.height();
}

INSTANTIATE_TEST_SUITE_P(
    DraggedByThePlayer, ScreenDraggedSize,
    ::testing::Values(OpenCase{"planet screen", Screen::Planet, 3, true},
                      OpenCase{"ship screen", Screen::Ship, 2, true}));

}  // namespace screen_default_size_test
}  // namespace vk
