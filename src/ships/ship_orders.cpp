/*
 * Decides which of the player's ships is shown, moves it between the ship file and the shared
 * working copies, and applies orders to it. WriteShownShip relies on the CurrentShipId that
 * LoadShownShip sets. The order functions change the ShipRecord they are handed and leave the
 * writing to the caller; ApplyInterceptTarget also updates the ship table. A tow or intercept
 * order takes two stages: ApplyMissionAnswer sets the mission and returns a follow-up, then
 * ApplyTowTarget or ApplyInterceptTarget fills in the target or drops the mission.
 */
#include "ships/ship_orders.h"

#include "ships/ship_display.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

// The index is not checked here, so the id must already have passed IsShipId or come from a loop
// within 1..kMaxShipId.
const ShipEntry& EntryOf(const ShipTable& ships, int id) { return ships[static_cast<std::size_t>(id)]; }

// Carries a single step over either end: 1000 becomes 1 and 0 becomes 999.
int Wrapped(int id) {
    if (id > kMaxShipId) return 1;
    if (id < 1) return kMaxShipId;
    return id;
}

}  // namespace

bool IsShownShip(const RaceTables& tables, std::int16_t player, int id) {
    // The range test has to come first, because EntryOf would otherwise index outside the table.
    if (!IsShipId(id)) return false;
    const ShipEntry& entry = EntryOf(tables.ships, id);
    return entry.Owner == player && entry.RecordIndex >= 1;
}

std::int16_t ChooseShownShip(const RaceTables& tables, std::int16_t player, std::int16_t currentId,
                             std::int16_t lastShown) {
    // The last shown ship stands in only for a current id of 0; a nonzero id that fails the test
    // goes straight to the search below.
    const std::int16_t id = currentId == 0 ? lastShown : currentId;
    if (IsShownShip(tables, player, id)) return id;
    std::int16_t chosen = 0;
    const int count = std::min<int>(tables.shipCount, kMaxShipId);
    // The search does not stop at a match, so the highest id wins: own ships 4, 17 and 80 give 80.
    for (int s = 1; s <= count; ++s)
        if (IsShownShip(tables, player, s)) chosen = static_cast<std::int16_t>(s);
    return chosen;
}

std::int16_t StepOwnShip(StepDirection direction, std::int16_t from, const ShipTable& ships) {
    const int step = direction == StepDirection::Next ? 1 : -1;
    int id = from;
    // The bound lets each id be tried once, with `from` itself last. From 998 with Next, the ids
    // tried are 999, 1, 2 and so on.
    for (int n = 0; n < kMaxShipId; ++n) {
        id = Wrapped(id + step);
        // The record index alone decides here; the owner is not compared.
        if (EntryOf(ships, id).RecordIndex > 0) return static_cast<std::int16_t>(id);
    }
    return from;
}

void LoadShownShip(std::int16_t id) {
    RecordState& records = CurrentRecords();
    records.CurrentShipId = id;
    // ReadShip takes the ship's position in the ship file, while ReadShipAuto goes by ship id.
    // WorkShip must be filled before the selections below read its types.
    ReadShip(EntryOf(CurrentRaceTables().ships, id).RecordIndex);
    ReadShipAuto(id);
    SpecTables& spec = CurrentSpecTables();
    const ShipRecord& ship = records.WorkShip;
    SelectHullSpec(spec, ship.Hull);
    // With a type of 0 the specification of an earlier ship stays selected, so check the type
    // before using the beam or torpedo copy.
    if (ship.BeamType > 0) SelectBeamSpec(spec, ship.BeamType);
    if (ship.TorpedoType > 0) SelectTorpedoSpec(spec, ship.TorpedoType);
    SelectEngineSpec(spec, ship.EngineType);
    CurrentPreferences().LastShipShown = id;
}

void WriteShownShip() {
    const std::int16_t id = CurrentRecords().CurrentShipId;
    if (!IsShipId(id)) return;
    const std::int16_t record = EntryOf(CurrentRaceTables().ships, id).RecordIndex;
    if (record <= 0) return;
    WriteShipRecord(record);
    WriteShipAutoRecord(id);
}

bool SetShipWarp(ShipRecord& ship, int warp) {
    if (warp < 0 || warp > 9) return false;
    ship.Warp = static_cast<std::int16_t>(warp);
    return true;
}

bool SetShipEnemy(ShipRecord& ship, int enemy) {
    if (enemy < 0 || enemy > kMaxRace) return false;
    ship.PrimaryEnemy = static_cast<std::int16_t>(enemy);
    return true;
}

void SetShipName(ShipRecord& ship, std::string_view name) { ship.Name = PadText(name, kShipNameLength); }

void SetShipFriendlyCode(ShipRecord& ship, std::string_view code) {
    // Both sides are padded before comparing, so missing trailing blanks make no difference, but
    // case does. A ship holding "abc" keeps it when "abc" is entered, while "abd" is stored as
    // "ABD".
    if (PadText(code, kFriendlyCodeLength) == PadText(ship.FriendlyCode, kFriendlyCodeLength)) return;
    ship.FriendlyCode = FriendlyCodeInUpperCase(code);
}

MissionTarget TargetAskedFor(std::int16_t mission) {
    if (mission == 7) return MissionTarget::Tow;
    if (mission == 8) return MissionTarget::Intercept;
    return MissionTarget::None;
}

std::optional<MissionChoice> ChooseMission(
    const std::optional<MissionAnswer>& answer,
    const std::function<std::optional<std::int16_t>(MissionTarget asked)>& askTarget) {
    if (!answer) return std::nullopt;
    const MissionTarget asked = TargetAskedFor(answer->mission);
    // No question is asked for these missions, and the target stays 0.
    if (asked == MissionTarget::None) return MissionChoice{*answer};
    const std::optional<std::int16_t> target = askTarget(asked);
    if (!target) return std::nullopt;
    return MissionChoice{*answer, *target};
}

bool IsNoMissionChange(const MissionChoice& choice) { return choice.answer.mission <= 0; }

MissionFollowUp ApplyMissionAnswer(ShipRecord& ship, const MissionAnswer& answer) {
    const std::int16_t m = answer.mission;
    if (m <= 0) return MissionFollowUp::None;  // "No Change to Mission"
    ship.Mission = m;
    // Mission 8 keeps the old intercept target and mission 7 the old tow target until the
    // follow-up call replaces it. Missions above 19 have both cleared here and then set from the
    // answer.
    if (m != 8) ship.InterceptTarget = 0;
    if (m != 7) ship.TowTarget = 0;
    if (m == 7) return MissionFollowUp::PickTowTarget;
    if (m == 8) return MissionFollowUp::AskInterceptTarget;
    if (m > 19) {
        ship.TowTarget = answer.tow;
        ship.InterceptTarget = answer.intercept;
    }
    return MissionFollowUp::None;
}

std::optional<std::string> ApplyTowTarget(ShipRecord& ship, std::int16_t picked, std::int16_t currentId,
                                          const ShipTable& ships) {
    std::optional<std::string> warning;
    // Clearing first means that each refused pick ends with target 0, which also resets the
    // mission below. Only a ship at another place produces a warning; an invalid id, an unowned
    // entry or the ship itself is refused silently.
    ship.TowTarget = 0;
    if (IsShipId(picked) && EntryOf(ships, picked).Owner >= 1 && picked != currentId && IsShipId(currentId)) {
        const ShipEntry& target = EntryOf(ships, picked);
        const ShipEntry& self = EntryOf(ships, currentId);
        if (target.X == self.X && target.Y == self.Y) {
            ship.TowTarget = picked;
        } else {
            warning = "Ship ID#" + StrForm(picked) + " is not in the area";
        }
    }
    if (ship.TowTarget == 0) ship.Mission = 0;
    return warning;
}

bool ApplyInterceptTarget(ShipRecord& ship, std::int16_t typed, std::int16_t currentId, ShipTable& ships) {
    ship.InterceptTarget = 0;
    if (IsShipId(typed) && EntryOf(ships, typed).Owner > 0 && typed != currentId && IsShipId(currentId)) {
        ship.InterceptTarget = typed;
        const ShipEntry& target = EntryOf(ships, typed);
        ShipEntry& self = ships[static_cast<std::size_t>(currentId)];
        // The waypoint is an offset from the ship, not a position: a target at (2100, 1950) seen
        // from (2000, 2000) gives 100 and -50. A refused target leaves the waypoint unchanged.
        ship.WaypointDx = static_cast<std::int16_t>(target.X - self.X);
        ship.WaypointDy = static_cast<std::int16_t>(target.Y - self.Y);
        self.WaypointDx = ship.WaypointDx;
        self.WaypointDy = ship.WaypointDy;
    }
    if (ship.InterceptTarget == 0) ship.Mission = 0;
    return ship.InterceptTarget != 0;
}

void AcceptHyperjump(ShipRecord& ship) {
    ship.FriendlyCode = "HYP";
    if (ship.Warp == 0) ship.Warp = 1;
}

std::int16_t PlanetAt(const PlanetTable& planets, std::int16_t x, std::int16_t y, PlanetPick pick,
                      std::optional<std::int16_t> owner, bool withStarbase) {
    std::int16_t found = 0;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const PlanetEntry& planet = planets[static_cast<std::size_t>(p)];
        if (planet.X != x || planet.Y != y) continue;
        if (owner && planet.Owner != *owner) continue;
        if (withStarbase && planet.BaseRecordIndex <= 0) continue;
        found = static_cast<std::int16_t>(p);
        // First stops at the lowest matching id, while Last runs on and keeps the highest.
        if (pick == PlanetPick::First) break;
    }
    return found;
}

std::int16_t LoadingPlanet(const ShipRecord& ship, const PlanetTable& planets, std::int16_t player) {
    // Either bays or launchers are enough; a ship with neither gets 0 without a planet search.
    if (ship.FighterBays <= 0 && ship.TorpedoLaunchers <= 0) return 0;
    return PlanetAt(planets, ship.X, ship.Y, PlanetPick::Last, player, true);
}

}  // namespace vk
