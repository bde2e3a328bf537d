/*
 * Copies what a battle needs out of the specification tables into one CombatRules value and
 * answers lookups on it. The weapon, hull and race tables are walked by their 1-based ids, with
 * names trimmed and negative powers raised to 0 for the weapons. The hull pictures pass through
 * CloakPictures, and isCloakPicture later searches the result.
 */
#include "combat/combat_rules.h"

#include <algorithm>

#include "store/bytes.h"
#include "store/files.h"
#include "store/rule_tables.h"
#include "store/spec_tables.h"

namespace vk {

std::int16_t CombatRules::raceKind(std::int16_t owner) const { return RaceKindIn(raceKinds, owner); }

std::string CombatRules::raceName(std::int16_t owner) const {
    // The check also keeps the index inside the array and away from its unused entry 0.
    if (owner < 1 || owner > 11) return "Unknown";
    return raceNames[static_cast<std::size_t>(owner)];
}

bool CombatRules::isCloakPicture(std::int16_t picture) const {
    // The match is by picture, not by hull, so a hull that shares its picture with a cloaking one
    // counts too.
    return std::find(cloakPictures.begin(), cloakPictures.end(), picture) != cloakPictures.end();
}

std::vector<std::int16_t> CloakPictures(const std::vector<std::int16_t>& hullPictures) {
    std::vector<std::int16_t> pictures;
    // The walk ends at the shorter of the table and id 105. Hulls sharing a picture add it twice,
    // which does not disturb the search.
    for (std::size_t hull = 1; hull < hullPictures.size() && hull <= 105; ++hull)
        if (HullCanCloak(static_cast<std::int16_t>(hull)) != 0) pictures.push_back(hullPictures[hull]);
    return pictures;
}

CombatRules CombatRulesFromSpecs(const SpecTables& specs, const RaceKindTable& raceKinds,
                                 std::int16_t currentPlayer) {
    // A negative kill or damage power in a specification file counts as 0: a
    // weapon never heals what it hits.
    const auto power = [](std::int16_t value) { return std::max<std::int16_t>(value, 0); };
    CombatRules rules;
    for (int t = 1; t <= kBeamCount; ++t) {
        const BeamSpec& beam = BeamSpecOf(specs, t);
        rules.beams[static_cast<std::size_t>(t)] = {TrimRight(beam.Name), power(beam.KillPower),
                                                    power(beam.DamagePower)};
    }
    for (int t = 1; t <= kTorpedoCount; ++t) {
        const TorpedoSpec& torpedo = TorpedoSpecOf(specs, t);
        rules.torpedoes[static_cast<std::size_t>(t)] = {TrimRight(torpedo.Name), power(torpedo.KillPower),
                                                        power(torpedo.DamagePower)};
    }
    // One extra entry lets the hull id serve as the index, as CloakPictures expects.
    std::vector<std::int16_t> hullPictures(kHullCount + 1, 0);
    for (int h = 1; h <= kHullCount; ++h) hullPictures[static_cast<std::size_t>(h)] = HullSpecOf(specs, h).PictureNumber;
    rules.cloakPictures = CloakPictures(hullPictures);
    for (int race = 1; race <= 11; ++race) rules.raceNames[static_cast<std::size_t>(race)] = RaceName(specs, race, 1);
    rules.raceKinds = raceKinds;
    rules.currentPlayer = currentPlayer;
    return rules;
}

}  // namespace vk
