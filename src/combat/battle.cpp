/*
 * Runs battles by wrapping each entry point around a short-lived BattleEngine bound to the
 * caller's state, rules and observer, so what one call leaves for the next lives in the
 * CombatState. A battle is set up first, then PlayNextStep advances it one step at a time, or
 * PlayBattleToEnd loops until BattleRunning is no longer 1. The overloads without arguments do the
 * same on one program-wide state, rule set and observer.
 */
#include "combat/battle.h"

#include "combat/battle_engine.h"

namespace vk {

using combat_detail::BattleEngine;

bool SetUpBattle(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    return BattleEngine(state, rules, observer).setUp();
}

void CombatStep(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    BattleEngine(state, rules, observer).step();
}

void EndBattle(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    BattleEngine(state, rules, observer).end();
}

void ApplyHit(CombatState& state, const CombatRules& rules, Side side, int explosive, int kill,
              CombatObserver* observer) {
    BattleEngine(state, rules, observer).applyHit(side, explosive, kill);
}

void FireBeam(CombatState& state, const CombatRules& rules, Side side, int beam, CombatObserver* observer) {
    // The charge arrays hold entries 0 to kMaxBeams with entry 0 unused, so beam 0 or 11 is
    // dropped here before it can become an index.
    if (beam >= 1 && beam <= kMaxBeams) BattleEngine(state, rules, observer).fireBeam(side, beam);
}

void BeamAtFighter(CombatState& state, const CombatRules& rules, Side side, int beam, CombatObserver* observer) {
    if (beam >= 1 && beam <= kMaxBeams) BattleEngine(state, rules, observer).beamAtFighter(side, beam);
}

void ChargeBeams(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer) {
    BattleEngine(state, rules, observer).chargeBeams(side);
}

void TorpedoPhase(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer) {
    BattleEngine(state, rules, observer).torpedoPhase(side);
}

void LaunchFighter(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer) {
    BattleEngine(state, rules, observer).launchFighter(side);
}

void MoveFighters(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    BattleEngine(state, rules, observer).moveFighters();
}

// The end after the last step closes only a battle that is still running, so
// a side beaten in the last step is not closed a second time.
void PlayNextStep(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    if (state.BattleRunning != 1) return;
    BattleEngine engine(state, rules, observer);
    // The count goes up before the step runs, because the step expects StepCount to hold its own
    // number: after a count of 0 the next step runs as step 1.
    ++state.StepCount;
    engine.step();
    if (state.StepCount >= kLastStep && state.BattleRunning == 1) engine.end();
}

void PlayBattleToEnd(CombatState& state, const CombatRules& rules, CombatObserver* observer) {
    while (state.BattleRunning == 1) PlayNextStep(state, rules, observer);
}

namespace {

// Borrowed, not owned: whoever registers an observer must keep it alive until another, or null,
// replaces it.
CombatObserver* gObserver = nullptr;

}  // namespace

CombatState& CurrentCombat() {
    static CombatState state;
    return state;
}

CombatRules& CurrentCombatRules() {
    static CombatRules rules;
    return rules;
}

void SetCombatObserver(CombatObserver* observer) { gObserver = observer; }

bool SetUpBattle() { return SetUpBattle(CurrentCombat(), CurrentCombatRules(), gObserver); }
void CombatStep() { CombatStep(CurrentCombat(), CurrentCombatRules(), gObserver); }
void EndBattle() { EndBattle(CurrentCombat(), CurrentCombatRules(), gObserver); }

}  // namespace vk
