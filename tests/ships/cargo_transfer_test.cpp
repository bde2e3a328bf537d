// The cargo model: moves between two columns with their limits, the grid
// and the arrow keys that choose a move, and the texts of the cargo windows.
#include "ships/cargo_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "store/config.h"

namespace vk {
namespace {

// Fills in the two limits the cargo code reads from a hull, the cargo hold and the fuel tank. The
// other fields keep their defaults, so a test that depended on another hull field would have to
// set it itself.
HullSpec Hull(std::int16_t cargo, std::int16_t fuel) {
    HullSpec hull;
    hull.Cargo = cargo;
    hull.FuelTank = fuel;
    return hull;
}

// Runs one StepCargo call per case on fresh columns and checks both the amount returned and the
// sum of the two sides. The result carries the sign of the step: asking to unload 10 where 4 are
// aboard gives -4.
TEST(MoveCargo, EdgeCasesOfTheLimits) {
    struct Case {
        const char* what;
        int row;
        std::int32_t shipAmount;  // of the row on the ship
        std::int32_t otherAmount; // of the row on the other side
        std::int32_t step;        // above 0 into the ship
        std::int32_t moved;
    };
    // Hull: cargo 200 holding 163 besides the row, fuel tank 300; the other side a planet.
    const Case cases[] = {
        {"unload 10 of 4", kRowDuranium, 4, 0, -10, -4},
        {"load 1000 into 37 free", kRowDuranium, 0, 5000, 1000, 37},
        {"load 1000, the planet has less", kRowDuranium, 0, 20, 1000, 20},
        {"megacredits stop at 10000", kRowMegacredits, 9950, 900, 1000, 50},
        {"a full tank takes no fuel", kRowNeutronium, 300, 50, 10, 0},
        {"fuel up to the tank", kRowNeutronium, 290, 50, 100, 10},
        {"nothing to take", kRowSupplies, 0, 0, -5, 0},
        {"step 0 moves nothing", kRowDuranium, 10, 10, 0, 0},
        {"a damaged negative amount gives nothing", kRowTritanium, -5, 10, -3, 0},
    };
    for (const Case& c : cases) {
        ShipRecord ship;
        // The 163 colonists share the cargo limit with the row under test, which leaves 200 - 163
        // = 37 kt free. No case may use the colonist row, or its starting amount would be off by
        // 163.
        ship.Colonists = 163;
        CargoColumn column = ShipColumn(ship, Hull(200, 300));
        column[c.row] += c.shipAmount;
        PlanetRecord planet;
        CargoColumn other = PlanetColumn(planet);
        other[c.row] = c.otherAmount;
        // Read before the move because StepCargo changes both columns in place. The sum must come
        // out the same afterwards, whatever part of the step was carried out.
        const std::int64_t before = static_cast<std::int64_t>(column[c.row]) + other[c.row];
        EXPECT_EQ(StepCargo(column, other, c.row, c.step), c.moved) << c.what;
        EXPECT_EQ(column[c.row] + other[c.row], before) << c.what;
    }
}

// The hold starts at 300 of 200, so its room is -100. That negative room has to count as "takes
// nothing": used as a plain upper limit it would turn a load of 1000 into an unload of 100.
// Unloading 10 is still allowed although 290 remains above the limit.
TEST(MoveCargo, AnOverloadedHoldRefusesEveryMoveInAndStillUnloads) {
    ShipRecord ship;
    ship.Duranium = 300;  // hull takes 200
    CargoColumn hold = ShipColumn(ship, Hull(200, 100));
    // The numbers of a PendingTransfer don't stand in row order: the third one is what the
    // duranium row reads. The seventh is the target's id.
    CargoColumn order = OrderColumn(PendingTransfer{0, 0, 50, 0, 0, 0, 12});
    EXPECT_LT(RoomFor(hold, kRowDuranium), 0);
    EXPECT_EQ(StepCargo(hold, order, kRowDuranium, 1000), 0);
    EXPECT_EQ(order[kRowDuranium], 50);
    EXPECT_EQ(StepCargo(hold, order, kRowDuranium, -10), -10);
    EXPECT_EQ(hold[kRowDuranium], 290);
}

// The order already holds 2000 + 500 = 2500 kt, so 500 of the 1000 duranium asked for fit below
// 3000. Neutronium has a limit of its own: with the cargo limit just reached, 3000 of the 4000
// asked for still go across.
TEST(MoveCargo, OrdersTakeAtMost3000CargoAnd3000Neutronium) {
    ShipRecord ship;
    ship.Duranium = 600;
    ship.Neutronium = 5000;
    // A hull this large keeps the ship's own limits out of play, since 600 kt of cargo and 5000 of
    // fuel both lie below 9000. What stops the moves is then the order's side.
    CargoColumn hold = ShipColumn(ship, Hull(9000, 9000));
    CargoColumn order = OrderColumn(PendingTransfer{0, 2000, 0, 500, 0, 0, 7});  // 2500 kt of cargo
    EXPECT_EQ(StepCargo(hold, order, kRowDuranium, -1000), -500);
    EXPECT_EQ(StepCargo(hold, order, kRowNeutronium, -4000), -3000);
    EXPECT_EQ(StepCargo(hold, order, kRowMegacredits, -10), 0);
}

// Random moves both ways between a ship and each kind of other side keep
// every row's sum, never go below 0 and never fill a side beyond its limit.
TEST(MoveCargo, RandomMovesKeepSumsLimitsAndSigns) {
    struct Target {
        const char* what;
        CargoColumn column;
        // Highest row the random moves may pick for this target. Orders end at the colonist row
        // and the planet at megacredits, while another ship and space also exchange ammunition.
        int lastRow;
    };
    PlanetRecord planet;
    planet.Duranium = 4000;
    planet.Neutronium = 900;
    // Twice what a ship may hold. The ship starts with 5000 and can take 5000 more, and the
    // planet's own room for megacredits must still not come out negative at such an amount.
    planet.Megacredits = 20000;
    planet.Supplies = 300;
    planet.Colonists = 70;
    ShipRecord other;
    other.Duranium = 100;
    other.Megacredits = 9000;
    other.Ammunition = 30;
    const Target targets[] = {
        {"own ship", ShipColumn(other, Hull(400, 250)), kRowAmmunition},
        {"foreign ship order", OrderColumn(PendingTransfer{10, 20, 30, 40, 50, 60, 300}), kRowColonists},
        {"planet order", OrderColumn(PendingTransfer{}), kRowColonists},
        {"own planet", PlanetColumn(planet), kRowMegacredits},
        {"space", SpaceColumn(), kRowAmmunition},
    };
    // The last two entries repeat 100 and 1000, so these sizes come up twice as often as 1 and 10.
    // Large steps run into the limits more quickly, which is where the checks matter.
    const std::int32_t steps[] = {1, 10, 100, 1000, 100 * 1, 100 * 10};
    // A fixed seed repeats the same moves on each run, so a failure can be reproduced. The
    // generator is shared by the targets: adding a target in front, or another draw in the loop,
    // changes the moves of those that follow.
    std::mt19937 random(20261214);
    for (const Target& target : targets) {
        ShipRecord ship;
        ship.Neutronium = 150;
        ship.Duranium = 80;
        ship.Supplies = 40;
        ship.Colonists = 25;
        ship.Megacredits = 5000;
        ship.Ammunition = 12;
        CargoColumn a = ShipColumn(ship, Hull(300, 200));
        CargoColumn b = target.column;
        // Rows count from 1, so the array has one slot more than there are rows and slot 0 stays
        // unused.
        std::array<std::int64_t, kCargoRowCount + 1> sums{};
        for (int row = 1; row <= kCargoRowCount; ++row) sums[static_cast<std::size_t>(row)] = a[row] + b[row];
        for (int i = 0; i < 4000; ++i) {
            // The remainder lies in 0 to lastRow - 1, and adding 1 makes it a valid row. Plain
            // remainders are used here because the standard fixes the output of mt19937 but not
            // that of its distributions.
            const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(target.lastRow));
            const std::int32_t size = steps[random() % std::size(steps)];
            const std::int32_t step = random() % 2 ? size : -size;
            // Both rooms must be read before the step, since the move itself uses them up.
            // Afterwards they could no longer tell whether too much was moved.
            const std::int64_t roomA = RoomFor(a, row), roomB = RoomFor(b, row);
            const std::int32_t moved = StepCargo(a, b, row, step);
            ASSERT_LE(std::abs(moved), std::abs(step)) << target.what;
            ASSERT_TRUE(moved == 0 || (moved > 0) == (step > 0)) << target.what;
            // A positive result fills the ship and a negative one fills the other side. Taking the
            // maximum with 0 checks the amount against the side that receives it and makes the
            // other comparison 0 against its room.
            ASSERT_LE(std::max(moved, 0), roomA) << target.what;
            ASSERT_LE(std::max(-moved, 0), roomB) << target.what;
            // Goes through the whole column and not just the row that was moved, so an amount
            // taken from one row and added to another is caught as well.
            for (int r = 1; r <= kCargoRowCount; ++r) {
                ASSERT_EQ(a[r] + b[r], sums[static_cast<std::size_t>(r)]) << target.what << " row " << r;
                ASSERT_GE(a[r], 0) << target.what;
                ASSERT_GE(b[r], 0) << target.what;
            }
            // Three rows are enough to cover the separate limits: neutronium for the tank,
            // duranium for the hold it shares with the other cargo, and megacredits for their own
            // maximum.
            for (const CargoColumn* side : {&a, &b}) {
                ASSERT_GE(RoomFor(*side, kRowNeutronium), 0) << target.what;
                ASSERT_GE(RoomFor(*side, kRowDuranium), 0) << target.what;
                ASSERT_GE(RoomFor(*side, kRowMegacredits), 0) << target.what;
            }
        }
    }
}

// Converts records to columns and back. The ship's amounts equal their row numbers, so two swapped
// fields would show at once in the loop over the rows.
TEST(CargoColumns, RecordsRoundTripThroughTheirColumns) {
    ShipRecord ship;
    ship.Neutronium = 1;
    ship.Duranium = 2;
    ship.Tritanium = 3;
    ship.Molybdenum = 4;
    ship.Supplies = 5;
    ship.Colonists = 6;
    ship.Megacredits = 7;
    ship.Ammunition = 8;
    const CargoColumn column = ShipColumn(ship, Hull(100, 50));
    for (int row = 1; row <= kCargoRowCount; ++row) EXPECT_EQ(column[row], row);
    ShipRecord copy;
    StoreShipColumn(column, copy);
    EXPECT_EQ(copy, ship);

    // Six different amounts reveal a mixed-up field on the way back. The column carries no target,
    // so the id is handed to StoreOrderColumn separately and the expected order gets the same 42
    // before the comparison.
    PendingTransfer order{11, 12, 13, 14, 15, 16, 0};
    PendingTransfer stored;
    StoreOrderColumn(OrderColumn(order), stored, 42);
    order.TargetId = 42;
    EXPECT_EQ(stored, order);

    PlanetRecord planet;
    // Both planet amounts exceed 65535, so a column or store step that squeezed them through 16
    // bits would change them.
    planet.Neutronium = 100000;
    planet.Megacredits = 70000;
    PlanetRecord planetCopy;
    StorePlanetColumn(PlanetColumn(planet), planetCopy);
    EXPECT_EQ(planetCopy, planet);
}

TEST(ArrowGrid, BandsGiveStepsAndRows) {
    const std::pair<double, int> xs[] = {{0, 1},       {425, 1},     {425.4, 1},   {425.6, 0},   {435, 0},
                                         {445, 10},    {800, 10},    {820, 100},   {1550, 1000}, {2000, 0},
                                         {2830, -1000}, {3560, -100}, {3920, -10},  {4350, -1},   {4351, 0},
                                         {-1, 0}};
    for (auto [x, step] : xs) EXPECT_EQ(GridStep(x), step) << x;
    const std::pair<double, int> ys[] = {{0, 1},    {320, 1},  {330, 0},  {340, 2},  {1070, 3}, {1490, 4},
                                         {1880, 5}, {2270, 6}, {2630, 7}, {2650, 8}, {2960, 8}, {2961, 0}};
    for (auto [y, row] : ys) EXPECT_EQ(GridRow(y), row) << y;
    EXPECT_EQ(GridRowTop(1), 0);
    EXPECT_EQ(GridRowTop(8), 2650);
}

TEST(ArrowGrid, ArrowKeysMoveTheRowAndStep) {
    struct Case {
        // Here leftStep is the direction of the Left key: with 1 it moves into the ship, with -1
        // out of it, and Right does the opposite. Row 0 stands for no row chosen yet. The expected
        // action lists the row, whether it changed, and the step.
        int key, shift, row, lastRow, leftStep;
        ArrowKeyAction want;
    };
    const Case cases[] = {
        {kKeyRight, 0, 0, 6, 1, {1, false, -1}},         // a first Right: row 1, one toward the target
        {kKeyDown, 0, 0, 6, 1, {2, true, 0}},            // a first Down selects row 2
        {kKeyLeft, kShiftAlone, 3, 6, 1, {3, false, 100}},
        {kKeyLeft, kShiftAlone | 2, 3, 6, 1, {3, false, 1}},  // Ctrl+Shift moves 1
        {kKeyLeft, 0, 3, 7, -1, {3, false, -1}},         // planet side: Left goes to the planet
        {kKeyUp, 0, 1, 7, 1, {1, false, 0}},
        {kKeyDown, 0, 6, 6, 1, {6, false, 0}},           // a foreign target stops at colonists
        {kKeyDown, 0, 6, 7, 1, {7, true, 0}},
        {kKeyDown, 0, 7, 8, 1, {8, true, 0}},
        {kKeyDown, 0, 7, 7, 1, {7, false, 0}},
        {65, 0, 4, 7, 1, {4, false, 0}},
    };
    for (const Case& c : cases) {
        // ArrowKey just works out the new row and the step. At the first or last row, and for a
        // key it doesn't know, the row stays, the moved flag is false and the step is 0.
        const ArrowKeyAction got = ArrowKey(c.key, c.shift, c.row, c.lastRow, c.leftStep);
        EXPECT_EQ(got.row, c.want.row) << c.key << "/" << c.row;
        EXPECT_EQ(got.moved, c.want.moved) << c.key << "/" << c.row;
        EXPECT_EQ(got.step, c.want.step) << c.key << "/" << c.row;
    }
}

TEST(CargoTexts, NumbersAndLabels) {
    EXPECT_EQ(SpacedNumber(12), " 12");
    EXPECT_EQ(SpacedNumber(0), " 0");
    EXPECT_EQ(SpacedNumber(-3), "-3");
    // Grouped numbers are the store's FormatThousands texts.
    EXPECT_EQ(GroupedNumber(1234), FormatThousands(std::int64_t{1234}));
    // The second argument is the free room, not the load: 450 - 10 gives the 440 shown as used.
    EXPECT_EQ(CargoCapacityText(450, 10), " 440 /  450");
    EXPECT_EQ(ShipScreenCargoText(kRowNeutronium, 40, 1200), GroupedNumber(40) + " / " + GroupedNumber(1200) + " KT");
    EXPECT_EQ(ShipScreenCargoText(kRowDuranium, 5, 0), GroupedNumber(5) + " kt");
    EXPECT_EQ(ShipScreenCargoText(kRowColonists, 1500, 0), GroupedNumber(1500) + " clans");
    EXPECT_EQ(ShipScreenCargoText(kRowMegacredits, 10000, 0), GroupedNumber(10000));
    EXPECT_STREQ(ShipScreenLabelName(kRowAmmunition), "lblFish");
    const LabelText people = PlanetScreenCargoLabel(kRowColonists, 123);
    EXPECT_STREQ(people.label, "lblPop");
    // A clan is shown as 100 people, so 123 clans become 12300 before the thousands are grouped.
    EXPECT_EQ(people.text, FormatThousands(std::string_view("12300")));
    EXPECT_EQ(PlanetScreenCargoLabel(kRowMegacredits, 5).text, GroupedNumber(5) + " MC");
    EXPECT_STREQ(MineralDetectCargoLabel(kRowMegacredits, 5).label, "lblmc");
    EXPECT_EQ(MineralDetectCargoLabel(kRowSupplies, 5).text, GroupedNumber(5) + " kt");
    EXPECT_EQ(MineralDetectCargoLabel(kRowDuranium, 5).text, GroupedNumber(5));
    EXPECT_STREQ(MineralDetectCargoLabel(kRowAmmunition, 5).label, "");
    // A row without a label gives an empty text and not a null pointer; EXPECT_STREQ would tell
    // the two apart.
    EXPECT_STREQ(ShipScreenLabelName(9), "");
}

// Both orders are set at first and the ship order is the one described. The planet order appears
// once the ship order is cleared, and a target id of 0 means there is no order.
TEST(CargoTexts, TheActiveTransferOfAShip) {
    ShipRecord ship;
    ship.Id = 12;
    ship.ShipTransfer = {0, 20, 0, 0, 0, 0, 34};
    ship.PlanetTransfer = {5, 0, 0, 0, 0, 0, 8};
    TransferSummary summary = DescribeTransfer(ship);
    EXPECT_EQ(summary.status, "Ship to ship transfer");
    EXPECT_EQ(summary.target, "Ship # 12 to Ship # 34");
    // The texts follow the cargo rows while the order's fields don't, so the 20 in the second
    // field appears as the third text.
    EXPECT_EQ(summary.amounts, (std::array<std::string, 6>{"0", "0", "20", "0", "0", "0"}));

    ship.ShipTransfer = {};
    summary = DescribeTransfer(ship);
    EXPECT_EQ(summary.status, "Ship to planet transfer");
    EXPECT_EQ(summary.target, "Ship # 12 to Planet # 8");
    EXPECT_EQ(summary.amounts[0], "5");

    ship.PlanetTransfer = {0, 0, 0, 0, 0, 0, 8};  // an order without cargo is active too
    EXPECT_EQ(DescribeTransfer(ship).amounts[0], "0");
    ship.PlanetTransfer = {};
    summary = DescribeTransfer(ship);
    EXPECT_EQ(summary.status, "No transfers are active");
    EXPECT_EQ(summary.target, "");
    // Without an active order the amounts read " 0" with a leading blank, whereas an active order
    // shows a bare "0".
    EXPECT_EQ(summary.amounts[5], " 0");
}

}  // namespace
}  // namespace vk
