// The state of the battle being shown and the engine that runs it: set-up of
// a combat record, the combat step with beams, torpedoes and fighters, and
// the end of the battle. Every chance is drawn from the combat table in a
// fixed order, so a record always gives the same battle.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "combat/combat_events.h"
#include "combat/combat_rules.h"
#include "combat/vcr_record.h"

namespace vk {

inline constexpr int kMaxBeams = 10;      // beam charges exist for beams 1..10
inline constexpr int kMaxLaunchers = 10;  // launcher charges for launchers 1..10
inline constexpr int kFighterSlots = 20;  // fighter slots 1..20 per side
inline constexpr std::int16_t kLastStep = 2001;  // no battle runs past this step

// Fighter slot states.
inline constexpr std::int16_t kFighterFree = 0;
inline constexpr std::int16_t kFighterOutbound = 1;
inline constexpr std::int16_t kFighterReturning = 2;

// The player's display choices that decide which pictures and sounds a step
// reports (they never change the battle).
struct CombatViewOptions {
    std::int16_t SpeedClass = 0;  // 3 fast, 2 slow, 1 very slow
    std::int16_t ShowCharge = 0;  // -1 draw the charge bars
    std::int16_t Chatter = 0;     // not 0 = radio chatter
    bool silly = false;           // the alternative battle cries
};

// Battle state of one side (the fields ending in Left or Right). Slot arrays
// are indexed from 1 as the slots are numbered; entry 0 is unused.
struct SideBattleState {
    std::int16_t X = 0;      // battle position
    std::int16_t DrawX = 0;  // where the picture is drawn
    std::array<std::int16_t, kMaxBeams + 1> BeamCharge{};          // 0..100
    std::array<std::int16_t, kMaxLaunchers + 1> LauncherCharge{};  // per launcher, from 0 or 30
    std::array<std::int16_t, kFighterSlots + 1> FighterState{};    // 0 free, 1 out, 2 back
    std::array<std::int16_t, kFighterSlots + 1> FighterX{};        // fighter positions
    std::int16_t MaxDamage = 100;   // damage at which the side is beaten
    std::int16_t BattleCry = 0;     // 1 once the first-shot sound was played
    std::int16_t ShieldShown = 0;   // shield picture up for this step
    std::int16_t HitFlash = 0;      // red hit picture up for this step
    std::int16_t BoomShown = 0;     // small explosion up for this step
    std::int16_t Hidden = 0;        // the side starts invisible
    std::int16_t ShieldOffset = 0;  // top of the shield picture

    int fightersInSpace() const;
};

struct CombatState {
    VcrRecord record;              // the current combat record, changed as the battle runs
    std::int32_t RandomIndex = 0;  // index of the last draw
    std::array<SideBattleState, 2> sides{};  // left, right
    std::int16_t Distance = 0;         // between the sides, at the end of the last step
    std::int16_t StepCount = 0;        // steps run in this battle
    std::int16_t SubTick = 0;          // timer ticks since the last step
    std::int16_t StepCycle = 0;        // 1..6, not reset by set-up
    std::int16_t CurrentBeamType = 0;  // type of the latest beam shot
    std::int16_t BattleRunning = 0;    // 1 while set up and not ended
    std::int16_t BattleMusicSlot = 0;  // music played when the replay starts, 1..11
    std::string message;               // lblMessage: the end text or the refusal
    CombatViewOptions view;

    SideBattleState& side(Side s) { return sides[Index(s)]; }
    const SideBattleState& side(Side s) const { return sides[Index(s)]; }
};

inline constexpr const char* kBattleOverText = "The Battle is Over";
inline constexpr const char* kWeWereCapturedText = "We have been captured!!!";
inline constexpr const char* kWeCapturedText = "We have captured the enemy!!!";
// The refusal of a record whose seed lies outside the combat table.
std::string InvalidSeedText();
// The refusal of a record no host writes: a side with a negative mass.
std::string DamagedRecordText();

// Prepares `state.record` to run. False when the record is refused: then no
// battle is running and `state.message` holds the refusal.
bool SetUpBattle(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);
// One step of the battle; StepCount must already hold the number of this step.
void CombatStep(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);
// Closes the battle: returning fighters, beaten sides, capture text.
void EndBattle(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);

// The procedures of a step on their own (each as the step runs it):
// a hit on `side` (on its shield first, then hull and crew); beam `beam` of
// `side` fired at the enemy, or at the nearest enemy fighter; the charging of
// a side's beams; a side's torpedo phase; one fighter launched; one move of
// all fighters with their strikes and dogfights.
void ApplyHit(CombatState& state, const CombatRules& rules, Side side, int explosive, int kill,
              CombatObserver* observer = nullptr);
void FireBeam(CombatState& state, const CombatRules& rules, Side side, int beam, CombatObserver* observer = nullptr);
void BeamAtFighter(CombatState& state, const CombatRules& rules, Side side, int beam,
                   CombatObserver* observer = nullptr);
void ChargeBeams(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer = nullptr);
void TorpedoPhase(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer = nullptr);
void LaunchFighter(CombatState& state, const CombatRules& rules, Side side, CombatObserver* observer = nullptr);
void MoveFighters(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);

// One tick of the replay clock at full speed: advances StepCount, runs the
// step, and ends the battle after the last allowed step. Does nothing when no
// battle is running.
void PlayNextStep(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);
// Runs the set-up battle to its end.
void PlayBattleToEnd(CombatState& state, const CombatRules& rules, CombatObserver* observer = nullptr);

// The program's one battle in the player window, its rules and its observer,
// with the procedures working on them.
CombatState& CurrentCombat();
CombatRules& CurrentCombatRules();
void SetCombatObserver(CombatObserver* observer);
bool SetUpBattle();
void CombatStep();
void EndBattle();

}  // namespace vk
