// The race's own ships, planets and starbases as value records, with the one
// decoder and the one encoder of each record's disk form.
//
// Disk form: little-endian int16/int32 and blank-padded single-byte texts,
// fields packed without gaps. Decoders keep texts exactly as stored (blanks
// included); encoders cut or blank-pad a text by bytes to its field width.
// Texts typed by the player are converted to the single-byte character set
// before they reach a record.
//
// Array fields of StarbaseRecord are 0-based: EngineStock[e - 1] holds the
// engines of engine number e, HullStock[s - 1] the hulls of buildable-hull
// slot s, and so on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vk {

inline constexpr std::size_t kShipRecordSize = 107;
inline constexpr std::size_t kPlanetRecordSize = 85;
inline constexpr std::size_t kStarbaseRecordSize = 156;
inline constexpr std::size_t kPendingTransferSize = 14;
inline constexpr std::size_t kStarbaseBuildOrderSize = 14;
inline constexpr std::size_t kShipPositionEntrySize = 8;

inline constexpr std::size_t kFriendlyCodeLength = 3;
inline constexpr std::size_t kShipNameLength = 20;
// The ship table's hyperjump mark of a ship coded "HYP".
inline constexpr std::int16_t kHyperjumpMark = 1000;

// Highest ids of the per-id tables.
inline constexpr int kMaxShipId = 999;
inline constexpr int kMaxPlanetId = 500;
inline constexpr int kMaxStarbaseId = 500;
inline constexpr int kMaxRace = 11;

// Cargo that leaves a ship at the end of the turn, to a planet or a ship.
struct PendingTransfer {
    std::int16_t Neutronium = 0;
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t Colonists = 0;
    std::int16_t Supplies = 0;
    std::int16_t TargetId = 0;  // planet or ship id; 0 = no transfer

    bool operator==(const PendingTransfer&) const = default;
};

struct ShipRecord {
    std::int16_t Id = 0;
    std::int16_t Owner = 0;
    std::string FriendlyCode = std::string(kFriendlyCodeLength, ' ');
    std::int16_t Warp = 0;
    std::int16_t WaypointDx = 0;
    std::int16_t WaypointDy = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t EngineType = 0;
    std::int16_t Hull = 0;
    std::int16_t BeamType = 0;
    std::int16_t BeamCount = 0;
    std::int16_t FighterBays = 0;
    std::int16_t TorpedoType = 0;
    std::int16_t Ammunition = 0;
    std::int16_t TorpedoLaunchers = 0;
    std::int16_t Mission = 0;
    std::int16_t PrimaryEnemy = 0;
    std::int16_t TowTarget = 0;
    std::int16_t Damage = 0;
    std::int16_t Crew = 0;
    std::int16_t Colonists = 0;
    std::string Name = std::string(kShipNameLength, ' ');
    std::int16_t Neutronium = 0;
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t Supplies = 0;
    PendingTransfer PlanetTransfer;
    PendingTransfer ShipTransfer;
    std::int16_t InterceptTarget = 0;
    std::int16_t Megacredits = 0;

    bool operator==(const ShipRecord&) const = default;
};

struct PlanetRecord {
    std::int16_t Owner = 0;  // note: owner first, then id
    std::int16_t Id = 0;
    std::string FriendlyCode = std::string(kFriendlyCodeLength, ' ');
    std::int16_t Mines = 0;
    std::int16_t Factories = 0;
    std::int16_t DefensePosts = 0;
    std::int32_t Neutronium = 0;
    std::int32_t Tritanium = 0;
    std::int32_t Duranium = 0;
    std::int32_t Molybdenum = 0;
    std::int32_t Colonists = 0;
    std::int32_t Supplies = 0;
    std::int32_t Megacredits = 0;
    std::int32_t GroundNeutronium = 0;
    std::int32_t GroundTritanium = 0;
    std::int32_t GroundDuranium = 0;
    std::int32_t GroundMolybdenum = 0;
    std::int16_t DensityNeutronium = 0;
    std::int16_t DensityTritanium = 0;
    std::int16_t DensityDuranium = 0;
    std::int16_t DensityMolybdenum = 0;
    std::int16_t ColonistTax = 0;
    std::int16_t NativeTax = 0;
    std::int16_t ColonistHappiness = 0;
    std::int16_t NativeHappiness = 0;
    std::int16_t NativeGovernment = 0;
    std::int32_t Natives = 0;
    std::int16_t NativeRace = 0;
    std::int16_t Temperature = 0;
    std::int16_t BuildBase = 0;

    bool operator==(const PlanetRecord&) const = default;
};

// A starbase's ship build order. The client writes 0 into Reserved whenever
// it sets an order; a received value is kept as it is.
struct StarbaseBuildOrder {
    std::int16_t HullSlot = 0;  // slot 1..20 of the race's buildable hulls; 0 = nothing
    std::int16_t EngineType = 0;
    std::int16_t BeamType = 0;
    std::int16_t BeamCount = 0;
    std::int16_t TorpedoType = 0;
    std::int16_t TorpedoCount = 0;
    std::int16_t Reserved = 0;

    bool operator==(const StarbaseBuildOrder&) const = default;
};

struct StarbaseRecord {
    std::int16_t Id = 0;
    std::int16_t Owner = 0;
    std::int16_t Defense = 0;
    std::int16_t Damage = 0;
    std::int16_t EngineTech = 0;
    std::int16_t HullTech = 0;
    std::int16_t BeamTech = 0;
    std::int16_t TorpedoTech = 0;
    std::array<std::int16_t, 9> EngineStock{};
    std::array<std::int16_t, 20> HullStock{};
    std::array<std::int16_t, 10> BeamStock{};
    std::array<std::int16_t, 10> LauncherStock{};
    std::array<std::int16_t, 10> TorpedoStock{};
    std::int16_t Fighters = 0;
    std::int16_t ShipyardShip = 0;
    std::int16_t ShipyardAction = 0;  // 0 none, 1 fix, 2 recycle
    std::int16_t Mission = 0;
    StarbaseBuildOrder BuildOrder;

    bool operator==(const StarbaseRecord&) const = default;
};

// One entry of the ship position file (entry i belongs to ship id i).
struct ShipPositionEntry {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Owner = 0;  // 0 unknown, 1..11 a race (12 is kept as well)
    std::int16_t Mass = 0;

    bool operator==(const ShipPositionEntry&) const = default;
};

// Decoders read the first N bytes of `data` (N = the record's size) and
// throw std::length_error when fewer are given. The ...SingleFieldsInto
// decoders read only a record's numbers and texts, arrays left as they were,
// into a record not reset first. Encoders write exactly the
// first N bytes of `out` and throw std::length_error when it is shorter.
ShipRecord DecodeShip(std::span<const std::uint8_t> data);
void DecodeShipInto(std::span<const std::uint8_t> data, ShipRecord& ship);
void DecodeShipSingleFieldsInto(std::span<const std::uint8_t> data, ShipRecord& ship);
void EncodeShip(const ShipRecord& ship, std::span<std::uint8_t> out);

PlanetRecord DecodePlanet(std::span<const std::uint8_t> data);
void DecodePlanetInto(std::span<const std::uint8_t> data, PlanetRecord& planet);
void DecodePlanetSingleFieldsInto(std::span<const std::uint8_t> data, PlanetRecord& planet);
void EncodePlanet(const PlanetRecord& planet, std::span<std::uint8_t> out);

StarbaseRecord DecodeStarbase(std::span<const std::uint8_t> data);
void DecodeStarbaseInto(std::span<const std::uint8_t> data, StarbaseRecord& base);
void DecodeStarbaseSingleFieldsInto(std::span<const std::uint8_t> data, StarbaseRecord& base);
void EncodeStarbase(const StarbaseRecord& base, std::span<std::uint8_t> out);

PendingTransfer DecodeTransfer(std::span<const std::uint8_t> data);
void EncodeTransfer(const PendingTransfer& transfer, std::span<std::uint8_t> out);

StarbaseBuildOrder DecodeBuildOrder(std::span<const std::uint8_t> data);
void EncodeBuildOrder(const StarbaseBuildOrder& order, std::span<std::uint8_t> out);

ShipPositionEntry DecodeShipPosition(std::span<const std::uint8_t> data);
void EncodeShipPosition(const ShipPositionEntry& entry, std::span<std::uint8_t> out);

// Size and codec of each record kind, for code that works on any of them
// (record files, checksums). kMaxCount bounds the count word of the kind's
// record file. Other record kinds may add specialisations.
template <class Record>
struct RecordTraits;

template <>
struct RecordTraits<ShipRecord> {
    static constexpr std::size_t kSize = kShipRecordSize;
    static constexpr int kMaxCount = kMaxShipId;
    static ShipRecord Decode(std::span<const std::uint8_t> data) { return DecodeShip(data); }
    static void DecodeInto(std::span<const std::uint8_t> data, ShipRecord& r) { DecodeShipInto(data, r); }
    static void DecodeSingleFieldsInto(std::span<const std::uint8_t> data, ShipRecord& r) {
        DecodeShipSingleFieldsInto(data, r);
    }
    static void Encode(const ShipRecord& r, std::span<std::uint8_t> out) { EncodeShip(r, out); }
};

template <>
struct RecordTraits<PlanetRecord> {
    static constexpr std::size_t kSize = kPlanetRecordSize;
    static constexpr int kMaxCount = kMaxPlanetId;
    static PlanetRecord Decode(std::span<const std::uint8_t> data) { return DecodePlanet(data); }
    static void DecodeInto(std::span<const std::uint8_t> data, PlanetRecord& r) { DecodePlanetInto(data, r); }
    static void DecodeSingleFieldsInto(std::span<const std::uint8_t> data, PlanetRecord& r) {
        DecodePlanetSingleFieldsInto(data, r);
    }
    static void Encode(const PlanetRecord& r, std::span<std::uint8_t> out) { EncodePlanet(r, out); }
};

template <>
struct RecordTraits<StarbaseRecord> {
    static constexpr std::size_t kSize = kStarbaseRecordSize;
    static constexpr int kMaxCount = kMaxStarbaseId;
    static StarbaseRecord Decode(std::span<const std::uint8_t> data) { return DecodeStarbase(data); }
    static void DecodeInto(std::span<const std::uint8_t> data, StarbaseRecord& r) { DecodeStarbaseInto(data, r); }
    static void DecodeSingleFieldsInto(std::span<const std::uint8_t> data, StarbaseRecord& r) {
        DecodeStarbaseSingleFieldsInto(data, r);
    }
    static void Encode(const StarbaseRecord& r, std::span<std::uint8_t> out) { EncodeStarbase(r, out); }
};

template <>
struct RecordTraits<ShipPositionEntry> {
    static constexpr std::size_t kSize = kShipPositionEntrySize;
    static ShipPositionEntry Decode(std::span<const std::uint8_t> data) { return DecodeShipPosition(data); }
    static void Encode(const ShipPositionEntry& r, std::span<std::uint8_t> out) { EncodeShipPosition(r, out); }
};

// The disk form of a record in a fixed-size array.
template <class Record>
std::array<std::uint8_t, RecordTraits<Record>::kSize> EncodeToArray(const Record& record) {
    std::array<std::uint8_t, RecordTraits<Record>::kSize> bytes{};
    RecordTraits<Record>::Encode(record, bytes);
    return bytes;
}

}  // namespace vk
