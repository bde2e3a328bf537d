/*
 * Compares the game's rule lookups with tables of expected results, then tests helpers for ships:
 * counting those at a point, working out free cargo, cancelling pending transfers and telling
 * whether a ship is at a planet. Most lookups take a number and are tried at both ends of their
 * range and just outside, where they give an empty text or a zero. The cargo tests each start from
 * a fresh copy of the same loaded ship, because cancelling changes the ship it is given.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "store/rule_tables.h"

namespace vk {
namespace {

// Both values are 4, the usual case below. The rows with another second value show that it
// decides: for mission 9, a 7 gives the web mines text where a 4 gives the pillage text.
const MissionPlayer kOwnKind{4, 4};

// One expected pair of texts. They are kept apart because the long one names a target, as in
// "TOWING Ship 12", where the short one says "Try to TOW".
struct MissionCase {
    std::int16_t mission;
    MissionShip ship;
    MissionPlayer who;
    const char* longText;
    const char* shortText;
};

TEST(RuleTables, MissionTexts) {
    // The second ship value is the tow target and the third the intercept target, and numbered
    // missions print them in reverse: {25, 7, 0, 1} gives 25.0.7. Mission 10 depends on the fourth
    // value, with 20 giving no cloak and 21 giving one. Mission 1000 still has a text, while 1001
    // and -1 have none.
    const MissionCase cases[] = {
        {0, {}, kOwnKind, "", "No Change to Mission"},
        {1, {}, kOwnKind, "EXPLORATION", "EXPLORATION"},
        {1, {}, {4, 6}, "Special", "Special"},
        {2, {}, kOwnKind, "MINE SWEEP", "MINE SWEEP"},
        {3, {}, kOwnKind, "LAY MINES", "LAY MINES"},
        {4, {}, kOwnKind, "KILL!!!", "KILL!!!"},
        {5, {}, kOwnKind, "SENSOR SWEEP", "SENSOR SWEEP"},
        {6, {}, kOwnKind, "COLONIZE", "COLONIZE"},
        {7, {7, 0, 0, 1}, kOwnKind, "TOW", "Try to TOW"},
        {7, {7, 12, 0, 1}, kOwnKind, "TOWING Ship 12", "Try to TOW"},
        {8, {8, 0, 0, 1}, kOwnKind, "INTERCEPT", "Try to INTERCEPT"},
        {8, {8, 0, 345, 1}, kOwnKind, "INTERCEPT Ship 345", "Try to INTERCEPT"},
        {9, {}, kOwnKind, "PILLAGE PLANET!", "PILLAGE PLANET!"},
        {9, {}, {4, 7}, "LAY WEB MINES", "LAY WEB MINES"},
        {9, {}, {4, 12}, "", ""},
        {10, {10, 0, 0, 20}, kOwnKind, "nul", "No Mission"},
        {10, {10, 0, 0, 21}, kOwnKind, "CLOAK!", "CLOAK!"},
        {11, {}, kOwnKind, "BEAM UP Fuel", "BEAM UP Fuel"},
        {12, {}, kOwnKind, "BEAM UP Duranium", "BEAM UP Duranium"},
        {13, {}, kOwnKind, "BEAM UP Tritanium", "BEAM UP Tritanium"},
        {14, {}, kOwnKind, "BEAM UP Molybd.", "BEAM UP Molybdenum"},
        {15, {}, kOwnKind, "BEAM UP Supplies", "BEAM UP Supplies"},
        {16, {}, kOwnKind, "", ""},
        {19, {}, kOwnKind, "", ""},
        {25, {25, 7, 0, 1}, kOwnKind, "M.I.T: 25.0.7", "M.I.T: 25.0.7"},
        {1000, {1000, 3, 4, 1}, kOwnKind, "M.I.T: 1000.4.3", "M.I.T: 1000.4.3"},
        {1001, {}, kOwnKind, "", ""},
        {-1, {}, kOwnKind, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mission);
        EXPECT_EQ(ShipMissionLongText(c.mission, c.ship, c.who), c.longText);
        EXPECT_EQ(ShipMissionShortText(c.mission, c.ship, c.who), c.shortText);
    }
}

TEST(RuleTables, RaceSpecialMissions) {
    // The index is the kind itself, so the empty texts at 0 and 12 are the entries just outside
    // the named kinds 1 to 11.
    const std::array<const char*, 13> expected = {
        "", "SUPER REFIT", "Hssssss!", "SUPER SPY", "PILLAGE PLANET!", "ROB SHIP", "REPAIR SELF",
        "LAY WEB MINES", "DARK SENSE", "BUILD FIGHTERS", "REBEL GROUND ATTACK", "BUILD FIGHTERS", ""};
    for (std::int16_t kind = 0; kind <= 12; ++kind) EXPECT_EQ(RaceSpecialMissionName(kind), expected[kind]);
    EXPECT_EQ(RaceSpecialMissionName(-3), "");
}

TEST(RuleTables, NameTablesAndTheirEnds) {
    EXPECT_EQ(BaseMissionName(0), "None");
    EXPECT_EQ(BaseMissionName(3), "Load Torps Onto Ships");
    EXPECT_EQ(BaseMissionName(6), "Force a surrender");
    // The first number past the last name, and a negative one, give an empty text rather than a
    // read outside the table.
    EXPECT_EQ(BaseMissionName(7), "");
    EXPECT_EQ(BaseMissionName(-1), "");
    EXPECT_EQ(NativeRaceName(0), "None");
    EXPECT_EQ(NativeRaceName(8), "Ghipsoldal");
    EXPECT_EQ(NativeRaceName(9), "Siliconoid");
    EXPECT_EQ(NativeRaceName(10), "");
    EXPECT_EQ(NativeGovName(2), "Pre-Tribal");
    EXPECT_EQ(NativeGovName(9), "Unity");
    EXPECT_EQ(NativeGovName(10), "");
    EXPECT_EQ(NativeGovName(-5), "");
}

TEST(RuleTables, HappinessBands) {
    struct Case { std::int16_t h; const char* word; std::int16_t colour; };
    // Each band is tried at its lowest and highest value, so a limit moved by one fails: 19 is
    // still fighting and 20 is rioting. The first band has no lower end, and above 100 there is
    // neither word nor colour.
    const Case cases[] = {
        {-300, " fighting!", 12}, {19, " fighting!", 12}, {20, " rioting!", 12}, {39, " rioting!", 12},
        {40, " very angry", 12}, {49, " very angry", 12}, {50, " unhappy", 14}, {69, " unhappy", 14},
        {70, " calm ", 10}, {89, " calm ", 10}, {90, " happy", 10}, {100, " happy", 10},
        {101, "", 0}, {5000, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        EXPECT_EQ(HappinessText(c.h), c.word);
        EXPECT_EQ(HappinessLevel(c.h), c.colour);
    }
}

TEST(RuleTables, CloakingHulls) {
    const std::vector<int> cloaking = {21, 22, 25, 26, 27, 28, 29, 31, 32, 33, 36, 38, 43, 44, 45, 46, 47};
    // The loop starts below the first hull and goes on to 106, so hulls not in the list are
    // checked to give 0 as well.
    for (int hull = -1; hull <= 106; ++hull) {
        const bool expected = std::find(cloaking.begin(), cloaking.end(), hull) != cloaking.end();
        EXPECT_EQ(HullCanCloak(static_cast<std::int16_t>(hull)), expected ? 1 : 0) << hull;
    }
}

TEST(RuleTables, PlanetPictures) {
    struct Case { std::int16_t id; std::int16_t picture; };
    // The rows fit a pattern that repeats every 95 ids: 0, 95 and 190 share picture 1, and 500
    // leaves 25, where 25 + 142 = 167 uses the same offset as 13 to 155 and 62 to 204. Pairs such
    // as 4 and 5, or 62 and 63, sit on either side of a change of offset. A negative id falls back
    // to picture 1.
    const Case cases[] = {
        {0, 1}, {95, 1}, {190, 1}, {1, 39}, {4, 42}, {5, 2}, {7, 4}, {8, 24}, {11, 27}, {107, 43},
        {13, 155}, {62, 204}, {63, 213}, {94, 244}, {500, 167}, {-7, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PlanetPictureNo(c.id), c.picture) << c.id;
}

// Gives each test its own ship table, filled anew before the test runs.
class ShipsAtPointTest : public ::testing::Test {
protected:
    // Ships 1..6: 1, 2 and 5 at (100, 200); 3 at (100, 201); 4 at (100, 200)
    // but beyond the ship count when it is 3; 6 at (100, 200) too.
    void SetUp() override {
        // Entry 0 is a filler so that the ship id can be used directly as the index, as in the
        // table.
        const std::int16_t y[] = {0, 200, 200, 201, 200, 200, 200};
        const std::int16_t owner[] = {0, 3, 5, 3, 3, 3, 5};
        for (int id = 1; id <= 6; ++id) table[id] = ShipEntry{.X = 100, .Y = y[id], .Owner = owner[id]};
        table[999] = ShipEntry{.X = 100, .Y = 200, .Owner = 3};  // beyond every count used below but one
    }
    ShipTable table{};
    // Tests read the table through a const reference, so a test body using it cannot alter the
    // ships by accident.
    const ShipTable& ships() const { return table; }
};

TEST_F(ShipsAtPointTest, CountsByModeAndOwner) {
    struct Case { std::int16_t shipCount, ownOnly, mode, current; std::int16_t count, lastId; };
    // Traced by hand: ships 1, 2, 4, 5 and 6 are at the point, which gives 5 with last id 6.
    // Leaving out ship 1 gives 4. Of race 3 there are 1, 4 and 5, so 3 with last id 5; without
    // ship 5 that is 2 with last id 4.
    const Case cases[] = {
        {6, 0, 1, 1, 5, 6},  // everyone at the point
        {6, 0, 0, 1, 4, 6},  // all but the current ship
        {6, 1, 1, 1, 3, 5},  // own ships only (race 3)
        {6, 1, 0, 5, 2, 4},  // own, without the current ship 5
        {3, 0, 1, 0, 2, 2},  // ships beyond the count do not count
        {6, 0, 2, 0, 0, 0},  // other modes count nothing
        {0, 0, 1, 0, 0, 0},
        {999, 0, 1, 0, 6, 999},
        {2000, 0, 1, 0, 6, 999},  // a count beyond the table stops at its end
    };
    for (const auto& c : cases) {
        // The final 3 is the race whose ships count as own; it matters just when ownOnly is set.
        const auto found = CountShipsAtPoint(ships(), c.shipCount, 100, 200, c.ownOnly, c.mode, c.current, 3);
        EXPECT_EQ(found.count, c.count) << c.shipCount << " " << c.ownOnly << " " << c.mode;
        // The last id is the highest one counted, or 0 when nothing was.
        EXPECT_EQ(found.lastId, c.lastId);
    }
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The amounts other than fuel and money add up to 10 + 20 + 30 + 40 + 5 + 7 = 112, the figure the
// free room tests rest on.
ShipRecord LoadedFreighter() {
    ShipRecord ship;
    ship.Id = 21;
    ship.Neutronium = 50;
    ship.Tritanium = 10;
    ship.Duranium = 20;
    ship.Molybdenum = 30;
    ship.Colonists = 40;
    ship.Supplies = 5;
    ship.Ammunition = 7;
    ship.Megacredits = 900;
    return ship;
}

TEST(ShipHelpers, FreeCargoCountsAllButFuelAndMoney) {
    EXPECT_EQ(FreeCargoRoom(200, LoadedFreighter()), 200 - 10 - 20 - 30 - 40 - 5 - 7);
    // The result is signed and not held at zero: 50 - 112 = -62, so callers must expect negative
    // room.
    EXPECT_EQ(FreeCargoRoom(50, LoadedFreighter()), 50 - 112);  // overloaded ships show negative room
}

TEST(ShipHelpers, CancellingBothTransfersNamesThePlanetAndRestoresCargo) {
    ShipRecord ship = LoadedFreighter();
    // The values run in field order: fuel, tritanium, duranium, molybdenum, colonists, supplies,
    // then the target id.
    ship.PlanetTransfer = {1, 2, 3, 4, 5, 6, 77};
    ship.ShipTransfer = {10, 0, 0, 0, 0, 20, 300};
    // With both transfers pending the message names the planet alone, yet the cargo of both comes
    // back.
    EXPECT_EQ(CancelPendingTransfers(ship, 21),
              "From ship ID#  21 The transfer to planet ID  77 has been canceled by these new transport orders");
    // 50 aboard + 1 from the planet transfer + 10 from the ship transfer = 61; supplies likewise
    // give 5 + 6 + 20 = 31.
    EXPECT_EQ(ship.Neutronium, 61);
    EXPECT_EQ(ship.Tritanium, 12);
    EXPECT_EQ(ship.Duranium, 23);
    EXPECT_EQ(ship.Molybdenum, 34);
    EXPECT_EQ(ship.Colonists, 45);
    EXPECT_EQ(ship.Supplies, 31);
    EXPECT_EQ(ship.PlanetTransfer, PendingTransfer{});
    EXPECT_EQ(ship.ShipTransfer, PendingTransfer{});
    EXPECT_EQ(ship.Megacredits, 900);
}

TEST(ShipHelpers, CancellingNamesTheShipOrNothing) {
    ShipRecord toShip = LoadedFreighter();
    // One amount that is not zero is enough for a message; here three colonists go back, 40 + 3 =
    // 43.
    toShip.ShipTransfer = {0, 0, 0, 0, 3, 0, 300};
    EXPECT_EQ(CancelPendingTransfers(toShip, 21),
              "From ship ID#  21 The transfer to ship ID  300 has been canceled by these new transport orders");
    EXPECT_EQ(toShip.Colonists, 43);

    // A target without amounts is cleared silently.
    ShipRecord emptyOrder = LoadedFreighter();
    emptyOrder.PlanetTransfer.TargetId = 8;
    EXPECT_EQ(CancelPendingTransfers(emptyOrder, 21), "");
    EXPECT_EQ(emptyOrder.PlanetTransfer.TargetId, 0);
    EXPECT_EQ(emptyOrder.Colonists, 40);
}

TEST(ShipHelpers, RestoredCargoNeverWraps) {
    ShipRecord ship = LoadedFreighter();
    ship.Supplies = 32000;
    ship.PlanetTransfer.Supplies = 32000;
    CancelPendingTransfers(ship, 21);
    // 32000 + 32000 = 64000 does not fit a signed 16-bit field, so the sum stops at 32767 instead
    // of turning negative.
    EXPECT_EQ(ship.Supplies, 32767);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST(ShipHelpers, ShipAtCurrentPlanet) {
    // The table is indexed by planet id, and the entries left at zero stand at (0, 0), away from
    // the ship below.
    PlanetTable planets{};
    planets[12] = PlanetEntry{.X = 1500, .Y = 1600};
    ShipRecord ship;
    ship.Id = 5;
    ship.X = 1500;
    ship.Y = 1600;
    EXPECT_TRUE(ShipAtPlanet(ship, 5, 12, planets));
    EXPECT_FALSE(ShipAtPlanet(ship, 6, 12, planets));   // not the current ship
    EXPECT_FALSE(ShipAtPlanet(ship, 5, 13, planets));   // elsewhere
    // Ids outside the table must be turned down before it is indexed, so 501 and -1 give false
    // instead of reading past either end.
    EXPECT_FALSE(ShipAtPlanet(ship, 5, 501, planets));  // no such planet
    EXPECT_FALSE(ShipAtPlanet(ship, 5, -1, planets));
}

}  // namespace
}  // namespace vk
