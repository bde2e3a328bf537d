/*
 * Maps the game's records to and from their disk bytes. One generic field table per record type
 * names every stored field with its offset and width, and the decoders and encoders pass that same
 * table to the shared field templates, so reading and writing cannot drift apart. The offsets are
 * 0-based within the record, unlike the 1-based file positions used by the callers. Moving a field
 * changes the file format in both directions, and also the bytes over which the record checksum is
 * summed.
 */
#include "store/records.h"

#include <stdexcept>

#include "store/field_io.h"

namespace vk {
namespace {

using detail::FieldReader;
using detail::FieldWriter;

// --- field tables: each field once, at its offset in the record -----------

constexpr auto TransferFields = [](std::size_t at, auto& t, const auto& io) {
    // `at` is where the block starts in the enclosing record. Its seven int16 fields take 14
    // bytes, so a block at 75 has its TargetId at 87 and ends before 89.
    io.i16(at + 0, t.Neutronium);
    io.i16(at + 2, t.Tritanium);
    io.i16(at + 4, t.Duranium);
    io.i16(at + 6, t.Molybdenum);
    io.i16(at + 8, t.Colonists);
    io.i16(at + 10, t.Supplies);
    io.i16(at + 12, t.TargetId);
};

constexpr auto BuildOrderFields = [](std::size_t at, auto& o, const auto& io) {
    // Also seven int16 fields in 14 bytes, placed by `at`. Reserved is carried through like the
    // others, so its stored value is part of the record when it is written back.
    io.i16(at + 0, o.HullSlot);
    io.i16(at + 2, o.EngineType);
    io.i16(at + 4, o.BeamType);
    io.i16(at + 6, o.BeamCount);
    io.i16(at + 8, o.TorpedoType);
    io.i16(at + 10, o.TorpedoCount);
    io.i16(at + 12, o.Reserved);
};

// The fields follow one another without padding. The three-byte friendly code at 4 puts Warp at 7,
// and from there up to the name the numbers sit at odd offsets, so the bytes cannot be overlaid
// with an aligned struct.
constexpr auto ShipFields = [](auto& s, const auto& io) {
    io.i16(0, s.Id);
    io.i16(2, s.Owner);
    io.text(4, kFriendlyCodeLength, s.FriendlyCode);
    io.i16(7, s.Warp);
    io.i16(9, s.WaypointDx);
    io.i16(11, s.WaypointDy);
    io.i16(13, s.X);
    io.i16(15, s.Y);
    io.i16(17, s.EngineType);
    io.i16(19, s.Hull);
    io.i16(21, s.BeamType);
    io.i16(23, s.BeamCount);
    io.i16(25, s.FighterBays);
    io.i16(27, s.TorpedoType);
    io.i16(29, s.Ammunition);
    io.i16(31, s.TorpedoLaunchers);
    io.i16(33, s.Mission);
    io.i16(35, s.PrimaryEnemy);
    io.i16(37, s.TowTarget);
    io.i16(39, s.Damage);
    io.i16(41, s.Crew);
    io.i16(43, s.Colonists);
    // The name must fill exactly the 20 bytes from 45 to 64, because Neutronium follows at 65.
    io.text(45, kShipNameLength, s.Name);
    io.i16(65, s.Neutronium);
    io.i16(67, s.Tritanium);
    io.i16(69, s.Duranium);
    io.i16(71, s.Molybdenum);
    io.i16(73, s.Supplies);
    // Two 14-byte blocks back to back: 75 + 14 = 89 and 89 + 14 = 103, where InterceptTarget
    // starts. A field added to TransferFields would run into its neighbour here.
    TransferFields(75, s.PlanetTransfer, io);
    TransferFields(89, s.ShipTransfer, io);
    io.i16(103, s.InterceptTarget);
    // The last field ends the record at 105 + 2 = 107 bytes.
    io.i16(105, s.Megacredits);
};

// Owner comes before Id here, the reverse of the ship and starbase tables. Exchanging the two
// would still decode, but ReadPlanet and WritePlanetRecord compare Id with the current planet and
// would stop the program.
constexpr auto PlanetFields = [](auto& p, const auto& io) {
    io.i16(0, p.Owner);
    io.i16(2, p.Id);
    io.text(4, kFriendlyCodeLength, p.FriendlyCode);
    io.i16(7, p.Mines);
    io.i16(9, p.Factories);
    io.i16(11, p.DefensePosts);
    // Eleven int32 amounts run from here in steps of four, up to 53 + 4 = 57, where the int16
    // fields resume.
    io.i32(13, p.Neutronium);
    io.i32(17, p.Tritanium);
    io.i32(21, p.Duranium);
    io.i32(25, p.Molybdenum);
    io.i32(29, p.Colonists);
    io.i32(33, p.Supplies);
    io.i32(37, p.Megacredits);
    io.i32(41, p.GroundNeutronium);
    io.i32(45, p.GroundTritanium);
    io.i32(49, p.GroundDuranium);
    io.i32(53, p.GroundMolybdenum);
    io.i16(57, p.DensityNeutronium);
    io.i16(59, p.DensityTritanium);
    io.i16(61, p.DensityDuranium);
    io.i16(63, p.DensityMolybdenum);
    io.i16(65, p.ColonistTax);
    io.i16(67, p.NativeTax);
    io.i16(69, p.ColonistHappiness);
    io.i16(71, p.NativeHappiness);
    io.i16(73, p.NativeGovernment);
    // The one int32 among the later int16 fields, so NativeRace follows at 79 and not at 77.
    io.i32(75, p.Natives);
    io.i16(79, p.NativeRace);
    io.i16(81, p.Temperature);
    io.i16(83, p.BuildBase);
};

constexpr auto StarbaseFields = [](auto& b, const auto& io) {
    io.i16(0, b.Id);
    io.i16(2, b.Owner);
    io.i16(4, b.Defense);
    io.i16(6, b.Damage);
    io.i16(8, b.EngineTech);
    io.i16(10, b.HullTech);
    io.i16(12, b.BeamTech);
    io.i16(14, b.TorpedoTech);
    // No element count is passed for the stock arrays, so the member's own length has to fit the
    // gap to the next offset: 18 bytes or 9 engines, 40 or 20 hulls, then 20 bytes or 10 entries
    // each for beams, launchers and torpedoes.
    io.i16s(16, b.EngineStock);
    io.i16s(34, b.HullStock);
    io.i16s(74, b.BeamStock);
    io.i16s(94, b.LauncherStock);
    io.i16s(114, b.TorpedoStock);
    io.i16(134, b.Fighters);
    io.i16(136, b.ShipyardShip);
    io.i16(138, b.ShipyardAction);
    io.i16(140, b.Mission);
    // The order closes the record: 142 + 14 = 156 bytes.
    BuildOrderFields(142, b.BuildOrder, io);
};

constexpr auto ShipPositionFields = [](auto& e, const auto& io) {
    // Four int16 fields fill the 8-byte entry. The entry holds no ship id; its place in the file
    // gives it.
    io.i16(0, e.X);
    io.i16(2, e.Y);
    io.i16(4, e.Owner);
    io.i16(6, e.Mass);
};

// The small records on their own start at offset 0.
constexpr auto TransferAlone = [](auto& t, const auto& io) { TransferFields(0, t, io); };
// Fixes the start offset, which leaves the two-argument form that the other record tables have and
// the field templates are given.
constexpr auto BuildOrderAlone = [](auto& o, const auto& io) { BuildOrderFields(0, o, io); };

}  // namespace

ShipRecord DecodeShip(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<ShipRecord, kShipRecordSize>(data, ShipFields, "ship record");
}
void DecodeShipInto(std::span<const std::uint8_t> data, ShipRecord& ship) {
    detail::DecodeFieldsInto<ShipRecord, kShipRecordSize>(data, ship, ShipFields, "ship record");
}
// ShipFields names no array, so the whole table consists of single numbers and texts, the two
// transfer blocks included.
void DecodeShipSingleFieldsInto(std::span<const std::uint8_t> data, ShipRecord& ship) {
    detail::DecodeSingleFieldsInto<ShipRecord, kShipRecordSize>(data, ship, ShipFields, "ship record");
}
void EncodeShip(const ShipRecord& ship, std::span<std::uint8_t> out) {
    detail::EncodeFields<ShipRecord, kShipRecordSize>(ship, out, ShipFields, "ship record");
}

PlanetRecord DecodePlanet(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<PlanetRecord, kPlanetRecordSize>(data, PlanetFields, "planet record");
}
void DecodePlanetInto(std::span<const std::uint8_t> data, PlanetRecord& planet) {
    detail::DecodeFieldsInto<PlanetRecord, kPlanetRecordSize>(data, planet, PlanetFields, "planet record");
}
void DecodePlanetSingleFieldsInto(std::span<const std::uint8_t> data, PlanetRecord& planet) {
    detail::DecodeSingleFieldsInto<PlanetRecord, kPlanetRecordSize>(data, planet, PlanetFields, "planet record");
}
// Callers that build a file pass `out` as a window of exactly one record inside the larger buffer.
void EncodePlanet(const PlanetRecord& planet, std::span<std::uint8_t> out) {
    detail::EncodeFields<PlanetRecord, kPlanetRecordSize>(planet, out, PlanetFields, "planet record");
}

StarbaseRecord DecodeStarbase(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<StarbaseRecord, kStarbaseRecordSize>(data, StarbaseFields, "starbase record");
}
void DecodeStarbaseInto(std::span<const std::uint8_t> data, StarbaseRecord& base) {
    detail::DecodeFieldsInto<StarbaseRecord, kStarbaseRecordSize>(data, base, StarbaseFields, "starbase record");
}
// The five stock arrays are what a single-field pass leaves out. A caller that reuses `base` must
// not take its stocks as those of the record just read; ForEachHeldRecordSingleFields therefore
// reads the last record with DecodeStarbaseInto.
void DecodeStarbaseSingleFieldsInto(std::span<const std::uint8_t> data, StarbaseRecord& base) {
    detail::DecodeSingleFieldsInto<StarbaseRecord, kStarbaseRecordSize>(data, base, StarbaseFields, "starbase record");
}
void EncodeStarbase(const StarbaseRecord& base, std::span<std::uint8_t> out) {
    detail::EncodeFields<StarbaseRecord, kStarbaseRecordSize>(base, out, StarbaseFields, "starbase record");
}

// Takes just the 14 bytes of one transfer, in the same layout as the blocks inside a ship record.
PendingTransfer DecodeTransfer(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<PendingTransfer, kPendingTransferSize>(data, TransferAlone, "transfer");
}
void EncodeTransfer(const PendingTransfer& transfer, std::span<std::uint8_t> out) {
    detail::EncodeFields<PendingTransfer, kPendingTransferSize>(transfer, out, TransferAlone, "transfer");
}

// The same 14 bytes that a starbase record holds from offset 142.
StarbaseBuildOrder DecodeBuildOrder(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<StarbaseBuildOrder, kStarbaseBuildOrderSize>(data, BuildOrderAlone,
                                                               "build order");
}
void EncodeBuildOrder(const StarbaseBuildOrder& order, std::span<std::uint8_t> out) {
    detail::EncodeFields<StarbaseBuildOrder, kStarbaseBuildOrderSize>(order, out, BuildOrderAlone,
                                                        "build order");
}

ShipPositionEntry DecodeShipPosition(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<ShipPositionEntry, kShipPositionEntrySize>(data, ShipPositionFields,
                                                             "ship position entry");
}
// BuildShipPositionFile calls this for ids 1 to 999, each time with the window of that id's entry.
void EncodeShipPosition(const ShipPositionEntry& entry, std::span<std::uint8_t> out) {
    detail::EncodeFields<ShipPositionEntry, kShipPositionEntrySize>(entry, out, ShipPositionFields,
                                                      "ship position entry");
}

}  // namespace vk
