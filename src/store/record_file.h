// Layout of a record file: an int16 record count N at position 1, record k
// at (k - 1) * size + 3 for k = 1..N, and a 10-byte signature block right
// after the last record. Also the ship position file, which has no count:
// entry i of ship id i at (i - 1) * 8 + 1 and the signature after entry 999.
//
// Parsing checks the count word against the kind's table bounds and the
// file's length before any record is touched.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"
#include "store/files.h"
#include "store/records.h"

namespace vk {

inline constexpr std::size_t kSignatureSize = 10;
using Signature = std::array<std::uint8_t, kSignatureSize>;

// 1-based position of record k (k >= 1) in a file of records of `size` bytes.
constexpr std::size_t RecordPosition(std::size_t size, int k) {
    return static_cast<std::size_t>(k - 1) * size + 3;
}
// 1-based position of the signature block of a file of `count` records.
constexpr std::size_t SignaturePosition(std::size_t size, int count) {
    return static_cast<std::size_t>(count) * size + 3;
}

// Stems of the race's record files.
inline constexpr const char* kShipFileStem = "SHIP";
inline constexpr const char* kPlanetFileStem = "PDATA";
inline constexpr const char* kStarbaseFileStem = "BDATA";
inline constexpr const char* kShipPositionFileStem = "SHIPXY";

// The per-race file name: stem, race number, extension ("SHIP", 3, ".DAT"
// gives "SHIP3.DAT").
std::string RaceFileName(std::string_view stem, int race, std::string_view extension);

// The signature that ends a received (".DIS") file: the host's ten
// characters as they came (cut or zero-padded to ten bytes).
Signature DisSignature(std::string_view halfB);
// The signature that ends a current (".DAT") file: each of the host's ten
// characters turned by a fixed rule of its own and its position.
Signature DatSignature(std::string_view halfB);

// The count word and the record span of a record file, checked.
struct RecordFileLayout {
    int count = 0;
    std::optional<Signature> signature;  // absent when the file ends after its last record
};

struct RecordFileError {
    std::string message;
};

// Checks the count word (0..maxCount) and that all records lie inside the
// file. `name` goes into the error text.
std::optional<RecordFileLayout> CheckRecordFileLayout(std::span<const std::uint8_t> file, std::size_t recordSize,
                                                      int maxCount, std::string_view name,
                                                      RecordFileError* error = nullptr);

// How much of a record file can be read: its count word and the records
// really there, the smaller of the count (cut to 0..maxCount) and the whole
// records the file holds.
struct HeldRecords {
    int countWord = 0;  // as stored; 0 when the file has none
    int held = 0;       // records 1..held lie whole inside the file and the count
    bool whole = false; // the count word is in 0..maxCount and every record it names is held
};

HeldRecords CountHeldRecords(std::span<const std::uint8_t> file, std::size_t recordSize, int maxCount);

template <class Record>
struct RecordFile {
    std::vector<Record> records;
    std::optional<Signature> signature;
};

// The records a record file holds, read as far as they are whole (see
// HeldRecords); `whole` tells whether that was all of them.
template <class Record>
std::vector<Record> ParseHeldRecords(std::span<const std::uint8_t> file, bool& whole,
                                     int maxCount = RecordTraits<Record>::kMaxCount) {
    using Traits = RecordTraits<Record>;
    const HeldRecords held = CountHeldRecords(file, Traits::kSize, maxCount);
    whole = held.whole;
    std::vector<Record> records;
    records.reserve(static_cast<std::size_t>(held.held));
    for (int k = 1; k <= held.held; ++k)
        records.push_back(Traits::Decode(file.subspan(RecordPosition(Traits::kSize, k) - 1, Traits::kSize)));
    return records;
}

// Calls enter(k, record) for records k = 1..held.held of a record file, in
// order, each decoded into `record` (the caller may change it), which holds
// the last one afterwards: its texts keep their storage, so a long file
// allocates nothing per record.
template <class Record, class Enter>
void ForEachHeldRecord(std::span<const std::uint8_t> file, const HeldRecords& held, Record& record, Enter enter) {
    using Traits = RecordTraits<Record>;
    for (int k = 1; k <= held.held; ++k) {
        Traits::DecodeInto(file.subspan(RecordPosition(Traits::kSize, k) - 1, Traits::kSize), record);
        enter(k, record);
    }
}
// The same for a pass that looks only at single fields (numbers and texts)
// of each record but the last: those records are read into `record` without
// its arrays and without a reset first, and the last one whole, so `record`
// ends as the last record read whole just the same.
template <class Record, class Enter>
void ForEachHeldRecordSingleFields(std::span<const std::uint8_t> file, const HeldRecords& held, Record& record,
                                   Enter enter) {
    using Traits = RecordTraits<Record>;
    for (int k = 1; k <= held.held; ++k) {
        const auto bytes = file.subspan(RecordPosition(Traits::kSize, k) - 1, Traits::kSize);
        if (k < held.held)
            Traits::DecodeSingleFieldsInto(bytes, record);
        else
            Traits::DecodeInto(bytes, record);
        enter(k, record);
    }
}
// The same through a record of its own.
template <class Record, class Enter>
void ForEachHeldRecord(std::span<const std::uint8_t> file, const HeldRecords& held, Enter enter) {
    Record record;
    ForEachHeldRecord(file, held, record, enter);
}

// A whole record file's records, or nothing (with the reason in `error`).
template <class Record>
std::optional<RecordFile<Record>> ParseRecordFile(std::span<const std::uint8_t> file, std::string_view name,
                                                  RecordFileError* error = nullptr,
                                                  int maxCount = RecordTraits<Record>::kMaxCount) {
    using Traits = RecordTraits<Record>;
    const auto layout = CheckRecordFileLayout(file, Traits::kSize, maxCount, name, error);
    if (!layout) return std::nullopt;
    RecordFile<Record> result;
    result.signature = layout->signature;
    result.records.reserve(static_cast<std::size_t>(layout->count));
    for (int k = 1; k <= layout->count; ++k) {
        result.records.push_back(Traits::Decode(file.subspan(RecordPosition(Traits::kSize, k) - 1, Traits::kSize)));
    }
    return result;
}

// Reads and parses a file; a missing or unreadable file is an error too.
template <class Record>
std::optional<RecordFile<Record>> ReadRecordFile(const std::filesystem::path& path, RecordFileError* error = nullptr,
                                                 int maxCount = RecordTraits<Record>::kMaxCount) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        if (error) error->message = path.filename().string() + ": cannot be read";
        return std::nullopt;
    }
    return ParseRecordFile<Record>(*bytes, path.filename().string(), error, maxCount);
}

// The bytes of a whole record file: count, records, signature.
template <class Record>
Bytes BuildRecordFile(std::span<const Record> records, const Signature& signature) {
    using Traits = RecordTraits<Record>;
    const int count = static_cast<int>(records.size());
    Bytes file(SignaturePosition(Traits::kSize, count) - 1 + kSignatureSize, 0);
    PutInt16(file, 1, count);
    for (int k = 1; k <= count; ++k) {
        Traits::Encode(records[static_cast<std::size_t>(k - 1)],
                       std::span(file).subspan(RecordPosition(Traits::kSize, k) - 1, Traits::kSize));
    }
    std::copy(signature.begin(), signature.end(), file.begin() + static_cast<std::ptrdiff_t>(SignaturePosition(Traits::kSize, count) - 1));
    return file;
}

// --- ship position file ------------------------------------------------------

inline constexpr std::size_t kShipPositionFileSize = kMaxShipId * kShipPositionEntrySize + kSignatureSize;

constexpr std::size_t ShipPositionPosition(int shipId) {
    return static_cast<std::size_t>(shipId - 1) * kShipPositionEntrySize + 1;
}

using ShipPositionTable = std::array<ShipPositionEntry, kMaxShipId>;  // [id - 1]

// The 999 entries; nothing when the file is too short to hold them.
std::optional<ShipPositionTable> ParseShipPositionFile(std::span<const std::uint8_t> file,
                                                       RecordFileError* error = nullptr);
Bytes BuildShipPositionFile(const ShipPositionTable& entries, const Signature& signature);

}  // namespace vk
