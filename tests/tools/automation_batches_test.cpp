/*
 * Runs each race-wide batch (friendly codes, zero warp, build goals, auto build, taxes, ship
 * automation) against data files on disk and checks what it leaves there. A test describes a race
 * in a Universe, the fixture turns it into files, and the race object taken from the fixture is
 * handed to the batch. Results are read back from the files and compared with the shared working
 * state: the current ids, work records and race tables behind CurrentRecords, CurrentNotesAuto and
 * CurrentRaceTables. That state is global, so edits and preferences a batch should see are put
 * there before it starts. The last tests make files unwritable, before a batch or in the middle of
 * it, and check how much was changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/race_tables.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "tools/auto_tax.h"
#include "tools/automation_fixture.h"
#include "tools/build_goals.h"
#include "tools/friendly_codes.h"
#include "tools/ship_automation.h"
#include "ships/cargo_fixture.h"

namespace vk {
namespace {

using test::AutomationRaceFixture;
using test::kAutoRace;
using test::SetEntry;
using test::Universe;

// The cast does not check its range: a value above 32767 would come out as another number. The
// ids, coordinates and rates passed here are far below that.
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

// Compares two snapshots keyed by id. The map is walked in ascending order, so the result can be
// compared directly with a sorted list of expected ids.
template <class Record>
std::vector<int> ChangedIds(const std::map<int, Record>& before, const std::map<int, Record>& after) {
    std::vector<int> ids;
    // An id that is new in `after` counts as changed, and testing for it first keeps at() from
    // throwing. A record that is only in `before` is not reported.
    for (const auto& [id, record] : after)
        if (!before.count(id) || !(before.at(id) == record)) ids.push_back(id);
    return ids;
}

// --- friendly codes -------------------------------------------------------------------------

TEST(FriendlyCodeLists, SpecialAndNumericalCodes) {
    struct Row {
        const char* code;
        bool planet, ship, numerical;
    };
    // The rows pin down the edges of the lists. DMP and dmp give the same answer, so case does not
    // matter there; bum and msc belong to both planets and ships. J12 is a ship code while j1a,
    // ja1 and a bare j are not, so the J needs two digits after it. A numerical code needs three
    // digits: 12a is neither numerical nor special.
    const std::vector<Row> rows{
        {"DMP", true, false, false}, {"dmp", true, false, false}, {"MFx", true, false, false},
        {"pb1", true, false, false}, {"isf", true, false, false}, {"abc", false, false, false},
        {"bum", true, true, false},  {"msc", true, true, false},  {"!ab", false, true, false},
        {"GSx", false, true, false}, {"J12", false, true, false}, {"j1a", false, false, false},
        {"HYP", false, true, false}, {"pop", false, true, false}, {"123", false, false, true},
        {"12a", false, false, false}, {"md ", false, true, false}, {"rdv", false, true, false},
        {"j  ", false, false, false}, {"ja1", false, false, false},
    };
    for (const auto& row : rows) {
        // Names the row in a failure message; without it the three checks below would not tell
        // which code failed.
        SCOPED_TRACE(row.code);
        EXPECT_EQ(IsSpecialPlanetCode(row.code), row.planet);
        EXPECT_EQ(IsSpecialShipCode(row.code), row.ship);
        EXPECT_EQ(IsNumericalCode(row.code), row.numerical);
    }
}

// The text is trimmed at both ends, cut to three characters and filled up at the right: "  wxyz  "
// becomes "wxy" and "x" becomes "xAA". The fillers differ, A for planets and a space for ships. A
// space inside the text survives, so " a b " gives "a b", and the case is left as typed.
TEST(FriendlyCodeLists, NewCodeFromTheTypedText) {
    EXPECT_EQ(NewFriendlyCode("", kPlanetCodeFiller), "AAA");
    EXPECT_EQ(NewFriendlyCode("x", kPlanetCodeFiller), "xAA");
    EXPECT_EQ(NewFriendlyCode("ab", kPlanetCodeFiller), "abA");
    EXPECT_EQ(NewFriendlyCode("  wxyz  ", kPlanetCodeFiller), "wxy");
    EXPECT_EQ(NewFriendlyCode("x", kShipCodeFiller), "x  ");
    EXPECT_EQ(NewFriendlyCode(" a b ", kShipCodeFiller), "a b");
}

// Own planets 10 "DMP", 20 "mfx", 30 "Pb1", 50 "abc", 60 "con", a foreign
// record of planet 40.
Universe CodeUniverse() {
    Universe u(kAutoRace);
    const std::vector<std::pair<int, std::string>> planets{{10, "DMP"}, {20, "mfx"}, {30, "Pb1"}, {50, "abc"},
                                                            {60, "con"}};
    // Planets 10, 20, 30 and 60 carry special codes in mixed case and planet 50 a plain one, so a
    // sparing run can change only planet 50.
    for (const auto& [id, code] : planets) u.addPlanet(I16(id)).FriendlyCode = code;
    u.addPlanet(40).Owner = 5;
    // Gives planet 10 a starbase, so that a test making planet 10 current can check that the
    // base's working record is loaded along with it.
    u.addStarbase(10);
    const std::vector<std::pair<int, std::string>> ships{{1, "!ab"}, {2, "GSx"}, {3, "J12"}, {4, "HYP"},
                                                          {5, "pop"}, {6, "j1a"}, {7, "abc"}, {8, "123"},
                                                          {9, "12a"}};
    for (const auto& [id, code] : ships) u.addShip(I16(id), I16(1000 + id), 1500).FriendlyCode = code;
    // Positions are entered apart from the ship records, with the same coordinates and owner, so
    // the two sources agree on where each ship is.
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    return u;
}

// Sparing leaves out 10, 20, 30 and 60 for their special codes, so only 50 changes; without it the
// five own planets change. Planet 40 has owner 5 and keeps its code both times. The new code stays
// "xyA" as given, unlike a ship's code, which is turned into upper case.
TEST(GlobalFriendlyCodes, PlanetsSpareTheirSpecialCodesOnRequest) {
    for (const bool spare : {true, false}) {
        SCOPED_TRACE(spare ? "sparing" : "not sparing");
        AutomationRaceFixture f(CodeUniverse());
        const auto before = f.planetsOnDisk();
        auto race = f.race();
        const BatchOutcome outcome = ChangePlanetFcodes(race, {"xyA", spare});
        EXPECT_TRUE(outcome.complete);
        const auto after = f.planetsOnDisk();
        const std::vector<int> expected = spare ? std::vector<int>{50} : std::vector<int>{10, 20, 30, 50, 60};
        EXPECT_EQ(ChangedIds(before, after), expected);
        EXPECT_EQ(after.at(50).FriendlyCode, "xyA");
        EXPECT_EQ(after.at(40).FriendlyCode, before.at(40).FriendlyCode);
        // Started without a current planet: the highest own planet stays current.
        EXPECT_EQ(CurrentRecords().CurrentPlanetId, 60);
        EXPECT_EQ(CurrentRecords().WorkPlanet, after.at(60));
    }
}

// A batch uses the same working record as the planet screen, so an unsaved edit has to be written
// before the batch loads other planets over it. Afterwards planet 10 must be current again,
// holding both the old edit (77 mines) and the batch's new code.
TEST(GlobalFriendlyCodes, PlanetChangeCommitsAndRestoresTheCurrentPlanet) {
    AutomationRaceFixture f(CodeUniverse());
    auto& records = CurrentRecords();
    records.CurrentPlanetId = 10;
    // ReadPlanet takes a record index, not a planet id; the race table translates the one into the
    // other.
    ReadPlanet(records, CurrentRaceTables().planets[10].PlanetRecordIndex);
    records.WorkPlanet.Mines = 77;  // an edit of the planet screen not yet written
    // The fields are the sell flag and the goals for mines, factories and defense posts. This edit
    // too exists only in memory, so finding it on disk later proves that it was committed with the
    // planet.
    CurrentNotesAuto().WorkAutoBuild = {1, 5, 6, 7};
    auto race = f.race();
    ChangePlanetFcodes(race, {"qqq", false});
    EXPECT_EQ(records.CurrentPlanetId, 10);
    EXPECT_EQ(f.planetsOnDisk().at(10).Mines, 77);
    EXPECT_EQ(records.WorkPlanet.FriendlyCode, "qqq");
    EXPECT_EQ(f.autoBuildOnDisk(10), (AutoBuildRecord{1, 5, 6, 7}));
    EXPECT_EQ(CurrentNotesAuto().WorkAutoBuild, (AutoBuildRecord{1, 5, 6, 7}));
    EXPECT_EQ(records.WorkBase.Id, 10);
}

// Ships 1 to 5 have special codes, ship 8 has the numerical code 123, and 6, 7 and 9 have neither.
// The two switches work independently: sparing both leaves 6, 7 and 9 to change, and dropping only
// the numerical one adds ship 8.
TEST(GlobalFriendlyCodes, ShipsSpareSpecialAndNumericalCodes) {
    struct Row {
        bool special, numerical;
        std::vector<int> changed;
    };
    const std::vector<Row> rows{
        {true, true, {6, 7, 9}},
        {true, false, {6, 7, 8, 9}},
        {false, true, {1, 2, 3, 4, 5, 6, 7, 9}},
        {false, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.special) + std::to_string(row.numerical));
        AutomationRaceFixture f(CodeUniverse());
        const auto before = f.shipsOnDisk();
        auto race = f.race();
        EXPECT_TRUE(ChangeShipFcodes(race, {"x  ", row.special, row.numerical}).complete);
        const auto after = f.shipsOnDisk();
        EXPECT_EQ(ChangedIds(before, after), row.changed);
        for (int id : row.changed) EXPECT_EQ(after.at(id).FriendlyCode, "X  ") << "a code given to a ship: upper case";
        // A ship that lost its "HYP" loses its hyperjump mark.
        const bool hypChanged = std::find(row.changed.begin(), row.changed.end(), 4) != row.changed.end();
        // Ship 4 starts with "HYP", and its mark lives in the race table, not in the code itself.
        // The batch has to keep the two in step: the mark goes to 0 when the code is replaced and
        // stays when the ship is spared.
        EXPECT_EQ(CurrentRaceTables().ships[4].HyperjumpMark, hypChanged ? 0 : kHyperjumpMark);
        // No ship was made current beforehand, so the last own ship handled remains current.
        EXPECT_EQ(CurrentRecords().CurrentShipId, 9);
    }
}

// The reverse of losing the mark: a lower-case "hyp" is stored as "HYP" and sets the mark in the
// race table. Both switches are off, so the ships with special or numerical codes are changed as
// well.
TEST(GlobalFriendlyCodes, GivingEveryShipHypMarksThemAll) {
    AutomationRaceFixture f(CodeUniverse());
    auto race = f.race();
    ChangeShipFcodes(race, {"hyp", false, false});
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(CurrentRaceTables().ships[static_cast<std::size_t>(id)].HyperjumpMark, kHyperjumpMark);
    EXPECT_EQ(f.shipsOnDisk().at(7).FriendlyCode, "HYP") << "a code given to a ship: upper case";
}

TEST(ZeroWarp, EveryOwnShipWrittenWithWarpZero) {
    AutomationRaceFixture f(CodeUniverse());
    auto& records = CurrentRecords();
    // Ship 2 is made current, yet the run ends with ship 9. This batch does not go back to the
    // earlier ship, whereas the planet code batch returns to its planet.
    records.CurrentShipId = 2;
    auto race = f.race();
    EXPECT_TRUE(ZeroWarpAllShips(race).complete);
    for (const auto& [id, ship] : f.shipsOnDisk()) EXPECT_EQ(ship.Warp, 0) << id;
    EXPECT_EQ(records.CurrentShipId, 9);
    EXPECT_EQ(records.WorkShip.Id, 9);
    // The automation notes must belong to the same ship as the work record. If they were left over
    // from another ship, a later save could put them under ship 9.
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto, f.shipAutoOnDisk(9));
}

// --- goals -------------------------------------------------------------------------------------

TEST(BuildGoals, BoxesGiveWholeGoals) {
    struct Row {
        const char* text;
        int goal;
    };
    // Values are held within 0 to 1000 and text that is not wholly a number gives 0, as "4x"
    // shows. Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. The very large
    // inputs do not fit in 32 bits, so the limit has to be applied before the value is narrowed.
    for (const Row& row : std::vector<Row>{{"", 0}, {"5000", 1000}, {"-7", 0}, {"12.5", 12},
                                           {"13.5", 14}, {"abc", 0}, {" 42 ", 42}, {"4x", 0},
                                           {"1e10", 1000}, {"99999999999", 1000}, {"-1e10", 0}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(GoalValue(row.text), row.goal);
    }
}

// Each mode starts from {0, 0, 30, 0} and is given the goals 10, 20 and 5. The two sell modes
// touch only the flag. Filling replaces the zeros and keeps the 30, giving {0, 10, 30, 5}; setting
// overwrites the 30 as well, giving {0, 10, 20, 5}.
TEST(BuildGoals, ModesSetTheFlagOrTheGoalsOfEveryOwnPlanet) {
    struct Row {
        GoalMode mode;
        AutoBuildRecord expected;
    };
    const std::vector<Row> rows{
        {GoalMode::SellOn, {1, 0, 30, 0}},
        {GoalMode::SellOff, {0, 0, 30, 0}},
        {GoalMode::FillZeroGoals, {0, 10, 30, 5}},
        {GoalMode::SetAllGoals, {0, 10, 20, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        AutomationRaceFixture f(CodeUniverse());
        // Foreign planet 40 gets a record too, so that the check below can tell a skipped planet
        // from one that had nothing to change.
        for (int id : {10, 20, 30, 40, 50, 60}) f.setAutoBuild(id, {0, 0, 30, 0});
        const auto planetsBefore = f.planetsOnDisk();
        auto race = f.race();
        EXPECT_TRUE(ApplyBuildGoals(race, row.mode, {10, 20, 5}).complete);
        for (int id : {10, 20, 30, 50, 60}) EXPECT_EQ(f.autoBuildOnDisk(id), row.expected) << id;
        EXPECT_EQ(f.autoBuildOnDisk(40), (AutoBuildRecord{0, 0, 30, 0}));  // not an own planet
        // Goals belong to the automation file alone; the planet records must come through
        // untouched.
        EXPECT_EQ(f.planetsOnDisk(), planetsBefore);
    }
}

// Planet 10 is limited by money: 30 megacredits at 3 a factory pay for 10 of the 200 wanted, and 1
// supply each leaves 90 of 100. Planet 20 is limited by its clans: 300 clans allow 210 mines
// although the goal is 250. The second pass turns factories off and must leave the other kinds as
// they were.
TEST(AutoBuild, EveryOwnPlanetBuiltAndWritten) {
    Universe u(kAutoRace);
    // Each planet is filled in before the next one is added, so nothing relies on the reference
    // staying valid after a later add.
    auto& p10 = u.addPlanet(10);
    p10.Colonists = 150, p10.Megacredits = 30, p10.Supplies = 100, p10.Mines = 0, p10.Factories = 0;
    auto& p20 = u.addPlanet(20);
    p20.Colonists = 300, p20.Megacredits = 10000, p20.Supplies = 10000, p20.Mines = 0, p20.Factories = 0;
    u.addPlanet(40).Owner = 5;
    for (const bool factories : {true, false}) {
        SCOPED_TRACE(factories ? "all kinds" : "no factories");
        AutomationRaceFixture f(u);
        f.setAutoBuild(10, {0, 0, 200, 0});
        f.setAutoBuild(20, {0, 250, 5, 5});
        // The foreign planet has the sell flag and goals set, so the owner check is what keeps it
        // from being built on.
        f.setAutoBuild(40, {1, 50, 50, 50});
        const auto before = f.planetsOnDisk();
        std::vector<int> gauge;
        auto race = f.race();
        const BatchOutcome outcome = AutoBuildStructures(race, {true, factories, true}, PlanetRuleMaxima,
                                                         [&](int id) { gauge.push_back(id); });
        EXPECT_TRUE(outcome.complete);
        // The gauge is called for planet ids up to 500, owned or not, and then once more with 0 to
        // end it: 501 calls, with 500 at index 499.
        ASSERT_EQ(gauge.size(), 501u);
        EXPECT_EQ(gauge[499], 500);
        EXPECT_EQ(gauge.back(), 0);
        const auto after = f.planetsOnDisk();
        EXPECT_EQ(after.at(10).Factories, factories ? 10 : 0);
        EXPECT_EQ(after.at(10).Supplies, factories ? 90 : 100);
        EXPECT_EQ(after.at(20).Mines, 210);
        EXPECT_EQ(after.at(20).Factories, factories ? 5 : 0);
        EXPECT_EQ(after.at(20).DefensePosts, 5);
        EXPECT_EQ(after.at(40), before.at(40));
        // Planet 40 has the higher id but is foreign, so the last own planet, 20, stays current
        // with its own goals loaded.
        EXPECT_EQ(CurrentRecords().CurrentPlanetId, 20);
        EXPECT_EQ(CurrentNotesAuto().WorkAutoBuild, (AutoBuildRecord{0, 250, 5, 5}));
        EXPECT_EQ(f.autoBuildOnDisk(40), (AutoBuildRecord{1, 50, 50, 50}));
    }
}

// --- taxes --------------------------------------------------------------------------------------

TEST(AutoTax, RuleFromTheBoxes) {
    // The threshold is held within -300 to 100 and the rate within 0 to 100, so "500" and "150"
    // both become 100. Halves go to the even neighbour here too: 70.5 gives 70 and 6.5 gives 6.
    EXPECT_EQ(ReadTaxRule(false, "500", "150")->threshold, 100);
    EXPECT_EQ(ReadTaxRule(false, "500", "150")->rate, 100);
    EXPECT_EQ(ReadTaxRule(true, "-1000", "-5")->threshold, -300);
    EXPECT_EQ(ReadTaxRule(true, "-1000", "-5")->rate, 0);
    EXPECT_EQ(ReadTaxRule(true, "70.5", "6.5")->threshold, 70);
    EXPECT_EQ(ReadTaxRule(true, "70.5", "6.5")->rate, 6);
    EXPECT_EQ(ReadTaxRule(false, "1e10", "99999999999")->threshold, 100);
    EXPECT_EQ(ReadTaxRule(false, "1e10", "99999999999")->rate, 100);
    EXPECT_EQ(ReadTaxRule(true, "-99999999999", "-1e10")->threshold, -300);
    EXPECT_EQ(ReadTaxRule(true, "-99999999999", "-1e10")->rate, 0);
    // Text that is not a number, or an empty box, gives no rule at all. This differs from
    // GoalValue, which turns such text into 0; a caller has to test the result before using it.
    EXPECT_FALSE(ReadTaxRule(true, "x", "7"));
    EXPECT_FALSE(ReadTaxRule(true, "70", ""));
}

Universe TaxUniverse() {
    Universe u(kAutoRace);
    struct P {
        int id, colonistHappy, nativeHappy, natives, nativeRace;
    };
    // Planets 10, 20 and 30 lie one below, at and one above the level 70 used by the tests. Planet
    // 50 has a native race but no native clans, and planet 60 has clans but race 0, so each lacks
    // one condition for native tax.
    for (const P& p : std::vector<P>{{10, 69, 69, 100, 3}, {20, 70, 70, 100, 3}, {30, 71, 71, 100, 3},
                                      {50, 40, 40, 0, 3}, {60, 40, 40, 100, 0}}) {
        auto& planet = u.addPlanet(I16(p.id));
        planet.ColonistHappiness = I16(p.colonistHappy);
        planet.NativeHappiness = I16(p.nativeHappy);
        planet.Natives = p.natives;
        planet.NativeRace = I16(p.nativeRace);
        // The starting rates 1 and 2 differ from each other and from the rule's 7, so a result
        // shows which of the two rates was written.
        planet.ColonistTax = 1;
        planet.NativeTax = 2;
    }
    return u;
}

// A tax rule with its comparison, and the rates each planet has after it
// ran at the level 70 with the rate 7.
struct TaxRow {
    TaxMode mode;
    // True applies the rate where happiness is above the level, false where it is below.
    bool greater;
    std::map<int, std::pair<int, int>> taxes;  // id: colonist tax, native tax
};

// Runs each row's rule on a fresh copy of the universe and checks the rates
// stored.
void ExpectTaxesAfterEachRule(const Universe& universe, const std::vector<TaxRow>& rows) {
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.mode)) + (row.greater ? " greater" : " less"));
        // A fresh set of files for each row; otherwise a rate of 7 left by one rule would hide a
        // miss by the next.
        AutomationRaceFixture f(universe);
        auto race = f.race();
        EXPECT_TRUE(ApplyAutoTax(race, row.mode, {row.greater, 70, 7}).complete);
        const auto planets = f.planetsOnDisk();
        for (const auto& [id, taxes] : row.taxes) {
            EXPECT_EQ(planets.at(id).ColonistTax, taxes.first) << id;
            EXPECT_EQ(planets.at(id).NativeTax, taxes.second) << id;
        }
    }
}

TEST(AutoTax, StrictComparisonsOnEveryOwnPlanet) {
    // Planet 20 sits exactly at 70 and keeps its rates in all four rows, because neither
    // comparison includes equality. Planets 50 and 60, at 40, take the colonist rate under "less"
    // but never the native one, although their native happiness would qualify.
    const std::vector<TaxRow> rows{
        {TaxMode::Colonists, false, {{10, {7, 2}}, {20, {1, 2}}, {30, {1, 2}}, {50, {7, 2}}, {60, {7, 2}}}},
        {TaxMode::Colonists, true, {{10, {1, 2}}, {20, {1, 2}}, {30, {7, 2}}, {50, {1, 2}}, {60, {1, 2}}}},
        // Natives need native clans and a native race.
        {TaxMode::Natives, false, {{10, {1, 7}}, {20, {1, 2}}, {30, {1, 2}}, {50, {1, 2}}, {60, {1, 2}}}},
        {TaxMode::Natives, true, {{10, {1, 2}}, {20, {1, 2}}, {30, {1, 7}}, {50, {1, 2}}, {60, {1, 2}}}},
    };
    ExpectTaxesAfterEachRule(TaxUniverse(), rows);
}

// Each rule reads its own people's happiness: colonists and natives far
// apart on both planets, so that a rule reading the other's happiness sets
// the other planet's rate.
TEST(AutoTax, EachRuleReadsItsOwnPeoplesHappiness) {
    Universe u(kAutoRace);
    struct P {
        int id, colonistHappy, nativeHappy;
    };
    for (const P& p : {P{10, 90, 50}, P{20, 50, 90}}) {
        auto& planet = u.addPlanet(I16(p.id));
        planet.ColonistHappiness = I16(p.colonistHappy);
        planet.NativeHappiness = I16(p.nativeHappy);
        planet.Natives = 100;
        planet.NativeRace = 3;
        planet.ColonistTax = 1;
        planet.NativeTax = 2;
    }
    const std::vector<TaxRow> rows{
        {TaxMode::Colonists, false, {{10, {1, 2}}, {20, {7, 2}}}},
        {TaxMode::Colonists, true, {{10, {7, 2}}, {20, {1, 2}}}},
        {TaxMode::Natives, false, {{10, {1, 7}}, {20, {1, 2}}}},
        {TaxMode::Natives, true, {{10, {1, 2}}, {20, {1, 7}}}},
    };
    ExpectTaxesAfterEachRule(u, rows);
}

// No planet is current at the start, so the stale notes belong to nobody. After the run planet 60
// is current and its notes must come from disk; if the 99s stayed, a later commit of the working
// set would store them as planet 60's goals.
TEST(AutoTax, WorkingSetOfTheCurrentPlanetIsReadAgain) {
    AutomationRaceFixture f(TaxUniverse());
    f.setAutoBuild(60, {1, 11, 12, 13});
    CurrentNotesAuto().WorkAutoBuild = {0, 99, 99, 99};  // left over from another planet
    auto race = f.race();
    ApplyAutoTax(race, TaxMode::Colonists, {false, 70, 7});
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 60);
    EXPECT_EQ(CurrentNotesAuto().WorkAutoBuild, (AutoBuildRecord{1, 11, 12, 13}));
}

// --- ship automation over a race ------------------------------------------------------------------

constexpr std::int16_t kHome = 10;     // own planet with a starbase
constexpr std::int16_t kColony = 30;   // own planet, no starbase
constexpr std::int16_t kForeign = 44;  // nobody's record

// Sets up one ship per case of the run, as noted beside each. Ships on a planet take their
// coordinates from planetPosition, because arrival is judged by position. The stores are chosen so
// that each load shows up in the totals: the colony's 100 supplies suffice for six loads of 10.
Universe ShipRunUniverse() {
    Universe u(kAutoRace);
    u.spec.hulls[15].Cargo = 250;
    u.spec.hulls[15].FuelTank = 300;
    u.spec.hulls[15].FighterBays = 0;
    const auto home = u.planetPosition(kHome);
    const auto colony = u.planetPosition(kColony);
    const auto foreign = u.planetPosition(kForeign);
    auto& h = u.addPlanet(kHome);
    h.Supplies = 1000;
    h.Megacredits = 1000;
    h.Neutronium = 1000;
    u.addStarbase(kHome);
    u.addPlanet(kColony).Supplies = 100;
    u.addShip(1, 1000, 1000);                                    // all entries off
    u.addShip(2, 1000, 1000);                                    // aims at a far waypoint
    u.addShip(3, home.X, home.Y).Supplies = 0;                   // on entry 1 (delete), entry 2 near
    u.addShip(4, colony.X, colony.Y).Supplies = 0;               // its only entry repeats
    u.addShip(5, 1200, 1200);                                    // two deletes at its position
    auto& trader = u.addShip(6, foreign.X, foreign.Y);           // unloads at a foreign planet
    trader.Neutronium = 40;
    trader.PlanetTransfer = {5, 0, 0, 0, 0, 0, kColony};         // pending elsewhere: comes back aboard
    u.addShip(7, home.X, home.Y).Supplies = 0;                   // task 11: no task
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    return u;
}

class ShipRun : public ::testing::Test {
protected:
    // The fixture comes first because the tasks and automation records are saved into its files.
    // The planet positions are asked of fresh universes and match those used for the ships, which
    // is what makes the entries count as reached.
    void SetUp() override {
        f = std::make_unique<AutomationRaceFixture>(ShipRunUniverse());
        const auto home = test::Universe(kAutoRace).planetPosition(kHome);
        const auto colony = test::Universe(kAutoRace).planetPosition(kColony);
        const auto foreign = test::Universe(kAutoRace).planetPosition(kForeign);
        TaskRecord supplies;
        supplies.Name = PadText("Supplies up", 30);
        supplies.Amounts[kTaskSupplies] = 10;
        f->saveTask(1, supplies);
        TaskRecord dump;
        // Mixes unloading (-30) with loading (+50). At the foreign planet only the unloading can
        // take effect, so ship 6 must end up with no supplies.
        dump.Amounts[kTaskNeutronium] = -30;
        dump.Amounts[kTaskSupplies] = 50;
        f->saveTask(2, dump);

        ShipAutoRecord a1;
        // Only the value 1 switches an entry on; the 2 checks that other nonzero values are not
        // taken for it.
        a1.On = {0, 0, 2, 0, 0, 0};  // no entry is 1
        a1.X = {5, 5, 5, 5, 5, 5};
        f->setShipAuto(1, a1);
        ShipAutoRecord a2;
        // Entry 2 is used while entry 1 stays off, so the run has to look for the first active
        // entry and not simply read the first.
        SetEntry(a2, 2, 1600, 900);
        f->setShipAuto(2, a2);
        ShipAutoRecord a3;
        SetEntry(a3, 1, home.X, home.Y, 0, 1, 4, "xyz");
        SetEntry(a3, 2, I16(home.X + 100), I16(home.Y - 20));
        f->setShipAuto(3, a3);
        ShipAutoRecord a4;
        // The entry repeats, so it is moved to the end and kept on. The ship stands on it, so it
        // would arrive again without end; the run has to stop after six arrivals.
        SetEntry(a4, 3, colony.X, colony.Y, 1, 1, 0, "abc");
        f->setShipAuto(4, a4);
        ShipAutoRecord a5;
        SetEntry(a5, 1, 1200, 1200);
        SetEntry(a5, 2, 1200, 1200);
        f->setShipAuto(5, a5);
        ShipAutoRecord a6;
        SetEntry(a6, 1, foreign.X, foreign.Y, 0, 2);
        f->setShipAuto(6, a6);
        ShipAutoRecord a7;
        SetEntry(a7, 1, home.X, home.Y, 0, 11, 5);
        SetEntry(a7, 2, home.X, home.Y, 0, 1);  // then a real task
        f->setShipAuto(7, a7);
    }

    // Built anew in SetUp for each test, so edits and written files do not carry over from one
    // test to the next.
    std::unique_ptr<AutomationRaceFixture> f;
};

// A task library that stands there but cannot be read would give blank
// tasks: the run does not start, says why naming the file, and no file of
// the folders changes (the task window's saves write nothing either).
TEST_F(ShipRun, AnUnreadableTaskLibraryStopsTheRun) {
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink,
                                    test::Odd::HugeSparse, test::Odd::Unreadable};
    const std::filesystem::path library = f->file("TASK");
    // The library is replaced by each odd form in turn and the same result is expected of all of
    // them, so the callback ignores which one it got. The check after the loop, that no problem is
    // reported, relies on a readable state being back by then.
    test::ForEachOddForm(f->game().parent_path(), library, kForms, [&](test::Odd) {
        // A position of 0 means that the message begins with the file's name.
        EXPECT_EQ(TaskFileProblem(f->game(), kAutoRace).find("TASK3.DAT"), 0u);
        auto race = f->race();
        const BatchOutcome outcome = RunShipAutoTasks(race, {});
        EXPECT_FALSE(outcome.complete);
        EXPECT_EQ(outcome.problem.find("TASK3.DAT"), 0u) << outcome.problem;
        EXPECT_NE(outcome.problem.find("did not run"), std::string::npos) << outcome.problem;
        EXPECT_FALSE(SaveTask(f->game(), kAutoRace, 1, TaskRecord{}));
        // Drops earlier warnings, so that the check below sees only what this one save adds.
        f->warnings.clear();
        SaveTask(1);  // the task window's save: the library was named when listed
        EXPECT_TRUE(f->warnings.empty());
    });
    EXPECT_EQ(TaskFileProblem(f->game(), kAutoRace), "");
}

TEST_F(ShipRun, CoursesArrivalsAndTasks) {
    const auto shipsBefore = f->shipsOnDisk();
    const auto auto1 = f->shipAutoOnDisk(1);
    std::vector<int> gauge;
    auto race = f->race();
    const BatchOutcome outcome = RunShipAutoTasks(race, [&](int id) { gauge.push_back(id); });
    EXPECT_TRUE(outcome.complete) << outcome.problem;
    // One gauge call for each ship id from 1 to 999, owned or not. There is no closing 0 here,
    // unlike in the planet building batch.
    EXPECT_EQ(gauge.size(), 999u);
    EXPECT_EQ(gauge.back(), 999);
    const auto ships = f->shipsOnDisk();
    const auto planets = f->planetsOnDisk();

    // 1: nothing switched on, nothing written.
    EXPECT_EQ(ships.at(1), shipsBefore.at(1));
    EXPECT_EQ(f->shipAutoOnDisk(1), auto1);
    // 2: 600 along x and -100 along y: (250, -42), in the ship table too.
    EXPECT_EQ(ships.at(2).WaypointDx, 250);
    // The longer axis is cut from 600 to 250 and the other is scaled alike: -100 * 250 / 600 =
    // -41.67, rounded to -42. Cutting each axis by itself would bend the course.
    EXPECT_EQ(ships.at(2).WaypointDy, -42);
    EXPECT_EQ(CurrentRaceTables().ships[2].WaypointDx, 250);
    EXPECT_EQ(ships.at(2).Warp, shipsBefore.at(2).Warp);
    // 3: task, mission and code of entry 1; entry 2 moves up and is aimed at.
    EXPECT_EQ(ships.at(3).Supplies, 10);
    EXPECT_EQ(ships.at(3).Mission, 4);
    EXPECT_EQ(ships.at(3).FriendlyCode, "XYZ");  // the entry's code, given in upper case
    EXPECT_EQ(ships.at(3).WaypointDx, 100);
    EXPECT_EQ(ships.at(3).WaypointDy, -20);
    const ShipAutoRecord a3 = f->shipAutoOnDisk(3);
    // Entry 1 was done and does not repeat, so it is deleted and entry 2 moves into index 0. Its
    // offset of 100 and -20 is short enough to be set whole.
    EXPECT_EQ(a3.X[0], ships.at(3).X + 100);
    EXPECT_EQ(a3.On[1], 0);
    // 4: its only entry repeats: six arrivals in one run, 60 supplies.
    EXPECT_EQ(ships.at(4).Supplies, 60);
    // Six loads of 10 leave 40 of the colony's 100, so what the ship gains is taken from the
    // planet.
    EXPECT_EQ(planets.at(kColony).Supplies, 40);
    EXPECT_EQ(ships.at(4).FriendlyCode, shipsBefore.at(4).FriendlyCode);  // a code without a mission does nothing
    // After six turns to the end the repeating entry is in the last place and still on, ready for
    // the next run.
    EXPECT_EQ(f->shipAutoOnDisk(4).On[5], 1);
    // 5: both entries done, the ship drops out with its waypoint as it was.
    EXPECT_EQ(f->shipAutoOnDisk(5).On, (ShipAutoRecord::Column{}));
    EXPECT_EQ(ships.at(5).WaypointDx, shipsBefore.at(5).WaypointDx);
    // 6: at a foreign planet the pending order elsewhere comes back aboard
    // (5 + 40 = 45), then 30 are ordered down there.
    EXPECT_EQ(ships.at(6).Neutronium, 15);
    // The order now names the foreign planet and holds only the 30 just sent. Had the old 5 stayed
    // in it, they would have been sent to the wrong planet.
    EXPECT_EQ(ships.at(6).PlanetTransfer, (PendingTransfer{30, 0, 0, 0, 0, 0, kForeign}));
    // 7: task 11 is no task, but its mission is set; entry 2's task runs.
    EXPECT_EQ(ships.at(7).Mission, 5);
    EXPECT_EQ(ships.at(7).Supplies, 10);
    // Ships 3 and 7 each took 10 supplies here.
    EXPECT_EQ(planets.at(kHome).Supplies, 1000 - 20);
    // The last own ship handled and the last planet beamed at stay current,
    // with their whole working sets.
    EXPECT_EQ(CurrentRecords().CurrentShipId, 7);
    EXPECT_EQ(CurrentRecords().WorkShip, ships.at(7));
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto, f->shipAutoOnDisk(7));
    // Ship 7 loads at home after ship 4 did at the colony. Ship 6 only unloads at a foreign planet
    // in between, which does not make that planet current.
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, kHome);
    EXPECT_EQ(CurrentNotesAuto().WorkAutoBuild, f->autoBuildOnDisk(kHome));
}

TEST_F(ShipRun, TransportSafetyCancelsPendingTransfersFirst) {
    // Set before the race object is taken, because that object carries the option as its own
    // transportSafety flag.
    CurrentPreferences().TransportSafetyOption = 1;
    auto race = f->race();
    EXPECT_TRUE(race.transportSafety);
    RunShipAutoTasks(race, {});
    // The pending 5 must come back once only: 40 + 5 - 30 = 15. Returning them both in the
    // cancelling and again on arrival would leave 20.
    EXPECT_EQ(f->shipsOnDisk().at(6).Neutronium, 15);
    EXPECT_TRUE(f->warnings.empty());  // cancelled quietly
}

// The run works through the same records as the ship and planet screens, so both edits must be
// written first, and both objects must be current again afterwards. They are also read again: the
// restored ship shows its new waypoint, and the colony shows 40 supplies, not the 100 it had when
// loaded.
TEST_F(ShipRun, CurrentShipAndPlanetCommittedAndRestored) {
    auto& records = CurrentRecords();
    records.CurrentShipId = 2;
    ReadShip(records, CurrentRaceTables().ships[2].RecordIndex);
    records.WorkShip.Warp = 7;  // an edit of the ship screen
    CurrentNotesAuto().WorkShipAuto = f->shipAutoOnDisk(2);
    records.CurrentPlanetId = kColony;
    ReadPlanet(records, CurrentRaceTables().planets[kColony].PlanetRecordIndex);
    records.WorkPlanet.Mines = 33;
    auto race = f->race();
    RunShipAutoTasks(race, {});
    EXPECT_EQ(f->shipsOnDisk().at(2).Warp, 7);
    EXPECT_EQ(records.CurrentShipId, 2);
    EXPECT_EQ(records.WorkShip.WaypointDx, 250);
    EXPECT_EQ(records.CurrentPlanetId, kColony);
    EXPECT_EQ(records.WorkPlanet.Mines, 33);
    EXPECT_EQ(records.WorkPlanet.Supplies, 40);  // what ship 4 took is seen
}

// Runs three batches one after another on the same race and then compiles the turn, to show that
// their changes reach the commands and not only the files.
TEST_F(ShipRun, CompiledTurnCarriesTheOrders) {
    auto race = f->race();
    RunShipAutoTasks(race, {});
    ChangePlanetFcodes(race, {"tax", false});
    // The level 200 is above what the tax box would allow, so a planet with any ordinary happiness
    // falls below it and its colonist rate changes.
    ApplyAutoTax(race, TaxMode::Colonists, {false, 200, 9});
    // The turn is compiled for the cargo fixture's race. If the two constants drifted apart, the
    // commands would be looked for in another race's turn, so the build stops instead.
    static_assert(test::kCargoRace == kAutoRace);
    const test::DecodedTurn turn = test::CompileCargoTurn(f->game());
    const auto has = [&](TurnCode code, int id) {
        return test::FindCommand(turn, static_cast<int>(code), id) != nullptr;
    };
    EXPECT_TRUE(has(TurnCode::ShipSetWaypoint, 2));
    EXPECT_TRUE(has(TurnCode::ShipSetMission, 3));
    EXPECT_TRUE(has(TurnCode::ShipSetFriendlyCode, 3));
    EXPECT_TRUE(has(TurnCode::ShipSetSupplies, 4));
    EXPECT_TRUE(has(TurnCode::ShipSetPlanetTransfer, 6));
    EXPECT_TRUE(has(TurnCode::PlanetSetSupplies, kColony));
    EXPECT_TRUE(has(TurnCode::PlanetSetFriendlyCode, kHome));
    EXPECT_TRUE(has(TurnCode::PlanetSetColonistTax, kHome));
    // Ship 1 has no entry switched on; a waypoint command for it would mean that the run wrote
    // ships it had no orders for.
    EXPECT_FALSE(has(TurnCode::ShipSetWaypoint, 1));
}

// --- failed writes -------------------------------------------------------------------------------

TEST(BatchWrites, ReadOnlyFileChangesNothingAndSaysSo) {
    struct Row {
        DataSlot slot;
        std::string file;
        std::function<BatchOutcome(AutomationRace&)> batch;
    };
    // Pairs each file with a batch that depends on it, including less obvious ones: ship codes
    // need the checksum file, and ship automation needs the starbase file. No ship here has an
    // active entry, so the last row shows that files are checked before there is anything to
    // write.
    const std::vector<Row> rows{
        {DataSlot::Ship, "SHIP3.DAT", [](AutomationRace& r) { return ZeroWarpAllShips(r); }},
        {DataSlot::Auto, "AUTO3.DAT",
         [](AutomationRace& r) { return ApplyBuildGoals(r, GoalMode::SellOn, {}); }},
        {DataSlot::Planet, "PDATA3.DAT",
         [](AutomationRace& r) { return ApplyAutoTax(r, TaxMode::Colonists, {false, 100, 9}); }},
        {DataSlot::Checksums, "CONTRL3.DAT",
         [](AutomationRace& r) { return ChangeShipFcodes(r, {"abc", false, false}); }},
        {DataSlot::Starbase, "BDATA3.DAT", [](AutomationRace& r) { return RunShipAutoTasks(r, {}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        AutomationRaceFixture f(CodeUniverse());
        const auto before = test::SnapshotFolder(f.game());
        f.makeReadOnly(row.slot);
        auto race = f.race();
        const BatchOutcome outcome = row.batch(race);
        EXPECT_FALSE(outcome.complete);
        EXPECT_EQ(outcome.problem, "This file cannot be written, so nothing was changed: " + row.file + ".");
        // Compares the whole folder, so a batch that wrote one file before finding another one
        // locked would fail here.
        EXPECT_EQ(test::SnapshotFolder(f.game()), before);
    }
}

// The check at the start passes because the file is still writable then; the failure comes in the
// middle. What was written before it stays, and nothing is rolled back.
TEST(BatchWrites, StopsAtTheFirstWriteThatFails) {
    AutomationRaceFixture f(CodeUniverse());
    const auto before = f.shipsOnDisk();
    auto race = f.race();
    RandomAccessFile& ships = CurrentRecords().slots[DataSlot::Ship];
    // Copied now, because the callback needs the path again after closing the file.
    const auto path = ships.path();
    // The file becomes read-only while the run is at ship 5.
    const BatchOutcome outcome = [&] {
        for (auto& [id, ship] : f.shipsOnDisk()) {
            ShipAutoRecord a;
            SetEntry(a, 1, 3000, 3000);
            f.setShipAuto(id, a);
        }
        // The gauge is called before the ship is written, so swapping the file at 5 lets ships 1
        // to 4 through and stops ship 5. Reopened for reading, the file still gives its records,
        // and only writing fails.
        return RunShipAutoTasks(race, [&](int id) {
            if (id == 5) {
                ships.close();
                ships.openForReading(path);
            }
        });
    }();
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.problem, "SHIP3.DAT cannot be written. The batch stopped at ship 5; nothing from there on was changed.");
    const auto after = f.shipsOnDisk();
    EXPECT_EQ(ChangedIds(before, after), (std::vector<int>{1, 2, 3, 4}));
    // Ship 5's automation entry must also still be on, so that a later run can take up its order.
    EXPECT_EQ(f.shipAutoOnDisk(5).On[0], 1);
}

}  // namespace
}  // namespace vk
