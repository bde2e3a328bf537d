// The cargo windows' work on a loaded race: what each transfer writes, at
// which offsets, with which checksums, and what the compiled turn carries.
#include "ships/cargo_sessions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ships/cargo_fixture.h"
#include "store/fatal.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

using test::CargoRace;
using test::ChecksumMatches;
using test::FieldAt;
using test::FindCommand;
using test::PlanetOnDisk;
using test::ShipBytesOnDisk;
using test::ShipOnDisk;
using test::SnapshotFolder;

// Lists the eight hold fields in window row order, fuel first and ammunition last. CargoSums walks
// this table, so position k of its result is row k, and a field left out here would drop out of
// the conservation check.
constexpr std::int16_t ShipRecord::*kShipCargo[] = {&ShipRecord::Neutronium, &ShipRecord::Duranium,
                                                    &ShipRecord::Tritanium,  &ShipRecord::Molybdenum,
                                                    &ShipRecord::Supplies,   &ShipRecord::Colonists,
                                                    &ShipRecord::Megacredits, &ShipRecord::Ammunition};

// Reads the ships back from the data files once per field and adds them up in 64 bits, so int16
// fields cannot overflow the total. Only holds are counted, not pending orders, so two results
// compare fairly only when no order was cancelled or given between them.
std::vector<std::int64_t> CargoSums(const std::filesystem::path& game, std::initializer_list<int> ships) {
    std::vector<std::int64_t> sums;
    for (auto field : kShipCargo) sums.push_back(test::CargoOnDisk(game, field, ships));
    return sums;
}

// A ship's hold plus both of its orders, row by row.
std::vector<std::int64_t> HoldAndOrders(const ShipRecord& s) {
    // Six rows, because an order has no slot for megacredits or ammunition. The int16 operands are
    // promoted to int before adding, so a full hold plus two orders does not wrap. Moving goods
    // between hold and order leaves each sum the same: 120 in the hold with 50 ordered equals 170
    // in the hold with no order.
    return {s.Neutronium + s.ShipTransfer.Neutronium + s.PlanetTransfer.Neutronium,
            s.Duranium + s.ShipTransfer.Duranium + s.PlanetTransfer.Duranium,
            s.Tritanium + s.ShipTransfer.Tritanium + s.PlanetTransfer.Tritanium,
            s.Molybdenum + s.ShipTransfer.Molybdenum + s.PlanetTransfer.Molybdenum,
            s.Supplies + s.ShipTransfer.Supplies + s.PlanetTransfer.Supplies,
            s.Colonists + s.ShipTransfer.Colonists + s.PlanetTransfer.Colonists};
}

// The ships are indexed in the order CargoUniverse adds them: 0 is the freighter, 1 the carrier.
// An order's slots do not follow the window's rows: duranium is the third, after tritanium,
// supplies the sixth, and the last is the target's ID.
test::Universe WithOlderOrders() {
    test::Universe u = test::CargoUniverse();
    u.ships[0].PlanetTransfer = {0, 0, 50, 0, 0, 0, 12};  // freighter: 50 kt duranium to planet 12
    u.ships[1].ShipTransfer = {0, 0, 0, 0, 0, 7, 300};     // carrier: 7 supplies to ship 300
    return u;
}

// Follows one transfer between two own ships from preparation through moves and commit to the
// compiled turn. Both ships start with an older order, so the cancelling and the later moves must
// add up in the same records.
TEST(ShipTransfer, BetweenOwnShipsCancelsOlderOrdersAndWritesBothShips) {
    CargoRace race(WithOlderOrders());
    race.selectShip(test::kFreighter);
    ShipTransfer transfer;
    // The name passed in must not show up: for an own ship targetName() gives the name from that
    // ship's record, as the check below expects.
    ASSERT_TRUE(transfer.prepare(test::kCarrier, "unused"));
    // Both ships lose their orders, the target as well as the current one, although the fixture
    // has Transport Safety off. The current ship's warning comes first.
    EXPECT_EQ(race.warnings,
              (std::vector<std::string>{
                  "From ship ID#  5 The transfer to planet ID  12 has been canceled by these new transport orders",
                  "From ship ID#  6 The transfer to ship ID  300 has been canceled by these new transport orders"}));
    EXPECT_EQ(transfer.kind(), TransferTarget::OwnShip);
    EXPECT_EQ(transfer.ammo(), AmmoKind::Fighters);
    EXPECT_EQ(transfer.targetName(), "SHIP 6              ");
    // Between these two own ships the ammunition row is open too; towards a foreign ship the rows
    // stop at colonists.
    EXPECT_EQ(transfer.lastRow(), kRowAmmunition);
    // Preparing wrote both ships with their orders back in the hold.
    EXPECT_EQ(ShipOnDisk(race.game(), test::kFreighter).Duranium, 170);
    // The carrier started without supplies, so these 7 are exactly its cancelled order to ship
    // 300.
    EXPECT_EQ(ShipOnDisk(race.game(), test::kCarrier).Supplies, 7);
    EXPECT_EQ(ShipOnDisk(race.game(), test::kCarrier).ShipTransfer, PendingTransfer{});
    // Taken after prepare() on purpose: cancelling has just returned 50 duranium and 7 supplies to
    // the holds, and sums taken earlier would differ from the final ones by those amounts.
    const auto before = CargoSums(race.game(), {test::kFreighter, test::kCarrier});

    // A negative amount leaves the current ship for the target, a positive one comes aboard. The
    // result is what really moved, with the same sign.
    EXPECT_EQ(transfer.move(kRowDuranium, -100), -100);
    // A ship holds at most 10000 megacredits, so with 9950 aboard just 50 of the requested 1000
    // fit, and the carrier drops from 200 to 150.
    EXPECT_EQ(transfer.move(kRowMegacredits, 1000), 50);  // 9950 aboard
    EXPECT_EQ(transfer.move(kRowAmmunition, -5), -5);
    // Moves act on the working ship at once, before any commit: 120 plus the cancelled 50 makes
    // 170, less 100 leaves 70.
    EXPECT_EQ(CurrentRecords().WorkShip.Duranium, 70);  // the ship screen follows the working ship
    ASSERT_TRUE(transfer.commit());

    const Bytes freighter = ShipBytesOnDisk(race.game(), test::kFreighter);
    const Bytes carrier = ShipBytesOnDisk(race.game(), test::kCarrier);
    // FieldAt takes 0-based record offsets. These literal positions tie the test to the file
    // layout, so a wrong encoder cannot be hidden by a decoder with the same mistake.
    EXPECT_EQ(FieldAt(freighter, 69), 70);     // duranium
    EXPECT_EQ(FieldAt(freighter, 105), 10000); // megacredits
    EXPECT_EQ(FieldAt(freighter, 29), 5);      // fighters
    EXPECT_EQ(FieldAt(carrier, 69), 100);
    EXPECT_EQ(FieldAt(carrier, 105), 150);
    EXPECT_EQ(FieldAt(carrier, 29), 25);
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, freighter));
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kCarrier, carrier));
    // Nothing was created or lost: each row summed over both ships equals its value before the
    // moves.
    EXPECT_EQ(CargoSums(race.game(), {test::kFreighter, test::kCarrier}), before);
    // The commit writes the target's record as well, and must still leave the freighter as the
    // current ship.
    EXPECT_EQ(CurrentRecords().CurrentShipId, test::kFreighter);

    // Nothing is left to apply a second time.
    const auto files = SnapshotFolder(race.game());
    // A finished transfer refuses another commit and moves nothing more. Otherwise the same goods
    // could be applied twice; the folder snapshots show that no file was touched.
    EXPECT_FALSE(transfer.commit());
    EXPECT_EQ(transfer.move(kRowDuranium, -10), 0);
    EXPECT_EQ(SnapshotFolder(race.game()), files);

    // The turn is compiled from the files, so it shows what was really stored. Command 13 carries
    // the ship's duranium at payload offset 0: 70 for the freighter, 100 for the carrier.
    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    ASSERT_NE(FindCommand(turn, 13, test::kFreighter), nullptr);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 13, test::kFreighter)->payload, 0), 70);
    ASSERT_NE(FindCommand(turn, 13, test::kCarrier), nullptr);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 13, test::kCarrier)->payload, 0), 100);
    ASSERT_NE(FindCommand(turn, 18, test::kCarrier), nullptr);
    ASSERT_NE(FindCommand(turn, 8, test::kFreighter), nullptr);  // the cancelled planet order
    // A cancelled order still goes out as a command, with target 0 at offset 12 in place of planet
    // 12.
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 8, test::kFreighter)->payload, 12), 0);
}

// A transfer changes two records, so a failure on either must leave both as they were. Writing
// just the freighter would lose the 100 duranium it gave away.
TEST(ShipTransfer, BetweenOwnShipsWritesNeitherWhenOneCannotBeWritten) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    {
        ShipTransfer transfer;
        ASSERT_TRUE(transfer.prepare(test::kCarrier, ""));
        // Snapshot after prepare(), which itself writes both ships; what is compared is the effect
        // of the failed commit alone.
        const auto files = SnapshotFolder(race.game());
        transfer.move(kRowDuranium, -100);
        // Index 0 means the ship has no record. The freighter could still be written, which makes
        // this the case where a half-done commit would show.
        CurrentRaceTables().ships[test::kCarrier].RecordIndex = 0;  // the target's record is gone
        EXPECT_FALSE(transfer.commit());
        // The carrier was added second, so its record index is 2. It has to be put back before the
        // next prepare() can find the ship.
        CurrentRaceTables().ships[test::kCarrier].RecordIndex = 2;
        EXPECT_EQ(SnapshotFolder(race.game()), files);
        // The move had lowered the working ship to 20; the failed commit brings it back to 120, in
        // step with the file.
        EXPECT_EQ(CurrentRecords().WorkShip.Duranium, 120);  // back as the record holds it
    }
    ShipTransfer transfer;
    ASSERT_TRUE(transfer.prepare(test::kCarrier, ""));
    transfer.move(kRowDuranium, -100);
    const auto files = SnapshotFolder(race.game());
    // Now the race goes away between the moves and the commit, as when the program leaves it with
    // the window still open. The commit has to fail without writing.
    race.leave();
    EXPECT_FALSE(transfer.commit());
    EXPECT_EQ(SnapshotFolder(race.game()), files);
}

// Goods for a foreign ship or a planet become an order stored in the own ship's record, since the
// other side's record is not written. The two kinds of order have separate slots, and the test
// gives both in turn to show that neither disturbs the other.
TEST(ShipTransfer, OrdersToAForeignShipAndToAPlanet) {
    CargoRace race(WithOlderOrders());
    race.selectShip(test::kFreighter);
    ShipTransfer transfer;
    ASSERT_TRUE(transfer.prepare(test::kForeign, "ALIEN SHIP"));
    EXPECT_TRUE(race.warnings.empty());  // Transport Safety is off: the older orders stay
    EXPECT_EQ(transfer.kind(), TransferTarget::ForeignShip);
    EXPECT_EQ(transfer.targetName(), "ALIEN SHIP");
    EXPECT_EQ(transfer.lastRow(), kRowColonists);
    // Limited to what is in the hold: 120 aboard. The 50 already ordered to planet 12 are not in
    // the hold and cannot be taken.
    EXPECT_EQ(transfer.move(kRowDuranium, -1000), -120);
    EXPECT_EQ(transfer.move(kRowNeutronium, -10), -10);
    // Megacredits and ammunition lie beyond the last row for this target, so a move there returns
    // 0 and changes nothing.
    EXPECT_EQ(transfer.move(kRowMegacredits, -10), 0);
    EXPECT_EQ(transfer.move(kRowAmmunition, -1), 0);
    ASSERT_TRUE(transfer.commit());
    Bytes ship = ShipBytesOnDisk(race.game(), test::kFreighter);
    EXPECT_EQ(FieldAt(ship, 89), 10);   // TransferNeutronium
    EXPECT_EQ(FieldAt(ship, 93), 120);  // TransferDuranium
    // The ship order's target ID follows its six amounts: they start at offset 89, two bytes each,
    // so the ID stands at 89 + 12 = 101. The planet order is laid out the same way from offset 75.
    EXPECT_EQ(FieldAt(ship, 101), test::kForeign);
    EXPECT_EQ(FieldAt(ship, 79), 50);   // the planet order is untouched
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, ship));

    // A planet target starts from the older planet order and replaces its planet.
    ASSERT_TRUE(transfer.prepare(-test::kWildPlanet, ""));
    // A negative picked ID stands for a planet, so -44 is planet 44.
    EXPECT_EQ(transfer.kind(), TransferTarget::Planet);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the name open.
    EXPECT_EQ(transfer.targetName().rfind("Planet: ", 0), 0u);
    // With Transport Safety off the older order is carried over: its 50 duranium are the starting
    // amount, though they were meant for planet 12.
    EXPECT_EQ(transfer.target()[kRowDuranium], 50);
    EXPECT_EQ(transfer.move(kRowTritanium, -10), -10);
    ASSERT_TRUE(transfer.commit());
    ship = ShipBytesOnDisk(race.game(), test::kFreighter);
    EXPECT_EQ(FieldAt(ship, 79), 50);
    // One ship holds one planet order, so the new target 44 takes the place of 12 and the 50
    // duranium now go there with the 10 tritanium.
    EXPECT_EQ(FieldAt(ship, 87), test::kWildPlanet);
    EXPECT_EQ(HoldAndOrders(DecodeShip(ship)), HoldAndOrders(test::ShipOnDisk(race.game(), test::kFreighter)));

    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    const auto* order = FindCommand(turn, 9, test::kFreighter);
    ASSERT_NE(order, nullptr);
    // Seven int16 values: six amounts and then the target's ID at offset 12.
    ASSERT_EQ(order->payload.size(), 14u);
    EXPECT_EQ(test::PayloadInt16(order->payload, 0), 10);
    EXPECT_EQ(test::PayloadInt16(order->payload, 4), 120);
    EXPECT_EQ(test::PayloadInt16(order->payload, 12), test::kForeign);
    ASSERT_NE(FindCommand(turn, 8, test::kFreighter), nullptr);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 8, test::kFreighter)->payload, 2), 10);
    EXPECT_EQ(test::PayloadInt16(FindCommand(turn, 8, test::kFreighter)->payload, 12), test::kWildPlanet);
}

// With Transport Safety on, preparing an order first returns the older ones to the hold, and the
// new order starts from zero.
TEST(ShipTransfer, TransportSafetyCancelsOnceAndStartsAnOrderEmpty) {
    CargoRace race(WithOlderOrders());
    // Set after the race is built, because CargoRace's constructor turns the option off.
    CurrentPreferences().TransportSafetyOption = 1;
    race.selectShip(test::kFreighter);
    const auto held = HoldAndOrders(CurrentRecords().WorkShip);
    ShipTransfer transfer;
    // Planet 13's PickedId (-13) is not the automation's quiet marker.
    ASSERT_TRUE(transfer.prepare(-13, ""));
    // One warning, not two: the target is a planet, so the carrier and its order are not involved.
    EXPECT_EQ(race.warnings.size(), 1u);
    EXPECT_EQ(CurrentRecords().WorkShip.Duranium, 170);
    EXPECT_EQ(transfer.target(), OrderColumn(PendingTransfer{}));
    // The 50 duranium changed places, from order to hold, but the sum of both stays 170.
    EXPECT_EQ(HoldAndOrders(CurrentRecords().WorkShip), held);
    ASSERT_TRUE(transfer.prepare(-13, ""));
    EXPECT_EQ(race.warnings.size(), 1u);  // nothing left to cancel
}

// Checks each limit on moves between ship and planet, then the sales, then that both records,
// their checksums and the turn agree with the result.
TEST(PlanetTransfer, MovesAndSalesBetweenShipAndPlanetAreWrittenWithTheirChecksums) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    const auto shipBefore = ShipOnDisk(race.game(), test::kFreighter);
    const auto planetBefore = PlanetOnDisk(race.game(), test::kHomePlanet);
    PlanetTransfer transfer;
    ASSERT_TRUE(transfer.prepare());
    // The 230 aboard are 120 duranium, 30 tritanium, 50 supplies, 20 colonists and 10 fighters:
    // ammunition takes up hold space, while fuel and megacredits do not. 450 - 230 leaves 220.
    EXPECT_EQ(transfer.move(kRowDuranium, 1000), 220);   // 450 hold, 230 aboard
    EXPECT_EQ(transfer.move(kRowNeutronium, 1000), 160); // tank 200, 40 aboard
    EXPECT_EQ(transfer.move(kRowTritanium, -10), -10);
    EXPECT_EQ(transfer.move(kRowMegacredits, 100), 50);
    EXPECT_EQ(transfer.move(kRowAmmunition, -1), 0);     // no such row here
    // A plain sale keeps 100 supplies back: 250 on the planet, 150 sold.
    EXPECT_EQ(transfer.sellSupplies(), 150);
    EXPECT_EQ(CurrentRaceTables().planets[test::kHomePlanet].SuppliesSold, 150);
    // Passing true sells the 100 kept back as well. This sale is not added to SuppliesSold, which
    // stays at 150.
    EXPECT_EQ(transfer.sellSupplies(true), 100);
    EXPECT_EQ(CurrentRaceTables().planets[test::kHomePlanet].SuppliesSold, 150);
    EXPECT_EQ(transfer.sellSupplies(), 0);
    // Two sounds for three calls: the sale that found nothing left is silent.
    EXPECT_EQ(race.sounds, (std::vector<int>{14, 14}));
    ASSERT_TRUE(transfer.commit());

    const ShipRecord ship = ShipOnDisk(race.game(), test::kFreighter);
    const PlanetRecord planet = PlanetOnDisk(race.game(), test::kHomePlanet);
    EXPECT_EQ(ship.Duranium + planet.Duranium, shipBefore.Duranium + planetBefore.Duranium);
    EXPECT_EQ(ship.Neutronium + planet.Neutronium, shipBefore.Neutronium + planetBefore.Neutronium);
    EXPECT_EQ(ship.Tritanium + planet.Tritanium, shipBefore.Tritanium + planetBefore.Tritanium);
    EXPECT_EQ(planet.Supplies, 0);
    // Each supply unit brings one megacredit: 700 to start with, plus 250 sold, less the 50 that
    // went aboard.
    EXPECT_EQ(planet.Megacredits, 700 + 250 - 50);
    const Bytes planetBytes = test::PlanetBytesOnDisk(race.game(), test::kHomePlanet);
    EXPECT_EQ(GetInt32(planetBytes, 22), 780);  // surface duranium at offset 21
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Planet, test::kHomePlanet, planetBytes));
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, ShipBytesOnDisk(race.game(), 5)));
    EXPECT_FALSE(transfer.commit());

    const test::DecodedTurn turn = test::CompileCargoTurn(race.game());
    ASSERT_NE(FindCommand(turn, 27, test::kHomePlanet), nullptr);
    // The surface amount is a 32-bit value in the command too: 1000 - 220 = 780.
    EXPECT_EQ(test::PayloadInt32(FindCommand(turn, 27, test::kHomePlanet)->payload, 0), 780);
    ASSERT_NE(FindCommand(turn, 31, test::kHomePlanet), nullptr);
    ASSERT_NE(FindCommand(turn, 13, test::kFreighter), nullptr);
}

// The boundary of the plain sale: with exactly 100 left nothing is kept back, where a rule of
// always keeping 100 would sell 0.
TEST(PlanetTransfer, ASaleOfAHundredSuppliesOrFewerSellsThemAll) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    PlanetTransfer transfer;
    ASSERT_TRUE(transfer.prepare());
    ASSERT_EQ(transfer.move(kRowSupplies, 150), 150);  // 100 stay on the planet
    EXPECT_EQ(transfer.sellSupplies(), 100);
    EXPECT_EQ(CurrentRaceTables().planets[test::kHomePlanet].SuppliesSold, 100);
    ASSERT_TRUE(transfer.commit());
    EXPECT_EQ(PlanetOnDisk(race.game(), test::kHomePlanet).Supplies, 0);
}

TEST(PlanetTransfer, AShipAwayFromThePlanetMovesNothingAndClosingLeavesTheRecordsUnchanged) {
    CargoRace race;
    // The loner is at (1111, 1222), yet the home planet is made current with it, so ship and
    // planet both have records and only their positions rule the transfer out.
    race.selectShip(test::kLoner, test::kHomePlanet);
    const auto files = SnapshotFolder(race.game());
    PlanetTransfer transfer;
    int reported = 0;
    // The refusal is reported through the callback, once, and prepare() returns false. The calls
    // that follow must do nothing, even the sale that would otherwise empty the planet's supplies.
    EXPECT_FALSE(transfer.prepare([&] { ++reported; }));
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(transfer.move(kRowDuranium, -10), 0);
    EXPECT_EQ(transfer.move(kRowDuranium, 10), 0);
    EXPECT_EQ(transfer.sellSupplies(true), 0);
    EXPECT_FALSE(transfer.commit()) << "nothing moved: nothing to write";
    EXPECT_EQ(SnapshotFolder(race.game()), files) << "no record and no checksum written";
}

TEST(PlanetTransfer, SetUpChecksEndTheProgram) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    // While this object lives, a fatal stop arrives as a FatalStop exception and its text can be
    // read with last(), so the test can go on to the next check.
    FatalCapture fatal;
    PlanetTransfer transfer;
    auto& records = CurrentRecords();
    records.CurrentShipId = 0;
    EXPECT_THROW(transfer.prepare(), FatalStop);
    EXPECT_EQ(fatal.last(), "GrabData ERROR!");
    // A foreign ship is a valid ID but has no record of this race, which gives a different message
    // from ID 0.
    records.CurrentShipId = test::kForeign;
    EXPECT_THROW(transfer.prepare(), FatalStop);
    EXPECT_EQ(fatal.last(), "GrabData Bad Pointer!");
    // The ship must be valid again, or its check would stop the set-up before the planet is looked
    // at. Planet 20 has no record in this universe.
    records.CurrentShipId = test::kFreighter;
    records.CurrentPlanetId = 20;
    EXPECT_THROW(transfer.prepare(), FatalStop);
    EXPECT_EQ(fatal.last(), "Planet Bad Pointer!");
}

// Orders given since the ship was last written (a course, an automatic
// waypoint, a mission) outlast a jettison closed without "Space Cargo": the
// column goes back into the hold, and the records hold the ship as it was
// before the window opened.
TEST(Jettison, RestorePutsBackOnlyTheColumnAndKeepsTheOrders) {
    CargoRace race;
    race.selectShip(test::kLoner);
    auto& records = CurrentRecords();
    // These orders change just the working ship in memory; the file still has the old values. A
    // restore that simply read the record again would lose them.
    records.WorkShip.WaypointDx = 100;
    records.WorkShip.Mission = 4;
    records.WorkShip.FriendlyCode = "QRS";
    CurrentNotesAuto().WorkShipAuto.On[0] = 1;
    const ShipRecord ordered = records.WorkShip;
    const ShipAutoRecord orderedAuto = CurrentNotesAuto().WorkShipAuto;

    Jettison jettison;
    jettison.setup();
    // After the four moves the column holds 50 duranium (60 out, 10 back), 1 neutronium and 3
    // torpedoes, and restore() must return exactly that.
    EXPECT_EQ(jettison.move(kRowDuranium, -1000), -60);
    EXPECT_EQ(jettison.move(kRowNeutronium, -1), -1);
    EXPECT_EQ(jettison.move(kRowAmmunition, -3), -3);
    EXPECT_EQ(jettison.move(kRowDuranium, 10), 10);
    jettison.restore();
    const ShipRecord& ship = records.WorkShip;
    EXPECT_EQ(HoldAndOrders(ship), HoldAndOrders(ordered)) << "exactly the column back";
    EXPECT_EQ(ship.WaypointDx, 100);
    EXPECT_EQ(ship.Mission, 4);
    EXPECT_EQ(ship.FriendlyCode, "QRS");
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.On[0], 1);
    // The full comparison also covers what HoldAndOrders leaves out, such as megacredits and the
    // torpedoes.
    EXPECT_TRUE(ship == ordered && CurrentNotesAuto().WorkShipAuto == orderedAuto) << "nothing else changed";
    EXPECT_EQ(jettison.space(), SpaceColumn());
    const ShipRecord written = ShipOnDisk(race.game(), test::kLoner);
    EXPECT_EQ(written.WaypointDx, 100) << "written with its orders";
    EXPECT_TRUE(written == ordered);
    EXPECT_EQ(ReadShipAuto(records.slots[DataSlot::Auto], test::kLoner).On[0], 1);
    EXPECT_TRUE(ReadShipAuto(records.slots[DataSlot::Auto], test::kLoner) == orderedAuto);

    // Another ship made the working one meanwhile is left as it is.
    EXPECT_EQ(jettison.move(kRowDuranium, -5), -5);
    race.selectShip(test::kFreighter);
    const ShipRecord other = records.WorkShip;
    const Bytes otherOnDisk = ShipBytesOnDisk(race.game(), test::kFreighter);
    jettison.restore();
    EXPECT_TRUE(records.WorkShip == other);
    EXPECT_TRUE(ShipBytesOnDisk(race.game(), test::kFreighter) == otherOnDisk);

    // Before a set-up there is nothing to put back.
    Jettison unopened;
    unopened.restore();
    EXPECT_TRUE(records.WorkShip == other);
}

// The same column can end in two ways: restore() returns it to the ship, commit() drops it for
// good and writes the lighter ship.
TEST(Jettison, MovesAreUndoneByRestoreAndThrownAwayByCommit) {
    CargoRace race;
    race.selectShip(test::kFreighter);
    Jettison jettison;
    jettison.setup();
    EXPECT_EQ(jettison.ammo(), AmmoKind::Fighters);
    EXPECT_EQ(jettison.move(kRowDuranium, -1000), -120);
    EXPECT_EQ(jettison.move(kRowDuranium, 10), 10);
    // 120 thrown out and 10 taken back leave 110 in space.
    EXPECT_EQ(jettison.space()[kRowDuranium], 110);
    jettison.restore();
    EXPECT_EQ(CurrentRecords().WorkShip.Duranium, 120);
    EXPECT_EQ(jettison.space(), SpaceColumn());

    // The session stays usable after a restore, with no new set-up for the same ship. Both
    // requests exceed what is aboard and are cut to 20 and 9950.
    EXPECT_EQ(jettison.move(kRowColonists, -100), -20);
    EXPECT_EQ(jettison.move(kRowMegacredits, -20000), -9950);
    EXPECT_TRUE(jettison.commit());
    EXPECT_EQ(jettison.space(), SpaceColumn());
    const Bytes ship = ShipBytesOnDisk(race.game(), test::kFreighter);
    EXPECT_EQ(FieldAt(ship, 43), 0);   // colonists
    EXPECT_EQ(FieldAt(ship, 105), 0);  // megacredits
    EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter, ship));

    race.selectShip(test::kLoner);
    // Setting up again picks up the new working ship: the loner has torpedo launchers, the
    // freighter fighter bays.
    jettison.setup();
    EXPECT_EQ(jettison.ammo(), AmmoKind::Torpedoes);
}

// --- left without a move ----------------------------------------------------------

// Each cargo session opened and closed without a move keeps the working ship
// exactly as it was, with the orders it held and not yet written and, with
// Transport Safety, the cancel of its older orders; its records then hold
// the same. With nothing pending, no file changes, not even a checksum.
TEST(CargoSessions, LeftWithoutAMoveTheyKeepTheWorkingShipAndStoreIt) {
    // One way to open and close a window, with what it may do to the ship and files even though
    // nothing is moved.
    struct Session {
        const char* what;
        std::function<void()> openAndClose;
        bool cancels = true;          // older transfers, with Transport Safety
        bool writesPrepared = false;  // both ships are written as the transfer is prepared
    };
    // Builds the session for a picked target. The ID is captured by value because the inner lambda
    // is called long after this one has returned.
    const auto shipSide = [](std::int16_t picked) {
        return [picked] {
            ShipTransfer transfer;
            ASSERT_TRUE(transfer.prepare(picked, "ALIEN SHIP"));
            transfer.commit();
        };
    };
    const Session sessions[] = {
        {"ship-side to a foreign ship", shipSide(test::kForeign)},
        {"ship-side to a planet", shipSide(-test::kWildPlanet)},
        {"ship-side to an own ship", shipSide(test::kCarrier), true, true},
        {"planet-side", [] {
             PlanetTransfer transfer;
             transfer.prepare();
             transfer.commit();
         }},
        {"jettison", [] {
             Jettison jettison;
             jettison.setup();
             jettison.restore();
         }, false},
    };
    struct Start {
        const char* what;
        bool ordersPending;
        bool olderTransfers;  // with Transport Safety
    };
    const Start starts[] = {
        {"nothing pending", false, false},
        {"orders given and not yet written", true, false},
        {"older transfers and Transport Safety", false, true},
        {"both", true, true},
    };
    // Runs each start with each session, twenty cases in all. Every case builds its own race, so
    // nothing written in one can reach the next.
    for (const Start& start : starts) {
        for (const Session& session : sessions) {
            SCOPED_TRACE(std::string(session.what) + ", " + start.what);
            test::Universe universe = start.olderTransfers ? WithOlderOrders() : test::CargoUniverse();
            for (ShipRecord& ship : universe.ships) ship.FriendlyCode = "ABC";  // as a write leaves it
            CargoRace race(universe);
            // Has to follow the construction of the race, which resets the option to off.
            CurrentPreferences().TransportSafetyOption = start.olderTransfers ? 1 : 0;
            race.selectShip(test::kFreighter);
            ShipRecord& working = CurrentRecords().WorkShip;
            ShipAutoRecord& workingAuto = CurrentNotesAuto().WorkShipAuto;
            // Changes memory alone, so the record lags behind the working ship until the session's
            // close writes it.
            if (start.ordersPending) {
                working.WaypointDx = 30;
                working.WaypointDy = -4;
                working.Warp = 7;
                working.Mission = 4;
                working.PrimaryEnemy = 2;
                working.FriendlyCode = "QRS";
                workingAuto.On[0] = 1;
            }
            // Copied after the pending orders are set and before the window opens, so the
            // expectation includes them.
            ShipRecord expected = working;
            const ShipAutoRecord expectedAuto = workingAuto;
            // A jettison leaves older transfers alone, so for it the 50 duranium stay in the order
            // even with Transport Safety on.
            const bool cancelled = start.olderTransfers && session.cancels;
            if (cancelled) {  // the freighter's 50 kt back aboard, no order left
                expected.Duranium = static_cast<std::int16_t>(expected.Duranium + 50);
                expected.PlanetTransfer = PendingTransfer{};
            }
            const auto files = SnapshotFolder(race.game());

            session.openAndClose();
            EXPECT_TRUE(working == expected) << "the working ship";
            EXPECT_TRUE(workingAuto == expectedAuto) << "its automation record";
            if (!start.ordersPending && !cancelled) {
                // A transfer to an own ship is exempt because its prepare() writes both ships;
                // elsewhere the whole folder must be unchanged.
                EXPECT_TRUE(session.writesPrepared || SnapshotFolder(race.game()) == files) << "nothing written";
                continue;
            }
            // With orders pending or a transfer cancelled, closing must store the ship although
            // nothing was moved; otherwise the record would fall behind what the screen shows.
            EXPECT_TRUE(ShipOnDisk(race.game(), test::kFreighter) == expected) << "the ship's record";
            EXPECT_TRUE(ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], test::kFreighter) == expectedAuto)
                << "its automation record's";
            EXPECT_TRUE(ChecksumMatches(race.game(), RecordKind::Ship, test::kFreighter,
                                        ShipBytesOnDisk(race.game(), test::kFreighter)));
        }
    }
}

}  // namespace
}  // namespace vk
