// Whole battles from hand-built records, checked at chosen steps against
// what the rules give by hand: positions, the count of draws taken, the
// first shots, the hits and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/battle.h"
#include "combat/combat_random.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

// The table index after `draws` draws from `seed`.
std::int32_t IndexAfter(std::int32_t seed, int draws) { return (seed + draws - 1) % 119 + 1; }

// The draw that the index after `draws` draws from `seed` gives next.
std::int16_t DrawAt(std::int32_t seed, int draws, std::int16_t lo, std::int16_t hi) {
    std::int32_t index = IndexAfter(seed, draws);
    if (draws == 0) index = seed;
    return CombatRandom(index, lo, hi);
}

class Battle {
public:
    Battle(const VcrRecord& record, const CombatRules& rules) : rules_(rules) {
        state.record = record;
        EXPECT_TRUE(SetUpBattle(state, rules_));
    }
    // Runs until step n has run (or the battle ended before).
    void runTo(int n) {
        while (state.BattleRunning == 1 && state.StepCount < n) PlayNextStep(state, rules_);
    }
    void runToEnd() { PlayBattleToEnd(state, rules_); }
    const VcrSide& left() const { return state.record.Left; }
    const VcrSide& right() const { return state.record.Right; }
    std::int16_t x(Side side) const { return state.side(side).X; }

    CombatState state;

private:
    CombatRules rules_;
};

// One beam of side 1 strong enough to destroy the unarmed side 2 with one
// shot. Out of range each step draws twice (fighter loop, charging), in range
// three times; the first shot comes with the first enemy draw below 7.
TEST(BeamBattle, OneShotDecidesIt) {
    CombatRules rules = test::TestCombatRules();
    rules.beams[10] = {"Lance", 0, 1000};
    for (std::int32_t seed : {0, 40, 118}) {
        Battle b(test::ShipBattleRecord(seed, VcrSideBuilder("Lancer").beams(10, 1).shield(100),
                                        VcrSideBuilder("Target").mass(79).shield(60)),
                 rules);
        EXPECT_EQ(b.right().Shield, 0) << "an unarmed ship has no shield";

        b.runTo(100);
        EXPECT_EQ(b.x(Side::Left), 130);
        EXPECT_EQ(b.x(Side::Right), 510);
        EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 200));
        b.runTo(190);
        EXPECT_EQ(b.state.Distance, 200);
        EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 380));
        EXPECT_EQ(b.right().Damage, 0);

        int shotStep = 191;
        while (DrawAt(seed, 380 + 3 * (shotStep - 191), 1, 20) >= 7) ++shotStep;
        b.runTo(shotStep - 1);
        EXPECT_EQ(b.right().Damage, 0) << "seed " << seed;
        b.runTo(shotStep);
        EXPECT_EQ(b.right().Damage, 1002) << "1000 through an empty shield, plus 1, plus 1";
        EXPECT_EQ(b.state.side(Side::Right).HitFlash, 1);
        EXPECT_EQ(b.state.BattleRunning, 1) << "the end test comes with the next step";
        b.runToEnd();
        EXPECT_EQ(b.state.StepCount, shotStep + 1);
        EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 380 + 3 * (shotStep - 190)));
        EXPECT_EQ(b.state.message, "The Battle is Over");
        EXPECT_EQ(b.left().Damage, 0);
    }
}

// A torpedo boat against an unarmed ship: no draw at all until the distance
// falls below 300 (step 141); then one draw per launcher turn and one per
// torpedo. A hit of system 10 (60 explosive, 40 kill) takes the whole crew.
TEST(TorpedoBattle, NoDrawsUntilInRangeThenTheFirstHitEndsIt) {
    const CombatRules rules = test::TestCombatRules();
    const std::int32_t seed = 25;
    Battle b(test::ShipBattleRecord(seed, VcrSideBuilder("Boat").torpedoes(10, 1, 4).shield(100),
                                    VcrSideBuilder("Barge").mass(79).crew(10)),
             rules);
    b.runTo(140);
    EXPECT_EQ(b.state.RandomIndex, seed);
    EXPECT_EQ(b.x(Side::Left), 170);
    EXPECT_EQ(b.state.side(Side::Left).LauncherCharge[1], 30);
    b.runTo(141);
    EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 1));
    EXPECT_EQ(b.state.side(Side::Left).LauncherCharge[1], 31) << "30 is not enough to fire";
    EXPECT_EQ(b.left().Ammo, 4);

    // Walk the launcher by hand from step 142.
    int draws = 1, charge = 31, torps = 4, step = 141, hitStep = 0;
    while (hitStep == 0 && torps > 0) {
        ++step;
        const int r = DrawAt(seed, draws++, 1, 17);
        if ((charge > 30 && r < 10) || charge > 40) {
            --torps;
            charge = 0;
            if (DrawAt(seed, draws++, 1, 100) >= 35) hitStep = step;
        }
        ++charge;
    }
    ASSERT_NE(hitStep, 0) << "the walk found no hit; choose another seed";
    b.runTo(hitStep - 1);
    EXPECT_EQ(b.right().Damage, 0);
    b.runTo(hitStep);
    EXPECT_EQ(b.left().Ammo, torps);
    EXPECT_EQ(b.right().Damage, 62);
    EXPECT_EQ(b.right().Crew, 0);
    EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, draws));
    b.runToEnd();
    EXPECT_EQ(b.state.StepCount, hitStep + 1);
    EXPECT_EQ(b.state.message, "We have captured the enemy!!!") << "62 damage, no crew: taken";
}

// A carrier with 20 bays launches in every step while it has fighters. The
// fighter of step 1 stands at 31 + 4m in step m, the enemy at 610 - m: its
// first strike (closer than 20) comes in step 112, the second fighter's in 113.
TEST(CarrierBattle, FightersStrikeOnScheduleAndAllComeHome) {
    const CombatRules rules = test::TestCombatRules();
    const std::int32_t seed = 60;
    Battle b(test::ShipBattleRecord(seed, VcrSideBuilder("Carrier").fighters(20, 5),
                                    VcrSideBuilder("Hulk").mass(79).crew(1000)),
             rules);
    b.runTo(5);
    EXPECT_EQ(b.left().Ammo, 0);
    EXPECT_EQ(b.state.side(Side::Left).fightersInSpace(), 5);
    EXPECT_EQ(b.state.side(Side::Left).FighterX[1], 31 + 4 * 5);
    b.runTo(111);
    EXPECT_EQ(b.right().Damage, 0);
    EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 111)) << "one launch draw per step, nothing else";
    b.runTo(112);
    EXPECT_EQ(b.right().Damage, 4) << "2 explosive through an empty shield: 3 + 1";
    EXPECT_EQ(b.right().Crew, 998);
    b.runTo(113);
    EXPECT_EQ(b.right().Damage, 12);
    b.runToEnd();
    EXPECT_GE(b.right().Damage, 100);
    EXPECT_LT(b.state.StepCount, kLastStep);
    EXPECT_EQ(b.left().Ammo, 5) << "every fighter back in the bays, those in space at the end included";
    EXPECT_EQ(b.right().Crew, 1000 - 2 * ((b.right().Damage) / 4));
}

// A planet never moves; only side 1 closes in, by one per step. Its first
// beam hit (20 explosive at full charge) costs the planet its type-9 beams:
// at 22 damage it fires type 8 at most, and its crew stays.
TEST(PlanetBattle, ShipClosesInAndThePlanetLosesBeams) {
    const CombatRules rules = test::TestCombatRules();
    const std::int32_t seed = 7;
    const VcrRecord record = test::PlanetBattleRecord(
        seed, VcrSideBuilder("Raider").beams(10, 1).shield(100).crew(5),
        VcrSideBuilder("Planet").mass(79).beams(9, 1).crew(50));
    Battle b(record, rules);
    EXPECT_EQ(b.x(Side::Right), 570);
    b.runTo(100);
    EXPECT_EQ(b.x(Side::Left), 130);
    EXPECT_EQ(b.x(Side::Right), 570);
    EXPECT_EQ(b.state.RandomIndex, IndexAfter(seed, 400)) << "fighter loops and charging of both sides";
    b.runTo(340);
    EXPECT_EQ(b.state.Distance, 200);
    EXPECT_EQ(b.right().Damage, 0);

    int step = 341;
    for (; step <= 510 && b.right().Damage == 0; ++step) b.runTo(step);
    ASSERT_GT(b.right().Damage, 0);
    EXPECT_EQ(b.right().Damage, 22);
    EXPECT_EQ(b.right().BeamType, 8);
    EXPECT_EQ(b.right().Crew, 50);

    b.runTo(510);
    EXPECT_EQ(b.x(Side::Left), 540);
    b.runTo(520);
    EXPECT_EQ(b.x(Side::Left), 540) << "stops 30 before the planet";
    b.runToEnd();
    EXPECT_TRUE(b.right().Damage >= 100 || b.state.StepCount == kLastStep);
    EXPECT_GE(b.left().Crew, 0);
}

TEST(BattleEnd, CrewlessShipEndsAShipBattleButNotAPlanetBattle) {
    const CombatRules rules = test::TestCombatRules();
    Battle ships(test::ShipBattleRecord(3, VcrSideBuilder().beams(1, 1), VcrSideBuilder().crew(0)), rules);
    ships.runToEnd();
    EXPECT_EQ(ships.state.StepCount, 1);
    EXPECT_EQ(ships.state.RandomIndex, 3);
    EXPECT_EQ(ships.state.message, "We have captured the enemy!!!");

    Battle planet(test::PlanetBattleRecord(3, VcrSideBuilder().beams(1, 1), VcrSideBuilder().crew(0)), rules);
    planet.runTo(2);
    EXPECT_EQ(planet.state.BattleRunning, 1);
}

TEST(BattleEnd, NobodyWinsAfterStep2001) {
    const CombatRules rules = test::TestCombatRules();
    Battle b(test::ShipBattleRecord(3, VcrSideBuilder(), VcrSideBuilder()), rules);
    b.runToEnd();
    EXPECT_EQ(b.state.StepCount, 2001);
    EXPECT_EQ(b.state.RandomIndex, 3) << "unarmed sides draw nothing";
    EXPECT_EQ(b.state.message, "The Battle is Over");
    EXPECT_EQ(b.x(Side::Left), 305);
}

// A side is beaten once its damage reaches its maximum (100, 151 for the
// sturdy race kind), not only beyond it: the first step's end test ends the
// battle then; one point below, the battle goes on.
TEST(BattleEnd, ASideAtExactlyItsMaximumDamageIsBeaten) {
    const CombatRules rules = test::TestCombatRules();
    struct Case {
        Side side;
        std::int16_t owner;
        std::int16_t damage;
        bool over;
    };
    const Case cases[] = {
        {Side::Left, 1, 100, true},   {Side::Left, 1, 99, false},
        {Side::Left, kSturdyRaceKind, 151, true}, {Side::Left, kSturdyRaceKind, 150, false},
        {Side::Right, 1, 100, true},  {Side::Right, 1, 99, false},
        {Side::Right, kSturdyRaceKind, 151, true}, {Side::Right, kSturdyRaceKind, 150, false},
    };
    for (const Case& c : cases) {
        const VcrSideBuilder tested = VcrSideBuilder().owner(c.owner).damage(c.damage);
        const VcrSideBuilder other = VcrSideBuilder().owner(c.owner == 1 ? 3 : 1);
        Battle b(c.side == Side::Left ? test::ShipBattleRecord(3, tested, other) : test::ShipBattleRecord(3, other, tested),
                 rules);
        b.runTo(1);
        const std::string what = std::string(c.side == Side::Left ? "side 1" : "side 2") + " at damage " +
                                 std::to_string(c.damage) + " of race kind " + std::to_string(c.owner);
        EXPECT_EQ(b.state.BattleRunning, c.over ? 0 : 1) << what;
        EXPECT_EQ(b.state.StepCount, 1) << what;
    }
}

class EventCounter : public CombatObserver {
public:
    void onCombatEvent(const CombatEvent& e) override { ends += e.kind == CombatEventKind::Ended; }
    int ends = 0;
};

// A side beaten in step 2000 is found by the end test of step 2001, the last
// step: the battle still ends only once, so fighters return only once.
TEST(BattleEnd, BeatenAtTheLastStepEndsOnce) {
    const CombatRules rules = test::TestCombatRules();
    Battle b(test::ShipBattleRecord(3, VcrSideBuilder().fighters(5, 10), VcrSideBuilder()), rules);
    b.state.StepCount = 2000;
    b.state.record.Right.Damage = 100;
    b.state.side(Side::Left).FighterState[1] = kFighterOutbound;
    b.state.side(Side::Left).FighterState[2] = kFighterReturning;
    EventCounter counter;
    PlayNextStep(b.state, rules, &counter);
    EXPECT_EQ(counter.ends, 1);
    EXPECT_EQ(b.state.BattleRunning, 0);
    EXPECT_EQ(b.left().Ammo, 12);
    PlayNextStep(b.state, rules, &counter);
    EndBattle(b.state, rules, &counter);
    EXPECT_EQ(counter.ends, 1) << "an ended battle takes no more steps and does not end again";
    EXPECT_EQ(b.state.StepCount, 2001);
    EXPECT_EQ(b.left().Ammo, 12);
}

TEST(BattleEnd, BeatenSidesLoseTheirFighters) {
    const CombatRules rules = test::TestCombatRules();
    Battle b(test::ShipBattleRecord(3, VcrSideBuilder().fighters(5, 10), VcrSideBuilder().fighters(4, 6)), rules);
    b.state.record.Left.Damage = 120;
    b.state.record.Left.Crew = 0;
    b.state.side(Side::Left).FighterState[3] = kFighterOutbound;
    b.state.side(Side::Right).FighterState[4] = kFighterOutbound;
    EndBattle(b.state, rules);
    EXPECT_EQ(b.left().Ammo, 11) << "returned, then shot down with its carrier";
    EXPECT_EQ(b.state.side(Side::Left).fightersInSpace(), 0);
    EXPECT_EQ(b.right().Ammo, 7);
    EXPECT_EQ(b.state.side(Side::Right).fightersInSpace(), 1) << "the winner's slots are left as they are";
    EXPECT_EQ(b.state.message, "The Battle is Over") << "120 damage is no capture";
}

// Everything a battle shows, step by step, is the same on every replay.
class ScenarioEventLog : public CombatObserver {
public:
    void onCombatEvent(const CombatEvent& e) override { events.push_back(e); }
    std::vector<CombatEvent> events;
};

TEST(BattleReplay, SameRecordSameTraceAndEvents) {
    CombatRules rules = test::TestCombatRules();
    rules.currentPlayer = 2;
    const VcrRecord record = test::ShipBattleRecord(
        88, VcrSideBuilder("Alpha").owner(2).beams(7, 6).torpedoes(6, 4, 30).shield(100).mass(400),
        VcrSideBuilder("Beta").owner(9).beams(8, 4).fighters(8, 40).shield(90).mass(450));
    const auto replay = [&] {
        std::vector<std::array<int, 4>> trace;
        ScenarioEventLog log;
        CombatState state;
        state.record = record;
        state.view = {1, -1, -1, false};
        EXPECT_TRUE(SetUpBattle(state, rules, &log));
        while (state.BattleRunning == 1) {
            PlayNextStep(state, rules, &log);
            trace.push_back({state.StepCount, state.side(Side::Left).X, state.side(Side::Right).X, state.RandomIndex});
        }
        return std::pair{trace, log.events};
    };
    const auto first = replay();
    const auto second = replay();
    EXPECT_GT(first.first.size(), 190u);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

// One side beaten (100 damage), the other left with `crew`: a survivor with
// at least one crew member is not taken. The capture beam and the capture
// texts come only for a survivor without crew; which text depends on who
// watches (race 2 here, side 1's owner).
TEST(BattleEnd, SurvivorWithOneCrewIsNotTaken) {
    CombatRules rules = test::TestCombatRules();
    rules.currentPlayer = 2;
    struct Case {
        Side beaten;
        std::int16_t crew;  // the survivor's
        const char* message;
    };
    const Case cases[] = {
        {Side::Right, 1, "The Battle is Over"},           {Side::Left, 1, "The Battle is Over"},
        {Side::Right, 2, "The Battle is Over"},           {Side::Left, 2, "The Battle is Over"},
        {Side::Right, 0, "We have been captured!!!"},     {Side::Left, 0, "We have captured the enemy!!!"},
    };
    for (const Case& c : cases) {
        Battle b(test::ShipBattleRecord(3, VcrSideBuilder().owner(2).beams(1, 1),
                                        VcrSideBuilder().owner(9).beams(1, 1)),
                 rules);
        const Side survivor = Opponent(c.beaten);
        VcrSide& beaten = c.beaten == Side::Left ? b.state.record.Left : b.state.record.Right;
        VcrSide& kept = survivor == Side::Left ? b.state.record.Left : b.state.record.Right;
        beaten.Damage = 100;
        kept.Damage = 40;
        kept.Crew = c.crew;
        ScenarioEventLog log;
        EndBattle(b.state, rules, &log);
        const std::string what = std::string(c.beaten == Side::Left ? "side 1" : "side 2") +
                                 " beaten, survivor's crew " + std::to_string(c.crew);
        EXPECT_EQ(b.state.message, c.message) << what;
        const bool beam = std::any_of(log.events.begin(), log.events.end(),
                                      [](const CombatEvent& e) { return e.kind == CombatEventKind::CaptureBeam; });
        EXPECT_EQ(beam, c.crew == 0) << what;
    }
}

}  // namespace
}  // namespace vk
