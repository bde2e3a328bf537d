// A loaded race for the starbase tests: the cargo race (two own ships with
// fighter bays over an own planet with a starbase, a foreign ship beside
// them, a torpedo ship alone in space) with a stocked base and a second own
// base, and readers of the starbase records that reached the data files.
#pragma once

#include <gtest/gtest.h>

#include "ships/cargo_fixture.h"
#include "planets/planet_selection.h"
#include "store/spec_tables.h"

namespace vk::test {

inline constexpr std::int16_t kHome = kHomePlanet;  // 10: own, with a starbase
inline constexpr std::int16_t kOutpost = 20;        // own, with a starbase, no ships
inline constexpr std::int16_t kColony = 30;         // own, without a starbase

inline Universe StarbaseUniverse() {
    Universe u = CargoUniverse();
    PlanetRecord& home = u.planets.back();
    home.Tritanium = 600;
    home.Molybdenum = 500;
    home.Megacredits = 5000;
    StarbaseRecord& base = u.starbases.back();
    base.Defense = 20;
    base.HullTech = 3;
    base.EngineStock[1] = 4;
    base.HullStock[0] = 1;
    base.BeamStock[0] = 2;
    base.TorpedoStock[1] = 7;
    base.Fighters = 12;
    auto& outpost = u.addPlanet(kOutpost);
    outpost.Megacredits = 100;
    u.addStarbase(kOutpost);
    u.addPlanet(kColony);
    return u;
}

// The home base's techs at 10 (engines 6), hulls in slots 1 and 2, and
// enough to build a few of everything.
inline Universe ShipBuildingUniverse() {
    Universe u = StarbaseUniverse();
    StarbaseRecord& base = u.starbases[0];
    base.HullTech = base.BeamTech = base.TorpedoTech = 10;
    base.EngineTech = 6;
    base.HullStock[1] = 2;
    PlanetRecord& home = u.planets[0];
    home.Megacredits = 20000;
    home.Tritanium = 5000;
    home.Duranium = 6000;
    home.Molybdenum = 4000;
    return u;
}

inline StarbaseRecord BaseOnDisk(const std::filesystem::path& game, int id) {
    return DecodeStarbase(RecordBytesOnDisk(game, kStarbaseFileStem, kStarbaseRecordSize, id));
}
inline Bytes BaseBytesOnDisk(const std::filesystem::path& game, int id) {
    return RecordBytesOnDisk(game, kStarbaseFileStem, kStarbaseRecordSize, id);
}

// Makes `planetId` current as the starbase screen does and reads its records.
inline void SelectBase(std::int16_t planetId) {
    auto& records = CurrentRecords();
    records.CurrentPlanetId = planetId;
    const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planetId)];
    if (entry.PlanetRecordIndex > 0) ReadPlanet(records, entry.PlanetRecordIndex);
    ReadAutoBuild(planetId);
    if (entry.BaseRecordIndex > 0) ReadBase(records, entry.BaseRecordIndex);
}

}  // namespace vk::test
