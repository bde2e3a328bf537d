/*
 * Fills the contact table at race load, passes what each contact tells on to the ship table and
 * the hull memory, and answers questions about a ship by its id. ReadContactFile replaces the
 * table from the file's bytes and runs AcceptContact on each record held; AppendContact then adds
 * entries behind those. The look-ups try the player's own record first and the contacts second, so
 * they need the ship table's owners and the contacts loaded before them. Movement vectors come
 * from one sine table built at first use.
 */
#include "store/race_tables.h"
#include "store/contacts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "store/field_io.h"
#include "store/number_text.h"
#include "store/record_file.h"
#include "store/host_settings.h"

namespace vk {
namespace {

// One field list serves both directions: `Rec` is const when encoding and not when decoding. Seven
// 16-bit words fill bytes 0 to 13, which leaves 20 of the record's 34 bytes for the name.
template <class Rec, class Io>
void TargetFields(Rec& t, const Io& io) {
    io.i16(0, t.Id);
    io.i16(2, t.Owner);
    io.i16(4, t.Warp);
    io.i16(6, t.X);
    io.i16(8, t.Y);
    io.i16(10, t.Hull);
    io.i16(12, t.Heading);
    io.text(14, kShipNameLength, t.Name);
}

constexpr auto TargetTable = [](auto& t, const auto& io) { TargetFields(t, io); };


}  // namespace

TargetRecord DecodeTarget(std::span<const std::uint8_t> data) {
    return detail::DecodeFields<TargetRecord, kTargetRecordSize>(data, TargetTable, "contact record");
}

void DecodeTargetInto(std::span<const std::uint8_t> data, TargetRecord& target) {
    detail::DecodeFieldsInto<TargetRecord, kTargetRecordSize>(data, target, TargetTable, "contact record");
}

void EncodeTarget(const TargetRecord& target, std::span<std::uint8_t> out) {
    detail::EncodeFields<TargetRecord, kTargetRecordSize>(target, out, TargetTable, "contact record");
}

std::string ScrambleContactName(std::string_view name) {
    const Bytes key = HostContactNameKey();  // agreed with the host
    std::string out(name);
    // XOR with the same key byte undoes itself, which is why a second call gives the name back.
    // Characters past the name length or the key's end stay as they are.
    for (std::size_t i = 0; i < out.size() && i < kShipNameLength && i < key.size(); ++i)
        out[i] = static_cast<char>(static_cast<std::uint8_t>(out[i]) ^ key[i]);
    return out;
}

ContactTable& CurrentContacts() {
    static ContactTable contacts;
    return contacts;
}

namespace {

struct SineCosine {
    double sine = 0;
    double cosine = 0;
};

SineCosine SineCosineOf(std::int32_t heading) {
    const double angle = heading * kDegreeFactor;
    return {std::sin(angle), std::cos(angle)};
}

// The headings of a turn, 0..360 degrees, worked out once: a race load
// moves hundreds of contacts and objects.
constexpr std::int32_t kTabledHeadings = 361;

// The index is not checked here: `heading` must be 0..360. MovementVector sends other headings to
// SineCosineOf.
const SineCosine& TabledSineCosine(std::int32_t heading) {
    static const auto table = [] {
        std::array<SineCosine, kTabledHeadings> t{};
        for (std::int32_t h = 0; h < kTabledHeadings; ++h) t[static_cast<std::size_t>(h)] = SineCosineOf(h);
        return t;
    }();
    return table[static_cast<std::size_t>(heading)];
}

}  // namespace

MoveVector MovementVector(std::int32_t heading, std::int64_t length) {
    const SineCosine turn =
        heading >= 0 && heading < kTabledHeadings ? TabledSineCosine(heading) : SineCosineOf(heading);
    // Heading 90 with length 81 gives dx 81 and dy 0: kDegreeFactor leaves a cosine of about
    // 0.00003, which the rounding removes.
    return MoveVector{RoundToInt16(turn.sine * static_cast<double>(length)),
                      RoundToInt16(turn.cosine * static_cast<double>(length))};
}

bool IsDoubleSpeedHull(std::int32_t hull) { return hull == 44 || hull == 45 || hull == 46; }

std::int64_t ContactMoveLength(std::int16_t warp, std::int16_t hull) {
    // Widened before multiplying: warp -32768 squared and doubled is 2147483648, one more than 32
    // bits hold.
    const std::int64_t squared = std::int64_t{warp} * warp;
    return IsDoubleSpeedHull(hull) ? 2 * squared : squared;
}

void CheckHullMemory(std::int16_t id, std::int16_t hull, std::span<std::uint8_t> hullMemory,
                     const std::function<void(std::int16_t)>& clearShipNote) {
    // The hull range keeps the cast to a byte below exact, and 0 and 255 are never stored here.
    // The size test covers a memory shorter than the id range.
    if (!IsShipId(id) || hull <= 0 || hull >= 255 || Index(id) >= hullMemory.size()) return;
    auto& remembered = hullMemory[Index(id)];
    if (remembered == hull) return;
    if (clearShipNote) clearShipNote(id);
    remembered = static_cast<std::uint8_t>(hull);
}

void AcceptContact(const TargetRecord& contact, ContactLoadTarget& target) {
    target.highestShipIdSeen = std::max(target.highestShipIdSeen, contact.Id);
    // An id outside the ship table would index past `ships`, so the load's failure rule runs and
    // neither ship nor hull memory is touched.
    if (!FitsShipTable(contact.Id)) {
        target.fail();
        return;
    }
    if (contact.Heading >= 0) {
        const auto move = MovementVector(contact.Heading, ContactMoveLength(contact.Warp, contact.Hull));
        auto& ship = target.ships[Index(contact.Id)];
        ship.WaypointDx = move.dx;
        ship.WaypointDy = move.dy;
    }
    CheckHullMemory(contact.Id, contact.Hull, target.hullMemory, target.clearShipNote);
}

void ReadContactFile(std::span<const std::uint8_t> file, ContactLoadTarget& target) {
    const HeldRecords held = CountHeldRecords(file, kTargetRecordSize, kMaxContacts);
    // Entries past the new count are not cleared, so readers must go by the count, as FindContact
    // does.
    target.contacts.count = static_cast<std::int16_t>(held.held);
    // Straight into the table: no list of records on the way.
    ForEachHeldRecord<TargetRecord>(file, held, [&](int k, TargetRecord& contact) {
        target.contacts.entries[Index(k)] = contact;
    });
    // A full table and a count beyond it: the contacts past the table are
    // left out, whether or not the file holds them.
    const bool beyondTable = held.countWord > kMaxContacts && held.held == kMaxContacts;
    // A count word of 620 with 500 records held passes; with 300 held, `whole` decides. Even after
    // fail() the loop below accepts the records held.
    if (!held.whole && !beyondTable) target.fail();
    for (int k = 1; k <= held.held; ++k) AcceptContact(target.contacts.entries[Index(k)], target);
}

// Only the table changes; the ship's vector and hull memory need a separate AcceptContact.
bool AppendContact(const TargetRecord& contact, ContactLoadTarget& target) {
    if (target.contacts.count >= kMaxContacts) return false;
    ++target.contacts.count;
    target.contacts.entries[Index(target.contacts.count)] = contact;
    return true;
}

void MarkShipsOnPlanets(ShipTable& ships, const PlanetTable& planets, std::int16_t race) {
    // Planet positions entered into one small open-addressed table: one pass
    // over the ships, each looked up at once, instead of one pass over the
    // planets per ship.
    const auto key = [](std::int16_t x, std::int16_t y) {
        // Going through uint16 keeps a negative y from spreading its sign bits over the x half of
        // the key.
        return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(x)) << 16) | static_cast<std::uint16_t>(y);
    };
    constexpr std::size_t kSlots = 2048;  // a power of two, four times the planets
    std::array<std::uint32_t, kSlots> slots;
    std::array<bool, kSlots> used{};
    const auto slotOf = [](std::uint32_t k) { return (k * 2654435761u) >> 21; };  // the top 11 bits
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const std::uint32_t k = key(planets[Index(id)].X, planets[Index(id)].Y);
        // Probing ends at the same key or a free slot. As the planets fill at most about a quarter
        // of the slots, a free one always turns up, which `occupied` needs too when a position is
        // absent. `slots` starts uninitialised and is read only where `used` is set.
        std::size_t s = slotOf(k);
        while (used[s] && slots[s] != k) s = (s + 1) & (kSlots - 1);
        used[s] = true;
        slots[s] = k;
    }
    const auto occupied = [&](std::uint32_t k) {
        for (std::size_t s = slotOf(k); used[s]; s = (s + 1) & (kSlots - 1))
            if (slots[s] == k) return true;
        return false;
    };
    for (int id = 1; id <= kMaxShipId; ++id) {
        auto& ship = ships[Index(id)];
        if (ship.Owner <= 0) continue;
        if (occupied(key(ship.X, ship.Y))) ship.AtPlanetMark = ship.Owner == race ? 2 : 1;
    }
}

const TargetRecord* FindContact(const ContactTable& contacts, std::int16_t id) {
    const int last = std::clamp<int>(contacts.count, 0, kMaxContacts);
    // Searched from the end, so that of several entries with one id the one entered last counts.
    for (int k = last; k >= 1; --k)
        if (contacts.entries[Index(k)].Id == id) return &contacts.entries[Index(k)];
    return nullptr;
}

namespace {

std::optional<ShipRecord> OwnRecord(const ShipLookup& lookup, std::int16_t id) {
    // Race 0 is ruled out because ShipOwnerOf gives 0 for ids outside the table, which would
    // otherwise pass as own ships.
    if (ShipOwnerOf(lookup, id) != lookup.race || lookup.race == 0 || !lookup.readOwnShip) return std::nullopt;
    return lookup.readOwnShip(id);
}

}  // namespace

std::int16_t ShipOwnerOf(const ShipLookup& lookup, std::int16_t id) {
    return FitsShipTable(id) ? lookup.ships[Index(id)].Owner : std::int16_t{0};
}

std::string ShipNameOf(const ShipLookup& lookup, std::int16_t id) {
    if (const auto own = OwnRecord(lookup, id)) return own->Name;
    if (const auto* contact = FindContact(lookup.contacts, id)) return contact->Name;
    const std::string adjective = lookup.raceAdjective ? lookup.raceAdjective(ShipOwnerOf(lookup, id)) : "Unknown";
    return adjective + " Ship";
}

std::string ShipDisplayNameOf(const ShipLookup& lookup, std::int16_t id) {
    std::string name;
    if (const auto own = OwnRecord(lookup, id))
        name = own->Name;
    else if (const auto* contact = FindContact(lookup.contacts, id))
        name = contact->Name;
    return PadText(Trim(name), kShipNameLength);
}

bool ShipHasDoubleSpeedHullOf(const ShipLookup& lookup, std::int16_t id) {
    std::int16_t hull = 0;
    if (const auto own = OwnRecord(lookup, id))
        hull = own->Hull;
    else if (const auto* contact = FindContact(lookup.contacts, id))
        hull = contact->Hull;
    // A ship with neither record keeps hull 0 and so counts as not double speed.
    return IsDoubleSpeedHull(hull);
}

}  // namespace vk
