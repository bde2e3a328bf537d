// The ship picker's work without the window: its modes, the point each mode
// looks at, which ships there are candidates, and the text of each list row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/contacts.h"
#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

enum class PickerMode {
    PlanetTransfer,   // "PtransX": own ship at the current planet, made current
    ScanPlanetPoint,  // "vscanpX": any ship at the point clicked on a planet or starbase map
    ScanWaypoint,     // "vscansX": any ship at the ship's waypoint
    ScanShipPlace,    // "vscanslX": any ship at the ship's place
    Jump,             // "xjumpX": own ship at the place of ship PickedId
    JumpOrFleet,      // "xjump2X": the same, with the fleet button
    ShipTransfer,     // "StransX": another ship at the ship's place
    Tow,              // "towX": another ship at the ship's place
    LoadAmmunition,   // "loadftX": own armed ship at the place of ship PickedId
    Starbase,         // "sbaseX": own ship at the place of ship PickedId
    Unknown,
};

PickerMode PickerModeOf(std::string_view tag);

enum class RowFormat { Plain, WithMass, ByOwner };
RowFormat RowFormatOf(PickerMode mode);

inline constexpr std::int16_t kFleetOrderAnswer = 7000;
inline constexpr std::size_t kMaxPickerRows = 1000;

struct PickerRow {
    std::int16_t id = 0;
    std::string text;
    bool operator==(const PickerRow&) const = default;
};

// What a picker looks at. `ownShip` gives the stored record of an own ship
// with a record (read into the second work buffer, never into the ship in
// hand); `raceFullName` the full name of a race.
struct PickerContext {
    const RaceTables& tables;
    const ContactTable& contacts;
    std::int16_t player = 0;
    std::int16_t currentShipId = 0;
    std::function<ShipRecord(std::int16_t id)> ownShip;
    std::function<std::string(int race)> raceFullName;
};

// The candidates at (x, y) in id order: `counted` decides between none, one
// and a list; `listed` are the rows' ships (the jump modes list the current
// ship as well).
struct PickerCandidates {
    std::vector<std::int16_t> counted;
    std::vector<std::int16_t> listed;
};
PickerCandidates FindPickerCandidates(PickerMode mode, std::int16_t x, std::int16_t y, const PickerContext& context);

// The list row of ship id in the mode's format.
std::string PickerRowText(PickerMode mode, std::int16_t id, const PickerContext& context);
std::vector<PickerRow> PickerRows(PickerMode mode, const std::vector<std::int16_t>& ids, const PickerContext& context);

// The transfer target's text when a single ship is there: an own ship's
// name, a foreign ship's contact name, else the owner's full race name with
// the id.
std::string TransferTargetText(std::int16_t id, const PickerContext& context);

}  // namespace vk
