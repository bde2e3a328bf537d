/*
 * Runs BuildUpToGoals on a lone planet record, with no race loaded, and checks the structures and
 * stocks it leaves. Each row holds the starting counts, goals, allowed kinds and maxima, followed
 * by the expected result. By the figures a mine costs 4 megacredits, a factory 3 and a defense
 * post 10, each with 1 supply on top.
 */
#include "tools/build_goals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

TEST(BuildUpToGoals, OnePlanetByTheRules) {
    struct Row {
        const char* what;
        std::int32_t megacredits, supplies;
        std::int16_t mines, factories, defense;
        AutoBuildRecord goals;
        BuildKinds kinds;
        StructureMaxima maxima;
        // Expected afterwards.
        std::int16_t mines2, factories2, defense2;
        std::int32_t megacredits2, supplies2;
    };
    // Mines, factories and defense posts, in that order.
    const StructureMaxima clans150{150, 107, 60};
    const StructureMaxima clans300{210, 114, 66};
    // Goals read as sale flag, mines, factories, defense posts. With the flag on and no
    // megacredits, a factory takes 3 supplies sold and 1 used, so 100 supplies give 25.
    const std::vector<Row> rows{
        {"megacredits run out first", 30, 100, 0, 0, 0, {0, 0, 200, 0}, {}, clans150, 0, 10, 0, 0, 90},
        {"each factory sells 3 supplies and uses 1", 0, 100, 0, 0, 0, {1, 0, 200, 0}, {}, clans150, 0, 25, 0, 0, 0},
        {"mines stop at the maximum", 10000, 10000, 0, 0, 0, {0, 250, 0, 0}, {}, clans300, 210, 0, 0, 10000 - 840,
         10000 - 210},
        {"at the maximum one sale still happens", 0, 100, 210, 0, 0, {1, 250, 0, 0}, {}, clans300, 210, 0, 0, 4, 96},
        {"no factories when unchecked", 10000, 10000, 0, 0, 0, {0, 5, 5, 5}, {true, false, true}, clans300, 5, 0, 5,
         10000 - 70, 10000 - 10},
        {"factories spend the megacredits first", 13, 100, 0, 0, 0, {0, 5, 5, 5}, {}, clans300, 0, 4, 0, 1, 96},
        {"goals at or below the count build nothing", 1000, 1000, 50, 50, 50, {1, 50, 40, 0}, {}, clans300, 50, 50, 50,
         1000, 1000},
        {"no colonists, no structures", 1000, 1000, 0, 0, 0, {0, 9, 9, 9}, {}, {}, 0, 0, 0, 1000, 1000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh record for each row, so nothing built or spent carries over.
        PlanetRecord p;
        p.Megacredits = row.megacredits;
        p.Supplies = row.supplies;
        p.Mines = row.mines;
        p.Factories = row.factories;
        p.DefensePosts = row.defense;
        BuildUpToGoals(p, row.goals, row.kinds, row.maxima);
        EXPECT_EQ(p.Mines, row.mines2);
        EXPECT_EQ(p.Factories, row.factories2);
        EXPECT_EQ(p.DefensePosts, row.defense2);
        EXPECT_EQ(p.Megacredits, row.megacredits2);
        EXPECT_EQ(p.Supplies, row.supplies2);
    }
}

}  // namespace
}  // namespace vk
