// The combat simulator's number boxes, hull list and the ship and planet
// battles it builds, replayed by the player.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "combat/combat_player.h"
#include "combat/simulator.h"
#include "support/battle_output.h"
#include "support/comma_locale.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

// Each row types a text into a box and expects two results: the number the box yields and the text
// it is rewritten to. The rewrite stays empty when the typed text may stand, even if it is untidy:
// "  12  " gives 12 and " 7x" gives 7 without touching the box.
TEST(SimBoxes, RulesOfEveryBox) {
    struct Case {
        SimBox box;
        const char* text;
        std::int16_t value;
        std::optional<std::string> rewrite;
    };
    // Out-of-range input does not simply go to the nearest limit, so check the rule of the box
    // before changing a row. Crew "-9999" becomes 9000, PShield "-1" becomes 100, and BDefense
    // "950" falls to 0, while Defense "99999999" stops at 900. Halves round to even: "2.5" gives 2
    // and "3.5" gives 4. Damage and Defense accept negative numbers down to the 16-bit floor, so
    // "-40000" is rewritten to -32768.
    const Case cases[] = {
        {SimBox::Crew1, "12345", 9000, "9000"},     {SimBox::Crew1, "9500", 9000, "9000"},
        {SimBox::Crew2, "-9999", 9000, "9000"},     {SimBox::Crew1, "  12  ", 12, {}},
        {SimBox::Crew1, "2000", 2000, {}},          {SimBox::Bonus, "500", 300, "300"},
        {SimBox::Damage1, "200", 150, "150"},       {SimBox::Damage1, "-20", -20, {}},
        {SimBox::Damage2, "2.5", 2, {}},            {SimBox::Damage2, "3.5", 4, {}},
        {SimBox::Shield1, "101", 100, "100"},       {SimBox::Shield2, "-7", -7, {}},
        {SimBox::Beam1, "11", 10, "10"},            {SimBox::Torp2, "10", 10, {}},
        {SimBox::Fish1, "9001", 9000, "9000"},      {SimBox::Fish2, "abc", 0, {}},
        {SimBox::Engine1, "x", 9, "9"},             {SimBox::Engine2, "4", 4, {}},
        {SimBox::Engine1, "0", 9, "9"},             {SimBox::Engine1, "12", 12, {}},
        {SimBox::Defense, "99999999", 900, "900"},  {SimBox::Defense, "-40000", -32768, "-32768"},
        {SimBox::Defense, " 7x", 7, {}},            {SimBox::PShield, "-1", 100, "100"},
        {SimBox::PShield, "101", 100, "100"},       {SimBox::BDefense, "950", 0, "0"},
        {SimBox::BDefense, "-1", 0, "0"},           {SimBox::BBeamTech, "50", 50, {}},
        {SimBox::BBeamTech, "101", 10, "10"},       {SimBox::BFighters, "61", 60, "60"},
        {SimBox::BFighters, "-3", 60, "60"},        {SimBox::Damage1, "40000", 150, "150"},
        {SimBox::Damage1, "-40000", -32768, "-32768"},
    };
    // The box is an enum, so it is cast to int to make the failure message readable, and the typed
    // text follows it because several rows share a box.
    for (const Case& c : cases)
        EXPECT_EQ(CheckSimBox(c.box, c.text), (SimBoxValue{c.value, c.rewrite})) << static_cast<int>(c.box) << " " << c.text;
}

// Ties three things together: a box's default text, the rule that checks it, and the default of
// the matching field in SimInputs. Changing a default in one place but not the others fails here.
TEST(SimBoxes, DefaultsAndFields) {
    SimInputs in;
    // The cast in the loop relies on the boxes being numbered without gaps from 0 up to
    // kSimBoxCount - 1.
    for (int b = 0; b < kSimBoxCount; ++b) {
        const auto box = static_cast<SimBox>(b);
        const SimBoxValue v = CheckSimBox(box, SimBoxDefaultText(box));
        // A default that its own rule would rewrite could not stay in the box as shown.
        EXPECT_FALSE(v.rewrite) << b;
        EXPECT_EQ(SimBoxField(in, box), v.value) << "the field's default is its box's default text " << b;
    }
    EXPECT_EQ(in.side.Left.Owner, 3);
    EXPECT_EQ(in.side.Right.Owner, 4);
    EXPECT_EQ(in.side.Left.BeamType, 10);
    EXPECT_EQ(in.side.Right.TorpType, 10);
    EXPECT_EQ(in.side.Left.Bays, 0);
    EXPECT_TRUE(in.starbase);
    EXPECT_FALSE(in.planet);
}

// A key that is not a digit gives "0", which the engine box in turn reads as 9, so a stray letter
// ends up as engine 9. SimBoxNumber reads the number at the front and drops what follows, so
// "-12.5kg" is -12.5; text with no digits counts as 0.
TEST(SimBoxes, EngineKeysAndNumbers) {
    EXPECT_EQ(EngineKeyText('4'), "4");
    EXPECT_EQ(EngineKeyText('x'), "0");
    EXPECT_EQ(EngineKeyText('0'), "0");
    EXPECT_EQ(SimBoxNumber("  -12.5kg"), -12.5);
    EXPECT_EQ(SimBoxNumber("+3"), 3);
    EXPECT_EQ(SimBoxNumber("."), 0);
    EXPECT_EQ(SimBoxNumber(""), 0);
}

// Number parsing that follows the locale would stop at the point in "2.5" where the decimal sign
// is a comma. The tuple holds the raw number as well as the value and rewrite of two boxes, so a
// difference at either stage shows up.
TEST(SimBoxes, NumbersReadAlikeUnderADecimalCommaLocale) {
    test::ExpectReadAlikeUnderCommaLocale([](const std::string& text) {
        const SimBoxValue shield = CheckSimBox(SimBox::Shield1, text), crew = CheckSimBox(SimBox::Crew1, text);
        return std::tuple{SimBoxNumber(text), shield.value, shield.rewrite, crew.value, crew.rewrite};
    });
}

// SimHullOfLine gets the hull number back out of the displayed text, so the line's layout and its
// parser have to change together.
TEST(SimHulls, LinesAndTheNumberReadBack) {
    HullSpec hull;
    hull.Name = "SMALL FREIGHTER";
    const std::string line = SimHullLine(hull, 5);
    // The name has 15 characters, so the first 15 spaces fill it to 30 and the other 19 are the
    // gap before the number.
    EXPECT_EQ(line, std::string("SMALL FREIGHTER") + std::string(15, ' ') + std::string(19, ' ') + "( 5 )");
    EXPECT_EQ(SimHullOfLine(line), 5);
    EXPECT_EQ(SimHullOfLine(SimHullLine(hull, 105)), 105);
    hull.Name = "ODD (NAME) HULL";
    EXPECT_EQ(SimHullOfLine(SimHullLine(hull, 17)), 17) << "the last parentheses count";
    // A line without a number yields 0, the same value that BuildShipBattle takes as no hull
    // chosen.
    EXPECT_EQ(SimHullOfLine("no number"), 0);
    EXPECT_EQ(SimHullOfLine("x ( 0 )"), 0);

    hull.BeamCount = 4;
    hull.TorpedoLaunchers = 3;
    hull.Cargo = 120;
    hull.Crew = 55;
    const SimHullTexts texts = HullBoxTexts(hull);
    EXPECT_EQ(texts.beams, "4");
    EXPECT_EQ(texts.launchers, "3");
    // The ammo box is filled from the hull's cargo room, which is also the limit the builder later
    // holds ammo to.
    EXPECT_EQ(texts.ammo, "120");
    EXPECT_EQ(texts.crew, "55");
}

// Hulls for the builders: 1 a warship, 2 a carrier, 3 the big hull whose
// picture changes with the best engine, 4 a small one.
SpecTables SimSpecs() {
    SpecTables specs;
    // The last seven arguments share one type, so two swapped numbers would still compile. Their
    // order is picture, mass, crew, cargo, bays, launchers, beams.
    auto hull = [&](int h, const char* name, std::int16_t picture, std::int16_t mass, std::int16_t crew,
                    std::int16_t cargo, std::int16_t bays, std::int16_t launchers, std::int16_t beams) {
        HullSpec& s = specs.HullSpecTable[static_cast<std::size_t>(h)];
        s.Name = name;
        // Brings names to a fixed width of 30: short ones get trailing spaces, and hull 1's longer
        // name is cut.
        s.Name.resize(30, ' ');
        s.PictureNumber = picture;
        s.Mass = mass;
        s.Crew = crew;
        s.Cargo = cargo;
        s.FighterBays = bays;
        s.TorpedoLaunchers = launchers;
        s.BeamCount = beams;
    };
    hull(1, "HEAVY BATTLESHIP WITH A LONG NAME", 20, 300, 800, 250, 0, 8, 10);
    hull(2, "CARRIER", 40, 250, 600, 200, 8, 0, 6);
    hull(3, "BIG HULL", 16, 900, 2000, 800, 0, 10, 10);
    hull(4, "SCOUT", 5, 60, 10, 40, 0, 2, 2);
    // Engine e costs 10 * e, so engine 9 costs 90. The expected masses in the bonus test are
    // worked out from these costs.
    for (int e = 1; e <= kEngineCount; ++e) specs.EngineSpecTable[static_cast<std::size_t>(e)].Cost = static_cast<std::int16_t>(10 * e);
    return specs;
}

// Sets just the two hulls and leaves the other inputs at their defaults. A hull of 0 means that
// side has none, as in planet battles, where the right side comes from the planet's own inputs.
SimInputs Ships(std::int16_t left, std::int16_t right) {
    SimInputs in;
    in.HullLeft = left;
    in.HullRight = right;
    return in;
}

TEST(SimShipBattle, NeedsBothHulls) {
    const SpecTables specs = SimSpecs();
    EXPECT_FALSE(BuildShipBattle(Ships(0, 1), specs, {}));
    EXPECT_FALSE(BuildShipBattle(Ships(1, 0), specs, {}));
    EXPECT_TRUE(BuildShipBattle(Ships(1, 1), specs, {}));
}

// Mixes inputs below and above what the hulls allow: crew 500 on a hull for 800 is kept, while
// crew 2000 on a hull for 10 is cut to 10.
TEST(SimShipBattle, RecordFromHullsAndInputs) {
    const SpecTables specs = SimSpecs();
    SimInputs in = Ships(1, 4);
    in.side.Left.Crew = 500;
    in.side.Right.Crew = 2000;
    in.side.Right.Ammo = 900;
    in.side.Right.BeamCount = 10;
    in.side.Left.BeamType = 6;
    in.side.Right.TorpType = 3;
    // The first number of the pair picks the seed: 0.0 gives 1 and, at the end of this test, 0.999
    // gives 100. The second decides the carrier mass rule; 0.9 is high enough to trigger it, but
    // the left hull has no bays.
    const VcrRecord r = *BuildShipBattle(in, specs, {0.0, 0.9});
    EXPECT_EQ(r.BattleKind, kShipBattle);
    EXPECT_EQ(r.Seed, 1);
    EXPECT_EQ(r.Spare, 0);
    EXPECT_EQ(r.Left.Name, "HEAVY BATTLESHIP WIT") << "the first 20 characters";
    EXPECT_EQ(r.Left.Id, 1);
    EXPECT_EQ(r.Right.Id, 2);
    EXPECT_EQ(r.Left.Mass, 300);
    EXPECT_EQ(r.Left.Picture, 20);
    EXPECT_EQ(r.Left.Crew, 500);
    EXPECT_EQ(r.Left.BeamType, 6);
    EXPECT_EQ(r.Left.Launchers, 8) << "held to the hull's launchers";
    EXPECT_EQ(r.Right.Crew, 10) << "held to the hull's crew";
    EXPECT_EQ(r.Right.Ammo, 40) << "held to the hull's cargo room";
    EXPECT_EQ(r.Right.Launchers, 2);
    EXPECT_EQ(r.Right.TorpType, 3);
    EXPECT_EQ(r.Right.BeamCount, 2) << "held to the hull's beams";
    EXPECT_EQ(r.Right.Mass, 60) << "the carrier rule needs bays on side 1";
    EXPECT_EQ(BuildShipBattle(in, specs, {0.999, 0})->Seed, 100);
}

TEST(SimShipBattle, DamageCutsWeaponsExceptForRaceOne) {
    const SpecTables specs = SimSpecs();
    SimInputs in = Ships(2, 1);
    // Damage 55 leaves at most 10 - 55 / 10 = 5 of each weapon, with the tenth cut to a whole
    // number. The carrier's 8 bays and 6 beams and the warship's 8 launchers and 10 beams
    // therefore all come down to 5.
    in.side.Left.Damage = in.side.Right.Damage = 55;
    VcrRecord r = *BuildShipBattle(in, specs, {});
    EXPECT_EQ(r.Left.Bays, 5);
    EXPECT_EQ(r.Left.BeamCount, 5);
    EXPECT_EQ(r.Right.BeamCount, 5);
    EXPECT_EQ(r.Right.Launchers, 5);

    // Owner 1 also gains in other ways: the hull's mass of 250 becomes 300, and a shield of 90
    // comes out as 100.
    in.side.Left.Owner = 1;
    in.side.Left.Shield = 90;
    r = *BuildShipBattle(in, specs, {});
    EXPECT_EQ(r.Left.Bays, 11) << "8 bays, not cut, plus 3";
    EXPECT_EQ(r.Left.BeamCount, 6) << "held to the hull's beams only";
    EXPECT_EQ(r.Left.Mass, 300);
    EXPECT_EQ(r.Left.Shield, 100);

    in.side.Left.Damage = -20;
    // The owner has to go back to 3, or the bays would be left uncut because of the race and gain
    // 3 more, and the negative damage would prove nothing.
    in.side.Left.Owner = 3;
    EXPECT_EQ(BuildShipBattle(in, specs, {})->Left.Bays, 8) << "a cap of 12 cuts nothing";
}

// Damage as the box takes it, at the edges of each tenth: the weapons left
// are at most 10 less a tenth of the damage, never fewer than none. A
// carrier (8 bays, 6 beams) meets a ship of 10 launchers and 10 beams, both
// damaged alike; the same ship then meets a planet. Race 1 keeps everything.
TEST(SimDamage, WeaponsLeftFallByTenthsAndStopAtNone) {
    const SpecTables specs = SimSpecs();
    struct Row {
        const char* typed;  // into both damage boxes
        std::int16_t damage;
        std::int16_t bays, carrierBeams, launchers, beams;
    };
    // The typed text and the damage differ where the box steps in: "200" and "32767" both become
    // 150 before the builder sees them. From 100 up the sum 10 - damage / 10 is zero or below, for
    // example 10 - 15 = -5 at 150, and has to end as 0 rather than a negative count.
    const Row rows[] = {
        {"0", 0, 8, 6, 10, 10},      {"50", 50, 5, 5, 5, 5},      {"99", 99, 1, 1, 1, 1},
        {"100", 100, 0, 0, 0, 0},    {"101", 101, 0, 0, 0, 0},    {"149", 149, 0, 0, 0, 0},
        {"150", 150, 0, 0, 0, 0},    {"200", 150, 0, 0, 0, 0},    {"32767", 150, 0, 0, 0, 0},
        {"-20", -20, 8, 6, 10, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        SimInputs in = Ships(2, 3);
        in.side.Left.Damage = CheckSimBox(SimBox::Damage1, row.typed).value;
        in.side.Right.Damage = CheckSimBox(SimBox::Damage2, row.typed).value;
        // Stops the test if the box gives another damage, since the weapon counts that follow are
        // worked out from this value.
        ASSERT_EQ(in.side.Left.Damage, row.damage);

        const VcrRecord ships = *BuildShipBattle(in, specs, {});
        EXPECT_EQ(ships.Left.Bays, row.bays);
        EXPECT_EQ(ships.Left.BeamCount, row.carrierBeams);
        EXPECT_EQ(ships.Left.Launchers, 0);
        EXPECT_EQ(ships.Right.Bays, 0);
        EXPECT_EQ(ships.Right.Launchers, row.launchers);
        EXPECT_EQ(ships.Right.TorpType, row.launchers > 0 ? 10 : 0) << "no launchers, no torpedo system";
        EXPECT_EQ(ships.Right.BeamCount, row.beams);

        // The ship moves to the left side here, as the planet takes the right, and gets the damage
        // directly instead of through a box.
        SimInputs planet = Ships(3, 0);
        planet.planet = true;
        planet.side.Left.Damage = row.damage;
        const VcrRecord atPlanet = *BuildSimBattle(planet, specs, {});
        EXPECT_EQ(atPlanet.Left.Launchers, row.launchers);
        EXPECT_EQ(atPlanet.Left.BeamCount, row.beams);
        EXPECT_EQ(atPlanet.Left.Bays, 0);

        in.side.Left.Owner = 1;
        const VcrRecord raceOne = *BuildShipBattle(in, specs, {});
        EXPECT_EQ(raceOne.Left.Bays, 11) << "8 bays, never cut, plus 3";
        EXPECT_EQ(raceOne.Left.BeamCount, 6);
    }
}

TEST(SimShipBattle, CarriersHaveNoTorpedoes) {
    const SpecTables specs = SimSpecs();
    SimInputs in = Ships(2, 4);
    const VcrRecord r = *BuildShipBattle(in, specs, {});
    EXPECT_EQ(r.Left.Bays, 8);
    EXPECT_EQ(r.Left.Launchers, 0);
    EXPECT_EQ(r.Left.TorpType, 0);
    // This hull does have 2 launchers, so the torpedo type is cleared because of the typed 0, not
    // because of the hull.
    in.side.Right.Launchers = 0;
    EXPECT_EQ(BuildShipBattle(in, specs, {})->Right.TorpType, 0) << "no launchers, no torpedo system";
}

TEST(SimShipBattle, MassBonusPictureAndCarrierRule) {
    const SpecTables specs = SimSpecs();
    SimInputs in = Ships(3, 3);
    in.ShieldBonus = 150;
    // Engine 8 sits just below the best one: it still adds 80 / 100 * 150 = 120 to the mass, but
    // picture 16 stays as it is.
    in.EngineRight = 8;
    VcrRecord r = *BuildShipBattle(in, specs, {});
    EXPECT_EQ(r.Left.Mass, 900 + 135) << "engine 9 costs 90: 90 / 100 * 150";
    EXPECT_EQ(r.Right.Mass, 900 + 120);
    EXPECT_EQ(r.Left.Picture, 30) << "picture 16 with engine 9";
    EXPECT_EQ(r.Right.Picture, 16);

    in.ShieldBonus = 5;
    in.EngineLeft = 1;
    EXPECT_EQ(BuildShipBattle(in, specs, {})->Left.Mass, 900) << "0.5 rounds to even: 0";
    in.EngineLeft = 3;
    EXPECT_EQ(BuildShipBattle(in, specs, {})->Left.Mass, 902) << "1.5 rounds to 2";

    in.EngineLeft = 12;  // pasted into the box: a run takes it as 9
    in.ShieldBonus = 0;
    EXPECT_EQ(BuildShipBattle(in, specs, {})->Left.Picture, 30);

    SimInputs carrier = Ships(2, 1);
    // The left side has bays and the right side's mass of 300 is above 140, so the second number
    // of the pair decides: 0.5 adds 360, while 0.4 adds nothing.
    EXPECT_EQ(BuildShipBattle(carrier, specs, {0, 0.5})->Right.Mass, 660);
    EXPECT_EQ(BuildShipBattle(carrier, specs, {0, 0.4})->Right.Mass, 300);
    carrier.HullRight = 4;
    EXPECT_EQ(BuildShipBattle(carrier, specs, {0, 0.9})->Right.Mass, 60) << "only a second side above 140";
}

TEST(SimPlanetBattle, PlanetFromItsDefences) {
    const SpecTables specs = SimSpecs();
    struct Case {
        std::int16_t defense;
        bool starbase;
        // These three are the starbase's inputs; the line below holds what the planet's side of
        // the record should become.
        std::int16_t baseDefense, baseFighters, baseTech;
        std::int16_t type, beams, bays, fighters, mass, shield;
    };
    // Mass is 100 plus the planet's defence plus the base's, so 100 + 900 + 900 = 1900, and a
    // negative defence counts as 0. The two rows with defence 0 show what a starbase brings: beam
    // type 10 from its tech, 5 bays and 60 fighters. Without one its inputs are ignored. In the
    // last row base tech 3 does not pull the beam type of 5 down.
    const Case cases[] = {
        {100, false, 0, 60, 10, 7, 6, 10, 10, 200, 100},
        {900, true, 900, 60, 10, 10, 10, 35, 90, 1900, 100},
        {0, false, 0, 60, 10, 1, 0, 0, 0, 100, 0},
        {0, true, 0, 60, 10, 10, 0, 5, 60, 100, 0},
        {-50, false, 0, 60, 10, 1, 0, 0, 0, 100, 0},
        {50, true, 0, 0, 3, 5, 4, 7, 7, 150, 100},
    };
    for (const Case& c : cases) {
        SimInputs in = Ships(1, 0);
        in.planet = true;
        in.PlanetDefense = c.defense;
        in.starbase = c.starbase;
        in.BaseDefense = c.baseDefense;
        in.BaseFighters = c.baseFighters;
        in.BaseBeamTech = c.baseTech;
        const std::optional<VcrRecord> r = BuildSimBattle(in, specs, {0.425, 0});
        ASSERT_TRUE(r);
        SCOPED_TRACE(c.defense);
        EXPECT_EQ(r->BattleKind, kPlanetBattle);
        EXPECT_EQ(r->Spare, 50);
        EXPECT_EQ(r->Seed, 43);
        EXPECT_EQ(r->Right.Name, "Sim Planet");
        EXPECT_EQ(r->Right.Picture, 1);
        EXPECT_EQ(r->Right.Id, 2);
        EXPECT_EQ(r->Right.Owner, 4);
        EXPECT_EQ(r->Right.Damage, 0);
        EXPECT_EQ(r->Right.BeamType, c.type);
        EXPECT_EQ(r->Right.BeamCount, c.beams);
        EXPECT_EQ(r->Right.Bays, c.bays);
        // A planet's fighter count goes into both Ammo and Crew, so the two must agree.
        EXPECT_EQ(r->Right.Ammo, c.fighters);
        EXPECT_EQ(r->Right.Crew, c.fighters);
        EXPECT_EQ(r->Right.Mass, c.mass);
        EXPECT_EQ(r->Right.Shield, c.shield);
        EXPECT_EQ(r->Right.Launchers, 0);
        EXPECT_EQ(r->Right.TorpType, 0);
    }
}

// A planet battle does without a right hull but still needs the left one.
TEST(SimPlanetBattle, NeedsOnlyTheShipAndBringsTheBaseTechIntoRange) {
    const SpecTables specs = SimSpecs();
    SimInputs in = Ships(0, 0);
    in.planet = true;
    EXPECT_FALSE(BuildSimBattle(in, specs, {}));
    in.HullLeft = 4;
    in.BaseBeamTech = 50;
    in.side.Left.Damage = 55;
    const VcrRecord r = *BuildSimBattle(in, specs, {});
    // BuildSimBattle changes the caller's inputs: the 50 that the box accepts is brought down to
    // 10 in the struct itself, so callers must expect their inputs to be altered.
    EXPECT_EQ(in.BaseBeamTech, 10);
    // Damage 55 would allow 5, but the scout has just 2 launchers and 2 beams; the lower limit
    // wins.
    EXPECT_EQ(r.Left.Launchers, 2);
    EXPECT_EQ(r.Left.BeamCount, 2);
    EXPECT_EQ(r.Left.Crew, 10);
}

// What the simulator builds, the player replays like a recorded battle, and
// the seed never makes the player refuse it.
TEST(SimReplay, BuiltBattlesPlayToTheEnginesEnd) {
    // Runs each battle twice, once straight to its end and once tick by tick through the player,
    // and expects the same outcome.
    const SpecTables specs = SimSpecs();
    const CombatRules rules = test::TestCombatRules();
    SimInputs ships = Ships(1, 2);
    SimInputs planet = Ships(3, 0);
    planet.planet = true;
    planet.PlanetDefense = 400;
    // The list holds pointers because BuildSimBattle needs inputs it can modify, and objects
    // placed in a braced list would be read-only copies.
    for (SimInputs* in : {&ships, &planet})
        for (double seed : {0.0, 0.5, 0.999}) {
            const VcrRecord record = *BuildSimBattle(*in, specs, {seed, 0.7});
            CombatState headless;
            headless.record = record;
            ASSERT_TRUE(SetUpBattle(headless, rules));
            PlayBattleToEnd(headless, rules);

            test::RecordingBattleOutput out;
            CombatPlayer player(rules, out, true);
            player.ShowBattle(record);
            // Without this check a player that never started would skip the loop below and leave
            // the comparisons to fail for a less obvious reason.
            ASSERT_TRUE(player.Timer().ticking());
            while (player.Timer().ticking()) player.Tick();
            EXPECT_EQ(player.State().record, headless.record);
            // Equal step counts show that the ticking player neither dropped nor repeated a step,
            // which equal final records alone might not reveal.
            EXPECT_EQ(player.State().StepCount, headless.StepCount);
            EXPECT_TRUE(out.messages.empty());
        }
}

}  // namespace
}  // namespace vk
