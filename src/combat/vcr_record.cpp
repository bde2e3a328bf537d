/*
 * Converts battle recordings between their file bytes and VcrRecord values. A file is a 16-bit
 * record count followed by fixed-size records, and each record holds a few common fields and two
 * sides whose fields are partly interleaved. Reading and writing use the same offset tables, so a
 * change to a table alters both directions alike. Offsets in the tables count from 0, while the
 * Get and Put helpers count from 1, hence the + 1 at each call.
 */
#include "combat/vcr_record.h"

#include <array>
#include <cctype>

#include "store/files.h"

namespace vk {

namespace {

// Where one side's fields lie in the record (0-based offsets).
struct SideLayout {
    std::size_t mass;
    std::size_t name;
    std::size_t block;  // damage .. launchers, 16-bit each, in kBlockFields order
    std::size_t shield;
};

// The pieces fit without gaps: the left name takes 12 to 31, its eleven 16-bit fields 32 to 53,
// the right name 54 to 73, its fields 74 to 95, and the two shields end at 99.
constexpr std::array<SideLayout, 2> kSideLayouts{{
    {8, 12, 32, 96},   // left
    {10, 54, 74, 98},  // right
}};

// The order is the file order, so moving an entry changes the format. BeamCount has index 6, so
// for the left side it lies at 32 + 2 * 6 = 44 and is read at position 45.
constexpr std::array kBlockFields{
    &VcrSide::Damage, &VcrSide::Crew,     &VcrSide::Id,   &VcrSide::Owner,
    &VcrSide::Picture, &VcrSide::BeamType, &VcrSide::BeamCount, &VcrSide::Bays,
    &VcrSide::TorpType, &VcrSide::Ammo,    &VcrSide::Launchers,
};

constexpr std::size_t kSeedOffset = 0;
constexpr std::size_t kSpareOffset = 4;
constexpr std::size_t kKindOffset = 6;
constexpr std::size_t kFileHeaderSize = 2;

VcrSide DecodeSide(std::span<const std::uint8_t> data, const SideLayout& at) {
    VcrSide side;
    side.Mass = GetInt16(data, at.mass + 1);
    side.Name = GetText(data, at.name + 1, kVcrNameLength);
    for (std::size_t i = 0; i < kBlockFields.size(); ++i)
        side.*kBlockFields[i] = GetInt16(data, at.block + 2 * i + 1);
    side.Shield = GetInt16(data, at.shield + 1);
    return side;
}

void EncodeSide(std::span<std::uint8_t> data, const SideLayout& at, const VcrSide& side) {
    PutInt16(data, at.mass + 1, side.Mass);
    PutText(data, at.name + 1, kVcrNameLength, side.Name);
    for (std::size_t i = 0; i < kBlockFields.size(); ++i)
        PutInt16(data, at.block + 2 * i + 1, side.*kBlockFields[i]);
    PutInt16(data, at.shield + 1, side.Shield);
}

}  // namespace

VcrRecord DecodeVcrRecord(std::span<const std::uint8_t> data) {
    VcrRecord record;
    record.Seed = GetInt32(data, kSeedOffset + 1);
    record.Spare = GetInt16(data, kSpareOffset + 1);
    record.BattleKind = GetInt16(data, kKindOffset + 1);
    record.Left = DecodeSide(data, kSideLayouts[0]);
    record.Right = DecodeSide(data, kSideLayouts[1]);
    return record;
}

Bytes EncodeVcrRecord(const VcrRecord& record) {
    // The buffer has its full size from the start because the Put helpers write into place and do
    // not extend it.
    Bytes data(kVcrRecordSize, 0);
    PutInt32(data, kSeedOffset + 1, record.Seed);
    PutInt16(data, kSpareOffset + 1, record.Spare);
    PutInt16(data, kKindOffset + 1, record.BattleKind);
    EncodeSide(data, kSideLayouts[0], record.Left);
    EncodeSide(data, kSideLayouts[1], record.Right);
    return data;
}

std::string VcrFileName(int race) { return "VCR" + std::to_string(race) + ".DAT"; }

// Ignores letter case and accepts one or two digits: "vcr7.dat" gives 7, while "VCR123.DAT" gives
// nothing. The number's range is not checked, so 0 or 99 passes and the caller must judge it.
std::optional<int> RaceOfVcrFileName(const std::string& fileName) {
    std::string upper;
    for (char c : fileName) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Eight characters is the shortest fit, with one digit. It also keeps the substr lengths below
    // from wrapping under zero.
    if (upper.size() < 8 || upper.rfind("VCR", 0) != 0 || upper.substr(upper.size() - 4) != ".DAT")
        return std::nullopt;
    const std::string digits = upper.substr(3, upper.size() - 7);
    if (digits.empty() || digits.size() > 2) return std::nullopt;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(digits);
}

std::vector<VcrRecord> DecodeVcrFile(std::span<const std::uint8_t> data) {
    std::vector<VcrRecord> records;
    // Without this test the unsigned subtraction below would wrap for a file shorter than its
    // header.
    if (data.size() < kFileHeaderSize) return records;
    const int count = GetInt16(data, 1);
    const std::size_t present = (data.size() - kFileHeaderSize) / kVcrRecordSize;
    // The smaller of the stated and the present count wins, so a count of 5 over three whole
    // records gives three. A trailing part record is dropped, and a zero or negative count gives
    // none.
    const std::size_t n = count > 0 ? std::min<std::size_t>(static_cast<std::size_t>(count), present) : 0;
    records.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        records.push_back(DecodeVcrRecord(data.subspan(kFileHeaderSize + i * kVcrRecordSize, kVcrRecordSize)));
    return records;
}

Bytes EncodeVcrFile(std::span<const VcrRecord> records) {
    Bytes data(kFileHeaderSize, 0);
    PutInt16(data, 1, static_cast<std::int32_t>(records.size()));
    for (const VcrRecord& record : records) {
        const Bytes bytes = EncodeVcrRecord(record);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}

// An empty optional means the read failed, with the reason in problem if the caller passed one. A
// readable file without records gives an empty list instead.
std::optional<std::vector<VcrRecord>> ReadVcrFile(const std::filesystem::path& path, std::string* problem) {
    FileRead read = ReadFileChecked(path, kDataFileReadLimit);
    if (!read.bytes) {
        if (problem) *problem = std::move(read.error);
        return std::nullopt;
    }
    return DecodeVcrFile(*read.bytes);
}

}  // namespace vk
