/*
 * Builds record structs with fixed, plausible values and writes them out as the files of one race.
 * RaceRecords carries the lists from Numbered to WriteRaceRecordFiles, which encodes each list
 * twice, as .DAT and .DIS, and adds the checksum file worked out from the same records.
 * OpenRecordSlots then opens the .DAT files by the same stems and race number, so the files have
 * to be written to the folder first.
 */
#include "support/record_builders.h"

#include <gtest/gtest.h>

#include "store/files.h"
#include "support/temp_dir.h"

namespace vk::test {

// The place depends on the id, so that ships of different ids stand apart: id 7 gives X 2007 and Y
// 1993.
ShipRecord MakeShip(std::int16_t id, std::int16_t owner) {
    ShipRecord s;
    s.Id = id;
    s.Owner = owner;
    s.FriendlyCode = "abc";
    s.Warp = 6;
    s.X = static_cast<std::int16_t>(2000 + id);
    s.Y = static_cast<std::int16_t>(2000 - id);
    s.EngineType = 5;
    s.Hull = 15;
    s.BeamType = 3;
    s.BeamCount = 2;
    s.TorpedoType = 2;
    s.TorpedoLaunchers = 1;
    s.Ammunition = 10;
    s.Mission = 1;
    s.Crew = 102;
    s.Name = PadText("Ship " + std::to_string(id), kShipNameLength);
    s.Neutronium = 80;
    s.Tritanium = 5;
    s.Duranium = 6;
    s.Molybdenum = 7;
    s.Supplies = 20;
    s.Megacredits = 100;
    return s;
}

// Only Id and Owner differ between two planets made here; a test that needs other values sets them
// afterwards.
PlanetRecord MakePlanet(std::int16_t id, std::int16_t owner) {
    PlanetRecord p;
    p.Owner = owner;
    p.Id = id;
    p.FriendlyCode = "pqr";
    p.Mines = 20;
    p.Factories = 30;
    p.DefensePosts = 15;
    p.Neutronium = 120;
    p.Tritanium = 90;
    p.Duranium = 60;
    p.Molybdenum = 30;
    p.Colonists = 2500;
    p.Supplies = 200;
    p.Megacredits = 450;
    p.GroundNeutronium = 1000;
    p.GroundTritanium = 800;
    p.GroundDuranium = 600;
    p.GroundMolybdenum = 400;
    p.DensityNeutronium = 50;
    p.DensityTritanium = 40;
    p.DensityDuranium = 30;
    p.DensityMolybdenum = 20;
    p.ColonistTax = 7;
    p.ColonistHappiness = 100;
    p.NativeHappiness = 100;
    p.Temperature = 50;
    return p;
}

StarbaseRecord MakeStarbase(std::int16_t id, std::int16_t owner) {
    StarbaseRecord b;
    b.Id = id;
    b.Owner = owner;
    b.Defense = 50;
    b.EngineTech = 3;
    b.HullTech = 2;
    b.BeamTech = 1;
    b.TorpedoTech = 1;
    b.EngineStock[4] = 2;  // two engines of number 5
    b.HullStock[0] = 1;
    b.Fighters = 10;
    return b;
}

// Ids run from 1 without gaps in each list, so 3 ships get the ids 1, 2 and 3, and a count of 0
// leaves that list empty. halfB keeps its default.
RaceRecords RaceRecords::Numbered(int race, int ships, int planets, int bases) {
    RaceRecords r;
    r.race = race;
    const auto owner = static_cast<std::int16_t>(race);
    for (int id = 1; id <= ships; ++id) r.ships.push_back(MakeShip(static_cast<std::int16_t>(id), owner));
    for (int id = 1; id <= planets; ++id) r.planets.push_back(MakePlanet(static_cast<std::int16_t>(id), owner));
    for (int id = 1; id <= bases; ++id) r.bases.push_back(MakeStarbase(static_cast<std::int16_t>(id), owner));
    return r;
}

namespace {

template <class Record>
void PutSums(Bytes& file, RecordKind kind, const std::vector<Record>& records) {
    for (const auto& r : records) {
        // A record whose id has no place in the checksum file is passed over without a failure.
        if (const auto position = ChecksumPosition(kind, r.Id)) PutInt32(file, *position, RecordChecksum(r));
    }
}

template <class Record>
void WritePair(const std::filesystem::path& folder, const char* stem, const RaceRecords& r,
               const std::vector<Record>& records) {
    // Both files hold the same records and differ only in the signature, each made from halfB by
    // its own function.
    WriteFile(folder / RaceFileName(stem, r.race, ".DAT"), BuildRecordFile<Record>(records, DatSignature(r.halfB)));
    WriteFile(folder / RaceFileName(stem, r.race, ".DIS"), BuildRecordFile<Record>(records, DisSignature(r.halfB)));
}

void Open(RandomAccessFile& file, const std::filesystem::path& folder, const std::string& name) {
    // A failed ASSERT_TRUE leaves only this helper, not its caller, so OpenRecordSlots still tries
    // the slots that follow and reports each missing file by name.
    ASSERT_TRUE(file.open(ResolveFile(folder, name))) << name;
}

}  // namespace

Bytes BuildChecksumFile(const RaceRecords& records) {
    // Counted from 1, a four-byte sum at position p ends at p + 3, so the file ends with the sum
    // of the highest ship id. Sums of ids without a record stay 0.
    Bytes file(*ChecksumPosition(RecordKind::Ship, kMaxShipId) + 3, 0);
    PutSums(file, RecordKind::Ship, records.ships);
    PutSums(file, RecordKind::Planet, records.planets);
    PutSums(file, RecordKind::Starbase, records.bases);
    return file;
}

void WriteRaceRecordFiles(const std::filesystem::path& folder, const RaceRecords& records) {
    WritePair(folder, kShipFileStem, records, records.ships);
    WritePair(folder, kPlanetFileStem, records, records.planets);
    WritePair(folder, kStarbaseFileStem, records, records.bases);
    WriteFile(folder / RaceFileName(kChecksumFileStem, records.race, ".DAT"), BuildChecksumFile(records));
}

GenRecord MakeGen(int race, std::int16_t turn) {
    GenRecord g;
    g.Timestamp = "01-02-203312:00:00";
    for (std::size_t r = 0; r < g.Scores.size(); ++r) {
        const auto n = static_cast<std::int16_t>(r + 1);
        // The entry at index 2 becomes 3, 6, 9, 1, so a mix-up of races or columns shows.
        g.Scores[r] = {n, static_cast<std::int16_t>(2 * n), static_cast<std::int16_t>(3 * n), 1};
    }
    g.Player = static_cast<std::int16_t>(race);
    g.HalfA = "HaValue123";
    // The same text as the default of RaceRecords::halfB, from which the signatures are made;
    // changing one alone makes the status record and the record files disagree.
    g.HalfB = "HbValue123";
    g.TurnNumber = turn;
    g.TimestampCheck = 1234;
    return g;
}

void WriteGenFile(const std::filesystem::path& folder, int race, const GenRecord& gen) {
    Bytes bytes(kGenRecordSize);
    EncodeGen(gen, bytes);
    // The race argument alone picks the file name; gen.Player is not consulted and may differ.
    WriteFile(folder / RaceFileName(kGenFileStem, race, ".DAT"), bytes);
}

void OpenRecordSlots(RecordState& state, const std::filesystem::path& folder, int race) {
    Open(state.slots[DataSlot::Ship], folder, RaceFileName(kShipFileStem, race, ".DAT"));
    Open(state.slots[DataSlot::Planet], folder, RaceFileName(kPlanetFileStem, race, ".DAT"));
    Open(state.slots[DataSlot::Starbase], folder, RaceFileName(kStarbaseFileStem, race, ".DAT"));
    Open(state.slots[DataSlot::Checksums], folder, RaceFileName(kChecksumFileStem, race, ".DAT"));
}

}  // namespace vk::test
