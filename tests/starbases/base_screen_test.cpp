// Which base the starbase screen shows, stepping between bases, the record
// work of a switch, the refresh's captions and buttons, the build order
// summary and the screen's keys.
#include "starbases/base_screen.h"

#include <gtest/gtest.h>

#include "starbases/base_fixture.h"
#include "store/fatal.h"

namespace vk {
namespace {

// Checks the starbase screen on two levels. Choosing, stepping, jumping and describing are called
// as plain functions on tables filled by hand, so an expected id or caption follows from a few
// entries. The two refresh tests load a race instead, edit the shared working records and compare
// them with the files on disk; there a base is selected first, then edited, then refreshed. An id
// or record number of 0 stands for none.
constexpr std::int16_t kBasePlayer = 3;

// Gives each listed planet to player 3 and sets its planet and base record numbers to one shared
// count from 1: {3, 17, 40} gets 1, 2 and 3. Positions keep their defaults, so tests about points
// set X and Y themselves.
RaceTables TablesWithBases(std::initializer_list<int> ids) {
    RaceTables tables;
    std::int16_t record = 0;
    for (int id : ids) {
        auto& p = tables.planets[static_cast<std::size_t>(id)];
        p.Owner = kBasePlayer;
        p.PlanetRecordIndex = p.BaseRecordIndex = ++record;
    }
    return tables;
}

// ChooseShownBase keeps the current planet if it counts as a base, else searches upwards and wraps
// past the last id. A base counts when the owner matches and both record numbers are set, so 18
// passes planets 25, 30 and 35 and ends at 40, while 41 wraps to 3.
TEST(BaseChoice, TheCurrentBaseElseTheNextUpwards) {
    RaceTables tables = TablesWithBases({3, 17, 40});
    tables.planets[25] = {0, 0, kBasePlayer, 9, 0};   // own planet without a base
    tables.planets[30] = {0, 0, 6, 0, 9};         // a base that is not ours
    tables.planets[35] = {0, 0, kBasePlayer, 0, 9};   // a base without a planet record
    struct Case {
        std::int16_t current, shown;
    };
    for (const Case& c : {Case{17, 17}, Case{18, 40}, Case{25, 40}, Case{41, 3}, Case{500, 3}, Case{0, 3},
                          Case{-4, 3}, Case{30, 40}, Case{35, 40}}) {
        EXPECT_EQ(ChooseShownBase(tables, kBasePlayer, c.current), c.shown) << c.current;
    }
    EXPECT_EQ(ChooseShownBase(TablesWithBases({1}), kBasePlayer, 500), 1);
    EXPECT_EQ(ChooseShownBase(TablesWithBases({}), kBasePlayer, 12), 0);
    // Player 6 owns planet 30, but its planet record number is 0, so it does not count and the
    // answer is 0.
    EXPECT_EQ(ChooseShownBase(tables, 6, 1), 0);
}

// Stepping leaves the start planet and takes the next fitting base in the given direction. Planets
// 200 and 201 lie between the two bases, so 150 upwards must pass both to reach 499, and 250
// downwards must pass both to reach 3.
TEST(BaseStepping, WrapsBothWaysAndSkipsBasesWithoutPlanetRecords) {
    RaceTables tables = TablesWithBases({3, 499});
    tables.planets[200] = {0, 0, kBasePlayer, 0, 7};  // starbase record, no planet record
    tables.planets[201] = {0, 0, 6, 4, 8};        // not ours
    struct Case {
        StepDirection direction;
        std::int16_t from, to;
    };
    const Case cases[] = {
        {StepDirection::Previous, 3, 499}, {StepDirection::Next, 499, 3},  {StepDirection::Next, 3, 499},
        {StepDirection::Previous, 499, 3}, {StepDirection::Next, 150, 499}, {StepDirection::Previous, 250, 3},
        {StepDirection::Next, 0, 3},       {StepDirection::Previous, 0, 499},
    };
    for (const Case& c : cases) EXPECT_EQ(StepBase(c.direction, tables, kBasePlayer, c.from), c.to) << c.from;
    const RaceTables single = TablesWithBases({42});
    // With a single base there is no other to step to: the result is 0, not the 42 it started
    // from. A caller must check for 0 before using the result as a planet id.
    EXPECT_EQ(StepBase(StepDirection::Next, single, kBasePlayer, 42), 0);
    EXPECT_EQ(StepBase(StepDirection::Previous, single, kBasePlayer, 42), 0);
    EXPECT_EQ(StepBase(StepDirection::Previous, TablesWithBases({}), kBasePlayer, 42), 0);
}

// Bases right beside each other and at both ends of the ids: each step lands
// on the next base, planets 1 and 500 included, across the wrap both ways.
TEST(BaseStepping, ReachesTheBaseRightBesideAndBasesAtPlanetsOneAndFiveHundred) {
    const RaceTables tables = TablesWithBases({1, 2, 16, 17, 499, 500});
    struct Case {
        StepDirection direction;
        std::int16_t from, to;
    };
    const Case cases[] = {
        {StepDirection::Previous, 17, 16}, {StepDirection::Next, 16, 17},
        {StepDirection::Previous, 2, 1},   {StepDirection::Next, 1, 2},
        {StepDirection::Previous, 1, 500}, {StepDirection::Next, 500, 1},
        {StepDirection::Previous, 500, 499}, {StepDirection::Next, 499, 500},
        {StepDirection::Previous, 16, 2},  {StepDirection::Next, 17, 499},
    };
    for (const Case& c : cases) EXPECT_EQ(StepBase(c.direction, tables, kBasePlayer, c.from), c.to) << c.from;
    // From 1 or 500 both directions give the same planet, one across the whole range of ids and
    // the other by the wrap alone. The direction changes the result just from 250.
    const RaceTables ends = TablesWithBases({1, 500});
    for (const Case& c : {Case{StepDirection::Previous, 500, 1}, Case{StepDirection::Next, 500, 1},
                          Case{StepDirection::Previous, 1, 500}, Case{StepDirection::Next, 1, 500},
                          Case{StepDirection::Previous, 250, 1}, Case{StepDirection::Next, 250, 500}}) {
        EXPECT_EQ(StepBase(c.direction, ends, kBasePlayer, c.from), c.to) << "bases 1 and 500, from " << c.from;
    }
}

// Holds one base at planet 12, point 1000,1000, together with its records. A test edits the
// members and describes the screen again; GoogleTest makes a new fixture object per test, so edits
// and the read counter do not carry over.
class BaseScreenTest : public ::testing::Test {
protected:
    BaseScreenTest() : specs(test::SpecFileSet::Standard().asTables()) {
        tables = TablesWithBases({12});
        tables.planets[12].X = tables.planets[12].Y = 1000;
        planet.Id = base.Id = 12;
        planet.FriendlyCode = "abc";
        planet.Neutronium = 1500;
        planet.Duranium = 7;
        planet.Megacredits = 999;
        planet.Supplies = 12345;
        base.HullTech = 4;
        base.EngineTech = 5;
        base.BeamTech = 6;
        base.TorpedoTech = 7;
        specs.TrueHullTable[2] = 15;
    }
    // The offset names the point looked at: 3 and 4 mean 1003,1004. Ship records come through a
    // callback that counts its calls. An id without an entry yields a default record, because
    // operator[] of the map inserts one. The callback holds a pointer to the fixture, so the
    // sources must not outlive it.
    BaseScreenSources Sources(std::int32_t dx = 0, std::int32_t dy = 0) {
        return {tables, specs, kBasePlayer, 12, "Vega", false, dx, dy, [this](std::int16_t id) {
                    ++shipReads;
                    return ships[id];
                }};
    }

    RaceTables tables;
    SpecTables specs;
    PlanetRecord planet;
    StarbaseRecord base;
    std::map<std::int16_t, ShipRecord> ships;
    int shipReads = 0;
};

TEST_F(BaseScreenTest, LabelsOfTheBase) {
    // The defence and tech labels put a blank before the number, while the negative fighter count
    // below shows its minus sign there. Money and supplies get a comma from 1,000 upwards, but the
    // mineral labels do not: 1500 kT.
    const BaseScreenView v = DescribeBaseScreen(planet, base, Sources());
    EXPECT_EQ(v.lblPlanet, "Star base Vega");
    EXPECT_EQ(v.lblID, "#  12");
    EXPECT_EQ(v.lblDefense, " 0");
    EXPECT_EQ(v.lblHtech, " 4");
    EXPECT_EQ(v.lblEtech, " 5");
    EXPECT_EQ(v.lblWtech, " 6");
    EXPECT_EQ(v.lblTtech, " 7");
    EXPECT_EQ(v.scrollHulls, 4);
    EXPECT_EQ(v.scrollTorpedoes, 7);
    EXPECT_EQ(v.lblFcode, " abc");
    EXPECT_EQ(v.lblEleN, "1500 kT");
    EXPECT_EQ(v.lblEleD, "7 kT");
    EXPECT_EQ(v.lblMoney, "MC:  999");
    EXPECT_EQ(v.lblEleS, "Sup:  12,345");
    EXPECT_EQ(v.missionIndex, 0);
    EXPECT_EQ(v.buildPicture, 0);
    EXPECT_TRUE(v.defenseButtons);
    planet.Megacredits = 1000;
    base.Defense = 200;
    base.Fighters = -3;
    const BaseScreenView w = DescribeBaseScreen(planet, base, Sources());
    EXPECT_EQ(w.lblMoney, "MC:  1,000");
    EXPECT_EQ(w.lblDefense, " 200");
    EXPECT_EQ(w.lblFighters, "-3");
    EXPECT_FALSE(w.defenseButtons);
}

TEST_F(BaseScreenTest, ShipsAtTheBaseAndThePoint) {
    tables.ships[20] = {1000, 1000, kBasePlayer, 0, 1};
    tables.ships[21] = {1000, 1000, kBasePlayer, 0, 2};
    tables.ships[22] = {1000, 1000, kBasePlayer, 0, 3};
    tables.ships[30] = {1003, 1004, 6, 0, 0};
    tables.shipCount = 30;
    ships[21].TorpedoLaunchers = 2;
    BaseScreenView v = DescribeBaseScreen(planet, base, Sources());
    EXPECT_TRUE(v.cmdShip);
    EXPECT_TRUE(v.cmdLoadTorp);
    // Ship 20 is read and has no launchers, ship 21 has two, and ship 22 is left unread. The
    // counter covers the one call above, so another DescribeBaseScreen before this line would
    // change it.
    EXPECT_EQ(shipReads, 2);  // the search stops reading at the armed ship
    EXPECT_EQ(v.cmdV, true);  // own ships on the base's own point
    EXPECT_EQ(v.cmdX, false);  // the base's own planet is no jump

    v = DescribeBaseScreen(planet, base, Sources(3, 4));
    EXPECT_EQ(v.cmdV, true);  // a foreign ship
    EXPECT_EQ(v.cmdX, false);
    tables.planets[14] = {1003, 1004, kBasePlayer, 5, 5};  // another own base there
    EXPECT_EQ(DescribeBaseScreen(planet, base, Sources(3, 4)).cmdX, true);
    tables.planets[14].BaseRecordIndex = 0;
    EXPECT_EQ(DescribeBaseScreen(planet, base, Sources(3, 4)).cmdX, false);
    tables.planets[14] = {};
    // The point 1003,1005 is one unit beside ship 30 and already misses it: positions must match
    // exactly.
    v = DescribeBaseScreen(planet, base, Sources(3, 5));
    EXPECT_EQ(v.cmdV, false);

    ships[21].TorpedoLaunchers = 0;
    EXPECT_FALSE(DescribeBaseScreen(planet, base, Sources()).cmdLoadTorp);
    for (int id : {20, 21, 22}) tables.ships[static_cast<std::size_t>(id)].X = 900;
    v = DescribeBaseScreen(planet, base, Sources());
    EXPECT_FALSE(v.cmdShip);
    EXPECT_FALSE(v.cmdLoadTorp);

    // A point beyond 16-bit numbers leaves both buttons as they are.
    v = DescribeBaseScreen(planet, base, Sources(40000, 0));
    // 1000 + 40000 is 41000, above the 16-bit limit of 32767. The result is an empty optional and
    // not false, so a caller can tell no answer from a no.
    EXPECT_EQ(v.cmdV, std::nullopt);
    EXPECT_EQ(v.cmdX, std::nullopt);
}

TEST_F(BaseScreenTest, ShipyardLabelsAndOrderedHull) {
    tables.ships[45] = {0, 0, kBasePlayer, 0, 4};
    ships[45].Name = "Repair me           ";
    base.ShipyardShip = 45;
    base.ShipyardAction = 1;
    base.BuildOrder.HullSlot = 2;
    BaseScreenView v = DescribeBaseScreen(planet, base, Sources());
    EXPECT_EQ(v.shipyard, (ShipyardLabels{"Fix", "Fix/Crew", "Repair me           "}));
    // Order slot 2 leads through TrueHullTable to hull 15, whose picture is shown. The check for a
    // value above 0 keeps a missing picture, also 0, from passing as a match.
    EXPECT_EQ(v.buildPicture, specs.HullSpecTable[15].PictureNumber);
    EXPECT_GT(v.buildPicture, 0);
    base.ShipyardAction = 0;
    base.BuildOrder.HullSlot = 21;  // outside the race's slots: no picture
    v = DescribeBaseScreen(planet, base, Sources());
    EXPECT_EQ(v.shipyard, (ShipyardLabels{std::nullopt, "", "Repair me           "}));
    EXPECT_EQ(v.buildPicture, 0);
}

// The order's words are hull slot, engine type, beam type and count, torpedo type and count, and
// last Reserved. Names lose the blanks at both ends. The engine number in the tool tip comes from
// the hull and not from the order: EngineCount 2 gives 2*StarDrive 6.
TEST(BuildOrderSummary, NamesToolTipAndBays) {
    SpecTables specs = test::SpecFileSet::Standard().asTables();
    specs.TrueHullTable[4] = 20;
    HullSpec& hull = specs.HullSpecTable[20];
    hull.Name = "  Large Cruiser               ";
    hull.EngineCount = 2;
    specs.EngineSpecTable[6].Name = "StarDrive 6         ";
    specs.TorpedoSpecTable[3].Name = "Photon Torp         ";

    StarbaseBuildOrder order{4, 6, 0, 0, 3, 2, 0};
    BuildOrderSummary s = DescribeBuildOrder(order, specs);
    EXPECT_TRUE(s.ordered);
    EXPECT_EQ(s.picture, hull.PictureNumber);
    EXPECT_EQ(s.hull, "Large Cruiser");
    EXPECT_EQ(s.engine, "StarDrive 6");
    EXPECT_EQ(s.beam, "");
    EXPECT_EQ(s.torpedoes, "Photon Torp");
    EXPECT_EQ(s.toolTip, "Large Cruiser| 2*StarDrive 6| 0*| 2*Photon Torp| 0 bays");

    // Reserved holds the number of fighter bays here, so 2 reads as 2 bays. The short label
    // changes to Fighter Bays, but the tool tip still names the torpedo type, with a count of 0.
    order.Reserved = 2;
    order.TorpedoCount = 0;
    s = DescribeBuildOrder(order, specs);
    EXPECT_EQ(s.torpedoes, "Fighter Bays");
    EXPECT_EQ(s.toolTip, "Large Cruiser| 2*StarDrive 6| 0*| 0*Photon Torp| 2 bays");

    // Types outside their tables count as none.
    s = DescribeBuildOrder({4, 12, 11, 3, -2, 1, 0}, specs);
    EXPECT_EQ(s.engine, "");
    EXPECT_EQ(s.beam, "");
    EXPECT_EQ(s.torpedoes, "");
    EXPECT_EQ(DescribeBuildOrder({25, 1, 1, 1, 1, 1, 0}, specs).picture, 0);

    // Without a positive hull slot there is no order: with -1 the other words, all 3, are ignored.
    EXPECT_EQ(DescribeBuildOrder({}, specs), BuildOrderSummary{});
    EXPECT_EQ(DescribeBuildOrder({-1, 3, 3, 3, 3, 3, 3}, specs), BuildOrderSummary{});
}

TEST(BaseKeys, CharactersInAnyCase) {
    struct Case {
        char typed;
        BaseKey key;
    };
    const Case cases[] = {
        {'+', BaseKey::NextBase},     {'-', BaseKey::PreviousBase},   {'$', BaseKey::SellAll},
        {'S', BaseKey::Ship},         {'p', BaseKey::Planet},         {'0', BaseKey::Defense10},
        {'1', BaseKey::Defense1},     {'?', BaseKey::Help},           {'V', BaseKey::VisualScan},
        {'x', BaseKey::Jump},         {'H', BaseKey::BuyHullTech},    {'e', BaseKey::BuyEngineTech},
        {'w', BaseKey::BuyBeamTech},  {'t', BaseKey::BuyTorpedoTech}, {'l', BaseKey::LoadAmmunition},
        {'d', BaseKey::MineralDetect}, {'\'', BaseKey::Note},         {'F', BaseKey::FriendlyCode},
        {'j', BaseKey::Structures},   {'a', BaseKey::DefaultSize},    {'g', BaseKey::Close},
        {'b', BaseKey::BuildAmmunition}, {'n', BaseKey::None},        {'z', BaseKey::None},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseKeyOf(c.typed), c.key) << c.typed;
}

// --- on a loaded race -------------------------------------------------------------------------------

TEST(BaseRefresh, WritesTheCurrentPlanetThenReadsTheNextBase) {
    test::CargoRace race(test::StarbaseUniverse());
    test::SelectBase(test::kColony);  // own planet 30 without a base; bases at 10 and 20
    auto& records = CurrentRecords();
    // The edit exists just in memory until the refresh writes it. Were the next base read first,
    // loading its planet into WorkPlanet would overwrite the 4321 before it reached the file.
    records.WorkPlanet.Megacredits = 4321;
    EXPECT_EQ(RefreshBaseRecords(CurrentRecords(), CurrentRaceTables(), test::kCargoRace), test::kHome);  // upwards from 30, wrapping to 1
    EXPECT_EQ(records.CurrentPlanetId, test::kHome);
    EXPECT_EQ(records.WorkPlanet.Id, test::kHome);
    EXPECT_EQ(records.WorkBase.Id, test::kHome);
    EXPECT_EQ(test::PlanetOnDisk(race.game(), test::kColony).Megacredits, 4321);

    test::SelectBase(15);  // nobody's planet between the bases: it has no record to write
    const auto before = test::SnapshotFolder(race.game());
    EXPECT_EQ(RefreshBaseRecords(CurrentRecords(), CurrentRaceTables(), test::kCargoRace), test::kOutpost);
    EXPECT_EQ(test::SnapshotFolder(race.game()), before);

    // Were the base read again before it is written, the old value on disk would replace the 77.
    records.WorkBase.Defense = 77;
    EXPECT_EQ(RefreshBaseRecords(CurrentRecords(), CurrentRaceTables(), test::kCargoRace), test::kOutpost);  // its own base: stays, written back first
    EXPECT_EQ(test::BaseOnDisk(race.game(), test::kOutpost).Defense, 77);
    EXPECT_EQ(records.WorkBase.Defense, 77);
}

TEST(BaseRefresh, NoBaseAnywhere) {
    test::Universe u = test::CargoUniverse();
    u.starbases.clear();
    test::CargoRace race(u);
    test::SelectBase(test::kHome);
    EXPECT_EQ(RefreshBaseRecords(CurrentRecords(), CurrentRaceTables(), test::kCargoRace), 0);
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, test::kHome);

    // With no base to move to and no valid current planet, the refresh ends in a fatal error. The
    // capture has to exist before the call, because it supplies the message compared afterwards.
    CurrentRecords().CurrentPlanetId = 0;
    FatalCapture fatal;
    EXPECT_THROW(RefreshBaseRecords(CurrentRecords(), CurrentRaceTables(), test::kCargoRace), FatalStop);
    EXPECT_EQ(fatal.last(), "ERROR LOADING PLANET DATA!");
}

// The jump goes to the base at the point only: another own planet with a
// starbase there, never the base's own planet, a foreign base or a planet
// without one.
TEST(BaseJump, TheBaseAtThePointIsAnotherOwnBase) {
    RaceTables tables = TablesWithBases({3, 8});
    tables.planets[3].X = tables.planets[3].Y = 1000;
    tables.planets[8].X = 1030;
    tables.planets[8].Y = 1000;
    tables.planets[9] = {990, 1000, kBasePlayer, 9, 0};  // own, no base
    tables.planets[11] = {1000, 990, 6, 4, 4};           // a foreign base
    // From 1000,1000 the offset 30,0 names 1030,1000, exactly where planet 8 stands; 31 misses it
    // by one, and 40000 leaves the 16-bit range. The two offsets of -10 hit planet 9, which has no
    // base, and planet 11, which is foreign.
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, 30, 0), 8);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, 0, 0), 0);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, -10, 0), 0);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, 0, -10), 0);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, 31, 0), 0);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 3, 40000, 0), 0);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 8, -30, 0), 3);
    EXPECT_EQ(BaseAtPoint(tables, kBasePlayer, 0, 30, 0), 0);
}

// BaseJumpTarget checks both ends. The target must be owned and have a planet record but needs no
// base, so 9 is accepted. The current planet must have a base, so the jump from 9 to 8 gives 0.
TEST(BaseJump, OnlyToAnOwnPlanetFromABase) {
    RaceTables tables = TablesWithBases({3, 8});
    tables.planets[9] = {0, 0, kBasePlayer, 9, 0};  // own, no base
    tables.planets[11] = {0, 0, 6, 0, 0};
    tables.planets[12] = {0, 0, kBasePlayer, 0, 0};  // own but no record
    EXPECT_EQ(BaseJumpTarget(tables, kBasePlayer, 8, 3), 8);
    EXPECT_EQ(BaseJumpTarget(tables, kBasePlayer, 9, 3), 9);
    EXPECT_EQ(BaseJumpTarget(tables, kBasePlayer, 8, 9), 0);  // the current planet has no base
    for (std::int16_t target : {0, 11, 12, -1, 600}) EXPECT_EQ(BaseJumpTarget(tables, kBasePlayer, target, 3), 0);
}

}  // namespace
}  // namespace vk
