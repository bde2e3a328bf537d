// The finder's ship button makes the ship current through the one ship
// switch: every open ship window follows it, and no order changes.
#include <gtest/gtest.h>

#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace finder_ship_switch_test {

class FinderShipSwitch : public test::ShipSwitchFixture {};

TEST_F(FinderShipSwitch, ItsShipButtonKeepsEveryShipWindowOnTheNewShip) { ExpectWaysFollow({"the finder's ship button"}); }

}  // namespace finder_ship_switch_test
}  // namespace vk
