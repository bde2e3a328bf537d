// The end of a battle: fighters still in space return to their bays, beaten
// sides blow up with their fighters, and a crewless survivor is captured.
#include "combat/battle_engine.h"

namespace vk::combat_detail {

namespace {

constexpr int kCaptureSound = 6;
constexpr int kExplosionSound = 9;
constexpr int kDebrisSound = 45;
constexpr int kWinnerSoundBase = 54;
constexpr int kCaptureDamageLimit = 100;

}  // namespace

void BattleEngine::returnFighters() {
    for (Side side : {Side::Left, Side::Right}) {
        VcrSide& r = record(side);
        if (r.Bays <= 0) continue;
        r.Ammo = Add16(r.Ammo, battle(side).fightersInSpace());
    }
}

// A beaten side's fighters are shot down one by one, then the side explodes.
void BattleEngine::destroySide(Side side) {
    SideBattleState& b = battle(side);
    for (int k = 1; k <= kFighterSlots; ++k) {
        if (b.FighterState[k] <= 0) continue;
        emit(CombatEventKind::BeatenFighterShot, side, k, b.FighterX[k]);
        sound(53, false);
        b.FighterState[k] = kFighterFree;
    }
    const bool planet = side == Side::Right && !shipBattle();
    emit(CombatEventKind::SideDestroyed, side, planet ? 1 : 0);
    sound(kExplosionSound, true);
    sound(kDebrisSound, true);
    sound(record(Opponent(side)).Owner + kWinnerSoundBase, true);
}

void BattleEngine::captureMessage(Side side) {
    const VcrSide& r = record(side);
    if (r.Crew >= 1 || r.Damage >= kCaptureDamageLimit) return;
    s_.message = r.Owner == rules_.currentPlayer ? kWeWereCapturedText : kWeCapturedText;
}

// Closes a running battle; a battle already closed (or never set up) is left
// as it is, so fighters never return twice.
void BattleEngine::end() {
    if (s_.BattleRunning != 1) return;
    emit(CombatEventKind::Ending);
    s_.message = kBattleOverText;
    const auto taken = [this](Side side) {
        return record(side).Crew < 1 && record(side).Damage < battle(side).MaxDamage;
    };
    if (taken(Side::Left) || taken(Side::Right)) {
        emit(CombatEventKind::CaptureBeam, Side::Left, battle(Side::Left).DrawX - 20, battle(Side::Right).DrawX - 20);
        sound(kCaptureSound, true);
    }
    returnFighters();
    emit(CombatEventKind::Status);
    for (Side side : {Side::Right, Side::Left})
        if (record(side).Damage >= battle(side).MaxDamage) destroySide(side);
    captureMessage(Side::Left);
    captureMessage(Side::Right);
    s_.BattleRunning = 0;
    emit(CombatEventKind::Ended);
}

}  // namespace vk::combat_detail
