/*
 * Checks the ship automation rules: scaling a course, editing the six-entry order queue, applying
 * an entry's orders to a ship, and moving cargo by a task. The tests work on plain records in
 * memory and load no universe. Entries are numbered from 1 while the arrays behind them start at
 * 0. In a task a positive amount goes up into the ship and a negative one down from it, and each
 * transfer is cut to what the source holds and the target can take.
 */
#include "tools/ship_automation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bytes.h"
#include "tools/task_library.h"

namespace vk {
namespace {

// Makes the narrowing to the 16-bit record fields explicit, since the sums and table values here
// are ints.
std::int16_t AutomationI16(int v) { return static_cast<std::int16_t>(v); }

// --- course ------------------------------------------------------------------------------

TEST(AutoCourse, ScalesTheLargerPartTo250) {
    // dx and dy are the full distance to go, expected is the waypoint offset set for it.
    struct Row {
        int dx, dy;
        CourseOffset expected;
    };
    // When the larger part exceeds 250, both parts are multiplied by 250 / larger, which keeps the
    // direction and the signs. For 600, -100 this gives -100 * 250 / 600 = -41.67, rounded to -42.
    // Offsets already within 250 stay as they are, including 0, 0, where no division may take
    // place.
    const std::vector<Row> rows{
        {600, -100, {250, -42}},
        {500, 125, {250, 62}},  // 62.5 rounds to the even 62
        {250, -250, {250, -250}},
        {251, 0, {250, 0}},
        {-600, 100, {-250, 42}},
        {100, -300, {83, -250}},
        {-300, -300, {-250, -250}},  // a tie: both give the same factor
        {0, 0, {0, 0}},
        {3, -7, {3, -7}},
    };
    // The trace shows the input offsets, since all rows fail on the same EXPECT line.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + ", " + std::to_string(row.dy));
        EXPECT_EQ(AutoCourse(row.dx, row.dy), row.expected);
    }
}

// --- entries -----------------------------------------------------------------------------

// Entries 1..6 with On 1 and X = 10 * k, friendly code "c<k>".
ShipAutoRecord Numbered() {
    ShipAutoRecord r;
    for (int k = 1; k <= 6; ++k) {
        // Entry k is stored at index k - 1.
        const auto i = static_cast<std::size_t>(k - 1);
        r.On[i] = 1;
        // Each field gets a value that depends on k, so an entry whose fields were moved only in
        // part is noticed.
        r.X[i] = AutomationI16(10 * k);
        r.Y[i] = AutomationI16(k);
        r.Mission[i] = AutomationI16(k);
        r.MissionTarget[i] = AutomationI16(100 + k);
        // The trailing space brings the code to three characters, the width of a blank code.
        r.FriendlyCode[i] = "c" + std::to_string(k) + " ";
        r.Task[i] = AutomationI16(k);
        // Alternates 1 and 0, so neighbouring entries differ and a shift by one place is visible.
        r.PopDelete[i] = AutomationI16(k % 2);
    }
    return r;
}

// X alone is enough to follow the order of the entries, with 0 for a cleared one.
std::vector<int> Xs(const ShipAutoRecord& r) { return {r.X.begin(), r.X.end()}; }

TEST(AutoEntries, DeleteAndRotateMoveWholeEntries) {
    ShipAutoRecord deleted = Numbered();
    // Entries 3 to 6 move up by one, and entry 6 is then cleared so that the old last entry does
    // not remain twice. A cleared code is three blanks, not an empty string.
    DeleteAutoEntry(deleted, 2);
    EXPECT_EQ(Xs(deleted), (std::vector<int>{10, 30, 40, 50, 60, 0}));
    EXPECT_EQ(deleted.FriendlyCode[1], "c3 ");
    EXPECT_EQ(deleted.MissionTarget[1], 103);
    EXPECT_EQ(deleted.PopDelete[1], 1);
    EXPECT_EQ(deleted.On[5], 0);
    EXPECT_EQ(deleted.FriendlyCode[5], "   ");
    EXPECT_EQ(deleted.Task[5], 0);

    ShipAutoRecord rotated = Numbered();
    // Closes the gap in the same way as deleting, but the removed entry goes to the end instead of
    // being lost.
    RotateAutoEntry(rotated, 2);
    EXPECT_EQ(Xs(rotated), (std::vector<int>{10, 30, 40, 50, 60, 20}));
    EXPECT_EQ(rotated.FriendlyCode[5], "c2 ");
    EXPECT_EQ(rotated.Task[5], 2);

    ShipAutoRecord last = Numbered();
    // The last entry is already at the end, so rotating it changes nothing.
    RotateAutoEntry(last, 6);
    EXPECT_EQ(last, Numbered());

    ShipAutoRecord off = Numbered();
    // Only the value 1 counts as active: the 2 in entry 3 is passed over and entry 4 is returned.
    // A result of 0 means there is no active entry.
    off.On = {0, 0, 2, 1, 1, 1};
    EXPECT_EQ(FirstActiveEntry(off), 4);
    off.On = {};
    EXPECT_EQ(FirstActiveEntry(off), 0);
}

TEST(AutoEntries, OrdersOnlyWithAMission) {
    ShipRecord ship;
    ship.FriendlyCode = "old";
    // Tow and intercept targets start with different values, so a row shows which of them was
    // overwritten and which was left alone.
    ship.TowTarget = 5;
    ship.InterceptTarget = 6;
    ShipAutoRecord r;
    r.FriendlyCode[0] = "new";
    ApplyEntryOrders(ship, r, 1);  // mission 0: nothing, the code neither
    EXPECT_EQ(ship.FriendlyCode, "old");

    struct Row {
        int mission;
        std::string code;
        int tow, intercept;
        std::string expectedCode;
    };
    // The target 77 is the same in all rows, but only mission 7 puts it in the tow target and only
    // mission 8 in the intercept target. A blank code keeps the ship's old one, and " x " is moved
    // to the left as well as put in upper case.
    for (const Row& row : std::vector<Row>{{4, "   ", 5, 6, "old"},
                                           {7, " x ", 77, 6, "X  "},  // given in upper case
                                           {8, "HYP", 5, 77, "HYP"}}) {
        // A fresh copy for each row, so the orders of one row don't carry over to the next.
        ShipRecord s = ship;
        r.Mission[0] = AutomationI16(row.mission);
        r.MissionTarget[0] = 77;
        r.FriendlyCode[0] = row.code;
        ApplyEntryOrders(s, r, 1);
        EXPECT_EQ(s.Mission, row.mission);
        EXPECT_EQ(s.TowTarget, row.tow);
        EXPECT_EQ(s.InterceptTarget, row.intercept);
        EXPECT_EQ(s.FriendlyCode, row.expectedCode);
    }
    // Together these checks mark 0 as no task and 10 as the last valid number.
    EXPECT_FALSE(IsTaskNumber(0));
    EXPECT_TRUE(IsTaskNumber(10));
    EXPECT_FALSE(IsTaskNumber(11));  // beyond the ten tasks of the library
    EXPECT_FALSE(IsTaskNumber(12));
}

// --- cargo -------------------------------------------------------------------------------

TaskRecord Task(std::initializer_list<std::pair<TaskAmount, int>> amounts) {
    // Amounts that are not named keep the default of the record, so a test states only the cargo
    // it is about.
    TaskRecord t;
    for (const auto& [kind, amount] : amounts) t.Amounts[kind] = AutomationI16(amount);
    return t;
}

TEST(CargoTasks, ForeignPlanetUnloadingBecomesTheTransferOrder) {
    ShipRecord ship;
    ship.Neutronium = 40;
    ship.Supplies = 20;
    UnloadAtForeignPlanet(ship, 44, Task({{kTaskSupplies, 50}}));
    // The transfer order holds neutronium first, supplies sixth and the planet last. The planet is
    // entered even when nothing has moved.
    EXPECT_EQ(ship.PlanetTransfer, (PendingTransfer{0, 0, 0, 0, 0, 0, 44}));  // loading does nothing here
    EXPECT_EQ(ship.Supplies, 20);

    // Three cases in one task: 30 of 40 neutronium go down, megacredits give nothing because the
    // ship has none, and -32000 supplies are cut to the 20 aboard.
    UnloadAtForeignPlanet(ship, 44, Task({{kTaskNeutronium, -30}, {kTaskMegacredits, -30}, {kTaskSupplies, -32000}}));
    EXPECT_EQ(ship.Neutronium, 10);
    EXPECT_EQ(ship.Supplies, 0);
    EXPECT_EQ(ship.PlanetTransfer, (PendingTransfer{30, 0, 0, 0, 0, 20, 44}));

    // The same planet again: the amounts add, nothing is lost.
    UnloadAtForeignPlanet(ship, 44, Task({{kTaskNeutronium, -5}}));
    EXPECT_EQ(ship.Neutronium, 5);
    EXPECT_EQ(ship.PlanetTransfer, (PendingTransfer{35, 0, 0, 0, 0, 20, 44}));

    // Another planet: the order pending for 44 comes back aboard first.
    UnloadAtForeignPlanet(ship, 45, Task({{kTaskNeutronium, -10}}));
    EXPECT_EQ(ship.Neutronium, 30);
    EXPECT_EQ(ship.Supplies, 20);
    EXPECT_EQ(ship.PlanetTransfer, (PendingTransfer{10, 0, 0, 0, 0, 0, 45}));
}

// A hull with room for 250 kt of cargo and 300 kt of fuel.
HullSpec Hull(int fighterBays = 0) {
    // Cargo and fuel have separate limits. The fighter bays decide whether the ammunition of a
    // ship is taken as fighters or torpedoes.
    HullSpec h;
    h.Cargo = 250;
    h.FuelTank = 300;
    h.FighterBays = AutomationI16(fighterBays);
    return h;
}

struct BeamRow {
    // Shown when the row fails. The check gets the three records after the transfer, so a row can
    // look at both sides of it.
    const char* what;
    ShipRecord ship;
    PlanetRecord planet;
    StarbaseRecord base;
    bool atBase;
    int fighterBays;
    TaskRecord task;
    std::function<void(const ShipRecord&, const PlanetRecord&, const StarbaseRecord&)> check;
};

TEST(CargoTasks, OwnPlanetBeamingWithinEveryLimit) {
    ShipRecord empty;
    PlanetRecord rich;
    // Plenty of everything, so the planet is never the limit and each row meets the limit of the
    // ship or the base.
    rich.Neutronium = rich.Tritanium = rich.Duranium = rich.Molybdenum = 5000;
    rich.Supplies = rich.Colonists = rich.Megacredits = 5000;
    StarbaseRecord base;
    // Five short of the 60 that the base takes.
    base.Fighters = 55;
    // Torpedo type 3 is stored at index 2, as types count from 1.
    base.TorpedoStock[2] = 7;

    ShipRecord fighters = empty;
    fighters.Ammunition = 10;
    ShipRecord rich9990 = empty;
    rich9990.Megacredits = 9990;
    ShipRecord fuelled = empty;
    fuelled.Neutronium = 120;
    ShipRecord torpedoes = empty;
    torpedoes.TorpedoLaunchers = 2;
    torpedoes.TorpedoType = 3;
    torpedoes.Ammunition = 20;
    ShipRecord damaged = empty;
    // A negative stock must not be turned into a transfer in the opposite direction.
    damaged.Supplies = -5;
    ShipRecord overloaded = empty;
    // 50 above the hull's 250, so the free room comes out negative until enough has been unloaded.
    overloaded.Tritanium = 300;
    ShipRecord overfuelled = empty;
    overfuelled.Neutronium = 400;

    // Where room is short, the order of transfers shows in the result. Duranium takes 200 of the
    // 250 free, leaving 50 for tritanium. The overloaded ship first sends 100 of its 300 tritanium
    // down, and only then do 50 of the 200 supplies fit. With torpedoes up, the store of 7 is the
    // limit, so 20 become 27. In the last two rows the room is negative, and using it unchecked as
    // an amount would send cargo back down.
    const std::vector<BeamRow> rows{
        {"10 fighters down at a base holding 55: 5 move", fighters, rich, base, true, 3,
         Task({{kTaskAmmunition, -10}}),
         [](const ShipRecord& s, const PlanetRecord&, const StarbaseRecord& b) {
             EXPECT_EQ(s.Ammunition, 5);
             EXPECT_EQ(b.Fighters, 60);
         }},
        {"100 megacredits up into a ship holding 9990: 10 move", rich9990, rich, base, false, 0,
         Task({{kTaskMegacredits, 100}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Megacredits, 10000);
             EXPECT_EQ(p.Megacredits, 4990);
         }},
        {"32000 neutronium down empties the tank", fuelled, rich, base, false, 0,
         Task({{kTaskNeutronium, -32000}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Neutronium, 0);
             EXPECT_EQ(p.Neutronium, 5120);
         }},
        {"200 duranium and 200 tritanium into 250 free: duranium first", empty, rich, base, false, 0,
         Task({{kTaskDuranium, 200}, {kTaskTritanium, 200}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Duranium, 200);
             EXPECT_EQ(s.Tritanium, 50);
             EXPECT_EQ(p.Tritanium, 4950);
         }},
        {"torpedoes need the ship's own starbase", torpedoes, rich, base, false, 0,
         Task({{kTaskAmmunition, -20}}),
         [](const ShipRecord& s, const PlanetRecord&, const StarbaseRecord& b) {
             EXPECT_EQ(s.Ammunition, 20);
             EXPECT_EQ(b.TorpedoStock[2], 7);
         }},
        {"torpedoes down at the base go to their type's store", torpedoes, rich, base, true, 0,
         Task({{kTaskAmmunition, -15}}),
         [](const ShipRecord& s, const PlanetRecord&, const StarbaseRecord& b) {
             EXPECT_EQ(s.Ammunition, 5);
             EXPECT_EQ(b.TorpedoStock[2], 22);
         }},
        {"torpedoes up within the store", torpedoes, rich, base, true, 0, Task({{kTaskAmmunition, 100}}),
         [](const ShipRecord& s, const PlanetRecord&, const StarbaseRecord& b) {
             EXPECT_EQ(s.Ammunition, 27);
             EXPECT_EQ(b.TorpedoStock[2], 0);
         }},
        {"a down before an up: room made by unloading is used", overloaded, rich, base, false, 0,
         Task({{kTaskTritanium, -100}, {kTaskSupplies, 200}}),
         [](const ShipRecord& s, const PlanetRecord&, const StarbaseRecord&) {
             EXPECT_EQ(s.Tritanium, 200);
             EXPECT_EQ(s.Supplies, 50);
         }},
        {"a negative stock moves nothing", damaged, rich, base, false, 0, Task({{kTaskSupplies, -10}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Supplies, -5);
             EXPECT_EQ(p.Supplies, 5000);
         }},
        {"an overloaded ship takes nothing up and gives nothing back", overloaded, rich, base, false, 0,
         Task({{kTaskSupplies, 10}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Supplies, 0);
             EXPECT_EQ(p.Supplies, 5000);
         }},
        {"a tank fuller than its hull takes no fuel and gives none back", overfuelled, rich, base, false, 0,
         Task({{kTaskNeutronium, 10}}),
         [](const ShipRecord& s, const PlanetRecord& p, const StarbaseRecord&) {
             EXPECT_EQ(s.Neutronium, 400);
             EXPECT_EQ(p.Neutronium, 5000);
         }},
    };
    // Taken by value because BeamAtOwnPlanet changes the ship, the planet and the base, while rows
    // is const.
    for (auto row : rows) {
        SCOPED_TRACE(row.what);
        // A null base means the ship is not at its own starbase, so ammunition stays where it is.
        // The base is still handed to the check, which can then confirm that its stock was not
        // touched.
        BeamAtOwnPlanet(row.ship, row.planet, row.atBase ? &row.base : nullptr, Hull(row.fighterBays), row.task);
        row.check(row.ship, row.planet, row.base);
    }
}

}  // namespace
}  // namespace vk
