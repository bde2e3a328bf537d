// Founding a starbase: the turns each shortfall needs, worked out from the
// planet's income and mining yield, the dialog's rows, and the order that
// takes the cost, sets the build flag and reaches the compiled turn.
#include "starbases/starbase_founding.h"

#include <gtest/gtest.h>

#include "planets/planet_rules.h"
#include "starbases/base_fixture.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

// Checks the arithmetic and the effects of ordering a starbase, from a planet record's stock to
// the command in the compiled turn. PlanetFoundingIncome turns the record into a gain per turn for
// each resource, DescribeFounding combines that gain with the stock into the rows a player reads,
// and BeginStarbase changes the record itself. The first three tests work on records in memory.
// The last one needs a loaded race, and there the changed record must be committed before the turn
// is compiled.
constexpr ChartColor kGreen = ChartColor::Rgb(0, 255, 0);
constexpr ChartColor kRed = ChartColor::Rgb(255, 0, 0);

// The Id is fixed, so two records built here differ only in stock, and whole records can be
// compared with ==.
PlanetRecord Stocked(std::int32_t mc, std::int32_t dur, std::int32_t tri, std::int32_t mol) {
    PlanetRecord p;
    p.Id = 30;
    p.Megacredits = mc;
    p.Duranium = dur;
    p.Tritanium = tri;
    p.Molybdenum = mol;
    return p;
}

TEST(StarbaseFounding, TurnsNeeded) {
    struct Case {
        std::int64_t cost, amount, perTurn;
        std::optional<std::int64_t> turns;
    };
    // A shortfall takes the whole quotient plus one turn: 50 short at 20 a turn gives 2 + 1 = 3,
    // and an exact 60 short gives 3 + 1 = 4. Enough stock gives 0 whatever the income, while a
    // shortfall with zero or negative income has no answer.
    const Case cases[] = {
        {120, 70, 20, 3},  {120, 60, 20, 4},   {900, 500, 100, 5}, {900, 900, 0, 0},
        {900, 1200, -5, 0}, {900, 0, 0, std::nullopt}, {340, 339, -1, std::nullopt}, {402, 0, 1000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(TurnsNeeded(c.cost, c.amount, c.perTurn), c.turns) << c.amount;
}

TEST(StarbaseFounding, RowsColoursAndBegin) {
    FoundingIncome income;
    // Same order as the arguments of Stocked: megacredits, duranium, tritanium, molybdenum.
    income.perTurn = {0, 20, 100, 7};
    const FoundingView v = DescribeFounding(Stocked(900, 70, 402, 0), income);
    EXPECT_EQ(v.rows[kFoundMegacredits].needed, "900 ");
    EXPECT_EQ(v.rows[kFoundMegacredits].inStore, "900");
    EXPECT_EQ(v.rows[kFoundMegacredits].inStoreBack, kGreen);
    EXPECT_EQ(v.rows[kFoundMegacredits].inStoreFore, ChartColor::Rgb(0, 0, 0));
    EXPECT_EQ(v.rows[kFoundMegacredits].turns, "0");  // enough even without income
    EXPECT_EQ(v.rows[kFoundDuranium].inStoreBack, kRed);
    EXPECT_EQ(v.rows[kFoundDuranium].inStoreFore, kGreen);
    EXPECT_EQ(v.rows[kFoundDuranium].turns, "3");
    EXPECT_EQ(v.rows[kFoundTritanium].turns, "0");
    // 340 short at 7 a turn: 48 whole turns, plus one.
    EXPECT_EQ(v.rows[kFoundMolybdenum].turns, "49");
    for (const FoundingRowView& row : v.rows) EXPECT_EQ(row.turnsFore, kGreen);
    EXPECT_FALSE(v.beginEnabled);

    FoundingIncome none;
    EXPECT_EQ(DescribeFounding(Stocked(899, 120, 402, 340), none).rows[kFoundMegacredits].turns, "Never");
    EXPECT_TRUE(DescribeFounding(Stocked(900, 120, 402, 340), none).beginEnabled);

    PlanetRecord exact = Stocked(900, 120, 402, 340);
    ASSERT_TRUE(BeginStarbase(exact));
    // Comparing the whole record shows that the exact cost leaves zero stock and that no field but
    // the flag changes besides.
    EXPECT_EQ(exact, [] {
        PlanetRecord p = Stocked(0, 0, 0, 0);
        p.BuildBase = 1;
        return p;
    }());
    EXPECT_FALSE(BeginStarbase(exact));  // ordered already: nothing is taken twice

    // Each planet is one unit short of a single resource. The unchanged record proves that a
    // refusal takes none of the other three.
    for (PlanetRecord shortOne : {Stocked(899, 120, 402, 340), Stocked(900, 119, 402, 340),
                                  Stocked(900, 120, 401, 340), Stocked(900, 120, 402, 339)}) {
        const PlanetRecord before = shortOne;
        EXPECT_FALSE(BeginStarbase(shortOne));
        EXPECT_EQ(shortOne, before);
    }
}

TEST(StarbaseFounding, IncomeAndYieldComeFromTheRules) {
    PlanetRecord p = Stocked(0, 0, 0, 0);
    p.Owner = 3;
    p.Colonists = 100000;
    p.ColonistTax = 12;
    p.ColonistHappiness = 90;
    p.Mines = 200;
    p.DensityDuranium = 50;
    p.GroundDuranium = 5000;
    p.DensityTritanium = 25;
    p.GroundTritanium = 3;  // yield capped by the ground
    p.DensityMolybdenum = 0;
    p.GroundMolybdenum = 900;
    FoundingIncome income = PlanetFoundingIncome(p, 3, 100);
    EXPECT_EQ(income.perTurn[kFoundMegacredits], 1200);  // a label would read " 1,200"
    // 200 mines at density 50 and a rate of 100 percent yield 100.
    EXPECT_EQ(income.perTurn[kFoundDuranium], 100);
    EXPECT_EQ(income.perTurn[kFoundTritanium], 3);
    EXPECT_EQ(income.perTurn[kFoundMolybdenum], 0);
    // 900 short at 1200 a turn: 0 whole turns, plus one.
    EXPECT_EQ(DescribeFounding(p, income).rows[kFoundMegacredits].turns, "1");
    EXPECT_EQ(DescribeFounding(p, income).rows[kFoundMolybdenum].turns, "Never");

    // Natives add their tax to the colonists'.
    p.Natives = 20000;
    p.NativeTax = 10;
    p.NativeGovernment = 5;
    p.NativeHappiness = 90;
    income = PlanetFoundingIncome(p, 3, 100);
    EXPECT_EQ(income.perTurn[kFoundMegacredits], ColonistIncome(p, 3) + NativeIncome(p));
    // Keeps the sum above from passing with natives who pay nothing.
    EXPECT_GT(NativeIncome(p), 0);
    // A race mining twice as fast.
    EXPECT_EQ(PlanetFoundingIncome(p, 3, 200).perTurn[kFoundDuranium], 200);
}

TEST(StarbaseFounding, TheBuildFlagReachesTheTurn) {
    test::Universe u = test::StarbaseUniverse();
    // The stock is set before the race is created from this universe, so the loaded planet can
    // afford the base.
    PlanetRecord& colony = u.planets.back();
    colony.Megacredits = 1000;
    colony.Duranium = 200;
    colony.Tritanium = 500;
    colony.Molybdenum = 400;
    test::CargoRace race(u);
    test::SelectBase(test::kColony);
    auto& records = CurrentRecords();
    ASSERT_TRUE(BeginStarbase(records.WorkPlanet));
    // BeginStarbase changed only the working record; the commit puts it on disk, where the checks
    // below read it.
    CommitCurrentPlanet(CurrentRecords(), CurrentRaceTables());
    const PlanetRecord onDisk = test::PlanetOnDisk(race.game(), test::kColony);
    EXPECT_EQ(onDisk.BuildBase, 1);
    EXPECT_EQ(onDisk.Megacredits, 100);
    EXPECT_EQ(test::FieldAt(test::PlanetBytesOnDisk(race.game(), test::kColony), 83), 1);
    race.leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::PlanetBuildBase), test::kColony), nullptr);
    // The cost travels as well as the flag: the tritanium left, 500 - 402 = 98, needs its own
    // command.
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::PlanetSetTritanium), test::kColony), nullptr);
}

}  // namespace
}  // namespace vk
