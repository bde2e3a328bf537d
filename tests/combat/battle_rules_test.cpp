/*
 * Checks the rules of a battle one part at a time: how a hit wears a side down, how beams and
 * torpedoes charge and fire, and how fighters launch, fly and meet. Outside the hit tests, a
 * battle is set up first, then charges, positions or fighter states are written into it where
 * needed, and one phase is called directly. Random draws come from a fixed table: the record's
 * seed is the starting RandomIndex and a draw moves it on by one entry. The seed therefore picks
 * the outcome, and the index afterwards tells how many draws were taken.
 */
#include <gtest/gtest.h>

#include <vector>

#include "combat/battle.h"
#include "combat/combat_random.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

// Keeps every event a battle reports.
class EventLog : public CombatObserver {
public:
    // Events are kept in the order of their arrival, which the tests that look at events[0] or
    // events.back() rely on.
    void onCombatEvent(const CombatEvent& e) override { events.push_back(e); }
    int count(CombatEventKind kind) const {
        int n = 0;
        for (const CombatEvent& e : events) n += e.kind == kind;
        return n;
    }
    std::vector<CombatEvent> events;
};

// No observer is passed, so a test's log starts with the first call made after the set-up. The
// check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value;
// after a failure the state is still handed back.
CombatState SetUpState(const VcrRecord& record, const CombatRules& rules) {
    CombatState state;
    state.record = record;
    EXPECT_TRUE(SetUpBattle(state, rules));
    return state;
}

// --- hits ---------------------------------------------------------------

struct HitCase {
    // Shown with a failed check to tell which case it was.
    const char* what;
    std::int16_t mass, shield, damage, crew;
    // Both values are given before scaling by the target's mass, so what a side loses can differ
    // from them.
    int explosive, kill;
    std::int16_t shieldAfter, damageAfter, crewAfter;
};

class HitOnShip : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitOnShip, WearsShieldThenHullAndCrew) {
    const HitCase& c = GetParam();
    // The same numbers are run on either side, as a hit must not depend on which side takes it.
    for (Side side : {Side::Left, Side::Right}) {
        CombatState state;
        state.record.side(side) = VcrSideBuilder().mass(c.mass).shield(c.shield).damage(c.damage).crew(c.crew);
        // Called without SetUpBattle: the hit works on the record and the side's state as they
        // stand.
        ApplyHit(state, test::TestCombatRules(), side, c.explosive, c.kill);
        const VcrSide& s = state.record.side(side);
        EXPECT_EQ(s.Shield, c.shieldAfter) << c.what;
        EXPECT_EQ(s.Damage, c.damageAfter) << c.what;
        EXPECT_EQ(s.Crew, c.crewAfter) << c.what;
        // The flash goes with hull damage, so a hit that the shield takes in full leaves it at 0.
        EXPECT_EQ(state.side(side).HitFlash, c.damageAfter != c.damage ? 1 : 0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(WorkedHits, HitOnShip, ::testing::Values(
    HitCase{"shield holds", 79, 10, 0, 50, 5, 3, 4, 0, 50},
    HitCase{"shield breaks", 79, 4, 0, 50, 10, 3, 0, 8, 47},
    HitCase{"heavy side, half to even", 159, 0, 10, 50, 3, 0, 0, 12, 50},
    HitCase{"very heavy side keeps its crew", 300, 0, 0, 50, 1, 1, 0, 1, 50},
    HitCase{"crew never below zero", 79, 0, 0, 2, 1, 9, 0, 3, 0},
    HitCase{"exact shield", 79, 6, 0, 50, 5, 3, 0, 0, 50}));

TEST(HitOnPlanet, KeepsCrewAndLosesBetterBeams) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state;
    state.record = test::PlanetBattleRecord(1, VcrSideBuilder(), VcrSideBuilder().mass(79).damage(20).crew(40).beams(9, 3));
    ApplyHit(state, rules, Side::Right, 1, 5);  // explosive 1: the beams stay
    // Shield 0 - 1 - 1 = -2 and damage 2 + 1 = 3, the same sum as for a ship.
    EXPECT_EQ(state.record.Right.Damage, 23);
    EXPECT_EQ(state.record.Right.BeamType, 9);
    // Here a planet differs from a ship: the kill of 5 takes no crew, and HitFlash stays 0
    // although the damage rose.
    EXPECT_EQ(state.record.Right.Crew, 40);
    EXPECT_EQ(state.side(Side::Right).HitFlash, 0);
    ApplyHit(state, rules, Side::Right, 10, 5);  // damage 23 + 11 + 1 = 35: type 7 at most
    EXPECT_EQ(state.record.Right.Damage, 35);
    EXPECT_EQ(state.record.Right.BeamType, 7);
    EXPECT_EQ(state.record.Right.Crew, 40);

    state.record.Right.Crew = -4;
    // The kill is 0, so the rise from -4 to 0 comes from the lower limit alone, which holds for
    // planets too.
    ApplyHit(state, rules, Side::Right, 1, 0);
    EXPECT_EQ(state.record.Right.Crew, 0) << "a negative crew is held at zero";
}

// With mass -1 the divisor mass + 1 is 0, so the scale 80 / (mass + 1) has no finite value. The
// results must then end at the limits: no shield left, and damage at 32767, the largest value of a
// std::int16_t.
TEST(HitOnShip, MasslessSideDoesNotBreakTheArithmetic) {
    CombatState state;
    state.record.Left = VcrSideBuilder().mass(-1).shield(50);
    ApplyHit(state, test::TestCombatRules(), Side::Left, 5, 5);
    EXPECT_EQ(state.record.Left.Shield, 0);
    EXPECT_EQ(state.record.Left.Damage, 32767);
}

// --- beams --------------------------------------------------------------

TEST(BeamFire, StrengthFollowsTheCharge) {
    CombatRules rules = test::TestCombatRules();
    // After the name come the crew kill and then the explosive value; the order matters, as both
    // are plain numbers.
    rules.beams[1] = {"Weak", 3, 1};
    CombatState state = SetUpState(
        test::ShipBattleRecord(1, VcrSideBuilder().beams(1, 2), VcrSideBuilder().mass(79).shield(0).beams(1, 1)), rules);
    // Beam numbers start at 1. The left side has no shield here and so starts with empty beams,
    // which is why the charges are written by hand.
    state.side(Side::Left).BeamCharge[1] = 51;
    state.side(Side::Left).BeamCharge[2] = 50;
    FireBeam(state, rules, Side::Left, 1);  // explosive 1 breaks through by 2, kill 2 (1.53)
    EXPECT_EQ(state.record.Right.Damage, 3);
    EXPECT_EQ(state.record.Right.Crew, 98);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 0);
    // An explosive value of 0 still hurts an unshielded side: 0 - 0 - 1 = -1, then damage 1 + 1 =
    // 2, which takes 3 to 5.
    FireBeam(state, rules, Side::Left, 2);  // explosive 0 (0.5 to even) breaks through by 1, kill 2 (1.5)
    EXPECT_EQ(state.record.Right.Damage, 5);
    EXPECT_EQ(state.record.Right.Crew, 96);
}

TEST(BeamFire, CrewKillersKillThreeTimesTheCrew) {
    CombatRules rules = test::TestCombatRules();
    // The index is the owner's number, so this makes owner 7 of the left side one of kind 5, whose
    // beams kill threefold.
    rules.raceKinds[7] = 5;
    rules.beams[2] = {"Stunner", 3, 0};
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().owner(7).beams(2, 1).shield(100),
                                                          VcrSideBuilder().mass(79).beams(1, 1)), rules);
    // The beam is fully charged because its side was set up with shield 100. Its explosive value
    // is 0, but the one extra point a hit takes breaks the missing shield, so the crew is reached:
    // 3 x 3 = 9.
    FireBeam(state, rules, Side::Left, 1);
    EXPECT_EQ(state.record.Right.Crew, 100 - 9);
}

TEST(BeamFire, WithoutATypeUsesTheLatestShotOfTheBattle) {
    const CombatRules rules = test::TestCombatRules();
    // Shield 100 on both sides gives both beams a full charge from the start, so only the missing
    // type can hold back the first shot.
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().beams(0, 1).shield(100),
                                                          VcrSideBuilder().mass(79).beams(4, 1).shield(100)), rules);
    EventLog log;
    FireBeam(state, rules, Side::Left, 1, &log);
    EXPECT_EQ(state.record.Right.Shield, 100) << "no type yet: no shot";
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 100) << "the beam keeps its charge";
    EXPECT_EQ(log.count(CombatEventKind::BeamShot), 0);

    // The latest type belongs to the battle and not to a side: the right side's shot sets
    // CurrentBeamType, and that lets the left side's beam without a type fire.
    FireBeam(state, rules, Side::Right, 1, &log);
    EXPECT_EQ(state.CurrentBeamType, 4);
    FireBeam(state, rules, Side::Left, 1, &log);  // fires as type 4: explosive 8
    EXPECT_EQ(state.record.Right.Shield, 100 - 8 - 1);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 0);
}

TEST(BeamFire, FirstShotCriesAndShowsTheEnemyShield) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().owner(12).beams(9, 2).shield(100),
                                                          VcrSideBuilder().beams(1, 1).shield(50)), rules);
    EventLog log;
    FireBeam(state, rules, Side::Left, 1, &log);
    // The second beam of the same side must not bring another cry; the sound count below depends
    // on it.
    FireBeam(state, rules, Side::Left, 2, &log);
    // Fatal, because the checks below read events[0] to events[3].
    ASSERT_GE(log.events.size(), 4u);
    EXPECT_EQ(log.events[0], (CombatEvent{CombatEventKind::Sound, Side::Left, 54, 1}))  // 12 + 33 = 45 becomes 54
        << "battle cry first, played to its end";
    // Beam number 1, then the two ends of the shot; 30 is where the left side stands after the
    // set-up.
    EXPECT_EQ(log.events[1], (CombatEvent{CombatEventKind::BeamShot, Side::Left, 1, 30, 610}));
    EXPECT_EQ(log.events[2], (CombatEvent{CombatEventKind::ShieldShown, Side::Right}));
    EXPECT_EQ(log.events[3], (CombatEvent{CombatEventKind::Sound, Side::Left, 19, 0}));
    EXPECT_EQ(log.count(CombatEventKind::Sound), 3) << "one battle cry, two beam sounds";
    EXPECT_EQ(state.side(Side::Right).ShieldShown, 1);
}

TEST(BeamAtFighter, ShootsTheNearestLowestSlot) {
    const CombatRules rules = test::TestCombatRules();
    // The shield of 100 gives the beam its full charge; the shooter stands at 30, from where the
    // distances below are counted.
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().beams(5, 1).shield(100),
                                                          VcrSideBuilder().fighters(5, 10)), rules);
    SideBattleState& enemy = state.side(Side::Right);
    BeamAtFighter(state, rules, Side::Left, 1);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 100) << "no fighter: the beam keeps its charge";

    enemy.FighterState[7] = kFighterOutbound;
    enemy.FighterX[7] = 42;
    enemy.FighterState[3] = kFighterReturning;
    enemy.FighterX[3] = 18;  // behind the shooter, 12 away as well
    enemy.FighterState[5] = kFighterOutbound;
    enemy.FighterX[5] = 630;  // 600 away: out of sight
    // Slots 3 and 7 are both 12 away, at 18 and 42, so the lower slot number decides. Direction
    // does not count, nor does it matter whether the fighter is flying out or returning.
    BeamAtFighter(state, rules, Side::Left, 1);
    EXPECT_EQ(enemy.FighterState[3], kFighterFree);
    EXPECT_EQ(enemy.FighterState[7], kFighterOutbound);
    // The explosion is noted on the side that owned the fighter, not on the shooter's.
    EXPECT_EQ(enemy.BoomShown, 1);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 0);
    EXPECT_EQ(state.record.Right.Ammo, 10) << "a fighter shot down never returns";

    // The last shot emptied the beam, so it is filled again; with slot 7 freed, only the fighter
    // 600 away is left. The beam must then keep its charge, as with no fighter at all.
    state.side(Side::Left).BeamCharge[1] = 100;
    enemy.FighterState[7] = kFighterFree;
    BeamAtFighter(state, rules, Side::Left, 1);
    EXPECT_EQ(enemy.FighterState[5], kFighterOutbound);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 100);
}

TEST(BeamCharging, OnePointPerHighDrawCappedAt100) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = SetUpState(test::ShipBattleRecord(0, VcrSideBuilder().beams(1, 3), VcrSideBuilder()), rules);
    // A full beam, so that a high draw (534) meets the upper limit, while beams 1 and 2 start
    // empty and draw too low for a point.
    state.side(Side::Left).BeamCharge[3] = 100;
    ChargeBeams(state, rules, Side::Left);  // entries 411, 357, 534
    EXPECT_EQ(state.side(Side::Left).BeamCharge[1], 0);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[2], 0);
    EXPECT_EQ(state.side(Side::Left).BeamCharge[3], 100);
    // Beam 3 is full and still takes its draw. The number of draws follows the number of beams,
    // not their charges; leaving out a full beam would shift every later draw of the battle.
    EXPECT_EQ(state.RandomIndex, 3);
    ChargeBeams(state, rules, Side::Right);
    EXPECT_EQ(state.RandomIndex, 3) << "no beams, no draws";
}

// --- torpedoes ----------------------------------------------------------

TEST(TorpedoPhase, LaunchersAfterTheLastTorpedoTakeNoDraw) {
    const CombatRules rules = test::TestCombatRules();
    // Seed 0: launcher 1 draws entry 1 (r = 8), fires at charge 41, the torpedo draws entry 2 (r = 36: a hit).
    CombatState state = SetUpState(test::ShipBattleRecord(0, VcrSideBuilder().torpedoes(0, 3, 1),
                                                          VcrSideBuilder().mass(79)), rules);
    state.side(Side::Left).LauncherCharge[1] = 41;
    state.side(Side::Left).LauncherCharge[2] = 41;
    EventLog log;
    TorpedoPhase(state, rules, Side::Left, &log);
    EXPECT_EQ(state.record.Left.Ammo, 0);
    // One draw for launcher 1 and one for its torpedo. Launchers 2 and 3 find no torpedo left and
    // must leave the table alone, or later draws would shift.
    EXPECT_EQ(state.RandomIndex, 2);
    // Firing empties the launcher, which then still gains its point for this step: 41 to 0 to 1.
    // The other two gain nothing once the torpedoes are gone.
    EXPECT_EQ(state.side(Side::Left).LauncherCharge[1], 1);
    EXPECT_EQ(state.side(Side::Left).LauncherCharge[2], 41);
    EXPECT_EQ(state.side(Side::Left).LauncherCharge[3], 0);
    // The draw of 36 is a hit, yet even an explosive value of 0 would add 2 damage to a ship
    // without shields if it went through ApplyHit. Zero here means that no hit was applied.
    EXPECT_EQ(state.record.Right.Damage, 0) << "type 0 does no damage";
    EXPECT_EQ(log.count(CombatEventKind::TorpedoFlight), 1);
    EXPECT_EQ(log.count(CombatEventKind::LauncherLamp), 1);
}

TEST(TorpedoPhase, FreshLaunchersWaitOneStep) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = SetUpState(test::ShipBattleRecord(14, VcrSideBuilder().torpedoes(10, 1, 5).shield(100),
                                                          VcrSideBuilder().mass(79)), rules);
    TorpedoPhase(state, rules, Side::Left);  // entry 15: r = 1, yet charge 30 is not enough
    EXPECT_EQ(state.record.Left.Ammo, 5);
    // A launcher that does not fire still gains its point, 30 + 1, and its draw is used up, so the
    // index goes from 14 to 15.
    EXPECT_EQ(state.side(Side::Left).LauncherCharge[1], 31);
    EXPECT_EQ(state.RandomIndex, 15);
}

// A torpedo hits from draw 35 on, and a miss drifts up below draw 20 and
// down above it. The fixed table gives no draw 34 or 35 (nor 19 or 20), so
// the cases take the nearest draws it gives on each side of the edges: 33
// misses and 36 hits; 18 drifts up and 21 down.
TEST(TorpedoFire, Draw36HitsDraw33MissesAndMissesDriftBySign) {
    struct Case {
        std::int32_t seed;  // the torpedo's draw is entry seed + 2
        int end, drift, hit;
    };
    // Entries: 3 -> 534 (r 54, hit), 15 -> 7 (r 2, drift up), 12 -> 133 (r 14, up), 76 -> 357 (r 36, hit),
    // 28 -> 327 (r 33, down), 118 -> 167 (r 18, up), 6 -> 197 (r 21, down).
    const Case cases[] = {{1, 610, 0, 1},  {13, 620, -1, 0}, {10, 620, -1, 0}, {74, 610, 0, 1},
                          {26, 620, 1, 0}, {116, 620, -1, 0}, {4, 620, 1, 0}};
    for (const Case& c : cases) {
        const CombatRules rules = test::TestCombatRules();
        CombatState state = SetUpState(test::ShipBattleRecord(c.seed, VcrSideBuilder().torpedoes(2, 1, 5),
                                                              VcrSideBuilder().mass(79).beams(1, 1).shield(10)), rules);
        state.side(Side::Left).LauncherCharge[1] = 41;
        EventLog log;
        TorpedoPhase(state, rules, Side::Left, &log);
        // Without this flag a battle that reported no flight would pass, since the checks stand
        // inside the loop.
        bool found = false;
        for (const CombatEvent& e : log.events)
            if (e.kind == CombatEventKind::TorpedoFlight) {
                found = true;
                EXPECT_EQ(e.a, 46) << c.seed;
                EXPECT_EQ(e.b, c.end) << c.seed;
                EXPECT_EQ(e.c, c.drift) << c.seed;
                EXPECT_EQ(e.d, c.hit) << c.seed;
            }
        EXPECT_TRUE(found);
        // A hit of system 2: explosive 12 on shield 10 breaks it.
        EXPECT_EQ(state.record.Right.Damage, c.hit ? 4 : 0) << c.seed;
    }
}

// A torpedo hit on a ship without shields: explosive twice the system's
// damage value, kill twice its crew-kill value (system t: 3t and 2t here),
// both scaled by f = 80 / (mass + 1). Worked by hand for both sides firing:
// s = rounded(-f x explosive - 1), damage = rounded(f x |s| + 1),
// crew = rounded(crew - f x kill).
TEST(TorpedoFire, AHitTakesTwiceTheSystemsDamageAndCrewKill) {
    struct Case {
        std::int16_t system, mass, crew;
        std::int16_t damageAfter, crewAfter;
    };
    // The scale f counts twice for the hull, once in s and again in the damage. For the last case
    // s = -2.5 x 6 - 1 = -16, damage = 2.5 x 16 + 1 = 41 and crew = 30 - 2.5 x 4 = 20. A light
    // ship therefore suffers far more than a heavy one.
    const Case cases[] = {
        {2, 79, 100, 14, 92},   // f 1: explosive 12, kill 8
        {10, 159, 100, 16, 80}, // f 0.5: explosive 60 (16.5 rounds to 16), kill 40
        {5, 399, 50, 2, 46},    // f 0.2: explosive 30, kill 20
        {1, 31, 30, 41, 20},    // f 2.5: explosive 6, kill 4
    };
    const CombatRules rules = test::TestCombatRules();
    for (const Case& c : cases) {
        for (const Side firing : {Side::Left, Side::Right}) {
            SCOPED_TRACE(testing::Message() << "system " << c.system << ", mass " << c.mass
                                            << (firing == Side::Left ? ", fired from the left" : ", from the right"));
            const VcrSide boat = VcrSideBuilder().torpedoes(c.system, 1, 5);
            const VcrSide target = VcrSideBuilder().mass(c.mass).crew(c.crew);
            // Seed 1: the launcher's draw, then the torpedo's draw 54, a hit.
            CombatState state = SetUpState(firing == Side::Left ? test::ShipBattleRecord(1, boat, target)
                                                                : test::ShipBattleRecord(1, target, boat),
                                           rules);
            // Written for the firing side only; 41 is enough for the launcher to fire with this
            // seed's draw.
            state.side(firing).LauncherCharge[1] = 41;
            TorpedoPhase(state, rules, firing);
            const VcrSide& hit = state.record.side(Opponent(firing));
            EXPECT_EQ(hit.Shield, 0);
            EXPECT_EQ(hit.Damage, c.damageAfter);
            EXPECT_EQ(hit.Crew, c.crewAfter);
        }
    }
}

// --- fighters -----------------------------------------------------------

TEST(FighterLaunch, SkipsSlot9AndStopsAt19) {
    CombatRules rules = test::TestCombatRules();
    // Makes the left side, owner 5, the player's own; the sound for the 19th launch checked at the
    // end is that of the own side.
    rules.currentPlayer = 5;
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().owner(5).fighters(20, 30), VcrSideBuilder()), rules);
    EventLog log;
    // One try more than can succeed: slots 1 to 8 and 10 to 20 hold 19 fighters. The 20th try must
    // change nothing, so the ammunition ends at 30 - 19 = 11 and the last event is still the sound
    // of the 19th launch.
    for (int i = 0; i < 20; ++i) LaunchFighter(state, rules, Side::Left, &log);
    const SideBattleState& left = state.side(Side::Left);
    EXPECT_EQ(left.FighterState[9], kFighterFree);
    EXPECT_EQ(left.FighterState[20], kFighterOutbound);
    EXPECT_EQ(left.fightersInSpace(), 19);
    EXPECT_EQ(state.record.Left.Ammo, 11);
    EXPECT_EQ(log.count(CombatEventKind::Sound), 1);
    EXPECT_EQ(log.events.back(), (CombatEvent{CombatEventKind::Sound, Side::Left, 32, 0})) << "own side launched its 19th";
}

// Both sides standing still 30 apart: a fighter launched in step n (whose
// first move is that step's) strikes in steps n + 2 to n + 10 and is back in
// its bay in step n + 23.
TEST(FighterFlight, StrikesNineTimesThenReturns) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = SetUpState(test::ShipBattleRecord(1, VcrSideBuilder().fighters(1, 1),
                                                          VcrSideBuilder().mass(79).crew(500)), rules);
    // Only MoveFighters is called from here on, so the ships keep these places and the distance
    // stays 30.
    state.side(Side::Left).X = 300;
    state.side(Side::Right).X = 330;
    LaunchFighter(state, rules, Side::Left);
    std::vector<int> strikeMoves;
    int landedAt = 0;
    // The limit of 30 moves ends the loop even if the fighter never lands; landedAt then stays 0
    // and the check below fails.
    for (int move = 1; move <= 30 && landedAt == 0; ++move) {
        // A new log for each move, so that the count covers this move alone.
        EventLog log;
        MoveFighters(state, rules, &log);
        if (log.count(CombatEventKind::FighterStrike) == 1) strikeMoves.push_back(move);
        if (state.side(Side::Left).FighterState[1] == kFighterFree) landedAt = move;
    }
    // Move 1 belongs to the launch step n, so move 3 is step n + 2 and move 24 is step n + 23.
    EXPECT_EQ(strikeMoves, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(landedAt, 24);
    // The launch took the only fighter out of the ammunition, and the landing puts it back.
    EXPECT_EQ(state.record.Left.Ammo, 1);
    EXPECT_EQ(state.record.Right.Damage, 9 * 4) << "each strike breaks through for 3 + 1";
    EXPECT_EQ(state.record.Right.Crew, 500 - 9 * 2);
}

TEST(Dogfights, EveryMeetingDrawsEvenAfterALoss) {
    const CombatRules rules = test::TestCombatRules();
    // Seed 14: the meetings draw entries 15 (7: r 2) and 16 (693: r 139).
    CombatState state = SetUpState(test::ShipBattleRecord(14, VcrSideBuilder().fighters(3, 3),
                                                          VcrSideBuilder().fighters(3, 3)), rules);
    SideBattleState& left = state.side(Side::Left);
    SideBattleState& right = state.side(Side::Right);
    left.FighterState[4] = kFighterOutbound;
    left.FighterX[4] = 196;  // meets at 200 after the move
    right.FighterState[2] = kFighterOutbound;
    // A fighter moves 4 in one step, so all three stand at 200 after the move: 196 + 4 and 204 -
    // 4.
    right.FighterX[2] = 204;
    right.FighterState[6] = kFighterOutbound;
    right.FighterX[6] = 204;
    EventLog log;
    MoveFighters(state, rules, &log);
    // Two draws, 14 to 16, show that the left fighter, lost in its meeting with slot 2, still
    // meets slot 6 in the same pass. It even wins there, so both sides lose one fighter.
    EXPECT_EQ(state.RandomIndex, 16);
    EXPECT_EQ(left.FighterState[4], kFighterFree) << "lost the first meeting";
    EXPECT_EQ(right.FighterState[2], kFighterOutbound);
    EXPECT_EQ(right.FighterState[6], kFighterFree) << "lost the second meeting at the same place";
    EXPECT_EQ(left.BoomShown, 1);
    EXPECT_EQ(right.BoomShown, 1);
    EXPECT_EQ(log.count(CombatEventKind::Dogfight), 2);
}

// A side-1 fighter that loses a second meeting in the same pass is shown shot
// down again (the event is there, with its draw) but was lost only once.
TEST(Dogfights, AFighterShotDownTwiceIsLostOnce) {
    const CombatRules rules = test::TestCombatRules();
    int found = 0;
    // Seed s gives the two meetings entries s + 1 and s + 2, so the loop goes through pairs of
    // neighbouring draws until both go against the left fighter.
    for (std::int32_t seed = 0; seed <= 117; ++seed) {
        CombatState state = SetUpState(test::ShipBattleRecord(seed, VcrSideBuilder().fighters(3, 3),
                                                              VcrSideBuilder().fighters(3, 3)), rules);
        SideBattleState& left = state.side(Side::Left);
        SideBattleState& right = state.side(Side::Right);
        left.FighterState[4] = kFighterOutbound;
        left.FighterX[4] = 196;
        for (const int j : {2, 6}) {
            right.FighterState[j] = kFighterOutbound;
            right.FighterX[j] = 204;
        }
        EventLog log;
        MoveFighters(state, rules, &log);
        std::vector<CombatEvent> meetings;
        for (const CombatEvent& e : log.events)
            if (e.kind == CombatEventKind::Dogfight) meetings.push_back(e);
        // The second meeting takes place whatever the first one brought. The check is fatal
        // because both entries are read below.
        ASSERT_EQ(meetings.size(), 2u) << seed;
        // The side of a Dogfight event is the side that lost its fighter. Unless both name the
        // left side, nobody was shot down twice, and neither event may carry the repeat mark in d.
        if (meetings[0].side != Side::Left || meetings[1].side != Side::Left) {
            EXPECT_EQ(meetings[0].d + meetings[1].d, 0) << "a loss told as a repeat, seed " << seed;
            continue;
        }
        ++found;
        EXPECT_EQ(meetings[0].d, 0) << seed;
        // d is 1 for the second loss of the same fighter: the event is still told, but marked as a
        // repeat.
        EXPECT_EQ(meetings[1].d, 1) << seed;
        EXPECT_EQ(right.FighterState[2], kFighterOutbound);
        EXPECT_EQ(right.FighterState[6], kFighterOutbound);
    }
    // Guards the checks above, which would never run if no seed gave a double loss.
    EXPECT_GT(found, 0) << "no seed shoots the same fighter down twice";
}

TEST(Dogfights, CrossingFightersDoNotMeet) {
    const CombatRules rules = test::TestCombatRules();
    CombatState state = SetUpState(test::ShipBattleRecord(14, VcrSideBuilder().fighters(3, 3),
                                                          VcrSideBuilder().fighters(3, 3)), rules);
    state.side(Side::Left).FighterState[1] = kFighterOutbound;
    // After the move the left fighter is at 204 and the right one at 198. They have passed each
    // other without standing at the same place, so there is no meeting and no draw, and the index
    // stays at the seed.
    state.side(Side::Left).FighterX[1] = 200;
    state.side(Side::Right).FighterState[1] = kFighterOutbound;
    state.side(Side::Right).FighterX[1] = 202;
    MoveFighters(state, rules);
    EXPECT_EQ(state.RandomIndex, 14);
}

}  // namespace
}  // namespace vk
