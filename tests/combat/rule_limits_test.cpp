// Every limit of a combat rule, exactly at the limit and one past it on both
// sides: the end of a battle and the capture, the ranges and charges at
// which beams and torpedoes fire, the fighters' launch, turn, landing,
// strikes and dogfights, the sides closing in, and the set-up's
// normalisation. The draws a case needs are found in the combat table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/battle.h"
#include "combat/combat_random.h"
#include "support/vcr_builder.h"

namespace vk {
namespace rule_limits_test {

using test::VcrSideBuilder;

constexpr std::int16_t kSturdyKind = 2;

class LimitEvents : public CombatObserver {
public:
    void onCombatEvent(const CombatEvent& e) override { events.push_back(e); }
    int count(CombatEventKind kind) const {
        int n = 0;
        for (const CombatEvent& e : events) n += e.kind == kind;
        return n;
    }
    int count(CombatEventKind kind, Side side) const {
        int n = 0;
        for (const CombatEvent& e : events) n += e.kind == kind && e.side == side;
        return n;
    }
    int sounds(int slot) const {
        int n = 0;
        for (const CombatEvent& e : events) n += e.kind == CombatEventKind::Sound && e.a == slot;
        return n;
    }
    std::vector<CombatEvent> events;
};

// Rules in which every player is of race kind 1 (no sturdy hulls, no crew
// killers) and player 1 is the loaded race.
CombatRules PlainRules() {
    CombatRules rules = test::TestCombatRules();
    rules.raceKinds.fill(1);
    rules.currentPlayer = 1;
    return rules;
}

CombatState ReadyBattle(const VcrRecord& record, const CombatRules& rules) {
    CombatState state;
    state.record = record;
    EXPECT_TRUE(SetUpBattle(state, rules));
    return state;
}

// The index to give RandomIndex so that the draw after `skipped` more draws
// of lo..hi is r.
std::int32_t IndexForDraw(std::int16_t lo, std::int16_t hi, std::int16_t r, int skipped = 0) {
    for (std::int32_t i = 0; i + skipped < kCombatRandomCount; ++i) {
        std::int32_t at = i + skipped;
        if (CombatRandom(at, lo, hi) == r) return i;
    }
    ADD_FAILURE() << "the table never draws " << r << " from " << lo << ".." << hi;
    return 0;
}

// Step `step` of the battle, as the replay clock runs it.
void RunStep(CombatState& state, const CombatRules& rules, LimitEvents& log, std::int16_t step = 1) {
    state.StepCount = step;
    CombatStep(state, rules, &log);
}

// Both sides placed `distance` apart (left at 100) with the pictures where
// they are.
void PlaceApart(CombatState& state, int distance) {
    state.side(Side::Left).X = state.side(Side::Left).DrawX = 100;
    state.side(Side::Right).X = state.side(Side::Right).DrawX = static_cast<std::int16_t>(100 + distance);
    state.Distance = static_cast<std::int16_t>(distance);
}

std::string SideName(Side s) { return s == Side::Left ? "side 1" : "side 2"; }


// --- the end of a battle ------------------------------------------------------------

// A side is beaten from its maximum damage on (100, or 151 for a sturdy
// race); a crewless side below its maximum damage is taken with the capture
// beam and its sound; the capture message needs damage below 100 whatever
// the maximum.
TEST(EndLimits, CaptureAndExplosionAtTheDamageLimits) {
    struct Case {
        bool sturdy;
        std::int16_t damage, crew;
        bool beam, destroyed, captured;
    };
    const Case cases[] = {
        {false, 99, 0, true, false, true},   {false, 100, 0, false, true, false}, {false, 101, 0, false, true, false},
        {false, 99, 1, false, false, false}, {false, 100, 1, false, true, false}, {true, 99, 0, true, false, true},
        {true, 100, 0, true, false, false},  {true, 150, 0, true, false, false},  {true, 151, 0, false, true, false},
        {true, 152, 0, false, true, false},  {true, 150, 1, false, false, false}, {true, 151, 1, false, true, false},
    };
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << SideName(side) << (c.sturdy ? ", sturdy" : "") << ", damage "
                                            << c.damage << ", crew " << c.crew);
            CombatRules rules = PlainRules();
            rules.raceKinds[3] = c.sturdy ? kSturdyKind : 1;
            const VcrSide taken = VcrSideBuilder().owner(3).mass(3000);
            const VcrSide other = VcrSideBuilder().owner(1).mass(3000);
            CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, taken, other)
                                                         : test::ShipBattleRecord(1, other, taken),
                                      rules);
            state.record.side(side).Damage = c.damage;
            state.record.side(side).Crew = c.crew;
            LimitEvents log;
            EndBattle(state, rules, &log);
            EXPECT_EQ(log.count(CombatEventKind::CaptureBeam), c.beam ? 1 : 0) << "the capture beam";
            EXPECT_EQ(log.sounds(6), c.beam ? 1 : 0) << "the capture sound";
            EXPECT_EQ(log.count(CombatEventKind::SideDestroyed, side), c.destroyed ? 1 : 0);
            EXPECT_EQ(log.count(CombatEventKind::SideDestroyed, Opponent(side)), 0);
            EXPECT_EQ(state.message, c.captured ? kWeCapturedText : kBattleOverText);
        }
    }
}

// The loaded race's own crewless ship below damage 100 has been captured.
TEST(EndLimits, OwnCrewlessShipHasBeenCaptured) {
    const CombatRules rules = PlainRules();
    for (const std::int16_t damage : {99, 100}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().owner(1).mass(3000),
                                                         VcrSideBuilder().owner(3).mass(3000)), rules);
        state.record.Left.Damage = damage;
        state.record.Left.Crew = 0;
        EndBattle(state, rules);
        EXPECT_EQ(state.message, damage < 100 ? kWeWereCapturedText : kBattleOverText) << damage;
    }
}

// The step ends the battle when a side reaches its maximum damage, or a ship
// (not a planet) has no crew left.
TEST(EndLimits, TheStepEndsTheBattleAtTheLimits) {
    struct Case {
        bool planet, sturdy;
        std::int16_t damage, crew;
        bool over;
    };
    const Case cases[] = {
        {false, false, 99, 1, false}, {false, false, 100, 1, true}, {false, false, 101, 1, true},
        {false, true, 150, 1, false}, {false, true, 151, 1, true},  {false, false, 0, 0, true},
        {false, false, 0, -1, true},  {true, false, 0, 0, false},   {true, false, 99, 1, false},
        {true, false, 100, 1, true},
    };
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            if (c.planet && side == Side::Left) continue;  // the planet is side 2
            SCOPED_TRACE(testing::Message() << SideName(side) << (c.planet ? ", planet" : "")
                                            << (c.sturdy ? ", sturdy" : "") << ", damage " << c.damage << ", crew "
                                            << c.crew);
            CombatRules rules = PlainRules();
            rules.raceKinds[3] = c.sturdy ? kSturdyKind : 1;
            const VcrSide tested = VcrSideBuilder().owner(3).mass(3000).crew(50);
            const VcrSide other = VcrSideBuilder().owner(1).mass(3000);
            VcrRecord record = side == Side::Left ? test::ShipBattleRecord(1, tested, other)
                                                  : test::ShipBattleRecord(1, other, tested);
            if (c.planet) record = test::PlanetBattleRecord(1, other, tested);
            CombatState state = ReadyBattle(record, rules);
            state.record.side(side).Damage = c.damage;
            state.record.side(side).Crew = c.crew;
            LimitEvents log;
            RunStep(state, rules, log);
            EXPECT_EQ(state.BattleRunning, c.over ? 0 : 1);
        }
    }
}

// Fighters in space return to a side with bays; a side without bays takes
// none back.
TEST(EndLimits, FightersReturnOnlyToBays) {
    const CombatRules rules = PlainRules();
    for (const std::int16_t bays : {0, 1}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().fighters(bays, 5).mass(3000),
                                                         VcrSideBuilder().mass(3000)), rules);
        state.side(Side::Left).FighterState[1] = kFighterOutbound;
        state.side(Side::Left).FighterState[2] = kFighterReturning;
        EndBattle(state, rules);
        EXPECT_EQ(state.record.Left.Ammo, bays > 0 ? 7 : 5) << "bays " << bays;
    }
}

// A beaten side's fighters in space (out or on the way back) are shot down
// with it, one by one; its free slots are left alone.
TEST(EndLimits, OnlyFightersInSpaceGoDownWithTheirSide) {
    const CombatRules rules = PlainRules();
    for (const Side side : {Side::Left, Side::Right}) {
        const VcrSide carrier = VcrSideBuilder().fighters(5, 5).mass(3000);
        const VcrSide other = VcrSideBuilder().mass(3000);
        CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, carrier, other)
                                                           : test::ShipBattleRecord(1, other, carrier),
                                        rules);
        state.side(side).FighterState[2] = kFighterOutbound;
        state.side(side).FighterState[7] = kFighterReturning;
        state.record.side(side).Damage = 100;
        LimitEvents log;
        EndBattle(state, rules, &log);
        std::vector<int> shot;
        for (const CombatEvent& e : log.events)
            if (e.kind == CombatEventKind::BeatenFighterShot && e.side == side) shot.push_back(e.a);
        EXPECT_EQ(shot, (std::vector<int>{2, 7})) << SideName(side);
        EXPECT_EQ(log.sounds(53), 2) << SideName(side);
    }
}

// --- beams ---------------------------------------------------------------------------

// A beam fires at the enemy when its charge is above 50 and its draw (1..20)
// below 7, and only while the enemy is closer than 200 (after the step's
// move); side 2 draws for the enemy after its draw for fighters.
TEST(BeamLimits, FireAtTheEnemyAboveCharge50OnADrawBelow7Closer200) {
    struct Case {
        std::int16_t charge, draw;
        int distance;  // after the move
        bool fires;
    };
    const Case cases[] = {{50, 1, 100, false}, {51, 1, 100, true},  {51, 6, 100, true},  {51, 7, 100, false},
                          {100, 6, 100, true}, {100, 7, 100, false}, {100, 1, 199, true}, {100, 1, 200, false},
                          {100, 1, 201, false}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << SideName(side) << ", charge " << c.charge << ", draw " << c.draw
                                            << ", distance " << c.distance);
            const VcrSide gunner = VcrSideBuilder().beams(3, 1).mass(3000);
            const VcrSide target = VcrSideBuilder().mass(3000);
            CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, gunner, target)
                                                         : test::ShipBattleRecord(1, target, gunner),
                                      rules);
            PlaceApart(state, c.distance + 2);
            state.side(side).BeamCharge[1] = c.charge;
            state.RandomIndex = IndexForDraw(1, 20, c.draw, side == Side::Right ? 1 : 0);
            LimitEvents log;
            RunStep(state, rules, log);
            EXPECT_EQ(log.count(CombatEventKind::BeamShot, side), c.fires ? 1 : 0);
        }
    }
}

// A beam fires at an enemy fighter when its charge is above 40 and its draw
// (1..20) below 5.
TEST(BeamLimits, FireAtFightersAboveCharge40OnADrawBelow5) {
    struct Case {
        std::int16_t charge, draw;
        bool fires;
    };
    const Case cases[] = {{40, 1, false}, {41, 1, true}, {41, 4, true}, {41, 5, false}, {100, 4, true}, {100, 5, false}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << SideName(side) << ", charge " << c.charge << ", draw " << c.draw);
            const VcrSide gunner = VcrSideBuilder().beams(3, 1).mass(3000);
            const VcrSide target = VcrSideBuilder().mass(3000);
            CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, gunner, target)
                                                         : test::ShipBattleRecord(1, target, gunner),
                                      rules);
            PlaceApart(state, 402);  // out of beam range: only the draws for fighters
            SideBattleState& enemy = state.side(Opponent(side));
            enemy.FighterState[1] = kFighterOutbound;
            enemy.FighterX[1] = 300;
            state.side(side).BeamCharge[1] = c.charge;
            state.RandomIndex = IndexForDraw(1, 20, c.draw);
            LimitEvents log;
            RunStep(state, rules, log);
            EXPECT_EQ(log.count(CombatEventKind::BeamAtFighter, side), c.fires ? 1 : 0);
            EXPECT_EQ(enemy.FighterState[1], c.fires ? kFighterFree : kFighterOutbound);
        }
    }
}

// A beam sees enemy fighters closer than 600 to its ship.
TEST(BeamLimits, FightersInSightCloserThan600) {
    const CombatRules rules = PlainRules();
    for (const int distance : {599, 600}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().beams(3, 1).shield(100),
                                                         VcrSideBuilder().fighters(3, 3)), rules);
        state.side(Side::Left).X = 10;
        state.side(Side::Right).FighterState[4] = kFighterOutbound;
        state.side(Side::Right).FighterX[4] = static_cast<std::int16_t>(10 + distance);
        BeamAtFighter(state, rules, Side::Left, 1);
        EXPECT_EQ(state.side(Side::Right).FighterState[4], distance < 600 ? kFighterFree : kFighterOutbound)
            << distance;
    }
}

// The beam sound by type: 1-3, 4-7, 8-10; a type above 10 fires no shot.
TEST(BeamLimits, SoundByTypeAndNoShotAbove10) {
    struct Case {
        std::int16_t type;
        int sound;  // 0: no shot
    };
    const Case cases[] = {{1, 17}, {3, 17}, {4, 18}, {7, 18}, {8, 19}, {10, 19}, {11, 0}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 1).shield(100),
                                                         VcrSideBuilder().mass(3000)), rules);
        state.record.Left.BeamType = c.type;
        state.side(Side::Left).BattleCry = 1;
        LimitEvents log;
        FireBeam(state, rules, Side::Left, 1, &log);
        EXPECT_EQ(log.count(CombatEventKind::BeamShot), c.sound != 0 ? 1 : 0) << "type " << c.type;
        for (const int slot : {17, 18, 19}) EXPECT_EQ(log.sounds(slot), slot == c.sound ? 1 : 0) << "type " << c.type;
    }
}

// Charging stops at 100.
TEST(BeamLimits, ChargeStopsAt100) {
    const CombatRules rules = PlainRules();
    for (const std::int16_t charge : {98, 99, 100}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 1), VcrSideBuilder()), rules);
        state.side(Side::Left).BeamCharge[1] = charge;
        state.RandomIndex = IndexForDraw(0, 1, 1);
        ChargeBeams(state, rules, Side::Left);
        EXPECT_EQ(state.side(Side::Left).BeamCharge[1], std::min(charge + 1, 100)) << charge;
    }
}

// A beam shot or a torpedo hit shows the enemy's shield picture while the
// enemy has any shield left.
TEST(BeamLimits, TheShieldShowsWhileAnyIsLeft) {
    const CombatRules rules = PlainRules();
    for (const bool torpedo : {false, true}) {
        for (const std::int16_t shield : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << (torpedo ? "torpedo" : "beam") << ", shield " << shield);
            const VcrSide gunner = torpedo ? VcrSideBuilder().torpedoes(5, 1, 10).build()
                                           : VcrSideBuilder().beams(5, 1).shield(100).build();
            CombatState state = ReadyBattle(test::ShipBattleRecord(1, gunner, VcrSideBuilder().beams(1, 1).mass(3000)),
                                            rules);
            state.record.Right.Shield = shield;
            LimitEvents log;
            if (torpedo) {
                state.side(Side::Left).LauncherCharge[1] = 41;
                state.RandomIndex = IndexForDraw(1, 100, 54, 1);  // a hit
                TorpedoPhase(state, rules, Side::Left, &log);
                ASSERT_EQ(log.count(CombatEventKind::TorpedoFlight), 1);
            } else {
                FireBeam(state, rules, Side::Left, 1, &log);
            }
            EXPECT_EQ(log.count(CombatEventKind::ShieldShown, Side::Right), shield > 0 ? 1 : 0);
        }
    }
}

// A hit that leaves the shield at exactly 0 does no damage; one point more
// breaks it.
TEST(HitLimits, TheShieldHoldsDownToZero) {
    struct Case {
        std::int16_t shield;
        std::int16_t shieldAfter, damageAfter, crewAfter;
    };
    // Mass 79 (f = 1), explosive 5, kill 3: s = shield - 6.
    const Case cases[] = {{7, 1, 0, 50}, {6, 0, 0, 50}, {5, 0, 2, 47}};
    for (const Case& c : cases) {
        CombatState state;
        state.record.Left = VcrSideBuilder().mass(79).shield(c.shield).crew(50);
        ApplyHit(state, PlainRules(), Side::Left, 5, 3);
        EXPECT_EQ(state.record.Left.Shield, c.shieldAfter) << c.shield;
        EXPECT_EQ(state.record.Left.Damage, c.damageAfter) << c.shield;
        EXPECT_EQ(state.record.Left.Crew, c.crewAfter) << c.shield;
    }
}

// A planet hit by more than 1 keeps beam types up to 10 - damage / 10; a
// planet without beams keeps none, however damaged.
TEST(HitLimits, APlanetLosesTheBeamsAboveItsDamage) {
    struct Case {
        int explosive;
        std::int16_t damageBefore, type;
        std::int16_t damageAfter, typeAfter;
    };
    // Mass 79, no shield: damage rises by explosive + 2.
    const Case cases[] = {{1, 33, 9, 36, 9}, {2, 31, 7, 35, 7}, {2, 31, 8, 35, 7},  {2, 35, 7, 39, 7},
                          {2, 36, 7, 40, 6}, {2, 96, 1, 100, 0}, {2, 108, 0, 112, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "explosive " << c.explosive << ", damage " << c.damageBefore << ", type "
                                        << c.type);
        CombatState state;
        state.record = test::PlanetBattleRecord(1, VcrSideBuilder(), VcrSideBuilder().mass(79).damage(c.damageBefore));
        state.record.Right.BeamType = c.type;
        ApplyHit(state, PlainRules(), Side::Right, c.explosive, 0);
        EXPECT_EQ(state.record.Right.Damage, c.damageAfter);
        EXPECT_EQ(state.record.Right.BeamType, c.typeAfter);
    }
}

// --- torpedoes -----------------------------------------------------------------------

// A launcher fires above charge 30 when its draw (1..17) is below the
// torpedo system's number, and above charge 40 whatever the draw.
TEST(TorpedoLimits, FireAbove30OnALowDrawAndAbove40Always) {
    struct Case {
        std::int16_t charge, type;
        bool fires;
    };
    // Every case draws 5.
    const Case cases[] = {{30, 6, false}, {31, 6, true},  {31, 5, false}, {31, 4, false},
                          {40, 5, false}, {41, 5, true},  {41, 1, true},  {40, 10, true}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << SideName(side) << ", charge " << c.charge << ", system " << c.type);
            const VcrSide boat = VcrSideBuilder().torpedoes(c.type, 1, 10);
            const VcrSide target = VcrSideBuilder().mass(3000);
            CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, boat, target)
                                                         : test::ShipBattleRecord(1, target, boat),
                                      rules);
            state.side(side).LauncherCharge[1] = c.charge;
            state.RandomIndex = IndexForDraw(1, 17, 5);
            LimitEvents log;
            TorpedoPhase(state, rules, side, &log);
            EXPECT_EQ(state.record.side(side).Ammo, c.fires ? 9 : 10);
            EXPECT_EQ(log.count(CombatEventKind::TorpedoFlight), c.fires ? 1 : 0);
        }
    }
}

// Torpedoes fly while the sides are closer than 300 (after the step's move).
TEST(TorpedoLimits, TorpedoesFlyCloserThan300) {
    const CombatRules rules = PlainRules();
    for (const int distance : {299, 300, 301}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().torpedoes(5, 1, 10).mass(3000),
                                                         VcrSideBuilder().mass(3000)), rules);
        PlaceApart(state, distance + 2);
        state.side(Side::Left).LauncherCharge[1] = 41;
        LimitEvents log;
        RunStep(state, rules, log);
        EXPECT_EQ(state.record.Left.Ammo, distance < 300 ? 9 : 10) << distance;
    }
}

// The lamp of a launcher changes as its charge reaches 1 (red), 15 (yellow)
// and 29 (green), and at no other charge.
TEST(TorpedoLimits, LampsChangeAt1_15And29) {
    struct Case {
        std::int16_t chargeBefore;
        int colour;  // -1: no change
    };
    const Case cases[] = {{0, 12}, {1, -1}, {13, -1}, {14, 14}, {15, -1}, {27, -1}, {28, 10}, {29, -1}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().torpedoes(1, 1, 10),
                                                         VcrSideBuilder().mass(3000)), rules);
        state.side(Side::Left).LauncherCharge[1] = c.chargeBefore;
        LimitEvents log;
        TorpedoPhase(state, rules, Side::Left, &log);
        ASSERT_EQ(state.record.Left.Ammo, 10) << "system 1 never fires below charge 41";
        const CombatEvent lamp{CombatEventKind::LauncherLamp, Side::Left, 1, static_cast<std::int16_t>(c.colour)};
        EXPECT_EQ(log.count(CombatEventKind::LauncherLamp), c.colour >= 0 ? 1 : 0) << c.chargeBefore;
        if (c.colour >= 0 && !log.events.empty()) {
            EXPECT_EQ(log.events.back(), lamp) << c.chargeBefore;
        }
    }
}

// Only a side with launchers and torpedoes left draws for them.
TEST(TorpedoLimits, NoDrawWithoutLaunchersOrTorpedoes) {
    struct Case {
        std::int16_t launchers, ammo;
        int draws;
    };
    const Case cases[] = {{0, 5, 0}, {1, 0, 0}, {1, 1, 1}, {2, 5, 2}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().torpedoes(1, c.launchers, c.ammo),
                                                         VcrSideBuilder().mass(3000)), rules);
        TorpedoPhase(state, rules, Side::Left);
        EXPECT_EQ(state.RandomIndex, 1 + c.draws) << c.launchers << " launchers, " << c.ammo << " torpedoes";
    }
}

// --- fighters ------------------------------------------------------------------------

// A side launches a fighter when its draw (1..20) is at most its bays, while
// it has fighters left.
TEST(FighterLimits, LaunchWhenTheDrawIsAtMostTheBays) {
    struct Case {
        std::int16_t bays, fighters;
        bool launches;
    };
    // Every case draws 5.
    const Case cases[] = {{4, 10, false}, {5, 10, true}, {6, 10, true}, {5, 0, false}, {6, 0, false}, {5, 1, true}};
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        for (const Side side : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << SideName(side) << ", bays " << c.bays << ", fighters " << c.fighters);
            const VcrSide carrier = VcrSideBuilder().fighters(c.bays, c.fighters).mass(3000);
            const VcrSide target = VcrSideBuilder().mass(3000);
            CombatState state = ReadyBattle(side == Side::Left ? test::ShipBattleRecord(1, carrier, target)
                                                         : test::ShipBattleRecord(1, target, carrier),
                                      rules);
            state.RandomIndex = IndexForDraw(1, 20, 5);
            LimitEvents log;
            RunStep(state, rules, log);
            EXPECT_EQ(log.count(CombatEventKind::FighterLaunched, side), c.launches ? 1 : 0);
        }
    }
}

// One move of a single fighter: an outbound fighter turns home once it is
// more than 10 past the enemy, a returning one lands once it is behind its
// ship, and an outbound fighter closer than 20 to the enemy after its move
// strikes. Side 1 stands at 100, side 2 at 400.
TEST(FighterLimits, TurnLandAndStrikeAtTheirDistances) {
    struct Case {
        Side side;
        std::int16_t state, x;
        std::int16_t stateAfter, xAfter;
        bool strikes;
    };
    const Case cases[] = {
        {Side::Left, kFighterOutbound, 410, kFighterOutbound, 414, true},
        {Side::Left, kFighterOutbound, 411, kFighterReturning, 407, false},
        {Side::Left, kFighterReturning, 100, kFighterReturning, 96, false},
        {Side::Left, kFighterReturning, 99, kFighterFree, 99, false},
        {Side::Left, kFighterOutbound, 376, kFighterOutbound, 380, false},
        {Side::Left, kFighterOutbound, 377, kFighterOutbound, 381, true},
        {Side::Left, kFighterOutbound, 402, kFighterOutbound, 406, true},
        {Side::Right, kFighterOutbound, 90, kFighterOutbound, 86, true},
        {Side::Right, kFighterOutbound, 89, kFighterReturning, 93, false},
        {Side::Right, kFighterReturning, 400, kFighterReturning, 404, false},
        {Side::Right, kFighterReturning, 401, kFighterFree, 401, false},
        {Side::Right, kFighterOutbound, 124, kFighterOutbound, 120, false},
        {Side::Right, kFighterOutbound, 123, kFighterOutbound, 119, true},
        {Side::Right, kFighterOutbound, 98, kFighterOutbound, 94, true},
    };
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << SideName(c.side) << ", state " << c.state << " at " << c.x);
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().fighters(1, 5).mass(3000).crew(500),
                                                         VcrSideBuilder().fighters(1, 5).mass(3000).crew(500)),
                                  rules);
        PlaceApart(state, 300);
        SideBattleState& own = state.side(c.side);
        own.FighterState[3] = c.state;
        own.FighterX[3] = c.x;
        LimitEvents log;
        MoveFighters(state, rules, &log);
        EXPECT_EQ(own.FighterState[3], c.stateAfter);
        if (c.stateAfter != kFighterFree) {
            EXPECT_EQ(own.FighterX[3], c.xAfter);
        }
        EXPECT_EQ(state.record.side(c.side).Ammo, c.stateAfter == kFighterFree ? 6 : 5) << "landed";
        EXPECT_EQ(log.count(CombatEventKind::FighterStrike, c.side), c.strikes ? 1 : 0);
    }
}

// Two fighters at one place: side 1's loses on a draw (1..200) below 100,
// side 2's from 100 on. The table draws no 99: 95 is the nearest below.
TEST(FighterLimits, DogfightLostBySide1Below100) {
    const CombatRules rules = PlainRules();
    for (const std::int16_t draw : {95, 100, 103}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().fighters(3, 3),
                                                         VcrSideBuilder().fighters(3, 3)), rules);
        state.side(Side::Left).FighterState[2] = kFighterOutbound;
        state.side(Side::Left).FighterX[2] = 196;
        state.side(Side::Right).FighterState[5] = kFighterOutbound;
        state.side(Side::Right).FighterX[5] = 204;
        state.RandomIndex = IndexForDraw(1, 200, draw);
        MoveFighters(state, rules);
        EXPECT_EQ(state.side(Side::Left).FighterState[2], draw < 100 ? kFighterFree : kFighterOutbound) << draw;
        EXPECT_EQ(state.side(Side::Right).FighterState[5], draw < 100 ? kFighterOutbound : kFighterFree) << draw;
    }
}

// --- the sides closing in -------------------------------------------------------------

// The sides close in by one each until they are 30 apart; the pictures
// follow while they are more than 60 apart; the distance is told while it is
// above 30. A planet never moves.
TEST(MoveLimits, SidesCloseInTo30AndPicturesFollowTo60) {
    struct Case {
        bool planet;
        int distance;
        int leftMove, rightMove;
        bool picturesFollow, distanceTold;
    };
    const Case cases[] = {
        {false, 30, 0, 0, false, false}, {false, 31, 1, -1, false, false}, {false, 32, 1, -1, false, false},
        {false, 33, 1, -1, false, true}, {false, 60, 1, -1, false, true},  {false, 61, 1, -1, true, true},
        {true, 30, 0, 0, false, false},  {true, 31, 1, 0, false, false},   {true, 32, 1, 0, false, true},
        {true, 61, 1, 0, true, true},
    };
    const CombatRules rules = PlainRules();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.planet ? "planet" : "ships") << " " << c.distance << " apart");
        const VcrSide heavy = VcrSideBuilder().mass(3000).crew(500);
        CombatState state = ReadyBattle(c.planet ? test::PlanetBattleRecord(1, heavy, heavy)
                                           : test::ShipBattleRecord(1, heavy, heavy), rules);
        PlaceApart(state, c.distance);
        state.side(Side::Left).DrawX = state.side(Side::Right).DrawX = 0;
        LimitEvents log;
        RunStep(state, rules, log);
        EXPECT_EQ(state.side(Side::Left).X, 100 + c.leftMove);
        EXPECT_EQ(state.side(Side::Right).X, 100 + c.distance + c.rightMove);
        EXPECT_EQ(state.side(Side::Left).DrawX, c.picturesFollow ? state.side(Side::Left).X : 0);
        EXPECT_EQ(state.side(Side::Right).DrawX, c.picturesFollow ? state.side(Side::Right).X : 0);
        EXPECT_EQ(log.count(CombatEventKind::Distance), c.distanceTold ? 1 : 0);
    }
}

// The step cycle runs 1..6.
TEST(MoveLimits, StepCycleRunsOneToSix) {
    const CombatRules rules = PlainRules();
    for (const std::int16_t cycle : {0, 1, 5, 6}) {
        CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().mass(3000), VcrSideBuilder().mass(3000)),
                                  rules);
        state.StepCycle = cycle;
        LimitEvents log;
        RunStep(state, rules, log);
        EXPECT_EQ(state.StepCycle, cycle >= 6 ? 1 : cycle + 1) << cycle;
    }
}

// --- set-up ----------------------------------------------------------------------------

TEST(SetUpLimits, ShieldPictureTopByMass) {
    const std::pair<std::int16_t, std::int16_t> cases[] = {{0, 110}, {99, 110}, {100, 100}, {399, 100}, {400, 90}};
    for (const auto& [mass, top] : cases) {
        const CombatState state = ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().mass(mass), VcrSideBuilder().mass(mass)),
                                        PlainRules());
        EXPECT_EQ(state.side(Side::Left).ShieldOffset, top) << mass;
        EXPECT_EQ(state.side(Side::Right).ShieldOffset, top) << mass;
    }
}

// The heavier side's owner chooses the music (side 1 on equal masses),
// held to slots 1..11.
TEST(SetUpLimits, MusicOfTheHeavierSideInSlots1To11) {
    struct Case {
        std::int16_t leftMass, rightMass, leftOwner, rightOwner, slot;
    };
    const Case cases[] = {{299, 300, 3, 8, 8}, {300, 300, 3, 8, 3}, {301, 300, 3, 8, 3}, {300, 300, 0, 8, 1},
                          {300, 300, 1, 8, 1}, {300, 300, 11, 8, 11}, {300, 300, 12, 8, 11}};
    for (const Case& c : cases) {
        const CombatState state =
            ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().mass(c.leftMass).owner(c.leftOwner),
                                         VcrSideBuilder().mass(c.rightMass).owner(c.rightOwner)), PlainRules());
        EXPECT_EQ(state.BattleMusicSlot, c.slot) << c.leftMass << "/" << c.rightMass << ", owner " << c.leftOwner;
    }
}

// Torpedo systems 1..10 on a side without bays; beam types up to 10.
TEST(SetUpLimits, WeaponTypesInTheirRanges) {
    struct Case {
        std::int16_t torpType, bays, beamType;
        std::int16_t torpAfter, beamAfter;
    };
    const Case cases[] = {{0, 0, 0, 0, 0},   {1, 0, 1, 1, 1},    {10, 0, 10, 10, 10},
                          {11, 0, 11, 0, 10}, {1, 1, 9, 0, 9},    {-1, 0, 2, 0, 2}};
    for (const Case& c : cases) {
        VcrSideBuilder side = VcrSideBuilder().torpedoes(c.torpType, 1, 5).beams(c.beamType, 1);
        if (c.bays > 0) side.fighters(c.bays, 5);
        const CombatState state = ReadyBattle(test::ShipBattleRecord(1, side, VcrSideBuilder()), PlainRules());
        EXPECT_EQ(state.record.Left.TorpType, c.torpAfter) << c.torpType << ", bays " << c.bays;
        EXPECT_EQ(state.record.Left.BeamType, c.beamAfter) << c.beamType;
    }
}

// A side starts charged at a shield of exactly 100; a planet keeps its
// shield with one crew left.
TEST(SetUpLimits, FreshSideAndCrewedPlanet) {
    for (const std::int16_t shield : {99, 100}) {
        const CombatState state =
            ReadyBattle(test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 1).torpedoes(1, 1, 5).shield(shield),
                                         VcrSideBuilder()), PlainRules());
        EXPECT_EQ(state.side(Side::Left).BeamCharge[1], shield == 100 ? 100 : 0) << shield;
        EXPECT_EQ(state.side(Side::Left).LauncherCharge[1], shield == 100 ? 30 : 0) << shield;
    }
    for (const std::int16_t crew : {0, 1}) {
        const CombatState state = ReadyBattle(
            test::PlanetBattleRecord(1, VcrSideBuilder().beams(1, 1), VcrSideBuilder().shield(50).crew(crew)),
            PlainRules());
        EXPECT_EQ(state.record.Right.Shield, crew >= 1 ? 50 : 0) << crew;
    }
}

// Race names of players 1..11; any other owner is "Unknown".
TEST(SetUpLimits, RaceNamesOfPlayers1To11) {
    const CombatRules rules = PlainRules();
    EXPECT_EQ(rules.raceName(0), "Unknown");
    EXPECT_EQ(rules.raceName(1), "Race 1");
    EXPECT_EQ(rules.raceName(11), "Race 11");
    EXPECT_EQ(rules.raceName(12), "Unknown");
}

}  // namespace rule_limits_test
}  // namespace vk
