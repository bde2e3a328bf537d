// The finder's planet and starbase buttons make the planet current through
// the one switch: an open starbase screen then shows its base or hides, an
// open planet screen shows it, and each screen's orders are paid by the
// planet it shows.
#include <gtest/gtest.h>

#include "support/ui/screens_follow_fixture.h"

namespace vk {
namespace finder_planet_switch_test {

using FinderJumps = test::screens_follow::ScreensFollowTest;

TEST_F(FinderJumps, KeepTheOpenScreensOnTheCurrentPlanetAndTheirOrdersOnItsOwn) {
    ExpectScreensFollowEvery("the finder's");
}

}  // namespace finder_planet_switch_test
}  // namespace vk
