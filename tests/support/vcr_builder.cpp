/*
 * Builds combat records, their rules and the file that holds them. A side starts with plain
 * defaults and gains weapons through chained calls; two sides and a seed then make a battle
 * record.
 */
#include "support/vcr_builder.h"

#include "support/temp_dir.h"

namespace vk::test {

VcrSideBuilder::VcrSideBuilder(std::string name) {
    side_.Name = std::move(name);
    side_.Id = 1;
    side_.Owner = 1;
    side_.Mass = 100;
    side_.Crew = 100;
    side_.Picture = 1;
}

VcrSideBuilder& VcrSideBuilder::beams(std::int16_t type, std::int16_t count) {
    side_.BeamType = type;
    side_.BeamCount = count;
    return *this;
}

VcrSideBuilder& VcrSideBuilder::torpedoes(std::int16_t type, std::int16_t launchers, std::int16_t torps) {
    side_.TorpType = type;
    side_.Launchers = launchers;
    side_.Ammo = torps;
    return *this;
}

// Shares the Ammo field with torpedoes(), so the later call wins: torpedoes(4, 2, 30) followed by
// fighters(5, 20) leaves 20, with the launchers still set.
VcrSideBuilder& VcrSideBuilder::fighters(std::int16_t bays, std::int16_t fighters) {
    side_.Bays = bays;
    side_.Ammo = fighters;
    return *this;
}

VcrRecord ShipBattleRecord(std::int32_t seed, const VcrSide& left, const VcrSide& right) {
    VcrRecord record;
    record.Seed = seed;
    record.BattleKind = kShipBattle;
    record.Left = left;
    record.Right = right;
    return record;
}

// Starts as a ship battle with the planet on the right, then changes the kind.
VcrRecord PlanetBattleRecord(std::int32_t seed, const VcrSide& ship, const VcrSide& planet) {
    VcrRecord record = ShipBattleRecord(seed, ship, planet);
    record.BattleKind = kPlanetBattle;
    record.Spare = 50;
    return record;
}

void WriteVcrFile(const std::filesystem::path& path, std::span<const VcrRecord> records) {
    WriteFile(path, EncodeVcrFile(records));
}

// Values follow from the index, so a test can work them out: beam 3 gets 3 and 6, torpedo 3 gets 6
// and 9. Entry 0 of each table is left as constructed.
CombatRules TestCombatRules() {
    CombatRules rules;
    for (std::int16_t t = 1; t <= 10; ++t) {
        rules.beams[t] = {"Beam " + std::to_string(t), t, static_cast<std::int16_t>(2 * t)};
        rules.torpedoes[t] = {"Torpedo " + std::to_string(t), static_cast<std::int16_t>(2 * t),
                              static_cast<std::int16_t>(3 * t)};
    }
    for (std::size_t race = 1; race <= 11; ++race) rules.raceNames[race] = "Race " + std::to_string(race);
    return rules;
}

}  // namespace vk::test
