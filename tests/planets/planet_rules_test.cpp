// The shared planet rules: structure maxima, the happiness forecast with its
// bands and both word sets, tax incomes as exact floors, the native tax
// search (with its mend for natives who dislike even a tax of 0).
#include <gtest/gtest.h>

#include <limits>

#include "planets/planet_rules.h"

namespace vk {
namespace {

TEST(MaxStructures, TheWorkedNumbersAndOddKinds) {
    struct Case {
        const char* kind;
        std::int32_t clans;
        std::int16_t max;
    };
    const Case cases[] = {
        {"MINES", 201, 201},  {"MINES", 300, 210},       {"MINES", 1000, 228},   {"FACTORIES", 150, 107},
        {"SDI", 60, 53},      {"MINES", 250, 207},       {"FACTORIES", 250, 112}, {"SDI", 250, 64},
        {"MINES", 0, 0},      {"MINES", 200, 200},       {"SDI", 50, 50},        {"MINES", -7, -7},
        {"MINES", 206, 202},  {"MINES", 207, 203},       // 200 + √6 = 202.45, 200 + √7 = 202.65
        {"mines", 1000, 0},   {"Mines", 300, 0},         {"", 300, 0},           {"SDI ", 300, 0},
        // 200 + √(2^31 − 201) lies beyond 16 bits: saturated, never wrapped.
        {"MINES", std::numeric_limits<std::int32_t>::max(), 32767},
        {"MINES", std::numeric_limits<std::int32_t>::min(), -32768},
    };
    for (const Case& c : cases) EXPECT_EQ(MaxStructures(c.kind, c.clans), c.max) << c.kind << " " << c.clans;
    EXPECT_EQ(MaxStructures(StructureKind::Factories, 150), 107);
    EXPECT_EQ(MaxStructures(StructureKind::DefensePosts, 60), 53);
}

TEST(HappinessForecast, ColonistScores) {
    struct Case {
        std::int32_t clans, tax, temperature, mines, factories;
        std::int16_t change;
    };
    const Case cases[] = {
        {10000, 10, 50, 0, 0, 1},     // 1000 - 100 - 800 = 100
        {10000, 10, 50, 300, 0, 0},   // 100 - 100 = 0
        {10000, 10, 50, 100, 0, 0},   // 100 - 33 = 67
        {0, 0, 50, 0, 0, 10},         // 1000
        {0, 0, 20, 0, 0, 9},          // 1000 - 30 * 3 = 910
        {0, 0, 80, 0, 0, 9},          // the same distance from 50 the other way
        {0, 13, 50, 0, 0, 0},         // -40: truncated toward zero
        {0, 14, 50, 0, 0, -1},        // -120
        {0, 20, 50, 0, 0, -6},        // -600
        {0, 0, 50, 2, 2, 9},          // (2 + 2) \ 3 = 1: 999
        {3552, 13, 50, 0, 0, -1},     // -99.6 rounds to -100 before the division
        {416, 11, 50, 0, 0, 1},       // 99.6 rounds to 100
        {-500, 0, 50, 0, 0, 10},      // a negative count has no root
        {0, 32767, 50, 0, 0, -26203}, // wide products, no wrap
        // Structures weigh a third each, counted whole: rows where a half
        // would weigh more, or a rounded third would tip the change.
        {0, 0, 50, 600, 0, 8},          // 1000 - 200 = 800
        {0, 0, 50, 0, 600, 8},          // factories weigh as much as mines
        {0, 0, 50, 300, 300, 8},        // 600 \ 3 = 200
        {0, 0, 50, 200, 102, 9},        // 302 \ 3 = 100 (not 101): 900
        {40000, 0, 50, 400, 500, 5},    // 1000 - 200 - 300 = 500
        {10000, 5, 70, 0, 330, 3},      // 1000 - 100 - 400 - 60 - 110 = 330
        {0, 0, 50, 3000, 3000, -10},    // 1000 - 2000 = -1000
        {416, 10, 50, 120, 120, 1},     // 179.6 - 80 = 99.6 rounds to 100
        {416, 10, 50, 200, 42, 1},      // 242 \ 3 = 80: 99.6 again
        {3552, 11, 50, 279, 200, 0},    // 479 \ 3 = 159: 60.4 - 159 = -98.6, -99
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColonistHappinessChange(c.clans, c.tax, c.temperature, c.mines, c.factories), c.change)
            << c.clans << " clans, tax " << c.tax << ", temperature " << c.temperature << ", " << c.mines
            << " mines, " << c.factories << " factories";
    }
}

TEST(HappinessForecast, NativeScores) {
    struct Case {
        std::int32_t natives, tax, mines, factories, government;
        std::int16_t change;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 10, 10},        // 1000
        {0, 0, 0, 0, 0, 5},          // 1000 - 500
        {0, 10, 0, 0, 5, -1},        // 1000 - 850 - 250 = -100
        {0, 9, 0, 0, 5, 0},          // -15
        {10000, 8, 0, 0, 9, 1},      // 850 - 680 = 170
        {10000, 9, 0, 0, 9, 0},      // 85
        {0, 0, 3, 2, 10, 9},         // (3 + 2) \ 2 = 2
        {0, 0, 0, 0, -32768, -16379},  // 50 × 32778 computed wide
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeHappinessChange(c.natives, c.tax, c.mines, c.factories, c.government), c.change)
            << c.natives << " natives, tax " << c.tax << ", government " << c.government;
    }
}

TEST(HappinessForecast, BandsWordsAndColours) {
    struct Case {
        std::int16_t change;
        HappinessBand band;
        const char* planetWord;
        const char* structuresWord;
        int colour;
    };
    const Case cases[] = {
        {-32768, HappinessBand::Hate, "Hate you!", "Hate you!", 12},
        {-6, HappinessBand::Hate, "Hate you!", "Hate you!", 12},
        {-5, HappinessBand::Angry, "Angry!", "Are angry at you!", 12},
        {-1, HappinessBand::Angry, "Angry!", "Are angry at you!", 12},
        {0, HappinessBand::Undecided, "undecided", "Are undecided about you", 14},
        {1, HappinessBand::Like, "Like you", "Like your leadership", 11},
        {4, HappinessBand::Like, "Like you", "Like your leadership", 11},
        {5, HappinessBand::Love, "Love you!", "Love you!", 10},
        {32767, HappinessBand::Love, "Love you!", "Love you!", 10},
    };
    for (const Case& c : cases) {
        const HappinessBand band = ForecastBand(c.change);
        EXPECT_EQ(band, c.band) << c.change;
        EXPECT_EQ(PlanetScreenBandWord(band), c.planetWord) << c.change;
        EXPECT_EQ(StructuresBandWord(band), c.structuresWord) << c.change;
        EXPECT_EQ(BandColour(band), c.colour) << c.change;
    }
}

PlanetRecord Taxed(std::int32_t colonists, std::int16_t tax, std::int16_t happiness = 70) {
    PlanetRecord p;
    p.Owner = 3;
    p.Colonists = colonists;
    p.ColonistTax = tax;
    p.ColonistHappiness = happiness;
    return p;
}

PlanetRecord WithNatives(std::int32_t natives, std::int16_t tax, std::int16_t government, std::int32_t colonists = 100000) {
    PlanetRecord p = Taxed(colonists, 0);
    p.Natives = natives;
    p.NativeTax = tax;
    p.NativeGovernment = government;
    p.NativeRace = 1;
    p.NativeHappiness = 70;
    return p;
}

TEST(TaxIncome, ColonistsPayAnExactFloor) {
    struct Case {
        PlanetRecord planet;
        std::int16_t player;
        std::int64_t income;
    };
    const Case cases[] = {
        {Taxed(1234, 10), 3, 12},
        {Taxed(150, 5), 3, 0},
        {Taxed(230, 100), 3, 23},        // in floating point 230 / 100 × 100 / 10 is 22.999...
        {Taxed(1234, 10), 1, 24},        // race 1 doubles
        {Taxed(1234, 10, 29), 3, 0},     // unhappy colonists pay nothing
        {Taxed(1234, 10, 30), 3, 12},
        {Taxed(2147483647, 100), 3, 214748364},  // wide product
    };
    for (const Case& c : cases) EXPECT_EQ(ColonistIncome(c.planet, c.player), c.income) << c.planet.Colonists;
}

TEST(TaxIncome, NativesPayAnExactFloorCappedByTheColonists) {
    PlanetRecord p = WithNatives(230, 100, 5);
    EXPECT_EQ(NativeIncome(p), 23);  // 22 in floating point
    p = WithNatives(50000, 10, 5, 300);
    EXPECT_EQ(NativeIncome(p), 300);  // 500 capped at 300 colonist clans
    p.NativeRace = 6;
    EXPECT_EQ(NativeIncome(p), 600);
    p.Owner = 1;
    EXPECT_EQ(NativeIncome(p), 1200);
    p.NativeHappiness = 29;
    EXPECT_EQ(NativeIncome(p), 0);
    EXPECT_EQ(NativeIncome(WithNatives(2147483647, 100, 9)), 100000);  // wide product, capped
}

TEST(NativeTaxSearch, HighestTaxTheNativesStillLike) {
    struct Case {
        std::int32_t natives, mines, government;
        std::int16_t tax;
    };
    const Case cases[] = {
        {10000, 0, 9, 8},     // change 1 at tax 8, 0 at tax 9
        {0, 900, 2, 0},       // change 1 at tax 0, 0 at tax 1
        {0, 1100, 2, 0},      // already 0 at tax 0
        {0, 1400, 0, 0},      // negative at tax 0: stays at 0 (never climbs to 99)
        {0, 0, 10, 10},       // 1000 - 85 t: 150 at tax 10, 65 at tax 11
    };
    for (const Case& c : cases) {
        PlanetRecord p = WithNatives(c.natives, 37, static_cast<std::int16_t>(c.government));
        p.Mines = static_cast<std::int16_t>(c.mines);
        EXPECT_EQ(HighestPleasingNativeTax(p), c.tax) << c.natives << " natives, " << c.mines << " mines";
    }
    EXPECT_EQ(ClampTax(-3), 0);
    EXPECT_EQ(ClampTax(101), 100);
    EXPECT_EQ(ClampTax(55), 55);
}

}  // namespace
}  // namespace vk
