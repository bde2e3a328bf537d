// The starbase screen's ship button makes the ship current through the one
// ship switch: every open ship window follows it, and no order changes.
#include <gtest/gtest.h>

#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace base_ship_switch_test {

class BaseScreenShipSwitch : public test::ShipSwitchFixture {};

TEST_F(BaseScreenShipSwitch, ItsShipButtonKeepsEveryShipWindowOnTheNewShip) { ExpectWaysFollow({"the starbase screen's ship button"}); }

}  // namespace base_ship_switch_test
}  // namespace vk
