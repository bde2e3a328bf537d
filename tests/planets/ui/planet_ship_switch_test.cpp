// The planet screen's ship button, ship list and transporter picker make the
// ship current through the one ship switch: every open ship window follows
// it, and no order changes.
#include <gtest/gtest.h>

#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace planet_ship_switch_test {

class PlanetScreenShipSwitch : public test::ShipSwitchFixture {};

TEST_F(PlanetScreenShipSwitch, ItsShipButtonListAndTransporterKeepEveryShipWindowOnTheNewShip) { ExpectWaysFollow({"the planet screen's ship button", "the planet screen's ship list", "the planet screen's transporter picker"}); }

}  // namespace planet_ship_switch_test
}  // namespace vk
