/*
 * Packs and unpacks the game status record and refreshes its checksum fields. One table holds each
 * field's 1-based position and width, and one templated routine moves a field between struct and
 * bytes, so whole-record coding and single-field file access share a layout. The checksum pass
 * reads the per-race flags, sums pairs of data files and writes each sum into that race's record,
 * letting events run between pieces.
 */
#include "store/gen_record.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "store/field_io.h"
#include "store/notify.h"
#include "store/record_file.h"
#include "store/session.h"

namespace vk {
namespace {

constexpr std::size_t kScoreSize = 8;
constexpr std::size_t kSumPieceSize = 1000;

// Index by GenField.
constexpr GenFieldPlace kGenPlaces[] = {
    {1, kTimestampLength},                // Timestamp
    {19, kMaxRace * kScoreSize},          // Scores
    {107, 2},                             // Player
    {109, kHostValueLength},              // HalfA
    {119, kHostValueLength},              // HalfB
    {130, 4},                             // ShipFileSum
    {134, 4},                             // PlanetFileSum
    {138, 4},                             // BaseFileSum
    {142, 2},                             // NewPasswordFlag
    {144, kNewPasswordLength},            // NewPassword
    {154, 2},                             // TurnNumber
    {156, 2},                             // TimestampCheck
};

// This checks the count alone; the entries must also stand in the enum's order, since GenFieldAt
// indexes the table by the field's value.
static_assert(std::size(kGenPlaces) == kAllGenFields.size());

// The one place where each field is packed, at its offset (position - 1).
template <class Rec, class Io>
void GenFieldIo(GenField field, Rec& g, const Io& io) {
    // Rec is GenRecord when decoding and const GenRecord when encoding, so the same calls fill the
    // struct from a reader or the bytes from a writer.
    const std::size_t at = GenFieldAt(field).position - 1;
    switch (field) {
        case GenField::Timestamp: io.text(at, kTimestampLength, g.Timestamp); break;
        case GenField::Scores:
            for (std::size_t r = 0; r < g.Scores.size(); ++r) {
                auto& score = g.Scores[r];
                // Scores begin at offset 18, so index 1 starts at 18 + 8 = 26 and its Starbases
                // count lies at 32.
                const std::size_t base = at + r * kScoreSize;
                io.i16(base + 0, score.Planets);
                io.i16(base + 2, score.WarShips);
                io.i16(base + 4, score.Freighters);
                io.i16(base + 6, score.Starbases);
            }
            break;
        case GenField::Player: io.i16(at, g.Player); break;
        case GenField::HalfA: io.text(at, kHostValueLength, g.HalfA); break;
        case GenField::HalfB: io.text(at, kHostValueLength, g.HalfB); break;
        case GenField::ShipFileSum: io.i32(at, g.ShipFileSum); break;
        case GenField::PlanetFileSum: io.i32(at, g.PlanetFileSum); break;
        case GenField::BaseFileSum: io.i32(at, g.BaseFileSum); break;
        case GenField::NewPasswordFlag: io.i16(at, g.NewPasswordFlag); break;
        case GenField::NewPassword: io.text(at, kNewPasswordLength, g.NewPassword, '\0'); break;
        case GenField::TurnNumber: io.i16(at, g.TurnNumber); break;
        case GenField::TimestampCheck: io.i16(at, g.TimestampCheck); break;
    }
}

std::span<std::uint8_t> FieldBytes(std::span<std::uint8_t> record, GenField field) {
    const GenFieldPlace place = GenFieldAt(field);
    return record.subspan(place.position - 1, place.width);
}

// Sums a file's bytes (unsigned) in pieces, optionally letting window
// events run after each piece. A missing file adds nothing.
std::int64_t SumFile(const std::filesystem::path& path, bool yieldPerPiece) {
    const auto bytes = ReadWholeFile(path);
    if (!bytes) return 0;
    std::int64_t sum = 0;
    // The last piece may be short: 2500 bytes are summed as 1000, 1000 and 500. An empty file
    // skips the loop and sums to 0.
    for (std::size_t p = 0; p < bytes->size(); p += kSumPieceSize) {
        const auto piece = std::span(*bytes).subspan(p, std::min(kSumPieceSize, bytes->size() - p));
        sum += ByteSum(piece);
        if (yieldPerPiece) PumpEvents();
    }
    return sum;
}

std::optional<std::int32_t> SumPair(const std::filesystem::path& stem, bool yieldPerPiece) {
    const std::filesystem::path folder = stem.parent_path();
    const std::string name = stem.filename().string();
    const std::int64_t sum = SumFile(ResolveFile(folder, name + ".DIS"), yieldPerPiece) +
                             SumFile(ResolveFile(folder, name + ".DAT"), yieldPerPiece);
    // Under the default read limit one file sums to at most 8388608 * 255 = 2139095040, which fits
    // in 32 bits, but two together may not, so the sum stays in 64 bits until this check.
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(sum);
}

}  // namespace

GenFieldPlace GenFieldAt(GenField field) { return kGenPlaces[static_cast<std::size_t>(field)]; }

GenRecord DecodeGen(std::span<const std::uint8_t> data) {
    if (data.size() < kGenRecordSize) throw std::length_error("game status record: too few bytes");
    GenRecord g;
    const detail::FieldReader reader(data.first(kGenRecordSize));
    for (const GenField field : kAllGenFields) GenFieldIo(field, g, reader);
    return g;
}

void EncodeGen(const GenRecord& gen, std::span<std::uint8_t> out) {
    if (out.size() < kGenRecordSize) throw std::length_error("game status record: too few bytes");
    // Clearing first makes bytes that no field covers come out as zero; anything in out past the
    // record is left alone.
    std::fill(out.begin(), out.begin() + kGenRecordSize, std::uint8_t{0});
    const detail::FieldWriter writer(out.first(kGenRecordSize));
    for (const GenField field : kAllGenFields) GenFieldIo(field, gen, writer);
}

GenRecord ReadGenFields(const RandomAccessFile& file, std::initializer_list<GenField> fields) {
    // The buffer spans the whole record, though only the asked fields are read, because GenFieldIo
    // addresses them by their offset in the record.
    std::array<std::uint8_t, kGenRecordSize> record{};
    GenRecord g;
    for (const GenField field : fields) {
        file.read(GenFieldAt(field).position, FieldBytes(record, field));
        GenFieldIo(field, g, detail::FieldReader(record));
    }
    return g;
}

bool WriteGenFields(RandomAccessFile& file, const GenRecord& gen, std::initializer_list<GenField> fields) {
    std::array<std::uint8_t, kGenRecordSize> record{};
    for (const GenField field : fields) {
        GenFieldIo(field, gen, detail::FieldWriter(record));
        // Stops at the first failed write, with the fields before it already in the file. In a new
        // empty file, writing ShipFileSum alone gives 133 bytes, the first 129 reading as zeros.
        if (!file.write(GenFieldAt(field).position, FieldBytes(record, field))) return false;
    }
    return true;
}

std::filesystem::path GenFilePath(const std::filesystem::path& folder, int race) {
    return ResolveFile(folder, RaceFileName(kGenFileStem, race, ".DAT"));
}

UnpackedFlags ReadUnpackedFlags(const std::filesystem::path& gameFolder) {
    UnpackedFlags flags{};
    RandomAccessFile file;
    if (!file.openForReading(ResolveFile(gameFolder, kInitFileName))) return flags;
    for (int race = 1; race <= kMaxRace; ++race) {
        // The flags are 16-bit values back to back: race 1 at position 1, race 2 at 3, race 3 at
        // 5. Those past the end of a short file read as 0.
        flags[static_cast<std::size_t>(race - 1)] = file.readInt16(static_cast<std::size_t>(2 * race - 1));
    }
    return flags;
}

bool WriteUnpackedFlag(const std::filesystem::path& gameFolder, int race, std::int16_t value) {
    // Race 0 would give position -1, which wraps to a huge size_t, so the range is checked before
    // the file is opened or created.
    if (race < 1 || race > kMaxRace) return false;
    RandomAccessFile file;
    if (!file.open(ResolveFile(gameFolder, kInitFileName), /*createIfMissing=*/true)) return false;
    return file.writeInt16(static_cast<std::size_t>(2 * race - 1), value);
}

std::optional<std::int32_t> SumDataFilePair(const std::filesystem::path& stem) {
    return SumPair(stem, /*yieldPerPiece=*/false);
}

bool WriteGenChecksums(const std::filesystem::path& gameFolder) {
    struct PairSum {
        const char* stem;
        GenField field;
    };
    static constexpr PairSum kPairs[] = {
        {kShipFileStem, GenField::ShipFileSum},
        {kPlanetFileStem, GenField::PlanetFileSum},
        {kStarbaseFileStem, GenField::BaseFileSum},
    };
    bool ok = true;
    // The flags are read once, so a change made while events run below does not affect this pass.
    const UnpackedFlags flags = ReadUnpackedFlags(gameFolder);
    for (int race = 1; race <= kMaxRace; ++race) {
        if (flags[static_cast<std::size_t>(race - 1)] != 1) continue;
        PumpEvents();
        for (const PairSum& pair : kPairs) {
            const auto sum = SumPair(gameFolder / RaceFileName(pair.stem, race, ""), /*yieldPerPiece=*/true);
            // A sum too large for 32 bits leaves the stored field as it was and makes the result
            // false; the remaining pairs and races still run.
            if (!sum) {
                ok = false;
                continue;
            }
            GenRecord gen;
            // All three members get the sum, as WriteGenFields then writes just the one named by
            // pair.field.
            gen.ShipFileSum = gen.PlanetFileSum = gen.BaseFileSum = *sum;
            RandomAccessFile file;
            // ok stands last so that an earlier failure does not short-circuit this open and
            // write, yet still keeps the result false.
            ok = file.open(GenFilePath(gameFolder, race), /*createIfMissing=*/true) &&
                 WriteGenFields(file, gen, {pair.field}) && ok;
        }
    }
    return ok;
}

bool WriteGenChecksums() { return WriteGenChecksums(CurrentSession().gameFolder); }

}  // namespace vk
