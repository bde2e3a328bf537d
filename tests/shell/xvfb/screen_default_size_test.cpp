// The planet and ship screens opened at Large under a window manager, never
// given a size of their own: they come up as "a" lays them out at that text
// size, whether the race was loaded at Large or Large was set in the options
// afterwards; at that size the planet screen's map keeps its proportion to
// the column of frames beside it.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "planets/ui/frmPlanet.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_start.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"

namespace vk {
namespace screen_default_size_test {

constexpr int kRace = 3;
// The planet screen's design: the map left of the column of frames, both in
// pixels at the default size and the normal text size.
constexpr double kPlanetDesignMap = 167;
constexpr double kPlanetDesignColumn = 364;

// What the player sees of a screen's size: its client area and its map.
struct ShownSize {
    QSize client;
    int map = 0;
    bool operator==(const ShownSize&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownSize& shown) {
    return out << shown.client.width() << "x" << shown.client.height() << ", map " << shown.map << " pixels wide";
}

ShownSize SizeOf(Screen screen) {
    return {LoadedScreenWindow(screen)->size(), LoadedScreenParts(screen)->PicMap->width()};
}

// How far the planet screen's map is from its design proportion to the
// column of frames (which grows with the text as the whole design does).
double PlanetMapOffBy() {
    const frmPlanet& planet = frmPlanet::Default();
    const double column = planet.frPopulation->width();
    return std::abs(planet.PicMap->width() - kPlanetDesignMap * column / kPlanetDesignColumn);
}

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
    platform::Form& window = *LoadedScreenWindow(c.screen);
    ASSERT_TRUE(test::WaitForFrame(window));
    const ShownSize opened = SizeOf(c.screen);

    ASSERT_TRUE(test::ActivateWindow(window));
    test::TypeKey(window, Qt::Key_A, QStringLiteral("a"));
    test::WaitFor([&] { return SizeOf(c.screen) == opened; });
    EXPECT_EQ(opened, SizeOf(c.screen)) << "as it opened, and after \"a\"";
    if (c.screen == Screen::Planet) {
        test::WaitFor([] { return PlanetMapOffBy() <= 3; });
        EXPECT_LE(PlanetMapOffBy(), 3) << "map " << frmPlanet::Default().PicMap->width() << " beside a column of "
                                       << frmPlanet::Default().frPopulation->width();
    }
    EXPECT_EQ(test::Lines(test::Named(window, test::Settled(window))), "");
}

INSTANTIATE_TEST_SUITE_P(
    NeverSized, ScreenDefaultSize,
    ::testing::Values(OpenCase{"planet screen, Large chosen in the options", Screen::Planet, 3, true},
                      OpenCase{"planet screen, race loaded at Large", Screen::Planet, 3, false},
                      OpenCase{"ship screen, Large chosen in the options", Screen::Ship, 2, true},
                      OpenCase{"ship screen, race loaded at Large", Screen::Ship, 2, false}));

}  // namespace screen_default_size_test
}  // namespace vk
