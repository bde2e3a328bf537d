// The per-id tables of the loaded race that every screen reads: where each
// ship and planet is, who owns it, and where its own record lies in the
// race's data files; with the counts and flags the race load sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "store/records.h"

namespace vk {

// One ship id's entry (ShipTable).
struct ShipEntry {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Owner = 0;          // 0 = unknown, 1..11 a race, 12 kept as read
    std::int16_t Mass = 0;
    std::int16_t RecordIndex = 0;    // record number in SHIP<n>.DAT; 0 = not an own ship
    std::int16_t HyperjumpMark = 0;  // 1000 for an own ship coded "HYP"
    std::int16_t WaypointDx = 0;     // own ships: waypoint offset; contacts: movement vector
    std::int16_t WaypointDy = 0;
    std::int16_t AtPlanetMark = 0;   // 1 on a planet, 2 own ship on a planet
};

// One planet id's entry (PlanetTable).
struct PlanetEntry {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Owner = 0;              // owner of the own record; 0 without one
    std::int16_t PlanetRecordIndex = 0;  // record number in PDATA<n>.DAT; 0 = none
    std::int16_t BaseRecordIndex = 0;    // record number in BDATA<n>.DAT; 0 = no starbase
    std::int32_t SuppliesSold = 0;       // sold since the race was loaded (for the undo)
};

// Index = id; entry 0 is unused.
using ShipTable = std::array<ShipEntry, kMaxShipId + 1>;
using PlanetTable = std::array<PlanetEntry, kMaxPlanetId + 1>;

struct RaceTables {
    ShipTable ships{};
    PlanetTable planets{};
    // NativeRaceMap: character code = native race 1..10 of a planet with
    // natives, else code 0; index = planet id.
    std::string nativeRaceMap = std::string(kMaxPlanetId + 1, '\0');
    std::int16_t shipCount = 0;   // ShipCount: highest ship id held, at most 999
    std::int16_t baseCount = 0;   // BaseCount: highest starbase id, at most 500
    std::int16_t raceLoaded = 0;  // RaceLoaded: 1 while the loaded race may save its preferences
    std::int16_t raceNamesSwitch = -1;  // RaceNamesSwitch: the race-name option (RN.DAT), -1 = on
};

// The tables of the program's loaded race.
RaceTables& CurrentRaceTables();

inline bool IsShipId(int id) { return id >= 1 && id <= kMaxShipId; }
inline bool IsPlanetId(int id) { return id >= 1 && id <= kMaxPlanetId; }
// In range of a table (entry 0 included).
inline bool FitsShipTable(int id) { return id >= 0 && id <= kMaxShipId; }
inline bool FitsPlanetTable(int id) { return id >= 0 && id <= kMaxPlanetId; }
// The place of an object id in a table indexed by id.
inline std::size_t Index(int id) { return static_cast<std::size_t>(id); }
// A ship's entry; entry 0 (no ship) for an id outside the table.
inline const ShipEntry& ShipEntryOf(const ShipTable& ships, int id) {
    return ships[static_cast<std::size_t>(FitsShipTable(id) ? id : 0)];
}

}  // namespace vk
