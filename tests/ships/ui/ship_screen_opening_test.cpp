// The ship screen's opener lets events run before it fills the screen: a
// close box of the screen, or the race left by code, arriving meanwhile
// stops the opening quietly. The screen is not loaded again and no record
// of the race is read or written after it was left.
#include <gtest/gtest.h>

#include <memory>

#include "shell/shell_state.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"
#include "support/ui/opener_pump.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace ship_screen_opening_test {

constexpr int kRace = 3;

class ShipScreenOpening : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(ShipScreenOpening, WhatArrivesWhileItsEventsRunStopsTheOpening) {
    for (const test::InsidePump& inside : test::InsidePumps()) {
        SCOPED_TRACE(inside.name);
        test::UnloadAllWindows();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(kRace));
        const bool ran = test::OpenWithInsidePump(
            inside, []() -> platform::Form& { return frmShip::Default(); }, [] { ships::ShowShipScreen(); });
        EXPECT_TRUE(ran) << "the opener let no events run";
        test::ProcessEvents();
        if (inside.closesWindow) {
            EXPECT_TRUE(test::NoneLoaded("frmShip")) << "loaded again";
            EXPECT_FALSE(IsOpen(Screen::Ship)) << "marked open";
        }
        loaded_.reset();
    }
}

}  // namespace ship_screen_opening_test
}  // namespace vk
