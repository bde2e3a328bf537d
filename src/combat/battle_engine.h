// The engine's procedures on one battle; shared by the engine's own sources
// only (the public interface is battle.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "combat/battle.h"
#include "combat/combat_random.h"
#include "combat/numbers16.h"

namespace vk::combat_detail {

// Loop bound for per-weapon slots: the record's count, at most the slots held.
inline int SlotCount(std::int16_t count, int slots) { return std::clamp<int>(count, 0, slots); }

class BattleEngine {
public:
    BattleEngine(CombatState& state, const CombatRules& rules, CombatObserver* observer)
        : s_(state), rules_(rules), observer_(observer) {}

    bool setUp();
    void step();
    void end();

    // The single procedures of a step, for callers that drive one directly.
    void applyHit(Side side, int explosive, int kill);
    void fireBeam(Side side, int beam);
    void beamAtFighter(Side side, int beam);
    void chargeBeams(Side side);
    void torpedoPhase(Side side);
    void fireTorpedo(Side side);
    void launchFighter(Side side);
    void moveFighters();

private:
    // --- access ---
    VcrSide& record(Side side) { return s_.record.side(side); }
    SideBattleState& battle(Side side) { return s_.side(side); }
    bool shipBattle() const { return s_.record.BattleKind == kShipBattle; }
    std::int16_t draw(std::int16_t lo, std::int16_t hi) { return CombatRandom(s_.RandomIndex, lo, hi); }
    void emit(CombatEventKind kind, Side side = Side::Left, int a = 0, int b = 0, int c = 0, int d = 0) {
        if (observer_)
            observer_->onCombatEvent({kind, side, static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                      static_cast<std::int16_t>(c), static_cast<std::int16_t>(d)});
    }
    void sound(int slot, bool wait) { emit(CombatEventKind::Sound, Side::Left, slot, wait ? 1 : 0); }

    // --- set-up ---
    void normaliseSide(Side side);
    void placeSides();
    void normaliseShields();
    void resetWeapons(Side side);

    // --- step ---
    bool battleIsOver() const;
    void clearOneStepPictures();
    void moveSides();
    void revealHiddenSides();
    void radioChatter();
    void updateDistance();

    // --- beams ---
    void beamsAtEnemy(Side side);
    void beamsAtFighters(Side side);
    bool chargeBarsShown() const;
    void battleCry(Side side, bool wait);
    void showShield(Side side);
    void beamSound(std::int16_t beamType);

    // --- fighters ---
    void fighterLaunchPhase();
    void turnLandAndMove(int slot);
    void strikes(int slot);
    void dogfights();

    // --- end ---
    void returnFighters();
    void destroySide(Side side);
    void captureMessage(Side side);

    CombatState& s_;
    const CombatRules& rules_;
    CombatObserver* observer_;
};

}  // namespace vk::combat_detail
