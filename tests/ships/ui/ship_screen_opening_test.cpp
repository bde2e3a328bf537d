// The ship screen's opener lets events run before it fills the screen: a
// close box of the screen, or the race left by code, arriving meanwhile
// stops the opening quietly. The screen is not loaded again and no record
// of the race is read or written after it was left.
#include <gtest/gtest.h>

#include "shell/shell_state.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "support/ui/opener_pump.h"
#include "support/ui/program_state.h"

namespace vk {
namespace ship_screen_opening_test {

class ShipScreenOpening : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::ResetProgramState(); }
};

TEST_F(ShipScreenOpening, WhatArrivesWhileItsEventsRunStopsTheOpening) {
    test::ExpectEveryInsidePumpStopsTheOpening({"frmShip", Screen::Ship,
                                                []() -> platform::Form& { return frmShip::Default(); },
                                                [] { ships::ShowShipScreen(); }});
}

}  // namespace ship_screen_opening_test
}  // namespace vk
