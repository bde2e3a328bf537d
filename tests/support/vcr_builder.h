// Hand-built combat records and recording files for the combat tests, with
// a set of weapon values that make hits easy to work out by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "combat/combat_rules.h"
#include "combat/vcr_record.h"

namespace vk::test {

// One side of a record, built field by field. Starts as an unarmed ship of
// owner 1, mass 100, crew 100, no damage and no shield.
class VcrSideBuilder {
public:
    explicit VcrSideBuilder(std::string name = "Test Ship");

    VcrSideBuilder& id(std::int16_t v) { side_.Id = v; return *this; }
    VcrSideBuilder& owner(std::int16_t v) { side_.Owner = v; return *this; }
    VcrSideBuilder& mass(std::int16_t v) { side_.Mass = v; return *this; }
    VcrSideBuilder& crew(std::int16_t v) { side_.Crew = v; return *this; }
    VcrSideBuilder& damage(std::int16_t v) { side_.Damage = v; return *this; }
    VcrSideBuilder& shield(std::int16_t v) { side_.Shield = v; return *this; }
    VcrSideBuilder& picture(std::int16_t v) { side_.Picture = v; return *this; }
    VcrSideBuilder& beams(std::int16_t type, std::int16_t count);
    VcrSideBuilder& torpedoes(std::int16_t type, std::int16_t launchers, std::int16_t torps);
    VcrSideBuilder& fighters(std::int16_t bays, std::int16_t fighters);

    VcrSide build() const { return side_; }
    operator VcrSide() const { return side_; }

private:
    VcrSide side_;
};

VcrRecord ShipBattleRecord(std::int32_t seed, const VcrSide& left, const VcrSide& right);
VcrRecord PlanetBattleRecord(std::int32_t seed, const VcrSide& ship, const VcrSide& planet);

// Writes a combat-recording file holding `records`.
void WriteVcrFile(const std::filesystem::path& path, std::span<const VcrRecord> records);

// Weapon values for tests: beam type t has damage value 2t and crew-kill
// value t; torpedo system t has damage value 3t and crew-kill value 2t.
// Race kinds are the players' own numbers; player n's race is "Race n".
CombatRules TestCombatRules();

}  // namespace vk::test
