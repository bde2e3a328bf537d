// What the panel's jump buttons go to: the own ship at the cursor, from the
// first id to the highest, and no foreign one.
#include <gtest/gtest.h>

#include "chart/chart_jumps.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace chart_jumps_test {

using test::kPlayer;
using test::SceneFixture;

// The one ship at the cursor has the lowest id or the highest the table
// holds (the last of a short table, or the highest there may be), and is
// own or foreign; another own ship stands elsewhere.
TEST(ChartJumps, TheOwnShipAtTheCursorFromTheFirstIdToTheHighest) {
    constexpr std::int16_t kForeign = kPlayer + 1;
    struct Row {
        int id;
        int highest;  // the highest ship id held
        std::int16_t owner;
        std::int32_t found;
    };
    const Row rows[] = {
        {1, 20, kPlayer, 1},
        {1, 20, kForeign, 0},
        {20, 20, kPlayer, 20},
        {20, 20, kForeign, 0},
        {kMaxShipId, kMaxShipId, kPlayer, kMaxShipId},
        {kMaxShipId, kMaxShipId, kForeign, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "ship " << row.id << " of " << row.highest << ", owner " << row.owner);
        SceneFixture f;
        f.Ship(row.highest == row.id ? 2 : row.highest, 1700, 1700, kPlayer);
        f.Ship(row.id, 1500, 1500, row.owner);
        ChartViewState view;
        view.CursorX = view.CursorY = 1500;
        EXPECT_EQ(OwnShipAtCursor(f.Scene(), view), row.found);
    }
}

}  // namespace chart_jumps_test
}  // namespace vk
