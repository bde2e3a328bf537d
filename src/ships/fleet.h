// The fleet screen's work on the records: the own ships at one point in
// battle order (by friendly code), the list lines that show them, the
// mission, tow, intercept and warp answers taken into a ship, and the editing
// of a ship that is not the current one (the record writer writes only the
// current ship).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// The battle-order key of a friendly code: its value when all three
// characters are decimal digits, else 1000.
int BattleOrderKey(std::string_view friendlyCode);

// The records of the player's ships standing at (x, y), ids 1..999, in
// battle order: ascending key, equal keys by id. Only ships with a record
// in the ship file are members; `readRecord` reads one.
struct FleetMember {
    std::int16_t id = 0;
    ShipRecord ship;
};
std::vector<FleetMember> FleetInBattleOrder(const RaceTables& tables, std::int16_t player, std::int16_t x,
                                            std::int16_t y,
                                            const std::function<ShipRecord(std::int16_t id)>& readRecord);

// Optional columns of the list.
struct FleetColumns {
    bool shipNames = false;
    bool hullNames = false;
};

std::string FleetHeaderLine(FleetColumns columns);
std::string FleetShipLine(const ShipRecord& ship, const SpecTables& specs, FleetColumns columns);

// "(" + blank-led X + " ," + blank-led Y + " )", the copied waypoint's label.
std::string CopiedWaypointText(std::int16_t x, std::int16_t y);

// --- orders ------------------------------------------------------------------

enum class FleetMissionFollowUp { None, AskTowTarget, AskInterceptTarget };

// The mission dialog's answer m with its two numbers: 0 ("No Change to
// Mission") keeps the mission and both targets; another mission is taken,
// every one but 7 and 8 clears the intercept target, and an extended
// mission (above 19) takes both numbers.
FleetMissionFollowUp ApplyFleetMission(ShipRecord& ship, std::int16_t m, std::int16_t number,
                                       std::int16_t number2);

// The tow target typed for the ship: another known ship at the same place
// is taken; a known ship elsewhere gives the warning text. Without a tow
// target the mission falls back to 0.
std::optional<std::string> ApplyFleetTowTarget(ShipRecord& ship, std::int16_t typed, const ShipTable& ships);

// The intercept target typed for the ship: another known ship becomes the
// target and the waypoint moves onto it (the ship table's waypoint columns
// too); true when set. Without one the mission falls back to 0.
bool ApplyFleetInterceptTarget(ShipRecord& ship, std::int16_t typed, ShipTable& ships);

// The warp to give, asked for with the ship's warp `shown`: the number
// answered when it is 0..9 and another warp; nothing (no change) for the
// warp shown or any other answer.
std::optional<std::int16_t> FleetWarpAnswer(std::int32_t answer, std::int16_t shown);

// The waypoint offset of a ship that is to head for (x, y), kept in the
// ship table as well.
void SetWaypointTo(ShipRecord& ship, std::int16_t x, std::int16_t y, ShipTable& ships);

// A friendly code as the code box hands it over: the first three characters,
// blank-padded; nothing for a text holding a control character (a pasted
// TAB, CR, LF, NUL, ESC or DEL), which no code may hold.
std::optional<std::string> PendingCodeFrom(std::string_view typed);

// --- editing another ship -------------------------------------------------------

// Runs `change` on ship `id`'s record. The current ship itself: its working
// copy is changed, written and read back. Another ship: the current one is
// saved (when the working ship is its), the other one read as the current
// one, changed and written, and the current ship and its working copy put
// back as they were; no automation record is touched. Nothing happens for a
// ship that is not own with a record.
void EditShipAsCurrent(std::int16_t id, std::int16_t player, const std::function<void(ShipRecord&)>& change);

}  // namespace vk
