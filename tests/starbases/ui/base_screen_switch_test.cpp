// The starbase screen and the planet switch: its own steps and jump make
// the planet current through the one switch routine, so that an open planet
// screen follows and each screen's orders are paid by the planet it shows;
// and any switch to a planet without a base closes the open screen, whose
// orders then reach no planet.
#include <gtest/gtest.h>

#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/screens_follow_fixture.h"

namespace vk {
namespace base_screen_switch_test {

using namespace test::screens_follow;
using BaseScreenSwitch = ScreensFollowTest;

TEST_F(BaseScreenSwitch, ItsOwnStepsAndJumpKeepBothScreensOnTheCurrentPlanet) {
    ExpectScreensFollowEvery("the starbase screen's");
}

TEST_F(BaseScreenSwitch, ASwitchToAPlanetWithoutABaseClosesTheScreen) {
    for (const OpenScreens screens : {OpenScreens{.planet = false}, OpenScreens{.planet = true}}) {
        SCOPED_TRACE(screens.planet ? "the planet screen open too" : "the starbase screen alone");
        Unload();
        Load(screens);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(planets::MakePlanetCurrent(kWithout));
        test::ProcessEvents();
        EXPECT_EQ(Current(), kWithout);
        ExpectScreenOnCurrentPlanet();
        EXPECT_EQ(ShownBase(), 0);
        ExpectPaidBy(0);
    }
}

}  // namespace base_screen_switch_test
}  // namespace vk
