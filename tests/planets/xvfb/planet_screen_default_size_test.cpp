// The planet screen never given a size of its own, opened at Large under a
// window manager: it comes up as "a" lays it out at that text size, its map
// in its design proportion to the column of frames beside it.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/window_placement.h"
#include "store/preferences.h"
#include "support/ui/program_state.h"
#include "support/ui/screen_default_size.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"
#include "support/universe_builder.h"

namespace vk {
namespace planet_screen_default_size_test {

TEST(PlanetScreenDefaultSize, OpensAtLargeAsItsNormalSizeKeyLaysItOut) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::ResetProgramState();
    // As the program's start does: the screens are loaded in advance, a
    // window is framed before a race is loaded (the frame's size counts in
    // the room the screen's text may grow into), and the race load's
    // preference step places the screens.
    InstallPreferenceWindowHooks();
    frmMain::LoadScreensInAdvance();
    frmRace& race = frmRace::Default();
    race.Show();
    ASSERT_TRUE(test::WaitForFrame(race));
    {
        CurrentPreferences().WindowScalePercents[3] = test::kLargeTextSize;
        test::LoadedUniverse loaded(test::Universe::Small(3));
        ASSERT_EQ(CurrentPreferences().WindowScalePercents[3], test::kLargeTextSize);
        CurrentPreferences().LastPlanetShown = 20;
        planets::ShowPlanetScreen();
        test::ExpectOpenedAsItsNormalSizeKeyLaysItOut(Screen::Planet);
        frmPlanet::UnloadDefault();
        test::ProcessEvents();
    }
    test::ResetProgramState();
}

}  // namespace planet_screen_default_size_test
}  // namespace vk
