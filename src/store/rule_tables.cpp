/*
 * Turns rule numbers into display texts and does small calculations on ships. The first part works
 * on values passed in: number-to-text lookups with an empty text for unknown numbers, cargo room,
 * position checks and the undoing of pending transfers. The second part holds thin wrappers that
 * fetch the current session, records and tables and hand them to those functions, so a rule is
 * changed in one place. Mission texts also depend on a race kind, which comes from a replaceable
 * lookup kept here or, when that is empty, from the current race kinds.
 */
#include "store/race_kinds.h"
#include "store/rule_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "store/config.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include <string_view>

namespace vk {
namespace {

// Entry n of a name table, empty outside it.
template <std::size_t N>
std::string NameAt(const std::array<std::string_view, N>& table, std::int32_t n) {
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (n < 0 || n >= static_cast<std::int32_t>(N)) return {};
    return std::string(table[static_cast<std::size_t>(n)]);
}


// Indexed by race kind, with entry 0 left blank so that kinds 1 to 11 need no offset.
constexpr std::array<std::string_view, 12> kRaceSpecialMissions = {
    "",                  "SUPER REFIT",    "Hssssss!",    "SUPER SPY",
    "PILLAGE PLANET!",   "ROB SHIP",       "REPAIR SELF", "LAY WEB MINES",
    "DARK SENSE",        "BUILD FIGHTERS", "REBEL GROUND ATTACK", "BUILD FIGHTERS"};

constexpr std::array<std::string_view, 7> kBaseMissions = {
    "None",          "Refuel",      "Max Defense!", "Load Torps Onto Ships",
    "Unload All Freighters", "Repair Base", "Force a surrender"};

constexpr std::array<std::string_view, 10> kNativeRaces = {
    "None",      "Humanoid",  "Bovinoid",  "Reptilian",  "Avian",
    "Amorphous", "Insectoid", "Amphibian", "Ghipsoldal", "Siliconoid"};

constexpr std::array<std::string_view, 10> kNativeGovernments = {
    "None",     "Anarchy",  "Pre-Tribal",     "Early-Tribal",  "Tribal",
    "Feudal",   "Monarchy", "Representative", "Participatory", "Unity"};

// Missions whose long and short texts are one fixed text each (2..6, 11..15).
struct FixedMission {
    std::int16_t mission;
    std::string_view longText;
    std::string_view shortText;
};
// Both mission text functions search this table before their switch, so a number added here hides
// a case of the same number there. The two texts differ for mission 14 alone.
constexpr std::array<FixedMission, 10> kFixedMissions = {{
    {2, "MINE SWEEP", "MINE SWEEP"},
    {3, "LAY MINES", "LAY MINES"},
    {4, "KILL!!!", "KILL!!!"},
    {5, "SENSOR SWEEP", "SENSOR SWEEP"},
    {6, "COLONIZE", "COLONIZE"},
    {11, "BEAM UP Fuel", "BEAM UP Fuel"},
    {12, "BEAM UP Duranium", "BEAM UP Duranium"},
    {13, "BEAM UP Tritanium", "BEAM UP Tritanium"},
    {14, "BEAM UP Molybd.", "BEAM UP Molybdenum"},
    {15, "BEAM UP Supplies", "BEAM UP Supplies"},
}};

struct HappinessBandText {
    std::int16_t upTo;  // highest happiness of the band
    std::string_view word;
    std::int16_t colour;
};
// Must stay in ascending order of upTo, because BandOf takes the first band that reaches the
// value. The leading blanks belong to the texts.
constexpr std::array<HappinessBandText, 6> kHappinessBandTexts = {{
    {19, " fighting!", 12},
    {39, " rioting!", 12},
    {49, " very angry", 12},
    {69, " unhappy", 14},
    {89, " calm ", 10},
    {100, " happy", 10},
}};

// Finds the band by its upper limit alone: 50 passes 19, 39 and 49 and stops at 69, " unhappy".
// Negative values land in the first band. Above 100 there is no band and the result is null, which
// callers must check.
const HappinessBandText* BandOf(std::int16_t happiness) {
    for (const auto& band : kHappinessBandTexts)
        if (happiness <= band.upTo) return &band;
    return nullptr;
}

constexpr std::array<std::int16_t, 17> kCloakingHulls = {21, 22, 25, 26, 27, 28, 29, 31, 32,
                                                          33, 36, 38, 43, 44, 45, 46, 47};

bool IsExtendedMission(std::int16_t mission) { return mission >= 20 && mission <= 1000; }

// Joins mission, intercept target and tow target with dots: mission 25 with intercept target 7 and
// no tow target gives "M.I.T: 25.7.0".
std::string ExtendedMissionText(const MissionShip& ship) {
    return "M.I.T: " + std::to_string(ship.mission) + "." + std::to_string(ship.interceptTarget) + "." +
           std::to_string(ship.towTarget);
}

// The plain text appears when the player's race kind equals the player's own number; a player who
// plays another kind gets "Special".
std::string ExplorationText(const MissionPlayer& who) {
    return who.raceKind != who.player ? "Special" : "EXPLORATION";
}

using TransferAmount = std::int16_t PendingTransfer::*;
using CargoField = std::int16_t ShipRecord::*;

// Each transfer amount with the cargo field it came from.
constexpr std::array<std::pair<TransferAmount, CargoField>, 6> kTransferCargo = {{
    {&PendingTransfer::Neutronium, &ShipRecord::Neutronium},
    {&PendingTransfer::Tritanium, &ShipRecord::Tritanium},
    {&PendingTransfer::Duranium, &ShipRecord::Duranium},
    {&PendingTransfer::Molybdenum, &ShipRecord::Molybdenum},
    {&PendingTransfer::Colonists, &ShipRecord::Colonists},
    {&PendingTransfer::Supplies, &ShipRecord::Supplies},
}};

// One positive amount is enough. TargetId is not consulted, so a target without cargo does not
// count as a transfer.
bool HoldsAmounts(const PendingTransfer& transfer) {
    return std::any_of(kTransferCargo.begin(), kTransferCargo.end(),
                       [&](const auto& field) { return transfer.*field.first > 0; });
}

// The sum is formed in 32 bits and then clamped, so 32000 + 1000 gives 32767 instead of wrapping
// to a negative amount.
std::int16_t SaturatedInt16Sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(a + b, INT16_MIN, INT16_MAX));
}

std::string CancelNotice(std::int16_t currentShipId, const char* targetKind, std::int16_t targetId) {
    return "From ship ID# " + SpacedNumber(currentShipId) + " The transfer to " + targetKind + " ID " + SpacedNumber(targetId) +
           " has been canceled by these new transport orders";
}

}  // namespace

MissionShip MissionShipOf(const ShipRecord& ship) {
    return {ship.Mission, ship.TowTarget, ship.InterceptTarget, ship.Hull};
}

std::string RaceSpecialMissionName(std::int16_t raceKind) { return NameAt(kRaceSpecialMissions, raceKind); }

// Fixed texts come first, then the extended range, then the missions whose text depends on the
// ship or the player. Mission 0 and numbers without an entry, such as 16 to 19, give an empty
// text.
std::string ShipMissionLongText(std::int16_t mission, const MissionShip& ship, const MissionPlayer& who) {
    for (const auto& fixed : kFixedMissions)
        if (fixed.mission == mission) return std::string(fixed.longText);
    if (IsExtendedMission(mission)) return ExtendedMissionText(ship);
    switch (mission) {
    case 1: return ExplorationText(who);
    // A target id of 0 or less means none is set, so the bare verb is shown.
    case 7: return ship.towTarget > 0 ? "TOWING Ship" + SpacedNumber(ship.towTarget) : "TOW";
    case 8: return ship.interceptTarget > 0 ? "INTERCEPT Ship" + SpacedNumber(ship.interceptTarget) : "INTERCEPT";
    case 9: return RaceSpecialMissionName(who.raceKind);
    case 10: return HullCanCloak(ship.hull) ? "CLOAK!" : "nul";
    default: return {};
    }
}

// Unlike the long form, this one names mission 0 and words missions 7 and 8 without their target.
std::string ShipMissionShortText(std::int16_t mission, const MissionShip& ship, const MissionPlayer& who) {
    for (const auto& fixed : kFixedMissions)
        if (fixed.mission == mission) return std::string(fixed.shortText);
    if (IsExtendedMission(mission)) return ExtendedMissionText(ship);
    switch (mission) {
    case 0: return "No Change to Mission";
    case 1: return ExplorationText(who);
    case 7: return "Try to TOW";
    case 8: return "Try to INTERCEPT";
    case 9: return RaceSpecialMissionName(who.raceKind);
    case 10: return HullCanCloak(ship.hull) ? "CLOAK!" : "No Mission";
    default: return {};
    }
}

std::string BaseMissionName(std::int16_t mission) { return NameAt(kBaseMissions, mission); }
std::string NativeRaceName(std::int16_t race) { return NameAt(kNativeRaces, race); }
std::string NativeGovName(std::int16_t government) { return NameAt(kNativeGovernments, government); }

std::string HappinessText(std::int16_t happiness) {
    const auto* band = BandOf(happiness);
    return band ? std::string(band->word) : std::string();
}

// Uses the same bands as HappinessText, so word and colour always match: 45 gives " very angry"
// and 12. Values above 100 give 0.
std::int16_t HappinessLevel(std::int16_t happiness) {
    const auto* band = BandOf(happiness);
    return band ? band->colour : 0;
}

std::int16_t HullCanCloak(std::int16_t hull) {
    return std::find(kCloakingHulls.begin(), kCloakingHulls.end(), hull) != kCloakingHulls.end() ? 1 : 0;
}

std::int16_t PlanetPictureNo(std::int16_t planetId) {
    const int r = planetId % 95;  // negative ids give a negative remainder
    if (r <= 0) return 1;
    if (r <= 4) return static_cast<std::int16_t>(38 + r);
    if (r <= 7) return static_cast<std::int16_t>(r - 3);
    if (r <= 11) return static_cast<std::int16_t>(16 + r);
    if (r == 12) return 43;
    if (r <= 62) return static_cast<std::int16_t>(r + 142);
    return static_cast<std::int16_t>(r + 150);
}

// The result is not clamped, so an overloaded ship gives a negative number. Amounts waiting in
// pending transfers are not subtracted.
std::int32_t FreeCargoRoom(std::int32_t hullCargo, const ShipRecord& ship) {
    return hullCargo - ship.Colonists - ship.Tritanium - ship.Duranium - ship.Molybdenum - ship.Supplies -
           ship.Ammunition;
}

bool ShipAtPlanet(const ShipRecord& ship, std::int16_t currentShipId, std::int16_t currentPlanetId,
                  const PlanetTable& planets) {
    // The planet id is checked before it is used as an index below.
    if (ship.Id != currentShipId || !FitsPlanetTable(currentPlanetId)) return false;
    const auto& planet = planets[static_cast<std::size_t>(currentPlanetId)];
    return ship.X == planet.X && ship.Y == planet.Y;
}

// The notice has to be built first, since clearing the orders also erases the target ids. With 100
// neutronium aboard, 30 bound for a planet and 20 for a ship, the ship ends with 150. A second
// call adds zeros and returns an empty notice.
std::string CancelPendingTransfers(ShipRecord& ship, std::int16_t currentShipId) {
    std::string notice;
    if (HoldsAmounts(ship.PlanetTransfer))
        notice = CancelNotice(currentShipId, "planet", ship.PlanetTransfer.TargetId);
    else if (HoldsAmounts(ship.ShipTransfer))
        notice = CancelNotice(currentShipId, "ship", ship.ShipTransfer.TargetId);
    // Runs whether or not a notice was made, and returns both orders' amounts in one sum. Anything
    // above the 16-bit limit is lost in the clamp.
    for (const auto& [amount, cargo] : kTransferCargo)
        ship.*cargo = SaturatedInt16Sum(ship.*cargo, ship.PlanetTransfer.*amount + ship.ShipTransfer.*amount);
    ship.PlanetTransfer = PendingTransfer{};
    ship.ShipTransfer = PendingTransfer{};
    return notice;
}

ShipsAtPoint CountShipsAtPoint(const ShipTable& ships, std::int16_t shipCount, std::int16_t x,
                               std::int16_t y, std::int16_t ownOnly, std::int16_t mode,
                               std::int16_t currentShip, std::int16_t player) {
    ShipsAtPoint found;
    if (mode != 0 && mode != 1) return found;
    // Ids index the table directly, so the count is capped at the highest ship id; a count of 0 or
    // less skips the loop.
    const int last = std::min<int>(shipCount, kMaxShipId);
    for (int id = 1; id <= last; ++id) {
        const auto& ship = ships[static_cast<std::size_t>(id)];
        if (ship.X != x || ship.Y != y) continue;
        if (mode == 0 && id == currentShip) continue;
        if (ownOnly == 1 && ship.Owner != player) continue;
        ++found.count;
        // Ids rise through the loop, so the last match is the highest. With ships 4, 9 and 12 at
        // the point, mode 0 and current ship 9, the count is 2 and lastId 12.
        found.lastId = static_cast<std::int16_t>(id);
    }
    return found;
}

// --- program-wide wrappers ----------------------------------------------------

namespace {

// A function-local static is built on first use, so the lookup exists even when called during the
// start-up of other static objects.
RaceKindLookup& RaceKinds() {
    static RaceKindLookup lookup;
    return lookup;
}

MissionPlayer LoadedPlayer() {
    const auto player = static_cast<std::int16_t>(CurrentSession().race);
    return {player, RaceKindOf(player)};
}

}  // namespace

// Hands back the previous lookup so that the caller can restore it later. Passing an empty
// function returns to the current race kinds.
RaceKindLookup SetRaceKindLookup(RaceKindLookup lookup) { return std::exchange(RaceKinds(), std::move(lookup)); }

std::int16_t RaceKindOf(std::int16_t player) {
    return RaceKinds() ? RaceKinds()(player) : RaceKindIn(CurrentRaceKinds(), player);
}

// The argument chooses the text while WorkShip supplies the targets and hull, so a mission the
// ship is not flying can be named too.
std::string ShipMissionName(std::int16_t mission) {
    return ShipMissionLongText(mission, MissionShipOf(CurrentRecords().WorkShip), LoadedPlayer());
}

std::string ShipMissionNameShort(std::int16_t mission) {
    return ShipMissionShortText(mission, MissionShipOf(CurrentRecords().WorkShip), LoadedPlayer());
}

std::string ShipMissionTarget(std::int16_t mission) {
    return ShipMissionLongText(mission, MissionShipOf(CurrentRecords().WorkShip2), LoadedPlayer());
}

std::int32_t ShipFreeCargo() { return FreeCargoRoom(CurrentSpecTables().WorkHullSpec.Cargo, CurrentRecords().WorkShip); }

void CountShipsAt(std::int16_t x, std::int16_t y, std::int16_t ownOnly, std::int16_t mode, std::int16_t& count,
                  std::int16_t& lastId) {
    const auto& tables = CurrentRaceTables();
    const auto found = CountShipsAtPoint(tables.ships, tables.shipCount, x, y, ownOnly, mode,
                                         CurrentRecords().CurrentShipId, static_cast<std::int16_t>(CurrentSession().race));
    // Both outputs are overwritten on each call, with 0 when nothing matches.
    count = found.count;
    lastId = found.lastId;
}

bool ShipAtCurrentPlanet() {
    const auto& records = CurrentRecords();
    return ShipAtPlanet(records.WorkShip, records.CurrentShipId, records.CurrentPlanetId, CurrentRaceTables().planets);
}

// Changes WorkShip in place. Being quiet suppresses just the warning: the cargo still goes back
// and the notice is still returned.
std::string TransferCanceledText(bool quiet) {
    auto& records = CurrentRecords();
    const std::string notice = CancelPendingTransfers(records.WorkShip, records.CurrentShipId);
    if (!quiet && !notice.empty()) ShowWarning(notice);
    return notice;
}

}  // namespace vk
