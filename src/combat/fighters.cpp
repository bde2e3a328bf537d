// Fighters: launch into free slots, flight out to the enemy and back, strikes
// on the enemy ship and dogfights between fighters that meet.
#include <cstdlib>

#include "combat/battle_engine.h"

namespace vk {

int SideBattleState::fightersInSpace() const {
    int n = 0;
    for (int k = 1; k <= kFighterSlots; ++k)
        if (FighterState[k] > 0) ++n;
    return n;
}

namespace combat_detail {

namespace {

constexpr int kSkippedSlot = 9;     // never filled by a launch
constexpr int kLastSlotSoundSlot = 20;
constexpr std::int16_t kFighterSpeed = 4;
constexpr int kTurnBeyond = 10;     // turns home this far past the enemy
constexpr int kStrikeRange = 20;    // strikes the enemy closer than this
constexpr int kStrikeAmount = 2;    // explosive and kill of one strike

}  // namespace

void BattleEngine::fighterLaunchPhase() {
    for (Side side : {Side::Left, Side::Right}) {
        const VcrSide& r = record(side);
        if (r.Bays <= 0) continue;
        const std::int16_t d = draw(1, 20);
        if (d <= r.Bays && r.Ammo > 0) launchFighter(side);
    }
    if (s_.record.Left.Bays > 0 || s_.record.Right.Bays > 0) moveFighters();
}

void BattleEngine::launchFighter(Side side) {
    SideBattleState& b = battle(side);
    for (int k = 1; k <= kFighterSlots; ++k) {
        if (k == kSkippedSlot || b.FighterState[k] != kFighterFree) continue;
        VcrSide& r = record(side);
        --r.Ammo;
        b.FighterState[k] = kFighterOutbound;
        b.FighterX[k] = b.X;
        emit(CombatEventKind::FighterLaunched, side, k);
        if (k == kLastSlotSoundSlot) sound(r.Owner == rules_.currentPlayer ? 32 : 22, false);
        return;
    }
}

// Turning, landing and moving of slot k of both sides, in their fixed order.
void BattleEngine::turnLandAndMove(int k) {
    SideBattleState& left = battle(Side::Left);
    SideBattleState& right = battle(Side::Right);
    std::int16_t& ls = left.FighterState[k];
    std::int16_t& rs = right.FighterState[k];
    std::int16_t& lx = left.FighterX[k];
    std::int16_t& rx = right.FighterX[k];
    if (ls == kFighterOutbound && lx > right.X + kTurnBeyond) ls = kFighterReturning;
    if (rs == kFighterOutbound && rx < left.X - kTurnBeyond) rs = kFighterReturning;
    if (ls == kFighterReturning && lx < left.X) {
        ls = kFighterFree;
        s_.record.Left.Ammo = Add16(s_.record.Left.Ammo, 1);
    }
    if (rs == kFighterReturning && rx > right.X) {
        rs = kFighterFree;
        s_.record.Right.Ammo = Add16(s_.record.Right.Ammo, 1);
    }
    if (ls == kFighterOutbound) lx = Add16(lx, kFighterSpeed);
    if (ls == kFighterReturning) lx = Add16(lx, -kFighterSpeed);
    if (rs == kFighterOutbound) rx = Add16(rx, -kFighterSpeed);
    if (rs == kFighterReturning) rx = Add16(rx, kFighterSpeed);
}

// Outbound fighters near the enemy's position hit it; side 1's first.
void BattleEngine::strikes(int k) {
    const SideBattleState& left = battle(Side::Left);
    const SideBattleState& right = battle(Side::Right);
    if (left.FighterState[k] == kFighterOutbound && std::abs(left.FighterX[k] - right.X) < kStrikeRange) {
        emit(CombatEventKind::FighterStrike, Side::Left, k, left.FighterX[k], right.DrawX);
        applyHit(Side::Right, kStrikeAmount, kStrikeAmount);
    }
    if (right.FighterState[k] == kFighterOutbound && std::abs(right.FighterX[k] - left.X) < kStrikeRange) {
        emit(CombatEventKind::FighterStrike, Side::Right, k, right.FighterX[k], left.X);
        applyHit(Side::Left, kStrikeAmount, kStrikeAmount);
    }
}

// Fighters of the two sides at the same position fight, one draw each
// meeting; a side-1 fighter shot down still meets the later side-2 fighters
// at its last position. When it loses such a meeting again, it is shown
// shot down once more but was lost only once: the event says so (d = 1).
void BattleEngine::dogfights() {
    SideBattleState& left = battle(Side::Left);
    SideBattleState& right = battle(Side::Right);
    for (int i = 1; i <= kFighterSlots; ++i) {
        if (left.FighterState[i] <= 0) continue;
        bool leftLost = false;
        for (int j = 1; j <= kFighterSlots; ++j) {
            if (right.FighterState[j] <= 0 || left.FighterX[i] != right.FighterX[j]) continue;
            const std::int16_t r = draw(1, 200);
            const Side loser = r < 100 ? Side::Left : Side::Right;
            const bool again = loser == Side::Left && leftLost;
            leftLost = leftLost || loser == Side::Left;
            emit(CombatEventKind::Dogfight, loser, i, j, left.FighterX[i], again ? 1 : 0);
            battle(loser).BoomShown = 1;
            if (loser == Side::Left) left.FighterState[i] = kFighterFree;
            else right.FighterState[j] = kFighterFree;
        }
    }
}

void BattleEngine::moveFighters() {
    for (int k = 1; k <= kFighterSlots; ++k) turnLandAndMove(k);
    emit(CombatEventKind::FightersMoved);
    for (int k = 1; k <= kFighterSlots; ++k) strikes(k);
    dogfights();
}

}  // namespace combat_detail

}  // namespace vk
