/*
 * Checks how a window's place, size and state travel between a stored slot and the window itself.
 * A slot is applied to a loaded screen and read back from it, first by direct calls, then through
 * the screens' own load and unload, and last through a whole set of preferences. The windows are
 * shared default instances, and the preferences and shell state are global, so the fixture resets
 * the state before each test and unloads the windows after it. Places and sizes are in twips and
 * come back as whole pixels of 15 twips.
 */
#include <gtest/gtest.h>

#include "planets/ui/frmPlanet.h"
#include "platform/console_colors.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/race_link.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/config.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {

// Lets GoogleTest print a slot as readable numbers when a comparison fails. It stands outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const WindowSlot& s, std::ostream* os) {
    *os << s.Left << "," << s.Top << " " << s.Width << "x" << s.Height << " state " << s.State;
}

namespace {

class WindowPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        // The race window's link socket of this test's own.
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir_.path() / "link").string()));
    }
    void TearDown() override {
        // The braced list runs all five unloads before the first check, so one refusal does not
        // keep the other windows loaded.
        for (bool done : {frmShip::UnloadDefault(), frmPlanet::UnloadDefault(), frmSbase::UnloadDefault(),
                          frmRace::UnloadDefault(), frmbutbar::UnloadDefault()}) {
            EXPECT_TRUE(done);
        }
        test::ProcessEvents();
        // Cleared only after the unloads, since a screen that unloads writes its placement into
        // the current preferences.
        CurrentPreferences() = Preferences{};
        Shell() = ShellState{};
    }
    test::TempDir dir_;
};

TEST_F(WindowPlacementTest, NormalSlotWithSizeRestoresPlaceAndSize) {
    frmPlanet& planet = frmPlanet::Default();
    PlaceWindow(planet, WindowSlot{1500, 750, 6000, 4500, kWindowNormal});
    EXPECT_EQ(planet.State(), platform::WindowState::Normal);
    EXPECT_EQ(planet.Left(), 1500);
    EXPECT_EQ(planet.Top(), 750);
    EXPECT_EQ(planet.Width(), 6000);
    EXPECT_EQ(planet.Height(), 4500);
}

TEST_F(WindowPlacementTest, NarrowSlotGivesTheDefaultSize) {
    frmSbase& base = frmSbase::Default();
    // Widths 0 and 100 both count as no size, and the slot's height of 4500 is then dropped too;
    // 101 is the first width that is kept.
    for (std::int32_t width : {0, 100}) {
        // Moves the width off the default, so that a default found afterwards must come from
        // PlaceWindow.
        base.SetWidth(3000);
        PlaceWindow(base, WindowSlot{0, 0, width, 4500, kWindowNormal});
        // 8000 / 15 is 533.3, so 533 pixels or 7995 twips; 11025 is exactly 735 pixels.
        EXPECT_EQ(base.Width(), 7995) << width;  // 8000 x 11025 twips, whole pixels
        EXPECT_EQ(base.Height(), 11025) << width;
        EXPECT_EQ(base.Left(), 0);
    }
    PlaceWindow(base, WindowSlot{0, 0, 101, 3000, kWindowNormal});
    // 101 / 15 is 6.7, which rounds up to 7 pixels, or 105 twips.
    EXPECT_EQ(base.Width(), 105);  // 101 twips, whole pixels
    EXPECT_EQ(base.Height(), 3000);
}

TEST_F(WindowPlacementTest, MaximisedSlotIsNotMoved) {
    frmShip& ship = frmShip::Default();
    ship.Move(300, 300);
    PlaceWindow(ship, WindowSlot{4500, 4500, 6000, 4500, kWindowMaximised}, true);
    EXPECT_EQ(ship.State(), platform::WindowState::Maximized);
    EXPECT_EQ(Shell().Dialog.PickedId, 0);
    // The window is still maximised here, so a normal slot must also bring it back to the normal
    // state.
    PlaceWindow(ship, WindowSlot{4500, 3000, 6000, 4500, kWindowNormal}, true);
    EXPECT_EQ(ship.State(), platform::WindowState::Normal);
    EXPECT_EQ(ship.Left(), 4500);
    EXPECT_EQ(Shell().Dialog.PickedId, 0);
}

TEST_F(WindowPlacementTest, StoringKeepsSizeOnlyWhileNormal) {
    frmPlanet& planet = frmPlanet::Default();
    planet.Move(1500, 1200, 6000, 4500);
    WindowSlot slot{};
    StoreWindowPlacement(planet, slot);
    EXPECT_EQ(slot, (WindowSlot{1500, 1200, 6000, 4500, kWindowNormal}));

    // The slot from the first store is passed again: its 6000 x 4500 must survive, and only the
    // state changes.
    planet.SetState(platform::WindowState::Maximized);
    StoreWindowPlacement(planet, slot);
    EXPECT_EQ(slot, (WindowSlot{1500, 1200, 6000, 4500, kWindowMaximised}));

    // 77 and 88 match no size used here, so they show that storing the position leaves width and
    // height alone.
    WindowSlot position{0, 0, 77, 88, 0};
    planet.SetState(platform::WindowState::Normal);
    planet.Move(1500, 1200);
    StoreWindowPosition(planet, position);
    EXPECT_EQ(position, (WindowSlot{1500, 1200, 77, 88, 0}));
}

TEST_F(WindowPlacementTest, ScreensOwnTheirFlagAndSlot) {
    frmShip::Default();
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);  // the ship screen's load opens its entry
    frmShip::Default().Move(900, 600, 7500, 6000);
    ASSERT_TRUE(frmShip::UnloadDefault());
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Unloaded);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotShip], (WindowSlot{900, 600, 7500, 6000, kWindowNormal}));

    frmSbase::Default().Move(300, 450);
    // The starbase entry is opened by hand, so that finding it unloaded afterwards is the work of
    // the unload.
    SetOpen(Screen::Starbase, ScreenState::Open);
    ASSERT_TRUE(frmSbase::UnloadDefault());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Unloaded);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotSbase].Left, 300);
}

TEST_F(WindowPlacementTest, LoadLaysOutUnlessAScreenOpenerShowsIt) {
    CurrentPreferences().WindowScalePercents[3] = 150;
    EXPECT_EQ(frmPlanet::Default().LayoutPercent, 150);
    // The percentage is taken at load, so the window must go before the next Default() can load it
    // afresh.
    ASSERT_TRUE(frmPlanet::UnloadDefault());
    test::ProcessEvents();

    // The setting is still 150, but with this mark in place the load leaves the layout at 100.
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    EXPECT_EQ(frmPlanet::Default().LayoutPercent, 100);
}

TEST_F(WindowPlacementTest, PreferencesReachTheWindows) {
    frmRace& race = frmRace::Default();
    frmbutbar& bar = frmbutbar::Default();
    Preferences prefs;
    prefs.PopupHelpOption = kPopupHelpOff;
    prefs.DarkWindowsOption = -1;
    prefs.GraphicsServerSpeed = 250;
    prefs.WindowPlacement[kSlotPlanet] = {1500, 1500, 6000, 4500, kWindowNormal};
    prefs.WindowPlacement[kSlotShip] = {0, 0, 0, 0, kWindowMaximised};
    prefs.WindowPlacement[kSlotSbase] = {3000, 1500, 0, 0, kWindowNormal};
    prefs.WindowPlacement[kSlotRace] = {600, 600, 0, 0, kWindowNormal};
    ApplyPreferencesToWindows(prefs);

    EXPECT_FALSE(bar.Tips1->isEnabled());
    EXPECT_FALSE(frmShip::Default().Tips1->isEnabled());
    EXPECT_FALSE(frmPlanet::Default().Tips1->isEnabled());
    EXPECT_FALSE(frmSbase::Default().Tips1->isEnabled());
    EXPECT_EQ(frmShip::Default().palette().color(QPalette::Window), platform::ColorFromValue(0));
    EXPECT_EQ(race.server->Interval(), 250);
    EXPECT_EQ(frmPlanet::Default().Left(), 1500);
    EXPECT_EQ(frmPlanet::Default().Width(), 6000);
    EXPECT_EQ(frmShip::Default().State(), platform::WindowState::Maximized);
    EXPECT_EQ(frmSbase::Default().Left(), 3000);
    EXPECT_EQ(frmSbase::Default().Width(), 7995);
    EXPECT_EQ(race.Left(), 600);
    EXPECT_EQ(race.Width(), 10890) << "a slot without a size gives the normal size";

    prefs.PopupHelpOption = 0;
    // The same windows are still loaded, so this shows that the help can be switched back on as
    // well as off.
    ApplyPreferencesToWindows(prefs);
    EXPECT_TRUE(bar.Tips1->isEnabled());
    EXPECT_TRUE(frmSbase::Default().Tips1->isEnabled());
}

TEST_F(WindowPlacementTest, LoadedWindowsAreCountedByName) {
    InstallPreferenceWindowHooks();
    EXPECT_EQ(CountLoadedForms("frmShip"), 0);
    frmShip::Default();
    // Form names match in any letter case.
    EXPECT_EQ(CountLoadedForms("FRMSHIP"), 1);
    EXPECT_EQ(FindLoadedForm("frmship"), &frmShip::Default());
    EXPECT_EQ(FindLoadedForm("frmNothing"), nullptr);
    const ScreenTwips screen = ScreenSizeTwips();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // The hooks outlive the test and TearDown does not touch them, so they are emptied here.
    SetLoadedFormsCounter({});
    SetPreferenceWindowHooks({});
}

}  // namespace
}  // namespace vk
