// The fleet screen's battle order, list lines and the answers it takes into
// a ship: mission, tow and intercept targets, warp and pasted waypoints.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ships/fleet.h"

namespace vk {
namespace {

constexpr std::int16_t kPlayer = 4;

// Makes a record owned by kPlayer with the id and the code, the two values that decide its place
// in the battle order. Tests add the other fields they need.
ShipRecord ShipWithCode(std::int16_t id, std::string code) {
    ShipRecord ship;
    ship.Id = id;
    ship.Owner = kPlayer;
    ship.FriendlyCode = std::move(code);
    return ship;
}

// Seven own ships share the place 300, 400. Codes 000, 002 and 010 put ships 11, 8 and 7 first,
// the two ships with 100 follow by id as 12 and 13, and "ABC" and "1 2" count as not numeric, so 9
// and 10 close the list by id.
TEST(FleetBattleOrder, NumericCodesFirstThenTheRestByShipId) {
    RaceTables tables;
    ShipTable& ships = tables.ships;
    std::map<std::int16_t, ShipRecord> records;
    const std::pair<std::int16_t, const char*> codes[] = {
        {7, "010"}, {8, "002"}, {9, "ABC"}, {10, "1 2"}, {11, "000"}, {12, "100"}, {13, "100"}};
    for (const auto& [id, code] : codes) {
        // The last value marks that a record exists for the ship; ship 16 below has 0 there and is
        // left out although it is the player's and at the right place.
        ships[static_cast<std::size_t>(id)] = {300, 400, kPlayer, 0, id};
        records[id] = ShipWithCode(id, code);
    }
    ships[14] = {300, 400, 2, 0, 0};         // foreign
    ships[15] = {300, 401, kPlayer, 0, 15};  // elsewhere
    ships[16] = {300, 400, kPlayer, 0, 0};   // own but without a record
    std::vector<std::int16_t> read;
    // The callback notes each id it is asked for. For a ship without a record here, such as 14, 15
    // or 16, records.at would throw, so a wrong read can't go unnoticed.
    const auto members = FleetInBattleOrder(tables, kPlayer, 300, 400, [&](std::int16_t id) {
        read.push_back(id);
        return records.at(id);
    });
    std::vector<std::int16_t> order;
    for (const auto& m : members) order.push_back(m.id);
    EXPECT_EQ(order, (std::vector<std::int16_t>{11, 8, 7, 12, 13, 9, 10}));
    // Seven reads for seven listed ships also means that no record is fetched twice, for example
    // once per comparison while sorting.
    EXPECT_EQ(read.size(), 7u) << "only ships with a record are read";
}

// Three digits give their value, 0 to 999. Other codes share the key 1000, which sorts them behind
// the numeric ones and leaves the ship id to decide among them. "12" is too short, and in "-12"
// the sign is not a digit.
TEST(FleetBattleOrder, KeysOfCodes) {
    EXPECT_EQ(BattleOrderKey("000"), 0);
    EXPECT_EQ(BattleOrderKey("999"), 999);
    EXPECT_EQ(BattleOrderKey("12"), 1000);
    EXPECT_EQ(BattleOrderKey("-12"), 1000);
    EXPECT_EQ(BattleOrderKey("1a2"), 1000);
}

TEST(FleetLines, HeaderAndShipLineColumns) {
    SpecTables specs;
    // The name has 26 characters and the 4 blanks fill it up to 30, so the long line below also
    // shows the full width of the hull column.
    specs.HullSpecTable[15].Name = std::string("SMALL DEEP SPACE FREIGHTER") + std::string(4, ' ');
    specs.BeamSpecTable[3].Name = "PLASMA BOLT         ";
    specs.TorpedoSpecTable[2].Name = "PHOTON TORP         ";
    EXPECT_EQ(FleetHeaderLine({}),
              "[ID]-- FC -WF--[Waypoint]------[Beam Wepons]-----------[Aux Weapon]--------[Damage]");
    // The two switches add the ship name and the hull type. Header and ship line must be given the
    // same ones, or the titles no longer stand above their columns.
    EXPECT_EQ(FleetHeaderLine({true, true}),
              "[ID]---[Ship Name]--------- FC --[Hull Type]-------------------WF--[Waypoint]------[Beam Wepons]"
              "-----------[Aux Weapon]--------[Damage]");

    ShipRecord ship = ShipWithCode(7, "010");
    ship.Name = "ALPHA               ";
    ship.Hull = 15;
    ship.Warp = 9;
    ship.X = 1000;
    ship.Y = 2000;
    // The waypoint is stored as an offset from the ship's position, and the line shows the sum:
    // 1000 + 10 and 2000 - 5 give (1010,1995).
    ship.WaypointDx = 10;
    ship.WaypointDy = -5;
    ship.BeamCount = 4;
    ship.BeamType = 3;
    ship.Ammunition = 40;
    ship.TorpedoLaunchers = 2;
    ship.TorpedoType = 2;
    ship.Damage = 15;
    EXPECT_EQ(FleetShipLine(ship, specs, {}),
              "ID 7   010 9  (1010,1995) 4  PLASMA BOLT          40  / 2 PHOTON TORP          15% ");
    EXPECT_EQ(FleetShipLine(ship, specs, {true, true}),
              "ID 7   ALPHA                010 SMALL DEEP SPACE FREIGHTER     9  (1010,1995) 4  PLASMA BOLT "
              "         40  / 2 PHOTON TORP          15% ");

    // Covers the other form of the line. The two-letter code is padded to three, a ship with warp
    // 0 and no waypoint offset shows dashes, and having bays puts "Fighters" where the torpedo
    // name would be.
    ShipRecord carrier = ShipWithCode(123, "ab");
    carrier.Warp = 0;
    carrier.FighterBays = 8;
    // Five digits don't fit the column, so the text keeps the first four and reads 1234.
    carrier.Ammunition = 12345;
    carrier.BeamCount = 10;
    carrier.Damage = 100;
    EXPECT_EQ(FleetShipLine(carrier, specs, {}),
              "ID 123 ab  0  (----,----) 10" + std::string(22, ' ') + "1234/ 8    Fighters          100%");
}

TEST(FleetLines, CopiedWaypointLabel) {
    // Each number keeps a place for its sign, which is why 1234 has a blank after the bracket and
    // -5 has none.
    EXPECT_EQ(CopiedWaypointText(1234, 987), "( 1234 , 987 )");
    EXPECT_EQ(CopiedWaypointText(-5, 0), "(-5 , 0 )");
}

// The first three numbers are what the dialog returns. The next three are the ship's expected
// mission, intercept target and tow target afterwards.
struct MissionCase {
    std::int16_t answer, number, number2;
    std::int16_t mission, intercept, tow;
    FleetMissionFollowUp followUp;
};

// The ship starts with mission 8, intercept target 55 and tow target 33. Mission 3 clears the
// intercept target but leaves the tow target. Missions 7 and 8 keep both and ask for a target
// next, so the mission is not complete until that answer has been applied.
TEST(FleetMission, AnswersOfTheMissionDialog) {
    const MissionCase cases[] = {
        {0, 0, 0, 8, 55, 33, FleetMissionFollowUp::None},     // keep: the mission and both targets stand
        {3, 0, 0, 3, 0, 33, FleetMissionFollowUp::None},
        {7, 0, 0, 7, 55, 33, FleetMissionFollowUp::AskTowTarget},
        {8, 0, 0, 8, 55, 33, FleetMissionFollowUp::AskInterceptTarget},
        {25, 11, 12, 25, 11, 12, FleetMissionFollowUp::None},  // extended mission takes both numbers
    };
    for (const auto& c : cases) {
        ShipRecord ship;
        ship.Mission = 8;
        ship.InterceptTarget = 55;
        ship.TowTarget = 33;
        EXPECT_EQ(ApplyFleetMission(ship, c.answer, c.number, c.number2), c.followUp) << c.answer;
        EXPECT_EQ(ship.Mission, c.mission) << c.answer;
        EXPECT_EQ(ship.InterceptTarget, c.intercept) << c.answer;
        EXPECT_EQ(ship.TowTarget, c.tow) << c.answer;
    }
}

TEST(FleetMission, TowAndInterceptTargets) {
    ShipTable ships{};
    ships[5] = {100, 100, kPlayer, 0, 1};
    ships[6] = {100, 100, 2};
    ships[9] = {150, 80, 2};
    ShipRecord ship = ShipWithCode(5, "abc");
    ship.X = ship.Y = 100;

    struct TowCase {
        std::int16_t typed, tow, mission;
        bool warned;
    };
    // Ship 6 shares the place and is taken. The ship itself, the empty entry 7, the id 1000 and 0
    // are refused without a word, while ship 9, which exists elsewhere, brings a warning. A
    // refusal sets both the tow target and the mission to 0.
    for (const TowCase& c : {TowCase{6, 6, 7, false}, TowCase{9, 0, 0, true}, TowCase{5, 0, 0, false},
                             TowCase{7, 0, 0, false}, TowCase{1000, 0, 0, false}, TowCase{0, 0, 0, false}}) {
        // Set again in each round because a refusal clears it. The tow target is left as it was,
        // so the round for ship 9 also shows that the 6 taken before is removed.
        ship.Mission = 7;
        const auto warning = ApplyFleetTowTarget(ship, c.typed, ships);
        EXPECT_EQ(ship.TowTarget, c.tow) << c.typed;
        EXPECT_EQ(ship.Mission, c.mission) << c.typed;
        EXPECT_EQ(warning.has_value(), c.warned) << c.typed;
        if (warning) {
            EXPECT_EQ(*warning, "Ship ID#9 is not in the area");
        }
    }

    ship.Mission = 8;
    EXPECT_FALSE(ApplyFleetInterceptTarget(ship, 5, ships));
    EXPECT_EQ(ship.Mission, 0);
    ship.Mission = 8;
    // Unlike a tow target, an intercept target may be elsewhere. The waypoint is set to the offset
    // towards it, 150 - 100 = 50 and 80 - 100 = -20, in the ship's record and in its table entry;
    // both have to agree.
    EXPECT_TRUE(ApplyFleetInterceptTarget(ship, 9, ships));
    EXPECT_EQ(ship.InterceptTarget, 9);
    EXPECT_EQ(ship.WaypointDx, 50);
    EXPECT_EQ(ship.WaypointDy, -20);
    EXPECT_EQ(ships[5].WaypointDx, 50);
    EXPECT_EQ(ships[5].WaypointDy, -20);
}

// A tow target is taken only where both its X and its Y are the ship's;
// sharing one coordinate is being elsewhere.
TEST(FleetMission, ATowTargetSharesBothCoordinates) {
    struct PlaceCase {
        const char* what;
        std::int16_t x, y;
        std::optional<std::string> warning;
    };
    const PlaceCase cases[] = {
        {"same X, other Y", 100, 80, "Ship ID#6 is not in the area"},
        {"same Y, other X", 80, 100, "Ship ID#6 is not in the area"},
        {"neither", 80, 80, "Ship ID#6 is not in the area"},
        {"the same place", 100, 100, std::nullopt},
    };
    for (const PlaceCase& c : cases) {
        ShipTable ships{};
        ships[5] = {100, 100, kPlayer, 0, 1};
        ships[6] = {c.x, c.y, 2};
        ShipRecord ship = ShipWithCode(5, "abc");
        ship.X = ship.Y = 100;
        ship.Mission = 7;
        // An empty optional means the target was accepted, so this one comparison covers both the
        // decision and the wording of the warning.
        EXPECT_EQ(ApplyFleetTowTarget(ship, 6, ships), c.warning) << c.what;
        const bool taken = !c.warning;
        EXPECT_EQ(ship.TowTarget, taken ? 6 : 0) << c.what;
        EXPECT_EQ(ship.Mission, taken ? 7 : 0) << c.what;
    }
}

// Asked with warp 5 shown: another warp of 0..9 is taken, the warp shown
// (Escape, or Enter without typing) changes nothing.
TEST(FleetWarp, OnlyAnotherWarpOfZeroToNineIsTaken) {
    // An empty optional means the ship's warp is left alone. Answers arrive as 32-bit numbers and
    // have to be checked against 0 to 9 before they are narrowed to the 16 bits of a warp.
    const std::pair<std::int32_t, std::optional<std::int16_t>> cases[] = {
        {0, 0}, {1, 1}, {9, 9}, {5, std::nullopt}, {-1, std::nullopt}, {10, std::nullopt}, {137, std::nullopt},
        {2000, std::nullopt}, {-32000, std::nullopt}, {32000, std::nullopt}, {-666, std::nullopt},
    };
    for (const auto& [answer, warp] : cases) EXPECT_EQ(FleetWarpAnswer(answer, 5), warp) << answer;
}

TEST(FleetCode, TheBoxHandsOverThreeCharactersAndNoControlCharacter) {
    using namespace std::string_view_literals;
    // Short codes are filled with blanks and long ones cut to three. The sv suffix keeps the text
    // behind a zero character, where a plain literal would end. "\x1b" stands apart from "ab"
    // because a and b are hex digits and would join the escape. Bytes such as 0xa0 are negative
    // where char is signed and must still be accepted.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"abcd", "abc"},          {"x", "x  "},           {"", "   "},
        {"\x7e\xa0\xff", "\x7e\xa0\xff"}, {"a b", "a b"},
        {"a\0b"sv, std::nullopt}, {"\0"sv, std::nullopt}, {"a\tb", std::nullopt}, {"ab\r", std::nullopt},
        {"\nab", std::nullopt},   {"\x1b" "ab", std::nullopt}, {"a\x7f", std::nullopt}, {"\x01", std::nullopt},
    };
    // PrintToString writes control characters as escapes, so a failing case stays readable.
    for (const auto& [typed, code] : cases) EXPECT_EQ(PendingCodeFrom(typed), code) << testing::PrintToString(typed);
}

}  // namespace
}  // namespace vk
