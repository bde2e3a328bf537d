/*
 * Checks and measures record files before their records are decoded, and converts whole ship
 * position files from and to bytes. CheckRecordFileLayout refuses a file whose count word and
 * length disagree, while CountHeldRecords takes the same bytes and settles for the records that
 * are whole. Positions are 1-based as in the format, so an offset into a span is one less.
 */
#include "store/record_file.h"

namespace vk {
namespace {

// Lets a check store its reason and return in one expression; with a null `error` the text is
// dropped and the result is still empty.
std::optional<RecordFileLayout> Fail(RecordFileError* error, std::string message) {
    if (error) error->message = std::move(message);
    return std::nullopt;
}

// `bytes` must hold at most ten bytes: the copy is bounded by the source, not by the array.
Signature SignatureFrom(std::span<const std::uint8_t> bytes) {
    Signature s{};
    std::copy(bytes.begin(), bytes.end(), s.begin());
    return s;
}

}  // namespace

std::string RaceFileName(std::string_view stem, int race, std::string_view extension) {
    return std::string(stem) + std::to_string(race) + std::string(extension);
}

Signature DisSignature(std::string_view halfB) {
    Signature s{};
    for (std::size_t i = 0; i < kSignatureSize && i < halfB.size(); ++i) s[i] = static_cast<std::uint8_t>(halfB[i]);
    return s;
}

Signature DatSignature(std::string_view halfB) {
    Signature s = DisSignature(halfB);
    for (std::size_t i = 0; i < kSignatureSize; ++i) {
        const auto position = static_cast<unsigned>(i + 1);
        // The sum wraps to one byte. 'A' (0x41) gives 0x1B after the XOR, so it becomes 0x22 in
        // the first place and 0x29 in the second. The zero padding of a short text is turned as
        // well.
        s[i] = static_cast<std::uint8_t>((s[i] ^ 0x5A) + 7 * position);
    }
    return s;
}

std::optional<RecordFileLayout> CheckRecordFileLayout(std::span<const std::uint8_t> file, std::size_t recordSize,
                                                      int maxCount, std::string_view name, RecordFileError* error) {
    const std::string file_name(name);
    if (file.size() < 2) return Fail(error, file_name + ": the file is too short to hold its record count");
    const int count = GetInt16(file, 1);
    if (count < 0 || count > maxCount) {
        return Fail(error, file_name + ": record count " + std::to_string(count) + " is outside 0.." +
                               std::to_string(maxCount));
    }
    // Three records of 107 bytes end at 3 * 107 + 2 = 323. A count of 0 gives 2, so a bare count
    // word passes.
    const std::size_t end = SignaturePosition(recordSize, count) - 1;  // bytes up to the last record
    if (file.size() < end) {
        return Fail(error, file_name + ": " + std::to_string(count) + " records need " + std::to_string(end) +
                               " bytes, the file holds " + std::to_string(file.size()));
    }
    RecordFileLayout layout;
    layout.count = count;
    // A partly present signature counts as absent and is no error.
    if (file.size() >= end + kSignatureSize) layout.signature = SignatureFrom(file.subspan(end, kSignatureSize));
    return layout;
}

HeldRecords CountHeldRecords(std::span<const std::uint8_t> file, std::size_t recordSize, int maxCount) {
    HeldRecords result;
    if (file.size() < 2 || recordSize == 0) return result;
    result.countWord = GetInt16(file, 1);
    // Capped at the largest int16, which no count word can exceed, so the cast to int cannot
    // overflow.
    const auto inFile = static_cast<int>(std::min<std::size_t>((file.size() - 2) / recordSize, 0x7FFF));
    // A count word of 5 in a file of 400 bytes with 107-byte records gives min(5, 398 / 107 = 3) =
    // 3. A negative count gives 0, and the inner max keeps the clamp's bounds in order.
    result.held = std::clamp(std::min(result.countWord, inFile), 0, std::max(maxCount, 0));
    result.whole = result.countWord >= 0 && result.countWord == result.held;
    return result;
}

std::optional<ShipPositionTable> ParseShipPositionFile(std::span<const std::uint8_t> file, RecordFileError* error) {
    // The signature is not part of the need: 999 * 8 = 7992 bytes are enough, and what follows
    // them is ignored.
    const std::size_t need = kMaxShipId * kShipPositionEntrySize;
    if (file.size() < need) {
        if (error) {
            error->message = "ship position file: " + std::to_string(file.size()) + " bytes, " +
                             std::to_string(need) + " needed";
        }
        return std::nullopt;
    }
    ShipPositionTable table;
    for (int id = 1; id <= kMaxShipId; ++id) {
        table[static_cast<std::size_t>(id - 1)] =
            DecodeShipPosition(file.subspan(ShipPositionPosition(id) - 1, kShipPositionEntrySize));
    }
    return table;
}

Bytes BuildShipPositionFile(const ShipPositionTable& entries, const Signature& signature) {
    Bytes file(kShipPositionFileSize, 0);
    for (int id = 1; id <= kMaxShipId; ++id) {
        EncodeShipPosition(entries[static_cast<std::size_t>(id - 1)],
                           std::span(file).subspan(ShipPositionPosition(id) - 1, kShipPositionEntrySize));
    }
    // The buffer is the entries plus ten bytes, so its last ten start right after entry 999.
    std::copy(signature.begin(), signature.end(), file.end() - kSignatureSize);
    return file;
}

}  // namespace vk
