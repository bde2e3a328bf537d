// Which ship the screen shows, stepping through the own ships, the mission
// answer with its targets, names and codes, planets at the ship, and the
// hyperjump mark that a ship write sets.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ships/ship_orders.h"
#include "store/bytes.h"
#include "store/fatal.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// Checks the orders of a ship mostly on small hand-made tables: each test fills a few rows, runs a
// list of cases through one function and compares the result with the record it changed. A mission
// passes through several steps, from the dialog's answer over the question for a target ship to
// the target's effect on the record, and each step is tested by itself. The rules for names and
// codes work on a bare ShipRecord. Only the last test uses a loaded universe, where a change goes
// into the working ship first and reaches the race tables when it is written.
constexpr std::int16_t kOrderingPlayer = 3;

// Numbers the records from 1 in the order of the list, so a RecordIndex of 0 is left to mean a
// ship without a record. The ship count becomes the highest id given, whatever the order.
RaceTables TablesWithOwnShips(std::initializer_list<int> ids) {
    RaceTables tables;
    std::int16_t record = 0;
    for (int id : ids) {
        auto& e = tables.ships[static_cast<std::size_t>(id)];
        e.Owner = kOrderingPlayer;
        e.RecordIndex = ++record;
        tables.shipCount = std::max<std::int16_t>(tables.shipCount, static_cast<std::int16_t>(id));
    }
    return tables;
}

TEST(ShownShip, KeptOnlyWhileOwnWithARecord) {
    RaceTables tables = TablesWithOwnShips({5, 7, 120});
    tables.ships[300] = {1, 1, kOrderingPlayer, 0, 0};  // own, known from the position file only
    tables.ships[301] = {1, 1, 6, 0, 0};
    tables.shipCount = 301;
    struct Case {
        std::int16_t current, last, shown;
    };
    // The last ship counts only when there is no current one: {0, 5} shows 5, but {300, 5} passes
    // over 5 and shows 120. That is the highest own ship with a record, and also the answer for a
    // foreign ship, an id of 1000 and a negative one.
    const Case cases[] = {
        {7, 0, 7},     {0, 5, 5},      {0, 0, 120},  {300, 5, 120}, {0, 300, 120},
        {301, 0, 120}, {1000, 0, 120}, {-3, 0, 120},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseShownShip(tables, kOrderingPlayer, c.current, c.last), c.shown) << c.current;
    // With no ship to show the answer is 0.
    EXPECT_EQ(ChooseShownShip(RaceTables{}, kOrderingPlayer, 0, 0), 0);
}

TEST(StepOwnShip, WrapsBothWaysAndSkipsShipsWithoutRecords) {
    RaceTables tables = TablesWithOwnShips({5, 7, 120});
    // Owned but without a record, and placed between 5 and 7, so that a step from 5 has to pass
    // over it.
    tables.ships[6] = {1, 1, kOrderingPlayer, 0, 0};
    struct Case {
        StepDirection direction;
        std::int16_t from, to;
    };
    // Id 0 works as a start outside the list: the next ship is then the lowest, 5, and the
    // previous one the highest, 120.
    const Case cases[] = {
        {StepDirection::Next, 5, 7},      {StepDirection::Next, 7, 120},     {StepDirection::Next, 120, 5},
        {StepDirection::Previous, 5, 120}, {StepDirection::Previous, 120, 7}, {StepDirection::Previous, 7, 5},
        {StepDirection::Next, 0, 5},      {StepDirection::Previous, 0, 120},
    };
    for (const Case& c : cases) EXPECT_EQ(StepOwnShip(c.direction, c.from, tables.ships), c.to) << c.from;

    const RaceTables single = TablesWithOwnShips({999});
    // A lone ship is its own neighbour in both directions, so the search has to come round to
    // where it began.
    EXPECT_EQ(StepOwnShip(StepDirection::Next, 999, single.ships), 999);
    EXPECT_EQ(StepOwnShip(StepDirection::Previous, 999, single.ships), 999);
    const RaceTables last = TablesWithOwnShips({5, 999});  // the last ship number is a stop too
    EXPECT_EQ(StepOwnShip(StepDirection::Next, 5, last.ships), 999);
    EXPECT_EQ(StepOwnShip(StepDirection::Previous, 5, last.ships), 999);
    EXPECT_EQ(StepOwnShip(StepDirection::Next, 999, last.ships), 5);
    EXPECT_EQ(StepOwnShip(StepDirection::Previous, 999, last.ships), 5);
    const RaceTables pair = TablesWithOwnShips({5, 6});
    EXPECT_EQ(StepOwnShip(StepDirection::Next, 5, pair.ships), 6);
    EXPECT_EQ(StepOwnShip(StepDirection::Previous, 6, pair.ships), 5);
    // With no own ship at all the starting id comes back unchanged, so a caller is not sent to
    // ship 0.
    EXPECT_EQ(StepOwnShip(StepDirection::Next, 3, RaceTables{}.ships), 3);
}

TEST(MissionAnswer, NoChangeKeepsMissionAndTargets) {
    // Starts with both targets set, so that a case shows which of them is kept, cleared or
    // replaced.
    ShipRecord ship;
    ship.Mission = 7;
    ship.TowTarget = 12;
    ship.InterceptTarget = 4;
    struct Case {
        // The answer's values are mission, intercept and tow in that order: {25, 3, 7} ends with
        // tow 7 and intercept 3.
        MissionAnswer answer;
        MissionFollowUp follow;
        std::int16_t mission, tow, intercept;
    };
    // Mission 0 leaves everything alone, even with the 9s in the answer. Mission 5 clears both
    // targets. Missions 7 and 8 clear only the other's target and keep their own until the
    // follow-up question is settled, while 25 takes both from the answer.
    const Case cases[] = {
        {{0, 9, 9}, MissionFollowUp::None, 7, 12, 4},
        {{5, 9, 9}, MissionFollowUp::None, 5, 0, 0},
        {{7, 0, 0}, MissionFollowUp::PickTowTarget, 7, 12, 0},
        {{8, 0, 0}, MissionFollowUp::AskInterceptTarget, 8, 0, 4},
        {{25, 3, 7}, MissionFollowUp::None, 25, 7, 3},
    };
    for (const Case& c : cases) {
        // Works on a copy, so that each case starts from the same mission and targets.
        ShipRecord s = ship;
        EXPECT_EQ(ApplyMissionAnswer(s, c.answer), c.follow) << c.answer.mission;
        EXPECT_EQ(s.Mission, c.mission);
        EXPECT_EQ(s.TowTarget, c.tow);
        EXPECT_EQ(s.InterceptTarget, c.intercept);
    }
}

// The whole choice: a tow or an intercept asks for its ship, other missions
// ask nothing; "No change" is the choice of mission 0; the dialog left, or
// the ship's question left, is no choice.
TEST(MissionTargets, ChoiceAsksForTheShipAndIsNothingWhenLeft) {
    constexpr std::int16_t kLeft = -1;  // the dialog left by Escape or its close box
    struct Case {
        std::int16_t mission;
        std::optional<std::int16_t> given;  // the answer to the ship's question
        MissionTarget asked;
        std::optional<std::int16_t> chosenTarget;  // nothing: no choice
    };
    // The 42 is offered in cases that should not ask, where a target of 0 shows it was not used.
    // For mission 8 a given 0 is still a choice, unlike an empty answer, which drops the whole
    // choice.
    const Case cases[] = {
        {kLeft, 42, MissionTarget::None, std::nullopt},
        {0, 42, MissionTarget::None, 0},
        {5, 42, MissionTarget::None, 0},
        {25, 42, MissionTarget::None, 0},
        {7, 42, MissionTarget::Tow, 42},
        {7, std::nullopt, MissionTarget::Tow, std::nullopt},
        {8, 0, MissionTarget::Intercept, 0},
        {8, std::nullopt, MissionTarget::Intercept, std::nullopt},
    };
    for (const Case& c : cases) {
        // Stays None unless the callback runs, which is how the test sees that no question was
        // put.
        MissionTarget asked = MissionTarget::None;
        const std::optional<MissionAnswer> answer =
            c.mission == kLeft ? std::nullopt : std::optional(MissionAnswer{c.mission, 3, 4});
        const auto choice = ChooseMission(answer, [&](MissionTarget question) {
            asked = question;
            return c.given;
        });
        EXPECT_EQ(asked, c.asked) << c.mission;
        // Must stop the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(choice.has_value(), c.chosenTarget.has_value()) << c.mission;
        if (!choice) continue;
        EXPECT_EQ(choice->target, *c.chosenTarget) << c.mission;
        EXPECT_EQ(choice->answer.mission, c.mission);
        EXPECT_EQ(IsNoMissionChange(*choice), c.mission == 0);
        // The dialog's own 3 and 4 pass through untouched; the picked ship is held apart from them
        // in target.
        EXPECT_EQ(choice->answer.intercept, 3);
        EXPECT_EQ(choice->answer.tow, 4);
    }
}

TEST(MissionTargets, TowNeedsAShipAtTheSamePlace) {
    // Ship 5 is the one giving the order. Ship 12 shares its place, and ship 45 is 200 away.
    RaceTables tables = TablesWithOwnShips({5});
    tables.ships[5].X = tables.ships[5].Y = 1000;
    tables.ships[12] = {1000, 1000, 6};
    tables.ships[45] = {1200, 1000, 6};
    struct Case {
        std::int16_t picked;
        std::int16_t tow, mission;
        std::optional<std::string> warning;
    };
    // Whenever the tow fails the mission falls back to 0 as well, so no tow order is left without
    // a target. Only an existing ship at another place earns a warning; the other failures are
    // silent.
    const Case cases[] = {
        {12, 12, 7, std::nullopt},
        {45, 0, 0, "Ship ID# 45 is not in the area"},
        {5, 0, 0, std::nullopt},   // itself
        {0, 0, 0, std::nullopt},   // cancelled
        {77, 0, 0, std::nullopt},  // nobody's
    };
    for (const Case& c : cases) {
        ShipRecord ship;
        ship.Mission = 7;
        EXPECT_EQ(ApplyTowTarget(ship, c.picked, 5, tables.ships), c.warning) << c.picked;
        EXPECT_EQ(ship.TowTarget, c.tow);
        EXPECT_EQ(ship.Mission, c.mission);
    }
}

TEST(MissionTargets, InterceptMovesTheWaypointOntoTheTarget) {
    RaceTables tables = TablesWithOwnShips({5});
    tables.ships[5].X = tables.ships[5].Y = 1000;
    tables.ships[300] = {2500, 400, 6};
    ShipRecord ship;
    ship.Mission = 8;
    EXPECT_TRUE(ApplyInterceptTarget(ship, 300, 5, tables.ships));
    EXPECT_EQ(ship.InterceptTarget, 300);
    // The waypoint is an offset from ship 5 and not a place: 2500 - 1000 = 1500 and 400 - 1000 =
    // -600.
    EXPECT_EQ(ship.WaypointDx, 1500);
    EXPECT_EQ(ship.WaypointDy, -600);
    // The table's row has to follow the record, since it holds the waypoint too.
    EXPECT_EQ(tables.ships[5].WaypointDx, 1500);
    EXPECT_EQ(tables.ships[5].WaypointDy, -600);
    // No ship, the ship itself, an id past the last ship number 999 and an id nobody owns. Each
    // clears the mission and leaves the waypoint where it was.
    for (std::int16_t bad : {0, 5, 1000, 600}) {
        ShipRecord other;
        other.Mission = 8;
        EXPECT_FALSE(ApplyInterceptTarget(other, bad, 5, tables.ships)) << bad;
        EXPECT_EQ(other.Mission, 0);
        EXPECT_EQ(other.WaypointDx, 0);
    }
}

TEST(ShipTexts, NamesAndCodesAreCutOrPaddedByBytes) {
    ShipRecord ship;
    SetShipName(ship, "Explorer");
    // Eight letters and twelve spaces make the fixed length of 20; the longer name below is cut
    // after its twentieth byte.
    EXPECT_EQ(ship.Name, "Explorer            ");
    SetShipName(ship, "A name that is far too long");
    EXPECT_EQ(ship.Name, "A name that is far t");
    SetShipName(ship, "Caf\xE9");
    // The accented letter is the single byte E9, so the name counts four bytes and is padded with
    // sixteen spaces.
    EXPECT_EQ(ship.Name.size(), kShipNameLength);
    EXPECT_EQ(ship.Name.substr(0, 4), "Caf\xE9");
    SetShipFriendlyCode(ship, "a");
    EXPECT_EQ(ship.FriendlyCode, "A  ");
    SetShipFriendlyCode(ship, "abcd");
    EXPECT_EQ(ship.FriendlyCode, "ABC");
    EXPECT_TRUE(SetShipWarp(ship, 9));
    // Warp ends at 9 and the enemy at 11. A refused value returns false, and the warp set before
    // stays in place.
    EXPECT_FALSE(SetShipWarp(ship, 10));
    EXPECT_EQ(ship.Warp, 9);
    EXPECT_FALSE(SetShipEnemy(ship, 12));
    EXPECT_TRUE(SetShipEnemy(ship, 11));
    // A ship at rest gets warp 1 together with the code when the hyperjump is accepted.
    ship.Warp = 0;
    AcceptHyperjump(ship);
    EXPECT_EQ(ship.FriendlyCode, "HYP");
    EXPECT_EQ(ship.Warp, 1);
}

// A code given to a ship is held in upper case; the code the ship holds,
// entered again as shown, stays as it is, in the case a host stored it.
TEST(ShipTexts, AGivenCodeIsHeldInUpperCaseAndTheCodeHeldStays) {
    struct Case {
        const char* held;
        const char* given;
        const char* after;
    };
    // The held and the given code are compared at full length with their case: "a" and "a  " count
    // as the same, so the held "a" is not even padded. Any difference, in case alone too, stores
    // the given code cut or padded to three bytes and in upper case. The byte FF becomes 9F, as in
    // Windows-1252, and not DF as the usual distance of 20 hex between the cases would give.
    const Case cases[] = {
        {"abc", "xyz", "XYZ"},
        {"abc", "hyp", "HYP"},
        {"abc", "ab", "AB "},
        {"xyz", "abcd", "ABC"},
        {"abc", "\xE9t\xFF", "\xC9T\x9F"},  // accented letters too, whatever the locale
        {"abc", "1-?", "1-?"},
        {"abc", "abc", "abc"},  // entered as shown: no change of case
        {"hYp", "hYp", "hYp"},
        {"a", "a  ", "a"},
        {"ab ", "ab", "ab "},
        {"abc", "ABC", "ABC"},  // a change of case only is the player's
        {"ABC", "abc", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.given) + " over " + c.held);
        ShipRecord ship;
        // Set directly and not through SetShipFriendlyCode, which would turn the held code into
        // upper case before the case begins.
        ship.FriendlyCode = c.held;
        SetShipFriendlyCode(ship, c.given);
        EXPECT_EQ(ship.FriendlyCode, c.after);
    }
}

TEST(PlanetsAtTheShip, FirstLastOwnerAndStarbase) {
    RaceTables tables;
    // Three planets share one place and differ in owner and in the last value, the starbase:
    // planet 8 is the only one with both the right owner and a base.
    tables.planets[3] = {100, 100, 6, 0, 0};
    tables.planets[8] = {100, 100, kOrderingPlayer, 2, 1};
    tables.planets[9] = {100, 100, kOrderingPlayer, 3, 0};
    EXPECT_EQ(PlanetAt(tables.planets, 100, 100, PlanetPick::First), 3);
    EXPECT_EQ(PlanetAt(tables.planets, 100, 100, PlanetPick::Last), 9);
    EXPECT_EQ(PlanetAt(tables.planets, 100, 100, PlanetPick::First, kOrderingPlayer), 8);
    // Planet 9 is the last one here but has no base, so asking for one leads back to 8. Without an
    // owner given, planets of any race count.
    EXPECT_EQ(PlanetAt(tables.planets, 100, 100, PlanetPick::Last, std::nullopt, true), 8);
    // The place must match exactly; one unit off already gives 0.
    EXPECT_EQ(PlanetAt(tables.planets, 101, 100, PlanetPick::Last), 0);

    ShipRecord ship;
    ship.X = ship.Y = 100;
    EXPECT_EQ(LoadingPlanet(ship, tables.planets, kOrderingPlayer), 0);  // nothing to load
    ship.TorpedoLaunchers = 2;
    EXPECT_EQ(LoadingPlanet(ship, tables.planets, kOrderingPlayer), 8);
    // Planet 9 is still the player's own at this place, yet the answer is 0: an own planet without
    // a starbase is not enough for loading.
    tables.planets[8].Owner = 6;
    EXPECT_EQ(LoadingPlanet(ship, tables.planets, kOrderingPlayer), 0);
}

TEST(ShipWrites, HyperjumpMarkFollowsTheCodeWritten) {
    const test::Universe universe = test::Universe::Small(kOrderingPlayer);
    test::LoadedUniverse loaded(universe);
    auto& records = CurrentRecords();
    auto& ships = CurrentRaceTables().ships;
    ASSERT_EQ(ships[5].HyperjumpMark, kHyperjumpMark);  // coded "hyp"
    // The ship is chosen and loaded before the change, because the setter works on WorkShip alone.
    // The table's mark changes only with WriteShownShip.
    records.CurrentShipId = 5;
    LoadShownShip(5);
    SetShipFriendlyCode(records.WorkShip, "abc");
    WriteShownShip();
    EXPECT_EQ(ships[5].HyperjumpMark, 0);
    // Assigned directly, since SetShipFriendlyCode would store "HYP" and the lower case would
    // never reach the write.
    records.WorkShip.FriendlyCode = "hyp";  // as a host stores it
    WriteShownShip();
    EXPECT_EQ(ships[5].HyperjumpMark, kHyperjumpMark);  // the mark reads the code in any case
    EXPECT_EQ(records.WorkShip.FriendlyCode, "hyp");    // the working copy keeps it as written
}

}  // namespace
}  // namespace vk
