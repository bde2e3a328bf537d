// The ship screen computes a ship's mass as it shows the ship, opened or
// switched to another ship: when that mass differs from the one the ship
// table listed, the open windows are asked to follow, with the new mass
// already in the table (the planet screen's ships in orbit show it at once).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/ui/shell_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace computed_mass_follow_test {

constexpr std::int16_t kUnlikelyMass = 1;  // listed before; no ship of the universe weighs it

struct Way {
    const char* what;
    std::int16_t ship;             // whose mass the screen computes
    std::function<void()> before;  // what stands before the ship is shown
    std::function<void()> show;
};

std::int16_t ListedMass(std::int16_t ship) { return CurrentRaceTables().ships[static_cast<std::size_t>(ship)].Mass; }

TEST(ComputedMassFollow, AMassTheShipScreenComputesAnewIsFollowedByTheOpenWindows) {
    const Way ways[] = {
        {"the ship screen opened", 5, [] { CurrentRecords().CurrentShipId = 5; }, [] { ships::ShowShipScreen(); }},
        {"a switch on the open ship screen", 7,
         [] {
             CurrentRecords().CurrentShipId = 5;
             ships::ShowShipScreen();
         },
         [] { EXPECT_TRUE(ships::MakeShipCurrent(7)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        test::ResetProgramState();
        const test::LoadedUniverse loaded(test::Universe::Small(3));
        way.before();
        CurrentRaceTables().ships[static_cast<std::size_t>(way.ship)].Mass = kUnlikelyMass;
        std::vector<std::int16_t> followedWith;
        auto follow = test::Override(&shell::FollowOrder, [&] { followedWith.push_back(ListedMass(way.ship)); });
        way.show();
        test::ProcessEvents();
        const std::int16_t computed = ListedMass(way.ship);
        ASSERT_NE(computed, kUnlikelyMass) << "the screen computed no mass";
        ASSERT_FALSE(followedWith.empty()) << "the open windows were not asked to follow";
        EXPECT_EQ(followedWith.back(), computed) << "followed before the mass was in the table";
        EXPECT_TRUE(frmShip::UnloadDefault());
        test::UnloadAllWindows();
    }
    test::ResetProgramState();
}

}  // namespace computed_mass_follow_test
}  // namespace vk
