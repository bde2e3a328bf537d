// The chart panel's planet, starbase, structures and survey jumps make the
// planet current through the one switch: an open starbase screen then shows
// its base or hides, an open planet screen shows it, and each screen's
// orders are paid by the planet it shows.
#include <gtest/gtest.h>

#include "support/ui/screens_follow_fixture.h"

namespace vk {
namespace chart_planet_switch_test {

using ChartPanelJumps = test::screens_follow::ScreensFollowTest;

TEST_F(ChartPanelJumps, KeepTheOpenScreensOnTheCurrentPlanetAndTheirOrdersOnItsOwn) {
    ExpectScreensFollowEvery("the chart panel's");
}

}  // namespace chart_planet_switch_test
}  // namespace vk
