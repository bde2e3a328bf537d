#include "store/record_access.h"

#include <string>
#include <string_view>
#include <type_traits>

#include "store/fatal.h"
#include "store/notify.h"
#include "store/record_file.h"

namespace vk {
namespace {

const char* KindName(RecordKind kind) {
    switch (kind) {
        case RecordKind::Ship: return "Ship";
        case RecordKind::Planet: return "Planet";
        case RecordKind::Starbase: return "Starbase";
    }
    return "Record";
}

template <class Record>
constexpr RecordKind KindOf() {
    if constexpr (std::is_same_v<Record, ShipRecord>) return RecordKind::Ship;
    else if constexpr (std::is_same_v<Record, PlanetRecord>) return RecordKind::Planet;
    else return RecordKind::Starbase;
}

std::string FileLabel(const RandomAccessFile& file) { return file.path().filename().string(); }

RandomAccessFile& OpenSlot(RecordState& state, DataSlot slot, const char* what) {
    RandomAccessFile& file = state.slots[slot];
    if (!file.isOpen()) RaiseFatal(std::string("PROGRAM ERROR: The ") + what + " file is not open.");
    return file;
}

// The data file slot of a record kind.
DataSlot SlotOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::Ship: return DataSlot::Ship;
        case RecordKind::Planet: return DataSlot::Planet;
        case RecordKind::Starbase: break;
    }
    return DataSlot::Starbase;
}

// How the fatal error names the data file of a record kind.
const char* FileTitleOf(RecordKind kind) {
    switch (kind) {
        case RecordKind::Ship: return "ship data";
        case RecordKind::Planet: return "planet data";
        case RecordKind::Starbase: break;
    }
    return "starbase data";
}

// The data file of a record kind, which must be open.
RandomAccessFile& RecordFileOf(RecordState& state, RecordKind kind) {
    return OpenSlot(state, SlotOf(kind), FileTitleOf(kind));
}

[[noreturn]] void RecordOutsideFile(const RandomAccessFile& file, int k) {
    RaiseFatal("PROGRAM ERROR: Record " + std::to_string(k) + " is outside " + FileLabel(file) + ".");
}

// The position of record k, which must lie within the file's count word.
std::size_t RequireRecordPosition(const RandomAccessFile& file, int k, std::size_t size) {
    if (k < 1 || k > file.readInt16(1)) RecordOutsideFile(file, k);
    return RecordPosition(size, k);
}

// The place of a record's sum; ends the program when the checksum file is
// not open or the id has no entry, so that no record is written without it.
std::size_t RequireChecksumPosition(RecordState& state, RecordKind kind, int id) {
    OpenSlot(state, DataSlot::Checksums, "checksum");
    const auto position = ChecksumPosition(kind, id);
    if (!position) {
        RaiseFatal(std::string("PROGRAM ERROR: ") + KindName(kind) + " id " + std::to_string(id) +
                   " has no checksum entry.");
    }
    return *position;
}

void WriteOrStop(RandomAccessFile& file, std::size_t position, std::span<const std::uint8_t> bytes) {
    if (!file.write(position, bytes)) RaiseFatal("Error writing " + FileLabel(file) + ".");
}

template <class Record>
Record ReadRecord(RecordState& state, int k) {
    using Traits = RecordTraits<Record>;
    const RandomAccessFile& file = RecordFileOf(state, KindOf<Record>());
    std::array<std::uint8_t, Traits::kSize> bytes{};
    // A count word larger than the file leaves the record short.
    if (file.read(RequireRecordPosition(file, k, Traits::kSize), bytes) < Traits::kSize) RecordOutsideFile(file, k);
    return Traits::Decode(bytes);
}

// Writes `record` over record k and stores its checksum (ids above 0).
template <class Record>
void CommitRecord(RecordState& state, int k, const Record& record) {
    using Traits = RecordTraits<Record>;
    constexpr RecordKind kind = KindOf<Record>();
    RandomAccessFile& file = RecordFileOf(state, kind);
    // A race whose files are read-only is only looked at (the load said so):
    // neither the record nor its sum is written when either cannot be.
    if (!file.isWritable() || (record.Id > 0 && !state.slots[DataSlot::Checksums].isWritable())) return;
    const std::size_t position = RequireRecordPosition(file, k, Traits::kSize);
    if (file.size() < static_cast<std::int64_t>(position - 1 + Traits::kSize)) RecordOutsideFile(file, k);
    if (record.Id > 0) RequireChecksumPosition(state, kind, record.Id);
    WriteOrStop(file, position, EncodeToArray(record));
    if (record.Id > 0) WriteRecordChecksum(state, kind);
}

// Upper case of one single-byte (Windows-1252) character, the same on every
// machine whatever the locale of the process.
char UpperCaseLetter(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A: return '\x8A';  // s caron
        case 0x9C: return '\x8C';  // oe
        case 0x9E: return '\x8E';  // z caron
        case 0xFF: return '\x9F';  // y diaeresis
        default: return c;
    }
}

}  // namespace

std::string FriendlyCodeInUpperCase(std::string_view code) {
    std::string text = PadText(code, kFriendlyCodeLength);
    for (char& c : text) c = UpperCaseLetter(c);
    return text;
}

bool IsHyperjumpCode(std::string_view code) { return FriendlyCodeInUpperCase(code) == "HYP"; }

void DataFileSlots::closeAll() {
    for (int slot = 1; slot <= kUsedSlots; ++slot) files[static_cast<std::size_t>(slot)].close();
    receivedPlanetFile.close();
    folderLock.reset();
}

bool DataFileSlots::anyOpen() const {
    for (int slot = 1; slot <= kUsedSlots; ++slot)
        if (files[static_cast<std::size_t>(slot)].isOpen()) return true;
    return receivedPlanetFile.isOpen();
}

std::optional<std::size_t> ChecksumPosition(RecordKind kind, int id) {
    const auto at = [](int base) { return std::optional<std::size_t>(static_cast<std::size_t>(base)); };
    switch (kind) {
        case RecordKind::Ship:
            if (id < 1 || id > kMaxShipId) return std::nullopt;
            return id <= 500 ? at(4 * id - 3) : at(4 * id + 5997);
        case RecordKind::Planet:
            if (id < 1 || id > kMaxPlanetId) return std::nullopt;
            return at(4 * id + 1997);
        case RecordKind::Starbase:
            if (id < 1 || id > kMaxStarbaseId) return std::nullopt;
            return at(4 * id + 3997);
    }
    return std::nullopt;
}

RecordState& CurrentRecords() {
    static RecordState state;
    return state;
}

void ReadShip(RecordState& state, int k) { state.WorkShip = ReadRecord<ShipRecord>(state, k); }
void ReadShip2(RecordState& state, int k) { state.WorkShip2 = ReadRecord<ShipRecord>(state, k); }
void ReadPlanetB(RecordState& state, int k) { state.WorkPlanet2 = ReadRecord<PlanetRecord>(state, k); }
void ReadPlanetUnchecked(RecordState& state, int k) { state.WorkPlanet = ReadRecord<PlanetRecord>(state, k); }
void ReadBase(RecordState& state, int k) { state.WorkBase = ReadRecord<StarbaseRecord>(state, k); }
void ReadBase2(RecordState& state, int k) { state.WorkBase2 = ReadRecord<StarbaseRecord>(state, k); }

void ReadPlanet(RecordState& state, int k) {
    state.WorkPlanet = ReadRecord<PlanetRecord>(state, k);
    if (state.WorkPlanet.Id != state.CurrentPlanetId) {
        Beep();
        RaiseFatal("PROGRAM ERROR: Planet DATA Load Error!");
    }
}

void WriteShipRecord(RecordState& state, int k) {
    if (state.WorkShip.Id != state.CurrentShipId) RaiseFatal("PROGRAM ERROR: Ship ghosting.");
    CommitRecord(state, k, state.WorkShip);
    // The working copy keeps the code as written, as the file does: turned to
    // upper case here, it would go out in upper case with the ship's next
    // write, a code the player never changed (a look at the ship twice would
    // change the host's "abc" to "ABC"). The hyperjump mark reads it in any
    // case.
    if (state.markHyperjump)
        state.markHyperjump(state.WorkShip.Id, IsHyperjumpCode(state.WorkShip.FriendlyCode) ? kHyperjumpMark : 0);
}

void WritePlanetRecord(RecordState& state, int k) {
    if (state.WorkPlanet.Id != state.CurrentPlanetId) RaiseFatal("PROGRAM ERROR: Planet ghosting.");
    CommitRecord(state, k, state.WorkPlanet);
}

void WriteStarbaseRecord(RecordState& state, int k) {
    if (state.WorkBase.Id != state.CurrentPlanetId) return;
    CommitRecord(state, k, state.WorkBase);
}

void WriteRecordChecksum(RecordState& state, RecordKind kind) {
    std::int32_t sum = 0;
    int id = 0;
    switch (kind) {
        case RecordKind::Ship: sum = RecordChecksum(state.WorkShip); id = state.WorkShip.Id; break;
        case RecordKind::Planet: sum = RecordChecksum(state.WorkPlanet); id = state.WorkPlanet.Id; break;
        case RecordKind::Starbase: sum = RecordChecksum(state.WorkBase); id = state.WorkBase.Id; break;
    }
    const std::size_t position = RequireChecksumPosition(state, kind, id);
    RandomAccessFile& checksums = state.slots[DataSlot::Checksums];
    std::uint8_t bytes[4];
    PutInt32(bytes, 1, sum);
    WriteOrStop(checksums, position, bytes);
}

void ReadShip(int k) { ReadShip(CurrentRecords(), k); }
void ReadShip2(int k) { ReadShip2(CurrentRecords(), k); }
void ReadPlanet(int k) { ReadPlanet(CurrentRecords(), k); }
void ReadPlanetB(int k) { ReadPlanetB(CurrentRecords(), k); }
void ReadPlanetUnchecked(int k) { ReadPlanetUnchecked(CurrentRecords(), k); }
void ReadBase(int k) { ReadBase(CurrentRecords(), k); }
void ReadBase2(int k) { ReadBase2(CurrentRecords(), k); }
void WriteShipRecord(int k) { WriteShipRecord(CurrentRecords(), k); }
void WritePlanetRecord(int k) { WritePlanetRecord(CurrentRecords(), k); }
void WriteStarbaseRecord(int k) { WriteStarbaseRecord(CurrentRecords(), k); }
void WriteRecordChecksum(RecordKind kind) { WriteRecordChecksum(CurrentRecords(), kind); }

bool RecordFileOpen(const RecordState& state, RecordKind kind) { return state.slots[SlotOf(kind)].isOpen(); }
bool RecordFileOpen(RecordKind kind) { return RecordFileOpen(CurrentRecords(), kind); }

}  // namespace vk
