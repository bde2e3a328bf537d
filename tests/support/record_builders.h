// Test builders for the race's record files: ships, planets and starbases
// with plausible values, and a race's SHIP/PDATA/BDATA file pairs with their
// checksum file written into a folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "store/gen_record.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"

namespace vk::test {

// A ship in space at (2000 + id, 2000 - id) with engines, beams, crew,
// some cargo, a name "Ship <id>" and the friendly code "abc".
ShipRecord MakeShip(std::int16_t id, std::int16_t owner = 1);
// A settled planet with structures, minerals, colonists and taxes.
PlanetRecord MakePlanet(std::int16_t id, std::int16_t owner = 1);
// A starbase with some tech, defence and a few parts in storage.
StarbaseRecord MakeStarbase(std::int16_t id, std::int16_t owner = 1);

// One race's records as the unpacker leaves them (".DAT" equal to ".DIS").
struct RaceRecords {
    int race = 1;
    std::vector<ShipRecord> ships;
    std::vector<PlanetRecord> planets;
    std::vector<StarbaseRecord> bases;
    std::string halfB = "HbValue123";  // source of the signature blocks

    // Convenience: `count` ships (ids 1..count), planets and starbases.
    static RaceRecords Numbered(int race, int ships, int planets, int bases);
};

// The bytes of CONTRL<n>.DAT holding the sum of every record of `records`.
Bytes BuildChecksumFile(const RaceRecords& records);

// Writes SHIP<n>, PDATA<n>, BDATA<n> (.DAT and .DIS) and CONTRL<n>.DAT.
void WriteRaceRecordFiles(const std::filesystem::path& folder, const RaceRecords& records);

// A game status record of `race` as an unpack leaves it: timestamp
// "01-02-203312:00:00", a few scores, host values, turn number `turn`.
GenRecord MakeGen(int race, std::int16_t turn = 1);
// Writes GEN<n>.DAT whole (157 bytes).
void WriteGenFile(const std::filesystem::path& folder, int race, const GenRecord& gen);

// Opens the ship, planet, starbase and checksum files of race `race` in
// `folder` into the slots, as the race load does (fails the test when one
// is missing).
void OpenRecordSlots(RecordState& state, const std::filesystem::path& folder, int race);

}  // namespace vk::test
