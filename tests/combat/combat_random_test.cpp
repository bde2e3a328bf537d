/*
 * Checks the combat random draws, which come from a fixed table, so the same starting index gives
 * the same draws. A draw first moves the caller's index on by one, going from 119 back to 1, and
 * then scales the entry it lands on to lo..hi. The tests pin the table's extremes, some worked
 * draws, the wrap and the full cycle, and compare every entry with a floating-point formula.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/combat_random.h"

namespace vk {
namespace {

TEST(CombatRandomTable, Holds119ValuesFrom7To989) {
    // Entry 0 is left out of the extremes because a draw moves the index before reading, so it
    // only reaches entries 1 to 119.
    const auto first = kCombatRandomTable.begin() + 1;
    EXPECT_EQ(kCombatRandomTable.size(), 120u);
    EXPECT_EQ(*std::min_element(first, kCombatRandomTable.end()), 7);
    EXPECT_EQ(*std::max_element(first, kCombatRandomTable.end()), 989);
    EXPECT_EQ(kCombatRandomTable[1], 411);
    EXPECT_EQ(kCombatRandomTable[15], 7);
    EXPECT_EQ(kCombatRandomTable[87], 989);
    EXPECT_EQ(kCombatRandomTable[119], 741);
}

struct DrawCase {
    std::int32_t start;  // RandomIndex before the draw
    std::int16_t lo, hi;
    std::int16_t expected;
    std::int32_t indexAfter;
};

class CombatRandomDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(CombatRandomDraw, GivesTheWorkedResult) {
    const DrawCase& c = GetParam();
    std::int32_t index = c.start;
    EXPECT_EQ(CombatRandom(index, c.lo, c.hi), c.expected);
    EXPECT_EQ(index, c.indexAfter);
}

// For entry 1 and 1..20 the sum is 411 * 19 / 1000 = 7.809; the 1.5 added to it is 0.5 for
// rounding plus lo.
INSTANTIATE_TEST_SUITE_P(WorkedDraws, CombatRandomDraw, ::testing::Values(
    DrawCase{0, 0, 1, 0, 1},      // seed 0: entry 1 (411) charges nothing
    DrawCase{2, 0, 1, 1, 3},      // entry 3 (534) charges one point
    DrawCase{0, 1, 20, 9, 1},     // 7.809 + 1.5 rounds down to 9
    DrawCase{0, 1, 17, 8, 1},     // 6.576 + 1.5 rounds down to 8
    DrawCase{119, 1, 20, 9, 1},   // seed 119 wraps to entry 1
    DrawCase{118, 1, 20, 15, 119},  // entry 119 (741): 14.079 + 1.5
    DrawCase{14, 1, 20, 1, 15},   // smallest value 7: 0.133 + 1.5
    DrawCase{86, 1, 20, 20, 87},  // largest value 989: 18.791 + 1.5
    DrawCase{14, 1, 100, 2, 15},  // 0.693 + 1.5
    DrawCase{86, 1, 200, 198, 87},  // 196.811 + 1.5
    DrawCase{3, 0, 1, 0, 4}));    // 387 is below 500

TEST(CombatRandom, Seed118DrawsEntry119ThenEntry1) {
    std::int32_t index = 118;
    CombatRandom(index, 1, 20);
    EXPECT_EQ(index, 119);
    EXPECT_EQ(CombatRandom(index, 1, 20), 9);
    EXPECT_EQ(index, 1);
}

TEST(CombatRandom, Draw120RepeatsDraw1) {
    for (std::int32_t seed : {0, 57, 119}) {
        std::int32_t index = seed;
        const std::int16_t first = CombatRandom(index, 1, 200);
        const std::int32_t firstIndex = index;
        // Discards 118 draws, so together with the first one all 119 entries are used and the next
        // draw must land on the first entry again.
        for (int n = 2; n <= 119; ++n) CombatRandom(index, 1, 200);
        EXPECT_EQ(CombatRandom(index, 1, 200), first) << "seed " << seed;
        EXPECT_EQ(index, firstIndex);
    }
}

// Every entry with every range in use gives the table value times the range
// width / 1000, plus 0.5 and lo, rounded down in floating point.
TEST(CombatRandom, MatchesTheFloatingPointRule) {
    const std::pair<std::int16_t, std::int16_t> ranges[] = {{0, 1}, {1, 20}, {1, 17}, {1, 100}, {1, 200}, {-5, 5}};
    for (const auto& [lo, hi] : ranges)
        for (std::int32_t i = 1; i <= kCombatRandomCount; ++i) {
            std::int32_t index = i - 1;
            // The floor matters for -5..5: the table value 7 gives 0.07 + 0.5 - 5 = -4.43, which
            // must become -5, while a plain cast would give -4.
            const double x = kCombatRandomTable[i] * (hi - lo) / 1000.0 + 0.5 + lo;
            EXPECT_EQ(CombatRandom(index, lo, hi), static_cast<std::int16_t>(std::floor(x))) << i << " " << lo << ".." << hi;
        }
}

TEST(CombatRandom, SeedRange) {
    EXPECT_TRUE(IsValidCombatSeed(0));
    EXPECT_TRUE(IsValidCombatSeed(119));
    EXPECT_FALSE(IsValidCombatSeed(-1));
    EXPECT_FALSE(IsValidCombatSeed(120));
}

}  // namespace
}  // namespace vk
