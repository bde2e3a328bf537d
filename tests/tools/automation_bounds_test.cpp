// Every limit of the automation batches' rules, checked exactly at the limit
// and one step past it, and the first and last planet and ship ids each
// batch walks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/race_tables.h"
#include "tools/auto_tax.h"
#include "tools/automation_fixture.h"
#include "tools/build_goals.h"
#include "tools/friendly_codes.h"
#include "tools/ship_automation.h"

namespace vk::automation_bounds_test {

using test::AutomationRaceFixture;
using test::kAutoRace;
using test::Universe;

// An unchecked narrowing; the values in these tests, down to -301 and up to about 2000, fit in 16
// bits.
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

// --- taxes ----------------------------------------------------------------------------------

TEST(AutomationBounds, TaxRuleIsStrictBothWays) {
    struct Row {
        bool greater;
        int threshold, happiness;
        bool applies;
    };
    // Happiness equal to the threshold applies in neither direction. The rows at -300 and 100 use
    // the ends of the threshold's range and show that happiness beyond them is still compared:
    // -301 is below -300 and 101 is above 100.
    const std::vector<Row> rows{
        {false, 70, 69, true},     {false, 70, 70, false},   {false, 70, 71, false},
        {true, 70, 69, false},     {true, 70, 70, false},    {true, 70, 71, true},
        {false, -300, -301, true}, {false, -300, -300, false}, {true, 100, 100, false},
        {true, 100, 101, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.greater ? "greater " : "less ") + std::to_string(row.threshold) + " at " +
                     std::to_string(row.happiness));
        EXPECT_EQ(TaxRuleApplies({row.greater, I16(row.threshold), 7}, I16(row.happiness)), row.applies);
    }
}

TEST(AutomationBounds, TaxBoxesHeldExactlyAtTheirEnds) {
    struct Row {
        const char* threshold;
        const char* rate;
        int heldThreshold, heldRate;
    };
    // Each row moves both boxes together: at the end, one step beyond it and one step inside.
    // "-301" and "-1" come back as -300 and 0, while "-299" and "1" pass unchanged.
    const std::vector<Row> rows{
        {"100", "100", 100, 100},   {"101", "101", 100, 100}, {"99", "99", 99, 99},
        {"-300", "0", -300, 0},     {"-301", "-1", -300, 0},  {"-299", "1", -299, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.threshold) + " / " + row.rate);
        const auto rule = ReadTaxRule(true, row.threshold, row.rate);
        // Ends the test when there is no rule, because reading through an empty optional is
        // undefined.
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->threshold, row.heldThreshold);
        EXPECT_EQ(rule->rate, row.heldRate);
    }
}

// Natives are taxed with at least one clan of a race numbered 1 or more.
TEST(AutomationBounds, NativeTaxNeedsOneClanOfARace) {
    struct Row {
        int natives, nativeRace, nativeTax;
    };
    // The first row meets both conditions exactly; the others miss one of them by 0 or by a
    // negative number and keep the old rate 2.
    const std::vector<Row> rows{{1, 1, 7}, {0, 1, 2}, {1, 0, 2}, {-1, 1, 2}, {1, -1, 2}};
    Universe u(kAutoRace);
    int id = 1;
    for (const Row& row : rows) {
        auto& p = u.addPlanet(I16(id++));
        // Happiness 0 is below the level 70 on each planet, so only the clans and the race number
        // can decide the outcome.
        p.Natives = row.natives, p.NativeRace = I16(row.nativeRace), p.NativeHappiness = 0, p.NativeTax = 2;
    }
    AutomationRaceFixture f(u);
    auto race = f.race();
    ASSERT_TRUE(ApplyAutoTax(race, TaxMode::Natives, {false, 70, 7}).complete);
    const auto planets = f.planetsOnDisk();
    // Planets were numbered in row order, so starting again at 1 pairs each row with its own
    // planet.
    id = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.natives) + " clans of race " + std::to_string(row.nativeRace));
        EXPECT_EQ(planets.at(id++).NativeTax, row.nativeTax);
    }
}

// --- goals and building ---------------------------------------------------------------------

TEST(AutomationBounds, GoalBoxHeldExactlyAtItsEnds) {
    struct Row {
        const char* text;
        int goal;
    };
    // 1000 and 0 are the ends of the range: 1001 falls back to 1000 and -1 rises to 0, while 999
    // and 1 stay as they are.
    for (const Row& row : std::vector<Row>{{"1000", 1000}, {"1001", 1000}, {"999", 999}, {"0", 0}, {"-1", 0}, {"1", 1}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(GoalValue(row.text), row.goal);
    }
}

TEST(AutomationBounds, MaximaAtEachLimitOfClans) {
    struct Row {
        int clans;
        StructureMaxima maxima;  // mines, factories, defense
    };
    // Each kind grows one for one up to a limit (mines 200, factories 100, defense 50) and beyond
    // it by the square root of the excess, rounded down. With 100 clans, defense is 50 + sqrt(50)
    // = 57; with 200, factories are 100 + sqrt(100) = 110; with 202, mines are 200 + sqrt(2),
    // still 201.
    const std::vector<Row> rows{
        {0, {0, 0, 0}},        {50, {50, 50, 50}},     {51, {51, 51, 51}},     {100, {100, 100, 57}},
        {101, {101, 101, 57}}, {200, {200, 110, 62}},  {201, {201, 110, 62}},  {202, {201, 110, 62}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.clans) + " clans");
        const StructureMaxima m = PlanetRuleMaxima(row.clans);
        EXPECT_EQ(m.mines, row.maxima.mines);
        EXPECT_EQ(m.factories, row.maxima.factories);
        EXPECT_EQ(m.defense, row.maxima.defense);
    }
}

// One planet's building of factories (3 megacredits and 1 supply each), with
// the money, the supplies, the goal and the maximum each at its limit.
TEST(AutomationBounds, BuildingStopsExactlyAtEachLimit) {
    struct Row {
        const char* what;
        std::int32_t megacredits, supplies;
        // The count at the start, the wanted count and the sell flag, of which only the value 1
        // allows supplies to be sold.
        std::int16_t factories, goal, sell;
        std::int32_t maximum;
        std::int16_t builtTo;
        std::int32_t megacreditsLeft, suppliesLeft;
    };
    // Selling turns one supply into one megacredit, but the supply that the factory itself needs
    // is kept. With 2 and 2, one is sold and the remaining 3 megacredits and 1 supply build one
    // factory; with 2 and 1 nothing can be sold. The last row shows that the sale comes before the
    // maximum is looked at: 3 supplies become 3 megacredits and nothing is built.
    const std::vector<Row> rows{
        {"the price exactly", 3, 1, 0, 1, 0, 10, 1, 0, 0},
        {"one short of the price", 2, 5, 0, 1, 0, 10, 0, 2, 5},
        {"no supplies", 30, 0, 0, 1, 0, 10, 0, 30, 0},
        {"goal one above the count", 30, 5, 4, 5, 0, 10, 5, 27, 4},
        {"goal at the count", 30, 5, 5, 5, 0, 10, 5, 30, 5},
        {"one below the maximum", 30, 5, 9, 20, 0, 10, 10, 27, 4},
        {"at the maximum", 30, 5, 10, 20, 0, 10, 10, 30, 5},
        {"selling: supplies one above the need", 2, 2, 0, 1, 1, 10, 1, 0, 0},
        {"selling: supplies exactly the need", 2, 1, 0, 1, 1, 10, 0, 2, 1},
        {"only flag 1 sells", 2, 5, 0, 1, 2, 10, 0, 2, 5},
        {"selling at the maximum sells once", 0, 10, 10, 20, 1, 10, 10, 3, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PlanetRecord planet;
        planet.Megacredits = row.megacredits;
        planet.Supplies = row.supplies;
        planet.Factories = row.factories;
        // Mines and defense posts are switched off and have goals and maxima of 0, so what is
        // spent can only have gone into factories.
        BuildUpToGoals(planet, {row.sell, 0, row.goal, 0}, {false, true, false}, {0, row.maximum, 0});
        EXPECT_EQ(planet.Factories, row.builtTo);
        EXPECT_EQ(planet.Megacredits, row.megacreditsLeft);
        EXPECT_EQ(planet.Supplies, row.suppliesLeft);
    }
}

// --- the first and last ids of every batch --------------------------------------------------------

constexpr int kLastPlanet = kMaxPlanetId;
// The ends come from the program's own limits, so a batch loop that stops one id short fails here.
constexpr int kLastShip = kMaxShipId;

// Own planets and ships at the first and last ids (and one between), a
// foreign planet next to the last; everything a batch would change.
Universe EdgeUniverse() {
    Universe u(kAutoRace);
    for (const int id : {1, 250, kLastPlanet}) {
        auto& p = u.addPlanet(I16(id));
        // Chosen so that each planet batch has something to do: 69 is just below the tax level 70,
        // and 100 clans, megacredits and supplies are plenty for five factories, which cost 15
        // megacredits and 5 supplies.
        p.ColonistHappiness = 69, p.ColonistTax = 1, p.FriendlyCode = "abc";
        p.Colonists = 100, p.Factories = 0, p.Megacredits = 100, p.Supplies = 100;
    }
    // A foreign neighbour just before the last planet, so that a batch has to step over it and go
    // on to the last own planet.
    u.addPlanet(I16(kLastPlanet - 1)).Owner = 5;
    for (const int id : {1, 500, kLastShip}) u.addShip(I16(id), I16(1000 + id), 1500).FriendlyCode = "abc";
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    return u;
}

struct EdgeRow {
    const char* batch;
    std::function<BatchOutcome(AutomationRace&)> run;
    // Reads the files again for each id, so it sees what was stored and not what is left in
    // memory.
    std::function<bool(const AutomationRaceFixture&, int id)> changed;  // the batch's mark on own object `id`
    std::vector<int> ids;                                                // the own objects it must reach
};

TEST(AutomationBounds, EveryBatchReachesTheFirstAndLastId) {
    const std::vector<EdgeRow> rows{
        {"taxes", [](AutomationRace& r) { return ApplyAutoTax(r, TaxMode::Colonists, {false, 70, 7}); },
         [](const AutomationRaceFixture& f, int id) { return f.planetsOnDisk().at(id).ColonistTax == 7; },
         {1, 250, kLastPlanet}},
        {"goals", [](AutomationRace& r) { return ApplyBuildGoals(r, GoalMode::SetAllGoals, {0, 5, 0}); },
         [](const AutomationRaceFixture& f, int id) { return f.autoBuildOnDisk(id).FactoriesGoal == 5; },
         {1, 250, kLastPlanet}},
        {"building",
         [](AutomationRace& r) {
             // This batch builds towards stored goals, so they are written just before it runs. A
             // failed write is reported at once; otherwise it would look like a batch that missed
             // the planet.
             for (const int id : {1, 250, kLastPlanet})
                 if (!WriteAutoBuildRecord(CurrentRecords().slots[DataSlot::Auto], id, {0, 0, 5, 0})) ADD_FAILURE();
             return AutoBuildStructures(r, {}, PlanetRuleMaxima, {});
         },
         [](const AutomationRaceFixture& f, int id) { return f.planetsOnDisk().at(id).Factories == 5; },
         {1, 250, kLastPlanet}},
        {"planet codes", [](AutomationRace& r) { return ChangePlanetFcodes(r, {"xyz", false}); },
         [](const AutomationRaceFixture& f, int id) { return f.planetsOnDisk().at(id).FriendlyCode == "xyz"; },
         {1, 250, kLastPlanet}},
        {"ship codes", [](AutomationRace& r) { return ChangeShipFcodes(r, {"xyz", false, false}); },
         [](const AutomationRaceFixture& f, int id) { return f.shipsOnDisk().at(id).FriendlyCode == "XYZ"; },  // ship codes go upper case
         {1, 500, kLastShip}},
        {"warp zero", [](AutomationRace& r) { return ZeroWarpAllShips(r); },
         [](const AutomationRaceFixture& f, int id) { return f.shipsOnDisk().at(id).Warp == 0; },
         {1, 500, kLastShip}},
    };
    for (const EdgeRow& row : rows) {
        SCOPED_TRACE(row.batch);
        // Each batch gets files of its own, so a mark left by one cannot count for another.
        AutomationRaceFixture f(EdgeUniverse());
        auto race = f.race();
        ASSERT_TRUE(row.run(race).complete);
        for (const int id : row.ids) EXPECT_TRUE(row.changed(f, id)) << "id " << id;
    }
}


// --- ship automation ------------------------------------------------------------------------

// Entries 1..6 at X = 10 * k, each switched on.
ShipAutoRecord SixEntries() {
    ShipAutoRecord r;
    // SetEntry counts entries from 1 while the arrays count from 0, so entry k lands at index k -
    // 1. The different X values make it visible where each entry goes.
    for (int k = 1; k <= kAutoWaypoints; ++k) test::SetEntry(r, k, I16(10 * k), 0);
    return r;
}

// The iterators do not convert to int, so the braces build a vector from the range, widening each
// value; they do not make a list of two elements.
std::vector<int> EntryXs(const ShipAutoRecord& r) { return {r.X.begin(), r.X.end()}; }

// Entries are numbered 1..6: the first and the last work, 0 and 7 change nothing.
TEST(AutomationBounds, AutoEntriesOneToSix) {
    struct Row {
        const char* what;
        std::function<void(ShipAutoRecord&)> change;
        std::vector<int> xs;
    };
    // Deleting moves the later entries up and leaves an empty one at the end; rotating moves them
    // up too, but puts the chosen entry last. So "delete 1" ends in 0 and "rotate 1" ends in 10.
    // Numbers outside 1 to 6 must not reach the arrays, which they would overrun.
    const std::vector<Row> rows{
        {"delete 1", [](ShipAutoRecord& r) { DeleteAutoEntry(r, 1); }, {20, 30, 40, 50, 60, 0}},
        {"delete 6", [](ShipAutoRecord& r) { DeleteAutoEntry(r, 6); }, {10, 20, 30, 40, 50, 0}},
        {"delete 0", [](ShipAutoRecord& r) { DeleteAutoEntry(r, 0); }, {10, 20, 30, 40, 50, 60}},
        {"delete 7", [](ShipAutoRecord& r) { DeleteAutoEntry(r, 7); }, {10, 20, 30, 40, 50, 60}},
        {"rotate 1", [](ShipAutoRecord& r) { RotateAutoEntry(r, 1); }, {20, 30, 40, 50, 60, 10}},
        {"rotate 0", [](ShipAutoRecord& r) { RotateAutoEntry(r, 0); }, {10, 20, 30, 40, 50, 60}},
        {"rotate 7", [](ShipAutoRecord& r) { RotateAutoEntry(r, 7); }, {10, 20, 30, 40, 50, 60}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ShipAutoRecord r = SixEntries();
        row.change(r);
        EXPECT_EQ(EntryXs(r), row.xs);
    }
    struct Active {
        std::array<std::int16_t, kAutoWaypoints> on;
        int first;
    };
    // The result counts from 1, and 0 means that no entry is active. Only the value 1 switches an
    // entry on, so 2 and -1 in the last place give 0.
    for (const Active& a : std::vector<Active>{{{1, 0, 0, 0, 0, 0}, 1}, {{0, 0, 0, 0, 0, 1}, 6},
                                               {{0, 0, 0, 0, 0, 2}, 0}, {{0, 0, 0, 0, 0, -1}, 0}}) {
        ShipAutoRecord r;
        r.On = a.on;
        EXPECT_EQ(FirstActiveEntry(r), a.first) << "entry 6 on " << a.on[5];
    }
}

TEST(AutomationBounds, EntryOrdersFromMissionOne) {
    struct Row {
        int mission;
        int shipMission;
        std::string code;
    };
    // The mission decides for the code as well: with -1 or 0 the ship keeps both mission 3 and
    // "old", and from 1 on both are replaced, the code in upper case.
    for (const Row& row : std::vector<Row>{{-1, 3, "old"}, {0, 3, "old"}, {1, 1, "NEW"}}) {
        SCOPED_TRACE("mission " + std::to_string(row.mission));
        ShipRecord ship;
        ship.Mission = 3;
        ship.FriendlyCode = "old";
        ShipAutoRecord r;
        r.Mission[0] = I16(row.mission);
        r.FriendlyCode[0] = "new";
        ApplyEntryOrders(ship, r, 1);
        EXPECT_EQ(ship.Mission, row.shipMission);
        EXPECT_EQ(ship.FriendlyCode, row.code);
    }
}

// Torpedoes go to the store of their type, 1..10, from a ship with at least
// one launcher; any other ship keeps them.
TEST(AutomationBounds, TorpedoTypesOneToTen) {
    struct Row {
        int launchers, type;
        int store;  // the store index that gets the torpedoes, -1 none
    };
    // A type from 1 to 10 uses the store at index type - 1. Types 0 and 11 would point outside the
    // ten stores, so nothing may be moved for them. A launcher count of 0 or -1 also keeps the
    // torpedoes aboard.
    const std::vector<Row> rows{{1, 1, 0}, {1, 10, 9}, {1, 0, -1}, {1, 11, -1}, {0, 1, -1}, {-1, 1, -1}};
    HullSpec hull;
    hull.Cargo = 250;
    TaskRecord down;
    down.Amounts[kTaskAmmunition] = -5;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.launchers) + " launchers of type " + std::to_string(row.type));
        ShipRecord ship;
        ship.TorpedoLaunchers = I16(row.launchers);
        ship.TorpedoType = I16(row.type);
        ship.Ammunition = 5;
        PlanetRecord planet;
        StarbaseRecord base;
        BeamAtOwnPlanet(ship, planet, &base, hull, down);
        EXPECT_EQ(ship.Ammunition, row.store < 0 ? 5 : 0);
        // Looks at all ten stores, so torpedoes put into a neighbouring store are noticed too.
        for (int i = 0; i < 10; ++i) EXPECT_EQ(base.TorpedoStock[static_cast<std::size_t>(i)], i == row.store ? 5 : 0) << i;
    }
}

// An amount of -1 unloads one, 0 nothing; +1 loads one at an own planet.
TEST(AutomationBounds, TaskAmountsFromOne) {
    struct Row {
        int amount;
        int foreignUnloaded, ownShipAfter;
    };
    HullSpec hull;
    hull.Cargo = 250;
    // The sign gives the direction: at the foreign planet -1 becomes an order for one unit and +1
    // does nothing, while at an own planet the ship goes from 10 to 9 or 11.
    for (const Row& row : std::vector<Row>{{-1, 1, 9}, {0, 0, 10}, {1, 0, 11}}) {
        SCOPED_TRACE("amount " + std::to_string(row.amount));
        TaskRecord task;
        task.Amounts[kTaskSupplies] = I16(row.amount);
        ShipRecord ship;
        ship.Supplies = 10;
        // Copied before either call, so both cases start from 10 supplies and neither sees the
        // other's result.
        ShipRecord atForeign = ship;
        UnloadAtForeignPlanet(atForeign, 44, task);
        EXPECT_EQ(atForeign.PlanetTransfer.Supplies, row.foreignUnloaded);
        PlanetRecord planet;
        planet.Supplies = 100;
        // The planet has no starbase, which is passed as null; supplies go between the ship and
        // the planet alone.
        BeamAtOwnPlanet(ship, planet, nullptr, hull, task);
        EXPECT_EQ(ship.Supplies, row.ownShipAfter);
    }
}

// Own ships 1 and 999 on their planets 1 and 500 load with the task on
// arrival: the run reaches the last ship, and finds the last planet.
TEST(AutomationBounds, ShipRunReachesTheLastShipAndPlanet) {
    Universe u(kAutoRace);
    for (const auto& [ship, planet] : std::vector<std::pair<int, int>>{{1, 1}, {kLastShip, kLastPlanet}}) {
        u.addPlanet(I16(planet)).Supplies = 100;
        const auto at = u.planetPosition(I16(planet));
        u.addShip(I16(ship), at.X, at.Y).Supplies = 0;
    }
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    AutomationRaceFixture f(u);
    TaskRecord load;
    load.Amounts[kTaskSupplies] = 10;
    // Uses the highest task number, so that the upper end of the task library is covered together
    // with the last ship and planet.
    f.saveTask(kTaskCount, load);
    for (const auto& [ship, planet] : std::vector<std::pair<int, int>>{{1, 1}, {kLastShip, kLastPlanet}}) {
        // Takes the same position as the ship got above. The ship therefore stands on its entry
        // already and arrives during this run, without having to move.
        const auto at = u.planetPosition(I16(planet));
        ShipAutoRecord r;
        test::SetEntry(r, 1, at.X, at.Y, 0, kTaskCount);
        f.setShipAuto(ship, r);
    }
    auto race = f.race();
    ASSERT_TRUE(RunShipAutoTasks(race, {}).complete);
    for (const auto& [ship, planet] : std::vector<std::pair<int, int>>{{1, 1}, {kLastShip, kLastPlanet}}) {
        SCOPED_TRACE("ship " + std::to_string(ship));
        EXPECT_EQ(f.shipsOnDisk().at(ship).Supplies, 10);
        // The 10 supplies loaded must be missing from the planet's 100, which shows that the
        // planet was found by its position and its record written.
        EXPECT_EQ(f.planetsOnDisk().at(planet).Supplies, 90);
    }
}

}  // namespace vk::automation_bounds_test
