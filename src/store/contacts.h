// Foreign ships seen this turn (contacts): their record, the contact table
// filled at race load, the one-turn movement vector of moving objects, the
// hull last seen under each ship id, and the look-ups that name any ship,
// own or foreign.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

inline constexpr std::size_t kTargetRecordSize = 34;
inline constexpr int kMaxContacts = 500;

struct TargetRecord {
    std::int16_t Id = 0;
    std::int16_t Owner = 0;
    std::int16_t Warp = 0;
    std::int16_t X = 0;
    std::int16_t Y = 0;
    std::int16_t Hull = 0;
    std::int16_t Heading = -1;  // degrees; -1 = unknown
    std::string Name = std::string(kShipNameLength, ' ');

    bool operator==(const TargetRecord&) const = default;
};

TargetRecord DecodeTarget(std::span<const std::uint8_t> data);
void DecodeTargetInto(std::span<const std::uint8_t> data, TargetRecord& target);
void EncodeTarget(const TargetRecord& target, std::span<std::uint8_t> out);

template <>
struct RecordTraits<TargetRecord> {
    static constexpr std::size_t kSize = kTargetRecordSize;
    static constexpr int kMaxCount = kMaxContacts;
    static TargetRecord Decode(std::span<const std::uint8_t> data) { return DecodeTarget(data); }
    static void DecodeInto(std::span<const std::uint8_t> data, TargetRecord& r) { DecodeTargetInto(data, r); }
    static void Encode(const TargetRecord& r, std::span<std::uint8_t> out) { EncodeTarget(r, out); }
};

// Names of the extra contacts in the map-object file are kept scrambled;
// scrambling twice gives the name back.
std::string ScrambleContactName(std::string_view name);

// The contacts of the loaded race: TARGET<n>.DAT first, then the extra
// contacts of the map-object file. ContactCount is the highest entry used.
struct ContactTable {
    std::array<TargetRecord, kMaxContacts + 1> entries{};  // index 1..500
    std::int16_t count = 0;                                 // ContactCount
};

ContactTable& CurrentContacts();

// --- movement ---------------------------------------------------------------

// Degrees to radians, as the chart's numbers were worked out with it.
inline constexpr double kDegreeFactor = 0.017453;

struct MoveVector {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

// One turn's movement of length `length` along `heading` degrees (0 = up the
// Y axis, 90 = along X), each part rounded to the nearest whole number with
// halves to the even one and then clamped to 16 bits, so that every heading
// gives a vector.
MoveVector MovementVector(std::int32_t heading, std::int64_t length);

bool IsDoubleSpeedHull(std::int32_t hull);

// Warp squared, doubled for the double-speed hulls, computed wide so that it
// never overflows.
std::int64_t ContactMoveLength(std::int16_t warp, std::int16_t hull);

// --- race load --------------------------------------------------------------

// What the contact steps of the race load work on.
struct ContactLoadTarget {
    ShipTable& ships;
    ContactTable& contacts;
    std::span<std::uint8_t> hullMemory;  // ShipHullMemory, index = ship id (0..999)
    std::function<void(std::int16_t shipId)> clearShipNote;
    std::int16_t& highestShipIdSeen;
    std::function<void()> fail;  // the load's failure rule
};

// Remembers `hull` for `id`; clears the ship's note when another hull (or
// none) was remembered. Hulls outside 1..254 and ids outside 1..999 are
// not checked.
void CheckHullMemory(std::int16_t id, std::int16_t hull, std::span<std::uint8_t> hullMemory,
                     const std::function<void(std::int16_t)>& clearShipNote);

// A contact just entered: raises the highest id seen, gives the ship its
// movement vector when the heading is known, checks its hull.
void AcceptContact(const TargetRecord& contact, ContactLoadTarget& target);

// Reads the contact file's bytes into the table as far as its records are
// whole: ContactCount = the smaller of the count word (at most 500) and the
// records the file holds. A result may list more foreign ships than the table
// holds: the first 500 are kept and the rest left out, which is no failure.
// A count below 0 or a file that ends before its last record within the
// table fails the step. The records held are kept.
void ReadContactFile(std::span<const std::uint8_t> file, ContactLoadTarget& target);

// Appends a contact after the ones held; when the table is full the contact
// is left out (no failure) and false returned.
bool AppendContact(const TargetRecord& contact, ContactLoadTarget& target);

// Marks every known ship (owner above 0) standing on a planet: 2 for own
// ships, 1 for others.
void MarkShipsOnPlanets(ShipTable& ships, const PlanetTable& planets, std::int16_t race);

// --- look-ups ---------------------------------------------------------------

// The last contact entry with this id, or none.
const TargetRecord* FindContact(const ContactTable& contacts, std::int16_t id);

// Reads the own record of a ship; empty when the ship has none.
using OwnShipReader = std::function<std::optional<ShipRecord>(std::int16_t id)>;

// What the ship look-ups need to know.
struct ShipLookup {
    const ShipTable& ships;
    const ContactTable& contacts;
    std::int16_t race;            // the loaded race
    OwnShipReader readOwnShip;
    std::function<std::string(std::int16_t owner)> raceAdjective;
};

std::int16_t ShipOwnerOf(const ShipLookup& lookup, std::int16_t id);
std::string ShipNameOf(const ShipLookup& lookup, std::int16_t id);
std::string ShipDisplayNameOf(const ShipLookup& lookup, std::int16_t id);
bool ShipHasDoubleSpeedHullOf(const ShipLookup& lookup, std::int16_t id);

}  // namespace vk
