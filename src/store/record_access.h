// Record access while a race is loaded: the race's open data files in their
// numbered slots, the current selection with its working records, the
// readers and writers of single records, and the record checksum table.
//
// Every function takes the state it works on; the wrappers without a state
// argument use the program's one instance, CurrentRecords().
//
// Writers check that the working record belongs to the current selection
// and that the record number and the record's id lie inside their tables
// before anything is written; a failed check ends the program through the
// fatal hook with nothing written. Every write reaches the file before the
// call returns. A record file opened for reading only, or a checksum file
// that could not be opened for writing (a race whose files are read-only),
// is not written: the writers then change nothing but the working record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/bytes.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/records.h"

namespace vk {

// The numbered slots of the race's open files (entries 1..8 are used).
enum class DataSlot : int {
    Ship = 1,         // SHIP<n>.DAT
    Auto = 2,         // AUTO<n>.DAT
    Notes = 3,        // NOTES<n>.DAT
    Planet = 4,       // PDATA<n>.DAT
    Starbase = 5,     // BDATA<n>.DAT
    Scratch = 6,      // TEMP.DAT
    Checksums = 7,    // CONTRL<n>.DAT
    PlanetNames = 8,  // PLANET.NM
};

inline constexpr int kDataSlotCount = 21;  // slots 0..20

struct DataFileSlots {
    static constexpr int kUsedSlots = 8;  // slots 1..8 hold the race's files
    std::array<RandomAccessFile, kDataSlotCount> files;
    RandomAccessFile receivedPlanetFile;  // ReceivedPlanetFile: PDATA<n>.DIS, only read

    RandomAccessFile& operator[](DataSlot slot) { return files[static_cast<std::size_t>(slot)]; }
    const RandomAccessFile& operator[](DataSlot slot) const { return files[static_cast<std::size_t>(slot)]; }
    // The lock of the race's game folder, held from the load until the
    // files are closed: no other run replaces the files under the open race.
    std::optional<FolderLock> folderLock;

    // Closes slots 1..8 in order, then the received planet file, and lets the
    // folder's lock go.
    void closeAll();
    // Whether any of them is open: a race is loaded (from its load until it is left).
    bool anyOpen() const;
};

// The record kinds of the checksum table (WriteRecordChecksum's kind 1..3).
enum class RecordKind : int { Ship = 1, Planet = 2, Starbase = 3 };

inline constexpr const char* kChecksumFileStem = "CONTRL";
inline constexpr const char* kScratchFileName = "TEMP.DAT";

// Position of the int32 sum of a record in CONTRL<n>.DAT; nothing for an id
// outside the kind's table (ships 1..999, planets and starbases 1..500).
std::optional<std::size_t> ChecksumPosition(RecordKind kind, int id);

// The checksum of a record: the sum of the byte values of its disk form.
template <class Record>
std::int32_t RecordChecksum(const Record& record) {
    return static_cast<std::int32_t>(ByteSum(EncodeToArray(record)));
}

// The loaded race's files, the current selection and the working records.
struct RecordState {
    DataFileSlots slots;
    std::int16_t CurrentShipId = 0;
    std::int16_t CurrentPlanetId = 0;  // the current starbase has the same id
    ShipRecord WorkShip;
    ShipRecord WorkShip2;
    PlanetRecord WorkPlanet;
    PlanetRecord WorkPlanet2;
    StarbaseRecord WorkBase;
    StarbaseRecord WorkBase2;
    // Called after every ship write with the ship's id and the hyperjump
    // mark its written code gives (1000 for "HYP", else 0); the owner of the
    // ship table sets the ship's HyperjumpMark to it.
    std::function<void(std::int16_t shipId, std::int16_t mark)> markHyperjump;
};

// The program's one record state.
RecordState& CurrentRecords();

// A friendly code's three bytes (a shorter text blank-padded, a longer one
// cut) in upper case: single-byte letters, accented ones too, whatever the
// locale.
std::string FriendlyCodeInUpperCase(std::string_view code);
// Whether a ship's code asks for a hyperjump: "HYP" in any case, as the
// ship table's mark reads it.
bool IsHyperjumpCode(std::string_view code);

// True while the race's data file of a kind is open: from the race load
// until the race is left. Code that let events run checks it before it
// touches the race's records again: the race may have been left meanwhile.
bool RecordFileOpen(const RecordState& state, RecordKind kind);

// --- readers: record k (1..the file's count) into a working record -------------

void ReadShip(RecordState& state, int k);             // into WorkShip
void ReadShip2(RecordState& state, int k);            // into WorkShip2
void ReadPlanet(RecordState& state, int k);           // into WorkPlanet; its Id must be CurrentPlanetId
void ReadPlanetB(RecordState& state, int k);          // into WorkPlanet2
void ReadPlanetUnchecked(RecordState& state, int k);  // into WorkPlanet, no check (race load)
void ReadBase(RecordState& state, int k);             // into WorkBase
void ReadBase2(RecordState& state, int k);            // into WorkBase2

// --- writers: the working record back over record k, then its checksum ---------

void WriteShipRecord(RecordState& state, int k);
void WritePlanetRecord(RecordState& state, int k);
// Writes nothing (and says nothing) when WorkBase is not the current planet's.
void WriteStarbaseRecord(RecordState& state, int k);
// Stores the checksum of WorkShip, WorkPlanet or WorkBase in CONTRL<n>.DAT.
void WriteRecordChecksum(RecordState& state, RecordKind kind);

// Wrappers on CurrentRecords().
void ReadShip(int k);
void ReadShip2(int k);
void ReadPlanet(int k);
void ReadPlanetB(int k);
void ReadPlanetUnchecked(int k);
void ReadBase(int k);
void ReadBase2(int k);
void WriteShipRecord(int k);
void WritePlanetRecord(int k);
void WriteStarbaseRecord(int k);
void WriteRecordChecksum(RecordKind kind);
bool RecordFileOpen(RecordKind kind);

}  // namespace vk
