/*
 * Turns the simulator's boxes and choices into a combat record. CheckSimBox makes a number of a
 * typed text, SimBoxField gives the input field that belongs to a box, and BuildSimBattle builds a
 * ship or planet battle from the inputs. A ship takes its hull values first, then the inputs, then
 * the cuts and bonuses in a fixed order, because each step works on what the one before it left. A
 * planet's weapons are instead worked out from its defence and its starbase.
 */
#include "combat/simulator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "combat/numbers16.h"
#include "store/number_text.h"

namespace vk {

namespace {

constexpr std::int16_t kPlanetBattleSpare = 50;
constexpr std::int16_t kFirstSideId = 1;
constexpr std::int16_t kSecondSideId = 2;
constexpr std::int16_t kPlanetPicture = 1;
constexpr const char* kSimPlanetName = "Sim Planet";

// A box's rule: a value above `high` or below `low` is replaced by `shown`;
// a text longer than `maxLength` (after trimming blanks) is replaced first.
struct BoxRule {
    std::string_view defaultText;
    // An empty bound is not checked at all, so a damage below 0 passes its rule.
    std::optional<int> high;
    std::optional<int> low;
    std::string_view shown;
    std::size_t maxLength = 0;  // 0: any length
};

constexpr BoxRule kDamageRule{"0", 150, std::nullopt, "150"};
constexpr BoxRule kShieldRule{"100", 100, std::nullopt, "100"};
constexpr BoxRule kCrewRule{"2000", 9000, std::nullopt, "9000", 4};
constexpr BoxRule kBeamRule{"10", 10, std::nullopt, "10"};
constexpr BoxRule kFishRule{"900", 9000, std::nullopt, "9000"};
// The replacement need not be the nearest bound: an engine of 0 becomes 9.
constexpr BoxRule kEngineRule{"9", std::nullopt, 1, "9"};

const BoxRule& RuleOf(SimBox box) {
    // The box's enum value is the index, so the rows must keep the order of SimBox.
    static constexpr std::array<BoxRule, kSimBoxCount> kRules{{
        kDamageRule, kDamageRule, kShieldRule, kShieldRule, kCrewRule, kCrewRule, kBeamRule, kBeamRule,
        kBeamRule, kBeamRule, kFishRule, kFishRule, kEngineRule, kEngineRule,
        {"0", 300, std::nullopt, "300"},  // shield bonus
        {"0", 900, std::nullopt, "900"},  // planet defence
        {"100", 100, 0, "100"},           // planet shield
        {"0", 900, 0, "0"},               // base defence
        {"10", 100, 0, "10"},             // base beam tech
        {"60", 60, 0, "60"},              // base fighters
    }};
    return kRules[static_cast<std::size_t>(box)];
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

// These figures match the default texts in the rule table, so fields and boxes start out alike;
// change both together.
VcrRecord SimInputs::DefaultSimRecord() {
    VcrRecord r;
    for (Side s : {Side::Left, Side::Right}) {
        VcrSide& side = r.side(s);
        side.Owner = s == Side::Left ? 3 : 4;
        side.BeamType = 10;
        side.TorpType = 10;
        side.Shield = 100;
        side.Damage = 0;
        side.Crew = 2000;
        side.BeamCount = 10;
        side.Launchers = 10;
        side.Ammo = 900;
    }
    return r;
}

std::string_view SimBoxDefaultText(SimBox box) { return RuleOf(box).defaultText; }

// Returns a reference into `in`, so a caller can store a checked value through it; it lasts only
// as long as `in`.
std::int16_t& SimBoxField(SimInputs& in, SimBox box) {
    VcrSide& left = in.side.Left;
    VcrSide& right = in.side.Right;
    switch (box) {
        case SimBox::Damage1: return left.Damage;
        case SimBox::Damage2: return right.Damage;
        case SimBox::Shield1: return left.Shield;
        case SimBox::Shield2: return right.Shield;
        case SimBox::Crew1: return left.Crew;
        case SimBox::Crew2: return right.Crew;
        case SimBox::Beam1: return left.BeamCount;
        case SimBox::Beam2: return right.BeamCount;
        case SimBox::Torp1: return left.Launchers;
        case SimBox::Torp2: return right.Launchers;
        case SimBox::Fish1: return left.Ammo;
        case SimBox::Fish2: return right.Ammo;
        case SimBox::Engine1: return in.EngineLeft;
        case SimBox::Engine2: return in.EngineRight;
        case SimBox::Bonus: return in.ShieldBonus;
        case SimBox::Defense: return in.PlanetDefense;
        case SimBox::PShield: return in.PlanetShield;
        case SimBox::BDefense: return in.BaseDefense;
        case SimBox::BBeamTech: return in.BaseBeamTech;
        case SimBox::BFighters: return in.BaseFighters;
    }
    return in.ShieldBonus;
}

double SimBoxNumber(std::string_view text) {
    // In a text of nothing but blanks the search finds no position; the minimum turns that into
    // the full length, so the cut stays within the text.
    text.remove_prefix(std::min(text.find_first_not_of(" \t"), text.size()));
    // A long run of digits reads as a large number, or as an infinity.
    return LeadingDecimalValue(text, ExponentPart::Stop).value_or(0);
}

SimBoxValue CheckSimBox(SimBox box, std::string_view text) {
    const BoxRule& rule = RuleOf(box);
    const auto replaced = [&rule] {
        return SimBoxValue{static_cast<std::int16_t>(SimBoxNumber(rule.shown)), std::string(rule.shown)};
    };
    // Length is judged before value: a crew of "00500" has five characters and becomes 9000,
    // although 500 is within range.
    if (rule.maxLength > 0 && TrimBlanks(text).size() > rule.maxLength) return replaced();
    // Rounding comes before the bounds, and halves go to the even number: a damage of 150.5
    // becomes 150 and passes.
    const double read = std::nearbyint(SimBoxNumber(text));
    if (rule.high && read > *rule.high) return replaced();
    if (rule.low && read < *rule.low) return replaced();
    // Rules with an open end let large values reach this point, and converting them unheld to 16
    // bits would be undefined. An engine of 40000 is held at 32767, and the new text is returned
    // so that the box can agree with the field.
    const double held = std::clamp(read, -32768.0, 32767.0);
    if (held != read) return {static_cast<std::int16_t>(held), std::to_string(static_cast<int>(held))};
    // No text means that the box may keep what was typed.
    return {static_cast<std::int16_t>(held), std::nullopt};
}

std::string EngineKeyText(int keyAscii) {
    if (keyAscii >= '0' && keyAscii <= '9') return std::string(1, static_cast<char>(keyAscii));
    // Any other key gives "0", which CheckSimBox turns into 9 for an engine box.
    return "0";
}

std::string SimHullLine(const HullSpec& hull, int h) {
    std::string name = hull.Name;
    // Cuts or pads the name to 30 characters, so that the bracket starts at the same column in
    // every line.
    name.resize(30, ' ');
    return name + std::string(19, ' ') + "(" + StrForm(h) + " )";
}

std::int16_t SimHullOfLine(std::string_view line) {
    // The search runs from the end, so brackets within a hull name do no harm. A line without a
    // usable number gives 0, which the builders refuse as a hull.
    const std::size_t close = line.rfind(')');
    if (close == std::string_view::npos) return 0;
    const std::size_t open = line.rfind('(', close);
    if (open == std::string_view::npos) return 0;
    const double h = std::nearbyint(SimBoxNumber(TrimBlanks(line.substr(open + 1, close - open - 1))));
    return h < 1 || h > 32767 ? 0 : static_cast<std::int16_t>(h);
}

// These are the same four hull values that HullLimits and BeamLimit later hold a side to, with
// cargo as the limit for ammo.
SimHullTexts HullBoxTexts(const HullSpec& hull) {
    return {std::to_string(hull.BeamCount), std::to_string(hull.TorpedoLaunchers), std::to_string(hull.Cargo),
            std::to_string(hull.Crew)};
}

// --- building a battle ------------------------------------------------------------------

namespace {

// One side's hull and engine, as a run uses them (engines held to 1..9).
struct SideParts {
    // Held by reference, so the parts must not outlive the hull they point to.
    const HullSpec& hull;
    std::int16_t engine;
};

SideParts PartsOf(const SpecTables& specs, std::int16_t hull, std::int16_t engine) {
    return {HullSpecOf(specs, hull), std::clamp<std::int16_t>(engine, 1, kEngineCount)};
}

// A random value of 0 gives seed 1, 0.5 gives 51, and 1.0 would give 101 but is held at 100. All
// of these lie within the range IsValidCombatSeed accepts.
std::int32_t SeedOf(double random) { return std::clamp(static_cast<std::int32_t>(random * 100) + 1, 1, 100); }

// The side's hull, with the shield bonus's extra mass and the picture of the
// largest hull with the best engine.
void TakeHull(VcrSide& side, const SideParts& parts, const SpecTables& specs, std::int16_t shieldBonus) {
    side.Picture = parts.hull.PictureNumber;
    side.Mass = parts.hull.Mass;
    if (shieldBonus > 0)
        side.Mass = RoundToInt16(EngineSpecOf(specs, parts.engine).Cost / 100.0 * shieldBonus + side.Mass);
    if (side.Picture == 16 && parts.engine == 9) side.Picture = 30;
    // Cut to the length of a name in the record.
    side.Name = parts.hull.Name.substr(0, std::min<std::size_t>(kVcrNameLength, parts.hull.Name.size()));
}

// The armament the inputs give a side; its bays are the hull's.
void TakeInputs(VcrSide& side, const VcrSide& input, const SideParts& parts, std::int16_t id) {
    // The weapon counts are taken as entered; the later steps bring them down to what damage and
    // hull allow.
    side.Damage = input.Damage;
    side.Crew = input.Crew;
    side.Id = id;
    side.Owner = input.Owner;
    side.BeamType = input.BeamType;
    side.BeamCount = input.BeamCount;
    side.Bays = parts.hull.FighterBays;
    side.TorpType = input.TorpType;
    side.Ammo = input.Ammo;
    side.Launchers = input.Launchers;
    side.Shield = input.Shield;
}

// Damage takes weapons away (except from race 1): at most 10 less a tenth of
// the damage of each kind.
void DamageCut(VcrSide& side) {
    if (side.Owner == 1) return;
    // Damage of 35 gives a cap of 10 - 3 = 7, and damage of 100 or more gives 0. It is a cap, not
    // a subtraction: four beams at damage 35 stay four.
    const std::int16_t cap = static_cast<std::int16_t>(std::max(10 - side.Damage / 10, 0));
    for (std::int16_t* weapon : {&side.Bays, &side.Launchers, &side.BeamCount})
        if (*weapon > cap) *weapon = cap;
}

void RaceOneBonus(VcrSide& side) {
    if (side.Owner != 1) return;
    // Only a ship that has bays gains more. HullLimits does not touch bays, so the extra three
    // remain.
    if (side.Bays > 0) side.Bays = Add16(side.Bays, 3);
    side.Mass = Add16(side.Mass, 50);
    // A shield of 80 would reach 105 and is held at 100.
    side.Shield = std::min<std::int16_t>(Add16(side.Shield, 25), 100);
}

void HullLimits(VcrSide& side, const HullSpec& hull) {
    side.Crew = std::min(side.Crew, hull.Crew);
    side.Ammo = std::min(side.Ammo, hull.Cargo);
    side.Launchers = std::min(side.Launchers, hull.TorpedoLaunchers);
}

void NoTorpedoesWithBays(VcrSide& side) {
    // This runs after DamageCut and HullLimits, so launchers that either of them brought to 0 lose
    // their torpedo type as well.
    if (side.Bays > 0 || side.Launchers == 0) {
        side.Launchers = 0;
        side.TorpType = 0;
    }
}

void BeamLimit(VcrSide& side, const HullSpec& hull) { side.BeamCount = std::min(side.BeamCount, hull.BeamCount); }

// The planet's defences (and its starbase's) turned into weapons: beams by
// the root of the defence, fighters and bays by its root and the base's
// fighters. A negative defence counts as none.
void BuildPlanet(VcrSide& planet, SimInputs& in) {
    // Example: a defence of 200 without a base gives beam type 10, 14 bays, 14 fighters and crew,
    // 8 beams and mass 300. A base with defence 100 and 60 fighters raises these to 19 bays, 74
    // fighters and crew, 10 beams and mass 400.
    const double d = std::max<std::int16_t>(in.PlanetDefense, 0);
    std::int16_t tech = RoundToInt16(std::sqrt(d / 2));
    // The held value is written back to the inputs even without a starbase, so an accepted box
    // value of 50 becomes 10 there. This is why the planet path needs inputs it can change.
    in.BaseBeamTech = std::clamp<std::int16_t>(in.BaseBeamTech, 1, 10);
    double fighters = 0;
    double baseDefense = 0;
    if (in.starbase) {
        fighters = in.BaseFighters;
        baseDefense = in.BaseDefense;
        tech = std::max(tech, in.BaseBeamTech);
    }
    // A defence of 0 gives a root of 0, but beam types start at 1; a defence of 900 gives 21 and
    // is held at 10.
    tech = std::clamp<std::int16_t>(tech, 1, 10);
    planet.Bays = RoundToInt16(std::sqrt(d) + (fighters > 0 ? 5 : 0));
    planet.Ammo = RoundToInt16(std::sqrt(d) + fighters);
    // The crew copies the fighter count, so the ammo must be set first.
    planet.Crew = planet.Ammo;
    planet.BeamCount = std::min<std::int16_t>(RoundToInt16(std::sqrt((d + baseDefense) / 3)), 10);
    planet.BeamType = tech;
    planet.Name = kSimPlanetName;
    planet.Mass = RoundToInt16(d + baseDefense + 100);
    planet.Picture = kPlanetPicture;
    // A planet without defence of its own has no shield, whatever the shield box or the starbase
    // says.
    planet.Shield = d == 0 ? 0 : in.PlanetShield;
}

}  // namespace

std::optional<VcrRecord> BuildShipBattle(const SimInputs& in, const SpecTables& specs, SimRandom random) {
    if (in.HullLeft < 1 || in.HullRight < 1) return std::nullopt;
    const SideParts left = PartsOf(specs, in.HullLeft, in.EngineLeft);
    const SideParts right = PartsOf(specs, in.HullRight, in.EngineRight);
    VcrRecord r;
    r.BattleKind = kShipBattle;
    r.Seed = SeedOf(random.seed);
    r.Spare = 0;
    TakeHull(r.Left, left, specs, in.ShieldBonus);
    TakeHull(r.Right, right, specs, in.ShieldBonus);
    TakeInputs(r.Left, in.side.Left, left, kFirstSideId);
    TakeInputs(r.Right, in.side.Right, right, kSecondSideId);
    // A carrier often meets a heavier second ship than the one chosen.
    if (static_cast<float>(random.carrier) > 0.4f && r.Right.Mass > 140 && r.Left.Bays > 0)
        r.Right.Mass = Add16(r.Right.Mass, 360);
    DamageCut(r.Left);
    DamageCut(r.Right);
    RaceOneBonus(r.Left);
    RaceOneBonus(r.Right);
    HullLimits(r.Left, left.hull);
    HullLimits(r.Right, right.hull);
    NoTorpedoesWithBays(r.Left);
    NoTorpedoesWithBays(r.Right);
    BeamLimit(r.Left, left.hull);
    BeamLimit(r.Right, right.hull);
    return r;
}

std::optional<VcrRecord> BuildPlanetBattle(SimInputs& in, const SpecTables& specs, SimRandom random) {
    if (in.HullLeft < 1) return std::nullopt;
    const SideParts left = PartsOf(specs, in.HullLeft, in.EngineLeft);
    VcrRecord r;
    r.BattleKind = kPlanetBattle;
    r.Seed = SeedOf(random.seed);
    r.Spare = kPlanetBattleSpare;
    TakeHull(r.Left, left, specs, in.ShieldBonus);
    r.Right.Damage = 0;
    TakeInputs(r.Left, in.side.Left, left, kFirstSideId);
    // From the right side's inputs the planet takes only its owner; damage, launchers and torpedo
    // type are 0, and BuildPlanet fills in the rest.
    r.Right.Id = kSecondSideId;
    r.Right.Owner = in.side.Right.Owner;
    DamageCut(r.Left);
    RaceOneBonus(r.Left);
    HullLimits(r.Left, left.hull);
    NoTorpedoesWithBays(r.Left);
    r.Right.Launchers = 0;
    r.Right.TorpType = 0;
    BeamLimit(r.Left, left.hull);
    BuildPlanet(r.Right, in);
    return r;
}

std::optional<VcrRecord> BuildSimBattle(SimInputs& inputs, const SpecTables& specs, SimRandom random) {
    // Only the planet path may change `inputs`; the ship path takes them as const.
    return inputs.planet ? BuildPlanetBattle(inputs, specs, random) : BuildShipBattle(inputs, specs, random);
}

}  // namespace vk
