// The ship picker's modes: candidates at the point and the exact rows.
#include <gtest/gtest.h>

#include <map>

#include "ships/ship_picker.h"
#include "store/bytes.h"

namespace vk {
namespace {

// Ships 5, 7, 9 and 20 carry this owner number; the foreign ones in the fixture carry 6 or 8.
constexpr std::int16_t kPickingPlayer = 3;

// A small sector built afresh for each test: all ships but number 30 share the point 100, 100, so
// differences between modes come from owner, record, bays and the current ship.
class ShipPickerTest : public ::testing::Test {
protected:
    ShipPickerTest() {
        tables.shipCount = 40;
        own(5, 1500);
        own(7, 150);
        own(9, 2500);
        // Must follow own(9, ...), which stores a fresh record and would wipe the bays. They make
        // 9 the sole candidate for loading ammunition.
        records[9].FighterBays = 2;
        tables.ships[8] = {100, 100, 6, 300};   // foreign, seen as a contact
        tables.ships[12] = {100, 100, 8, 75};   // foreign, position only
        tables.ships[20] = {100, 100, kPickingPlayer, 10, 0};  // own, without a record
        tables.ships[30] = {200, 100, 6, 10};   // elsewhere
        contacts.count = 2;
        // Both entries describe ship 8 and differ in name alone, so a row reading "Raider" proves
        // that the later contact wins.
        contacts.entries[1] = TargetRecord{8, 6, 0, 100, 100, 15, -1, PadText("Old name", 20)};
        contacts.entries[2] = TargetRecord{8, 6, 0, 100, 100, 15, -1, PadText("Raider", 20)};
    }

    void own(std::int16_t id, std::int16_t mass) {
        // The pre-increment numbers the records from 1 (ship 5 gets 1, 7 gets 2, 9 gets 3),
        // leaving 0 to mean no record, as for ship 20.
        tables.ships[static_cast<std::size_t>(id)] = {100, 100, kPickingPlayer, mass, ++records_};
        ShipRecord r;
        r.Id = id;
        r.Name = PadText("Ship " + std::to_string(id), 20);
        records[id] = r;
    }

    PickerContext context(std::int16_t current = 5) {
        // The reader counts each call in the fixture, and at() throws for an id without a record,
        // so reading ship 20 fails the test. It captures this, so a context must not outlive the
        // fixture.
        return {tables, contacts, kPickingPlayer, current,
                [this](std::int16_t id) { ++reads; return records.at(id); },
                [](int race) { return "Race " + std::to_string(race); }};
    }

    RaceTables tables;
    ContactTable contacts;
    std::map<std::int16_t, ShipRecord> records;
    std::int16_t records_ = 0;
    int reads = 0;
};

TEST_F(ShipPickerTest, CandidatesByMode) {
    using V = std::vector<std::int16_t>;
    struct Case {
        const char* tag;
        V counted, listed;
    };
    // In the jump modes ship 5, the current one, is listed but not counted; the transfer and tow
    // modes drop it from both lists.
    const Case cases[] = {
        {"PtransX", {5, 7, 9}, {5, 7, 9}},
        {"xjumpX", {7, 9}, {5, 7, 9}},
        {"xjump2X", {7, 9}, {5, 7, 9}},
        {"sbaseX", {5, 7, 9}, {5, 7, 9}},
        {"loadftX", {9}, {9}},
        {"StransX", {7, 8, 9, 12, 20}, {7, 8, 9, 12, 20}},
        {"towX", {7, 8, 9, 12, 20}, {7, 8, 9, 12, 20}},
        {"vscanslX", {5, 7, 8, 9, 12, 20}, {5, 7, 8, 9, 12, 20}},
        {"nonsenseX", {}, {}},
    };
    for (const Case& c : cases) {
        const PickerCandidates found = FindPickerCandidates(PickerModeOf(c.tag), 100, 100, context());
        EXPECT_EQ(found.counted, c.counted) << c.tag;
        EXPECT_EQ(found.listed, c.listed) << c.tag;
    }
    // One unit off in x already finds nothing: the position must match exactly.
    EXPECT_TRUE(FindPickerCandidates(PickerMode::Tow, 101, 100, context()).counted.empty());
}

TEST_F(ShipPickerTest, RowsInEachFormat) {
    const auto ctx = context();
    // Own ships show their id in round brackets after the padded name, contacts in square ones; a
    // ship known by position alone gets its race name, unpadded.
    EXPECT_EQ(PickerRowText(PickerMode::PlanetTransfer, 7, ctx), "Ship 7               ( 7 )");
    EXPECT_EQ(PickerRowText(PickerMode::Jump, 5, ctx), "Ship 5               ( 5 )  1,500");
    EXPECT_EQ(PickerRowText(PickerMode::Tow, 7, ctx), " 3 : Ship 7               ( 7 )  150");
    EXPECT_EQ(PickerRowText(PickerMode::Tow, 8, ctx), " 6 : Raider              [ 8 ]  300");  // the last contact
    EXPECT_EQ(PickerRowText(PickerMode::Tow, 12, ctx), " 8 : Race 8[ 12 ] 75");
    EXPECT_EQ(TransferTargetText(7, ctx), "Ship 7              ");
    EXPECT_EQ(TransferTargetText(8, ctx), "Raider              ");
    EXPECT_EQ(TransferTargetText(12, ctx), "Race 8[ 12 ]");
    const auto rows = PickerRows(PickerMode::ScanShipPlace, {8, 12}, ctx);
    ASSERT_EQ(rows.size(), 2u);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(rows[1], (PickerRow{12, " 8 : Race 8[ 12 ] 75"}));
}

TEST_F(ShipPickerTest, OwnShipsAreReadThroughTheSecondBufferOnly) {
    reads = 0;
    FindPickerCandidates(PickerMode::LoadAmmunition, 100, 100, context());
    EXPECT_EQ(reads, 3);  // each own ship with a record, never the one without
}

}  // namespace
}  // namespace vk
