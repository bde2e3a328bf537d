// The rule values a battle needs from outside the combat record: the weapon
// tables, the race kind each player plays and the pictures of the hulls that
// can cloak. A plain value handed to the engine, so battles run without any
// loaded game.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/race_kinds.h"

namespace vk {

// One beam weapon or torpedo system as a battle uses it.
struct CombatWeapon {
    std::string Name;              // shown beside the side's weapons
    std::int16_t KillPower = 0;    // crew-kill value
    std::int16_t DamagePower = 0;  // damage value
};

// Race kinds with special battle rules.
inline constexpr std::int16_t kSturdyRaceKind = 2;   // beaten only at 151 damage
inline constexpr std::int16_t kCrewKillerRaceKind = 5;  // beams kill three times the crew

struct CombatRules {
    std::array<CombatWeapon, 11> beams{};      // beam types 1..10 (entry 0 unused)
    std::array<CombatWeapon, 11> torpedoes{};  // torpedo systems 1..10 (entry 0 unused)
    RaceKindTable raceKinds = DefaultRaceKinds();
    std::vector<std::int16_t> cloakPictures;   // picture numbers of the cloak-capable hulls
    std::int16_t currentPlayer = 0;            // the player watching (CurrentPlayer)
    std::array<std::string, 12> raceNames{};   // full race names of players 1..11 (entry 0 unused)

    // The race kind of an owner; 0 for an owner outside the table.
    std::int16_t raceKind(std::int16_t owner) const;
    // The full race name of an owner; "Unknown" for an owner outside 1..11.
    std::string raceName(std::int16_t owner) const;
    bool isCloakPicture(std::int16_t picture) const;
};

// The picture numbers of the hulls that can cloak, from the hull table given
// as picture number per hull id (index = hull id, entry 0 unused).
std::vector<std::int16_t> CloakPictures(const std::vector<std::int16_t>& hullPictures);

struct SpecTables;

// The rules of a battle from the loaded specification tables: weapon values
// and names, the cloak pictures of the hull table, the race names, the race
// kinds and the player watching.
CombatRules CombatRulesFromSpecs(const SpecTables& specs, const RaceKindTable& raceKinds,
                                 std::int16_t currentPlayer);

}  // namespace vk
