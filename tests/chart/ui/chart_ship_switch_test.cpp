// The chart panel's ship jump makes the ship current through the one ship
// switch: every open ship window follows it, and no order changes.
#include <gtest/gtest.h>

#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace chart_ship_switch_test {

class ChartShipSwitch : public test::ShipSwitchFixture {};

TEST_F(ChartShipSwitch, ThePanelsShipJumpKeepsEveryShipWindowOnTheNewShip) { ExpectWaysFollow({"the chart panel's ship jump"}); }

}  // namespace chart_ship_switch_test
}  // namespace vk
