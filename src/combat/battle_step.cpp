// The combat step: end test, movement, and the phases of beams, torpedoes
// and fighters in their fixed order, ending with the charging of the beams.
#include <array>
#include <cstdlib>

#include "combat/battle_engine.h"

namespace vk::combat_detail {

namespace {

constexpr std::int16_t kCloseDistance = 30;    // the sides stop closing in
constexpr std::int16_t kPictureStop = 60;      // the pictures stop moving
constexpr std::int16_t kBeamRange = 200;       // beams reach the enemy below this
constexpr std::int16_t kTorpedoRange = 300;    // torpedoes fly below this
constexpr std::int16_t kRevealLeftStep = 60;
constexpr std::int16_t kRevealRightStep = 80;
constexpr std::int16_t kRevealSound = 46;

struct ChatterCue {
    std::int16_t step;
    std::int16_t sound;
};
constexpr std::array<ChatterCue, 6> kChatterCues{{
    {4, 47}, {110, 49}, {150, 50}, {176, 48}, {200, 51}, {220, 52},
}};

}  // namespace

bool BattleEngine::battleIsOver() const {
    const VcrRecord& r = s_.record;
    if (r.Left.Damage >= s_.sides[0].MaxDamage || r.Right.Damage >= s_.sides[1].MaxDamage) return true;
    return r.BattleKind != kPlanetBattle && (r.Left.Crew <= 0 || r.Right.Crew <= 0);
}

void BattleEngine::clearOneStepPictures() {
    struct Picture {
        Side side;
        std::int16_t SideBattleState::*flag;
        int what;
    };
    static constexpr std::array<Picture, 6> kPictures{{
        {Side::Right, &SideBattleState::ShieldShown, 1},
        {Side::Left, &SideBattleState::ShieldShown, 1},
        {Side::Left, &SideBattleState::HitFlash, 2},
        {Side::Right, &SideBattleState::HitFlash, 2},
        {Side::Right, &SideBattleState::BoomShown, 3},
        {Side::Left, &SideBattleState::BoomShown, 3},
    }};
    for (const Picture& p : kPictures) {
        std::int16_t& flag = battle(p.side).*p.flag;
        if (flag != 1) continue;
        flag = 0;
        emit(CombatEventKind::PictureCleared, p.side, p.what);
    }
}

// Both sides close in by one (a planet never moves) until they are 30 apart;
// the pictures follow until the distance is 60.
void BattleEngine::moveSides() {
    if (s_.Distance <= kCloseDistance) return;
    SideBattleState& left = battle(Side::Left);
    SideBattleState& right = battle(Side::Right);
    ++left.X;
    if (shipBattle()) --right.X;
    if (s_.Distance > kPictureStop) {
        left.DrawX = left.X;
        right.DrawX = right.X;
    }
}

// A side in view is hidden no more: Play after a pause shows its picture.
void BattleEngine::revealHiddenSides() {
    const auto reveal = [this](Side side, std::int16_t step, bool wait) {
        if (s_.StepCount != step || battle(side).Hidden != 1) return;
        sound(kRevealSound, wait);
        emit(CombatEventKind::SideRevealed, side);
        battle(side).Hidden = 0;
    };
    reveal(Side::Left, kRevealLeftStep, true);
    reveal(Side::Right, kRevealRightStep, false);
}

void BattleEngine::radioChatter() {
    if (s_.view.Chatter == 0) return;
    if (battle(Side::Left).fightersInSpace() == 0 && battle(Side::Right).fightersInSpace() == 0) return;
    for (const ChatterCue& cue : kChatterCues)
        if (cue.step == s_.StepCount) sound(cue.sound, true);
}

void BattleEngine::updateDistance() {
    s_.Distance = static_cast<std::int16_t>(std::abs(battle(Side::Left).X - battle(Side::Right).X));
    if (s_.Distance > kCloseDistance) emit(CombatEventKind::Distance, Side::Left, s_.Distance);
}

void BattleEngine::step() {
    s_.StepCycle = static_cast<std::int16_t>(s_.StepCycle >= 6 ? 1 : s_.StepCycle + 1);
    if (battleIsOver()) {
        end();
        updateDistance();
        return;
    }
    clearOneStepPictures();
    moveSides();
    revealHiddenSides();
    radioChatter();
    emit(CombatEventKind::Status);
    s_.Distance = static_cast<std::int16_t>(std::abs(battle(Side::Left).X - battle(Side::Right).X));

    // Side 1 shoots at the enemy first and then at fighters; side 2 the other way round.
    if (s_.record.Left.BeamCount > 0) {
        if (s_.Distance < kBeamRange) beamsAtEnemy(Side::Left);
        beamsAtFighters(Side::Left);
    }
    if (s_.record.Right.BeamCount > 0) {
        beamsAtFighters(Side::Right);
        if (s_.Distance < kBeamRange) beamsAtEnemy(Side::Right);
    }
    if (s_.Distance < kTorpedoRange) {
        torpedoPhase(Side::Left);
        torpedoPhase(Side::Right);
    }
    fighterLaunchPhase();
    chargeBeams(Side::Left);
    chargeBeams(Side::Right);
    updateDistance();
}

}  // namespace vk::combat_detail
