// The message reader's ship jump makes the ship current through the one ship
// switch: every open ship window follows it, and no order changes.
#include <gtest/gtest.h>

#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace reader_ship_switch_test {

class ReaderShipSwitch : public test::ShipSwitchFixture {};

TEST_F(ReaderShipSwitch, ItsShipJumpKeepsEveryShipWindowOnTheNewShip) { ExpectWaysFollow({"the message reader's ship jump"}); }

}  // namespace reader_ship_switch_test
}  // namespace vk
