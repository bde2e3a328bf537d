/*
 * Builds the lines of the fleet list and turns dialog answers into changes of a ship record.
 * FleetInBattleOrder picks members from the ship table and reads a record just for those;
 * FleetShipLine formats one record into columns. Among the order functions ApplyFleetMission comes
 * first: its result says whether a tow or intercept target must still be asked for and handed to
 * the matching function. They change the record passed in and, for a waypoint, the ship table, but
 * write no file. EditShipAsCurrent does the writing, by running a change on the shared working
 * ship.
 */
#include "ships/fleet.h"

#include <algorithm>
#include <cctype>

#include "ships/ship_display.h"
#include "ships/ship_orders.h"
#include "store/bytes.h"
#include "store/notes_auto.h"

namespace vk {

namespace {

// One above 999, the highest three-digit value, so codes that are not numbers sort behind all that
// are.
constexpr int kNoNumericCode = 1000;
constexpr std::int16_t kMissionTow = 7;
constexpr std::int16_t kMissionIntercept = 8;
constexpr std::int16_t kLastPlainMission = 19;
constexpr std::int16_t kHighestWarp = 9;

bool IsKnownOtherShip(const ShipTable& ships, std::int16_t target, std::int16_t self) {
    // The id test comes first because the number is whatever was typed and must lie within the
    // table before the lookup. An entry with an Owner below 1 counts as unknown.
    return IsShipId(target) && target != self && ShipEntryOf(ships, target).Owner >= 1;
}

std::string WaypointColumn(const ShipRecord& ship) {
    // The waypoint is kept as an offset from the ship, so 0,0 means none is set. X 1200 with an
    // offset of -50 shows as 1150.
    if (ship.WaypointDx == 0 && ship.WaypointDy == 0) return " (----,----)";
    const std::string point = PlainForm(ship.X + ship.WaypointDx) + "," + PlainForm(ship.Y + ship.WaypointDy);
    return " (" + PadText(point + ")       ", 10);
}

std::string SecondWeaponColumn(const ShipRecord& ship, const SpecTables& specs) {
    // A valid torpedo type wins over fighter bays. All three results are 20 wide, so the damage
    // column stays in place.
    if (ship.TorpedoType >= 1 && ship.TorpedoType <= kTorpedoCount)
        return PadText(TorpedoSpecOf(specs, ship.TorpedoType).Name, 20);
    if (ship.FighterBays > 0) return "   Fighters         ";
    return std::string(20, ' ');
}

}  // namespace

int BattleOrderKey(std::string_view code) {
    if (code.size() < 3) return kNoNumericCode;
    int value = 0;
    // Just the first three characters count: "042" gives 0, 4, 42, while "4 2" stops at the blank
    // and gets the non-numeric key.
    for (std::size_t i = 0; i < 3; ++i) {
        const unsigned char c = static_cast<unsigned char>(code[i]);
        if (c < '0' || c > '9') return kNoNumericCode;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<FleetMember> FleetInBattleOrder(const RaceTables& tables, std::int16_t player, std::int16_t x,
                                            std::int16_t y,
                                            const std::function<ShipRecord(std::int16_t id)>& readRecord) {
    std::vector<FleetMember> members;
    for (int id = 1; id <= kMaxShipId; ++id) {
        const ShipEntry& e = tables.ships[static_cast<std::size_t>(id)];
        if (e.X != x || e.Y != y || !IsShownShip(tables, player, id)) continue;
        const auto sid = static_cast<std::int16_t>(id);
        members.push_back({sid, readRecord(sid)});
    }
    // Members arrive in ascending id and a stable sort keeps that for equal keys, which matters
    // for the non-numeric codes, as they share one key. Ids 5 "abc", 8 "010" and 12 "xyz" come out
    // as 8, 5, 12.
    std::stable_sort(members.begin(), members.end(), [](const FleetMember& a, const FleetMember& b) {
        return BattleOrderKey(a.ship.FriendlyCode) < BattleOrderKey(b.ship.FriendlyCode);
    });
    return members;
}

std::string FleetHeaderLine(FleetColumns columns) {
    std::string line = "[ID]--";
    if (columns.shipNames) line += "-[Ship Name]---------";
    line += " FC ";
    if (columns.hullNames) line += "--[Hull Type]" + std::string(18, '-');
    return line + "-WF--[Waypoint]----" + "--[Beam Wepons]-------" + "----[Aux Weapon]--------" + "[Damage]";
}

std::string FleetShipLine(const ShipRecord& ship, const SpecTables& specs, FleetColumns columns) {
    std::string line = PadText("ID" + StrForm(ship.Id), 6);
    if (columns.shipNames) line += " " + PadText(ship.Name, kShipNameLength);
    line += " " + PadText(ship.FriendlyCode, kFriendlyCodeLength);
    if (columns.hullNames) line += " " + PadText(HullSpecOf(specs, ship.Hull).Name, 30);
    line += " " + PlainForm(ship.Warp) + " ";
    line += WaypointColumn(ship);
    line += " " + PlainForm(ship.BeamCount) + " " + (ship.BeamCount < 10 ? " " : "");
    line += ship.BeamType >= 1 && ship.BeamType <= kBeamCount ? PadText(BeamSpecOf(specs, ship.BeamType).Name, 20)
                                                              : std::string(20, ' ');
    line += " " + PadText(PlainForm(ship.Ammunition), 4);
    line += "/" + PadText(StrForm(ship.TorpedoLaunchers + ship.FighterBays), 3);
    line += SecondWeaponColumn(ship, specs);
    line += " " + PadText(PlainForm(ship.Damage) + "%", 4);
    return line;
}

std::string CopiedWaypointText(std::int16_t x, std::int16_t y) {
    return "(" + StrForm(x) + " ," + StrForm(y) + " )";
}

FleetMissionFollowUp ApplyFleetMission(ShipRecord& ship, std::int16_t m, std::int16_t number, std::int16_t number2) {
    if (m <= 0) return FleetMissionFollowUp::None;  // "No Change to Mission"
    ship.Mission = m;
    // Clearing comes before the extended case, which then sets its own targets: m 25 with 104 and
    // 0 ends with InterceptTarget 104 and TowTarget 0.
    if (m != kMissionTow && m != kMissionIntercept) ship.InterceptTarget = 0;
    if (m > kLastPlainMission) {
        ship.InterceptTarget = number;
        ship.TowTarget = number2;
    }
    if (m == kMissionTow) return FleetMissionFollowUp::AskTowTarget;
    if (m == kMissionIntercept) return FleetMissionFollowUp::AskInterceptTarget;
    return FleetMissionFollowUp::None;
}

std::optional<std::string> ApplyFleetTowTarget(ShipRecord& ship, std::int16_t typed, const ShipTable& ships) {
    ship.TowTarget = 0;
    std::optional<std::string> warning;
    if (IsKnownOtherShip(ships, typed, ship.Id)) {
        const ShipEntry& target = ShipEntryOf(ships, typed);
        if (target.X == ship.X && target.Y == ship.Y) ship.TowTarget = typed;
        else warning = "Ship ID#" + PlainForm(typed) + " is not in the area";
    }
    // A missing warning does not mean success: an unknown number or the ship's own id also ends
    // here, without a text, so a caller has to look at TowTarget.
    if (ship.TowTarget == 0) ship.Mission = 0;
    return warning;
}

bool ApplyFleetInterceptTarget(ShipRecord& ship, std::int16_t typed, ShipTable& ships) {
    ship.InterceptTarget = 0;
    if (IsKnownOtherShip(ships, typed, ship.Id)) {
        ship.InterceptTarget = typed;
        const ShipEntry& target = ShipEntryOf(ships, typed);
        SetWaypointTo(ship, target.X, target.Y, ships);
        return true;
    }
    ship.Mission = 0;
    return false;
}

std::optional<std::int16_t> FleetWarpAnswer(std::int32_t answer, std::int16_t shown) {
    // Tested before the narrowing cast, which could otherwise turn 65541 into 5.
    if (answer < 0 || answer > kHighestWarp || answer == shown) return std::nullopt;
    return static_cast<std::int16_t>(answer);
}

void SetWaypointTo(ShipRecord& ship, std::int16_t x, std::int16_t y, ShipTable& ships) {
    ship.WaypointDx = static_cast<std::int16_t>(x - ship.X);
    ship.WaypointDy = static_cast<std::int16_t>(y - ship.Y);
    // An id outside the table changes the record alone and must not be used as an index.
    if (!IsShipId(ship.Id)) return;
    ShipEntry& entry = ships[static_cast<std::size_t>(ship.Id)];
    entry.WaypointDx = ship.WaypointDx;
    entry.WaypointDy = ship.WaypointDy;
}

std::optional<std::string> PendingCodeFrom(std::string_view typed) {
    // The whole text is tested, not just the three characters kept, so "abc" followed by a TAB is
    // refused.
    if (HasControlCharacter(typed)) return std::nullopt;
    return PadText(typed, kFriendlyCodeLength);
}

void EditShipAsCurrent(std::int16_t id, std::int16_t player, const std::function<void(ShipRecord&)>& change) {
    const RaceTables& tables = CurrentRaceTables();
    if (!IsShownShip(tables, player, id)) return;
    RecordState& records = CurrentRecords();
    const std::int16_t current = records.CurrentShipId;
    const int record = tables.ships[static_cast<std::size_t>(id)].RecordIndex;
    // The working ship is written only into its own record; read back, it is
    // the copy the file holds (its code as written).
    const bool working = records.WorkShip.Id == current;
    // If the working ship is not the current one's, even the current ship takes the longer way
    // below, which reads its record before changing it.
    if (working && id == current) {
        change(records.WorkShip);
        if (!RecordFileOpen(RecordKind::Ship)) return;
        WriteShownShip();
        ReadShip(record);
        return;
    }
    // Copied before the read below replaces the shared working ship.
    const ShipRecord kept = records.WorkShip;
    if (working) WriteShownShip();
    // The record writer writes the current ship's working copy: the ship
    // given the order stands in for it while the order is given; then the
    // current ship's copy, with its orders, comes back as it was.
    records.CurrentShipId = id;
    ReadShip(record);
    change(records.WorkShip);
    // The race may have been left while a question of the order waited.
    if (!RecordFileOpen(RecordKind::Ship)) return;
    WriteShipRecord(record);
    records.CurrentShipId = current;
    records.WorkShip = kept;
}

}  // namespace vk
