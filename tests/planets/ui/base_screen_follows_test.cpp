// Whichever way another planet becomes current while the starbase screen is
// open (the mineral report's "p", the planet screen's steps and scan-map
// jump, the ship screen's planet, base, cargo, structures and survey buttons
// and its opening beside a warship, the chart panel's jumps, the finder, the
// message reader's jumps), the starbase screen then shows the current
// planet's base or is hidden; and the orders given on it (a defence post and
// a hull tech level) are paid by that base's own planet alone. An order the
// screen is given while the base it shows is not the current planet's
// spends nothing.
//
// Likewise an open planet screen: every way (the starbase screen's own steps
// and jump, and its opening beside a planet without a base, among them)
// leaves it showing the current planet, whose supplies its sale sells.
#include <gtest/gtest.h>

#include <string>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "store/records.h"
#include "support/ui/override.h"
#include "support/ui/screens_follow_fixture.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace base_screen_follows_test {

using namespace test::screens_follow;
using BaseScreenFollows = ScreensFollowTest;

TEST_F(BaseScreenFollows, EveryPlanetSwitchKeepsTheScreenOnTheCurrentPlanetAndItsOrdersOnItsOwnPlanet) {
    ForEveryWay("", [this](const test::PlanetSwitch& way, std::int16_t target) { ExpectBaseScreenFollows(way, target); });
}

TEST_F(BaseScreenFollows, EveryPlanetSwitchKeepsAnOpenPlanetScreenOnTheCurrentPlanet) {
    ForEveryWay("", [this](const test::PlanetSwitch& way, std::int16_t target) {
        ExpectPlanetScreenFollowsBesideEither(way, target);
    });
}

// The screen left on a base that is no longer current (its following held
// back here): its orders spend nothing of either planet, whether the
// current planet has a base of its own or not.
TEST_F(BaseScreenFollows, AnOrderOnABaseThatIsNotTheCurrentPlanetsSpendsNothing) {
    for (std::int16_t target : {kWithBase, kWithout}) {
        SCOPED_TRACE(target);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        auto held = test::Override(&starbases::FollowCurrentPlanet, [] {});
        ASSERT_TRUE(planets::MakePlanetCurrent(target));
        ASSERT_EQ(Text(*frmSbase::Default().lblID), "# " + StrForm(kHome)) << "the screen stayed";
        frmSbase& screen = frmSbase::Default();
        OrderOnTheScreen();
        screen.cmdD10->Press();
        screen.cmdSellAll->Press();
        ExpectPaidBy(0);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Megacredits, StartOf(target).megacredits);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Duranium, StartOf(target).duranium);
    }
}

// The starbase screen opened beside a planet without a base shows the next
// own base: that planet becomes current, and the open planet screen follows.
TEST_F(BaseScreenFollows, TheStarbaseScreenOpenedOnTheNextBaseTakesThePlanetScreenAlong) {
    Unload();
    Load({.planet = true, .base = false}, kWithout);
    if (HasFatalFailure()) return;
    starbases::ShowBaseScreen();
    test::ProcessEvents();
    ASSERT_EQ(Current(), kHome);  // upwards from 30, round to 10
    ExpectScreenOnCurrentPlanet();
    ExpectPlanetScreenOnCurrentPlanet();
    frmPlanet::Default().cmdSellAll->Press();
    ExpectSoldBy(kHome);
}

}  // namespace base_screen_follows_test
}  // namespace vk
