// Torpedoes: each launcher charges by one per step and fires on its own
// draw; each torpedo fired takes one more draw for hit or miss.
#include "combat/battle_engine.h"

namespace vk::combat_detail {

namespace {

constexpr std::int16_t kReadyCharge = 30;   // may fire on a low draw when above
constexpr std::int16_t kForcedCharge = 40;  // fires whatever the draw when above
constexpr std::int16_t kHitDraw = 35;       // a hit from this draw on
constexpr std::int16_t kStraightDraw = 20;  // a miss with this draw flies straight
constexpr std::int16_t kLaunchSound = 20;

int LampColour(std::int16_t charge) {
    switch (charge) {
        case 1: return 12;
        case 15: return 14;
        case 29: return 10;
        default: return -1;
    }
}

}  // namespace

void BattleEngine::torpedoPhase(Side side) {
    VcrSide& r = record(side);
    if (r.Launchers <= 0 || r.Ammo <= 0) return;
    SideBattleState& b = battle(side);
    const int launchers = SlotCount(r.Launchers, kMaxLaunchers);
    for (int i = 1; i <= launchers; ++i) {
        if (r.Ammo <= 0) continue;
        const std::int16_t d = draw(1, 17);
        std::int16_t& charge = b.LauncherCharge[i];
        if ((charge > kReadyCharge && d < r.TorpType) || charge > kForcedCharge) {
            --r.Ammo;
            charge = 0;
            fireTorpedo(side);
        }
        charge = Add16(charge, 1);
        if (const int colour = LampColour(charge); colour >= 0)
            emit(CombatEventKind::LauncherLamp, side, i, colour);
    }
}

void BattleEngine::fireTorpedo(Side side) {
    const Side enemy = Opponent(side);
    battleCry(side, true);
    const std::int16_t r = draw(1, 100);
    const bool hit = r >= kHitDraw;
    const int drift = hit ? 0 : (r < kStraightDraw ? -1 : (r == kStraightDraw ? 0 : 1));
    const int missEnd = side == Side::Left ? 620 : 10;
    const int start = side == Side::Left ? battle(side).DrawX + 16 : battle(side).DrawX - 16;
    sound(kLaunchSound, false);
    emit(CombatEventKind::TorpedoFlight, side, start, hit ? battle(enemy).X : missEnd, drift, hit ? 1 : 0);
    if (!hit) return;
    if (record(enemy).Shield > 0 && shipBattle()) showShield(enemy);
    const std::int16_t type = record(side).TorpType;
    if (type > 0 && type <= 10) {
        const CombatWeapon& torpedo = rules_.torpedoes[static_cast<std::size_t>(type)];
        applyHit(enemy, 2 * torpedo.DamagePower, 2 * torpedo.KillPower);
    }
}

}  // namespace vk::combat_detail
