// Set-up of a battle: checks and normalises the record and resets every
// piece of battle state, so no battle inherits anything of the one before.
#include "combat/battle_engine.h"

namespace vk {

std::string InvalidSeedText() {
    return "This is not a valid Pelorin VCR!\nIf the is a Drevik game please use VCR player like Cantrex";
}

std::string DamagedRecordText() {
    return "This combat recording is damaged (a side has a negative mass) and cannot be played.";
}

namespace combat_detail {

namespace {

// A hit is scaled by 80 / (mass + 1): a negative mass would divide by zero or
// turn hits into repairs, so such a record is refused like a bad seed.
bool HasNegativeMass(const VcrRecord& r) { return r.Left.Mass < 0 || r.Right.Mass < 0; }

constexpr std::int16_t kLeftStart = 30;
constexpr std::int16_t kRightStartShip = 610;
constexpr std::int16_t kRightStartPlanet = 570;

std::int16_t ShieldOffsetForMass(std::int16_t mass) {
    if (mass < 100) return 110;
    if (mass < 400) return 100;
    return 90;
}

}  // namespace

// Weapon and picture normalisation of one side: a side with fighter bays has
// no torpedo system, unknown systems become none, beam types stop at 10, and
// the largest hull of its kind gets its own pictures.
void BattleEngine::normaliseSide(Side side) {
    VcrSide& r = record(side);
    if (!(r.TorpType >= 1 && r.TorpType <= 10 && r.Bays == 0)) r.TorpType = 0;
    if (r.BeamType > 10) r.BeamType = 10;
    if (r.Picture == 33 && r.Mass > 700) {
        r.Picture = 152;
        if (r.BeamCount > 6) r.Picture = 153;
    }
}

void BattleEngine::placeSides() {
    s_.RandomIndex = s_.record.Seed;
    battle(Side::Left).X = kLeftStart;
    battle(Side::Right).X = s_.record.BattleKind == kShipBattle ? kRightStartShip : kRightStartPlanet;
    for (SideBattleState& b : s_.sides) b.DrawX = b.X;
    s_.Distance = static_cast<std::int16_t>(battle(Side::Right).X - battle(Side::Left).X);
}

void BattleEngine::normaliseShields() {
    for (Side side : {Side::Left, Side::Right}) {
        VcrSide& r = record(side);
        r.Shield = std::min<std::int16_t>(r.Shield, Add16(100, -r.Damage));
    }
    const auto unarmed = [](const VcrSide& r) { return r.BeamCount == 0 && r.Launchers == 0 && r.Bays == 0; };
    if (unarmed(s_.record.Left)) s_.record.Left.Shield = 0;
    if (s_.record.BattleKind == kShipBattle && unarmed(s_.record.Right)) s_.record.Right.Shield = 0;
    if (s_.record.BattleKind == kPlanetBattle && s_.record.Right.Crew < 1) s_.record.Right.Shield = 0;
}

// Fighters, charges and maximum damage of one side: a side with its shield
// at exactly 100 starts with every beam and launcher charged.
void BattleEngine::resetWeapons(Side side) {
    SideBattleState& b = battle(side);
    b.FighterState.fill(0);
    b.FighterX.fill(0);
    const bool fresh = record(side).Shield == 100;
    b.BeamCharge.fill(fresh ? 100 : 0);
    b.LauncherCharge.fill(fresh ? 30 : 0);
    b.BeamCharge[0] = b.LauncherCharge[0] = 0;
    b.MaxDamage = rules_.raceKind(record(side).Owner) == kSturdyRaceKind ? 151 : 100;
    b.ShieldOffset = ShieldOffsetForMass(record(side).Mass);
}

bool BattleEngine::setUp() {
    s_.message.clear();
    s_.Distance = 0;
    s_.CurrentBeamType = 0;
    for (Side side : {Side::Left, Side::Right}) {
        SideBattleState& b = battle(side);
        b.BattleCry = b.ShieldShown = b.HitFlash = b.BoomShown = 0;
        b.Hidden = rules_.isCloakPicture(record(side).Picture) ? 1 : 0;
        normaliseSide(side);
    }
    if (!IsValidCombatSeed(s_.record.Seed) || HasNegativeMass(s_.record)) {
        s_.BattleRunning = 0;
        s_.message = IsValidCombatSeed(s_.record.Seed) ? DamagedRecordText() : InvalidSeedText();
        emit(CombatEventKind::Refused);
        return false;
    }
    placeSides();
    normaliseShields();
    s_.SubTick = 0;
    s_.StepCount = 0;
    for (Side side : {Side::Left, Side::Right}) resetWeapons(side);
    s_.BattleRunning = 1;
    const VcrRecord& r = s_.record;
    s_.BattleMusicSlot = std::clamp<std::int16_t>(r.Left.Mass < r.Right.Mass ? r.Right.Owner : r.Left.Owner, 1, 11);
    emit(CombatEventKind::SetUp);
    return true;
}

}  // namespace combat_detail

}  // namespace vk
