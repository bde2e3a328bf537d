// Beams: charging, fire at the enemy, fire at enemy fighters, and the hit on
// a side's shield, hull and crew that every weapon uses.
#include <cstdlib>

#include "combat/battle_engine.h"

namespace vk::combat_detail {

namespace {

constexpr std::int16_t kFullCharge = 100;
constexpr std::int16_t kChargeToFireAtEnemy = 50;    // fires when above
constexpr std::int16_t kChargeToFireAtFighter = 40;  // fires when above
constexpr std::int16_t kTriggerAtEnemy = 7;          // fires when the draw is below
constexpr std::int16_t kTriggerAtFighter = 5;
constexpr int kFighterSightRange = 600;

}  // namespace

void BattleEngine::beamsAtEnemy(Side side) {
    const int beams = SlotCount(record(side).BeamCount, kMaxBeams);
    for (int i = 1; i <= beams; ++i) {
        const std::int16_t r = draw(1, 20);
        if (battle(side).BeamCharge[i] > kChargeToFireAtEnemy && r < kTriggerAtEnemy) fireBeam(side, i);
    }
}

void BattleEngine::beamsAtFighters(Side side) {
    const int beams = SlotCount(record(side).BeamCount, kMaxBeams);
    for (int i = 1; i <= beams; ++i) {
        const std::int16_t r = draw(1, 20);
        if (battle(side).BeamCharge[i] > kChargeToFireAtFighter && r < kTriggerAtFighter) beamAtFighter(side, i);
    }
}

// The first shot of a side, beam or torpedo, plays its battle cry.
void BattleEngine::battleCry(Side side, bool wait) {
    SideBattleState& b = battle(side);
    if (b.BattleCry != 0) return;
    const int owner = record(side).Owner;
    int slot = s_.view.silly ? owner + 66 : owner + 33;
    if (!s_.view.silly && slot == 45) slot = 54;
    sound(slot, wait);
    b.BattleCry = 1;
}

void BattleEngine::showShield(Side side) {
    if (side == Side::Right && !shipBattle()) return;
    battle(side).ShieldShown = 1;
    emit(CombatEventKind::ShieldShown, side);
}

void BattleEngine::beamSound(std::int16_t beamType) {
    if (beamType >= 1 && beamType <= 3) sound(17, false);
    else if (beamType >= 4 && beamType <= 7) sound(18, false);
    else if (beamType >= 8 && beamType <= 10) sound(19, false);
}

// A beam shot always hits; its strength is the beam's charge share of the
// weapon's damage and crew-kill values. A side without a beam type of its
// own fires with the type of the latest beam shot of the battle.
void BattleEngine::fireBeam(Side side, int beam) {
    const Side enemy = Opponent(side);
    battleCry(side, side == Side::Left);
    if (record(side).BeamType > 0) s_.CurrentBeamType = record(side).BeamType;
    if (s_.CurrentBeamType > 10) s_.CurrentBeamType = 0;
    if (s_.CurrentBeamType < 1) return;

    emit(CombatEventKind::BeamShot, side, beam, battle(side).DrawX, battle(enemy).DrawX);
    if (record(enemy).Shield > 0) showShield(enemy);
    beamSound(s_.CurrentBeamType);

    const CombatWeapon& weapon = rules_.beams[static_cast<std::size_t>(s_.CurrentBeamType)];
    const double share = battle(side).BeamCharge[beam] / 100.0;
    const int explosive = RoundToInt16(share * weapon.DamagePower);
    int kill = RoundToInt16(share * weapon.KillPower);
    if (rules_.raceKind(record(side).Owner) == kCrewKillerRaceKind) kill *= 3;
    applyHit(enemy, explosive, kill);
    battle(side).BeamCharge[beam] = 0;
    emit(CombatEventKind::ChargeBars, side);
}

// The hit first wears the shield down; what breaks through becomes hull
// damage and costs crew, all scaled by the side's mass.
void BattleEngine::applyHit(Side side, int explosive, int kill) {
    VcrSide& r = record(side);
    SideBattleState& b = battle(side);
    const double f = 80.0 / (r.Mass + 1);
    const std::int16_t s = RoundToInt16(r.Shield - f * explosive - 1);
    if (s >= 0) {
        r.Shield = s;
        return;
    }
    r.Shield = 0;
    r.Damage = RoundToInt16(f * std::abs(s) + r.Damage + 1);
    const bool planet = side == Side::Right && !shipBattle();
    if (!planet) {
        b.HitFlash = 1;
        emit(CombatEventKind::HitFlash, side, b.DrawX - 20);
    } else if (explosive > 1 && r.BeamType > 0) {
        // A damaged planet loses its better beams.
        const int best = 10 - r.Damage / 10;
        if (r.BeamType > best) r.BeamType = static_cast<std::int16_t>(best);
    }
    if (side == Side::Left || shipBattle()) r.Crew = RoundToInt16(r.Crew - f * kill);
    if (r.Crew < 0) r.Crew = 0;
    emit(CombatEventKind::HullHit, side, explosive, kill);
}

// The nearest enemy fighter in space (lowest slot among equals) is shot down.
void BattleEngine::beamAtFighter(Side side, int beam) {
    SideBattleState& enemy = battle(Opponent(side));
    const int from = battle(side).X;
    int target = 0;
    int nearest = kFighterSightRange;
    for (int k = 1; k <= kFighterSlots; ++k) {
        if (enemy.FighterState[k] <= 0) continue;
        const int d = std::abs(from - enemy.FighterX[k]);
        if (d < nearest) {
            nearest = d;
            target = k;
        }
    }
    if (target == 0) return;
    emit(CombatEventKind::BeamAtFighter, side, beam, target, enemy.FighterX[target]);
    enemy.BoomShown = 1;
    beamSound(record(side).BeamType);
    battle(side).BeamCharge[beam] = 0;
    enemy.FighterState[target] = kFighterFree;
}

bool BattleEngine::chargeBarsShown() const {
    if (s_.view.ShowCharge != -1) return false;
    switch (s_.view.SpeedClass) {
        case 1: return true;
        case 2: return s_.StepCycle == 1 || s_.StepCycle == 3;
        case 3: return s_.StepCycle == 5;
        default: return false;
    }
}

void BattleEngine::chargeBeams(Side side) {
    const int beams = SlotCount(record(side).BeamCount, kMaxBeams);
    if (beams < 1) return;
    SideBattleState& b = battle(side);
    for (int i = 1; i <= beams; ++i)
        b.BeamCharge[i] = std::min<std::int16_t>(Add16(b.BeamCharge[i], draw(0, 1)), kFullCharge);
    if (chargeBarsShown()) emit(CombatEventKind::ChargeBars, side);
}

}  // namespace vk::combat_detail
