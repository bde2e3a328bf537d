/*
 * Works out which ships at one point can be picked and what text each row shows. PickerModeOf
 * turns a tag into a mode, and that mode steers both later steps: FindPickerCandidates filters the
 * ship table by place and by the mode's rule, and PickerRows formats the ids it is given. Nothing
 * is kept between calls; the data comes from the PickerContext, whose ownShip and raceFullName
 * callbacks supply ship records and race names.
 */
#include "ships/ship_picker.h"

#include <algorithm>
#include <optional>

#include "ships/ship_display.h"
#include "store/config.h"

namespace vk {
namespace {

const ShipEntry& EntryOf(const PickerContext& context, int id) { return context.tables.ships[static_cast<std::size_t>(id)]; }

bool IsOwnWithRecord(const PickerContext& context, int id) {
    const ShipEntry& e = EntryOf(context, id);
    return e.Owner == context.player && e.RecordIndex >= 1;
}

// Modes not listed here accept ships of other races too, so a new mode that reads the ship's
// record must be added to the list.
bool OwnOnly(PickerMode mode) {
    switch (mode) {
        case PickerMode::PlanetTransfer:
        case PickerMode::Jump:
        case PickerMode::JumpOrFleet:
        case PickerMode::LoadAmmunition:
        case PickerMode::Starbase: return true;
        default: return false;
    }
}

bool IsCandidate(PickerMode mode, int id, const PickerContext& context) {
    const ShipEntry& e = EntryOf(context, id);
    if (OwnOnly(mode)) {
        // An own ship without a record cannot be read, so it is no choice.
        if (!IsOwnWithRecord(context, id)) return false;
        if (mode == PickerMode::LoadAmmunition) {
            // Bays and launchers are taken from the full record, so this read must stay behind the
            // ownership and record test above.
            const ShipRecord ship = context.ownShip(static_cast<std::int16_t>(id));
            return ship.FighterBays > 0 || ship.TorpedoLaunchers >= 1;
        }
        return true;
    }
    // An owner below 1 marks an entry that cannot be picked in the remaining modes.
    if (e.Owner < 1) return false;
    // A ship can neither transfer to itself nor tow itself.
    if ((mode == PickerMode::ShipTransfer || mode == PickerMode::Tow) && id == context.currentShipId) return false;
    return true;
}

// In the two jump modes the current ship still gets a row but is left out of the counted ids.
bool CountsCurrentShip(PickerMode mode) { return mode != PickerMode::Jump && mode != PickerMode::JumpOrFleet; }

std::optional<std::string> ContactName(std::int16_t id, const PickerContext& context) {
    std::optional<std::string> name;
    // Contacts are numbered from 1, and the clamp keeps a count outside the range from running
    // past the array.
    const int count = std::clamp<int>(context.contacts.count, 0, kMaxContacts);
    for (int k = 1; k <= count; ++k) {
        const TargetRecord& c = context.contacts.entries[static_cast<std::size_t>(k)];
        // The loop goes on after a match, so when an id occurs twice the later contact supplies
        // the name.
        if (c.Id == id) name = PadText(c.Name, kShipNameLength);
    }
    return name;
}

std::string OwnName(std::int16_t id, const PickerContext& context) {
    return PadText(context.ownShip(id).Name, kShipNameLength);
}

std::string Mass(std::int16_t id, const PickerContext& context) { return FormatThousands(EntryOf(context, id).Mass); }

}  // namespace

PickerMode PickerModeOf(std::string_view tag) {
    struct Named {
        std::string_view tag;
        PickerMode mode;
    };
    static constexpr Named kModes[] = {
        {"PtransX", PickerMode::PlanetTransfer}, {"vscanpX", PickerMode::ScanPlanetPoint},
        {"vscansX", PickerMode::ScanWaypoint},   {"vscanslX", PickerMode::ScanShipPlace},
        {"xjumpX", PickerMode::Jump},            {"xjump2X", PickerMode::JumpOrFleet},
        {"StransX", PickerMode::ShipTransfer},   {"towX", PickerMode::Tow},
        {"loadftX", PickerMode::LoadAmmunition}, {"sbaseX", PickerMode::Starbase},
    };
    // The tag must match exactly, including case. Any other tag gives Unknown, for which
    // FindPickerCandidates finds no ships.
    for (const Named& n : kModes)
        if (n.tag == tag) return n.mode;
    return PickerMode::Unknown;
}

RowFormat RowFormatOf(PickerMode mode) {
    switch (mode) {
        case PickerMode::PlanetTransfer: return RowFormat::Plain;
        case PickerMode::Jump:
        case PickerMode::JumpOrFleet:
        case PickerMode::LoadAmmunition:
        case PickerMode::Starbase: return RowFormat::WithMass;
        default: return RowFormat::ByOwner;
    }
}

PickerCandidates FindPickerCandidates(PickerMode mode, std::int16_t x, std::int16_t y, const PickerContext& context) {
    PickerCandidates found;
    if (mode == PickerMode::Unknown) return found;
    // The clamp keeps the ids inside the table even when the stored ship count is out of range.
    const int count = std::clamp<int>(context.tables.shipCount, 0, kMaxShipId);
    for (int id = 1; id <= count; ++id) {
        const ShipEntry& e = EntryOf(context, id);
        if (e.X != x || e.Y != y || !IsCandidate(mode, id, context)) continue;
        const auto ship = static_cast<std::int16_t>(id);
        // The row limit applies to `listed` alone, so `counted` can be the longer one. The reverse
        // happens in Jump mode: with own ships 12 (current) and 40 at the point, `listed` holds 12
        // and 40 but `counted` only 40.
        if (found.listed.size() < kMaxPickerRows) found.listed.push_back(ship);
        if (CountsCurrentShip(mode) || id != context.currentShipId) found.counted.push_back(ship);
    }
    return found;
}

std::string PickerRowText(PickerMode mode, std::int16_t id, const PickerContext& context) {
    const std::string number = StrForm(id);
    // The first two formats call ownShip without a test and so depend on ids that passed the
    // own-ship filter; ByOwner rows test for themselves.
    switch (RowFormatOf(mode)) {
        case RowFormat::Plain: return OwnName(id, context) + " (" + number + " )";
        case RowFormat::WithMass: return OwnName(id, context) + " (" + number + " ) " + Mass(id, context);
        case RowFormat::ByOwner: break;
    }
    const ShipEntry& e = EntryOf(context, id);
    const std::string owner = StrForm(e.Owner) + " : ";
    // The best known name is used: the own record first, then a contact report, then the owner's
    // race name. Round brackets mark an own ship, square ones a ship known only from outside. An
    // own ship without a record falls through to the later two.
    if (IsOwnWithRecord(context, id)) return owner + OwnName(id, context) + " (" + number + " ) " + Mass(id, context);
    if (const auto contact = ContactName(id, context)) return owner + *contact + "[" + number + " ] " + Mass(id, context);
    return owner + context.raceFullName(e.Owner) + "[" + number + " ]" + Mass(id, context);
}

std::vector<PickerRow> PickerRows(PickerMode mode, const std::vector<std::int16_t>& ids, const PickerContext& context) {
    std::vector<PickerRow> rows;
    rows.reserve(ids.size());
    // Rows keep the order of `ids`, one for each, so a row's position is also its position in that
    // list.
    for (std::int16_t id : ids) rows.push_back({id, PickerRowText(mode, id, context)});
    return rows;
}

// Follows the same order of names as the ByOwner rows but leaves out owner number and mass. The
// ship's number appears only with the race name, which alone would not tell two ships of a race
// apart.
std::string TransferTargetText(std::int16_t id, const PickerContext& context) {
    if (IsOwnWithRecord(context, id)) return OwnName(id, context);
    if (const auto contact = ContactName(id, context)) return *contact;
    return context.raceFullName(EntryOf(context, id).Owner) + "[" + StrForm(id) + " ]";
}

}  // namespace vk
