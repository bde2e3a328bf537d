// The planet screen's opener lets events run before it fills the screen: a
// close box of the screen, or the race left by code, arriving meanwhile
// stops the opening quietly. The screen is not loaded again and no record
// of the race is read or written after it was left.
#include <gtest/gtest.h>

#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "support/ui/opener_pump.h"
#include "support/ui/program_state.h"

namespace vk {
namespace planet_screen_opening_test {

class PlanetScreenOpening : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::ResetProgramState(); }
};

TEST_F(PlanetScreenOpening, WhatArrivesWhileItsEventsRunStopsTheOpening) {
    test::ExpectEveryInsidePumpStopsTheOpening({"frmPlanet", Screen::Planet,
                                                []() -> platform::Form& { return frmPlanet::Default(); },
                                                [] { planets::ShowPlanetScreen(); }});
}

}  // namespace planet_screen_opening_test
}  // namespace vk
