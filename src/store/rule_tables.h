// The game's rule texts and small ship helpers shared by the screens, the
// finder and the automation: mission, native and happiness names, cloaking
// hulls, planet pictures, free cargo room, ships at a point and the
// cancelling of pending transfers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/race_tables.h"

namespace vk {

// --- texts by number --------------------------------------------------------

// The fields of a ship that its mission text refers to.
struct MissionShip {
    std::int16_t mission = 0;
    std::int16_t towTarget = 0;
    std::int16_t interceptTarget = 0;
    std::int16_t hull = 0;
};

// The mission fields of a ship record.
MissionShip MissionShipOf(const ShipRecord& ship);

// Who is asking: the loaded race and the race kind it plays.
struct MissionPlayer {
    std::int16_t player = 0;
    std::int16_t raceKind = 0;
};

// Long mission text (ship screen displays) and short text (mission lists).
// `mission` picks the entry; the targets, the hull and (for the extended
// missions 20..1000) the mission number shown come from `ship`.
std::string ShipMissionLongText(std::int16_t mission, const MissionShip& ship, const MissionPlayer& who);
std::string ShipMissionShortText(std::int16_t mission, const MissionShip& ship, const MissionPlayer& who);

// The special mission (mission 9) of a race kind; empty for an unknown kind.
std::string RaceSpecialMissionName(std::int16_t raceKind);

std::string BaseMissionName(std::int16_t mission);
std::string NativeRaceName(std::int16_t race);
std::string NativeGovName(std::int16_t government);
std::string HappinessText(std::int16_t happiness);
// Console colour index of a happiness value.
std::int16_t HappinessLevel(std::int16_t happiness);

// 1 when the hull can cloak, else 0.
std::int16_t HullCanCloak(std::int16_t hull);

std::int16_t PlanetPictureNo(std::int16_t planetId);

// --- ship helpers -----------------------------------------------------------

// Cargo room left on a ship whose hull holds `hullCargo`: colonists,
// minerals, supplies and ammunition take room; neutronium and megacredits
// do not.
std::int32_t FreeCargoRoom(std::int32_t hullCargo, const ShipRecord& ship);

struct ShipsAtPoint {
    std::int16_t count = 0;
    std::int16_t lastId = 0;  // highest id found, 0 = none
};

// Ships 1..shipCount standing at (x, y). `mode` 1 counts every ship there,
// 0 every ship but `currentShip`, any other value none; with ownOnly = 1 only
// ships of `player` count.
ShipsAtPoint CountShipsAtPoint(const ShipTable& ships, std::int16_t shipCount, std::int16_t x,
                               std::int16_t y, std::int16_t ownOnly, std::int16_t mode,
                               std::int16_t currentShip, std::int16_t player);

// True when `ship` is the current ship and stands on the current planet.
bool ShipAtPlanet(const ShipRecord& ship, std::int16_t currentShipId, std::int16_t currentPlanetId,
                  const PlanetTable& planets);

// Puts the amounts of both pending transfers of `ship` back into its cargo
// and clears both orders. Returns the notice for the player naming
// `currentShipId` and the cancelled order (the planet order when both held
// amounts); empty when neither held an amount.
std::string CancelPendingTransfers(ShipRecord& ship, std::int16_t currentShipId);

// --- on the program-wide state ------------------------------------------------

// The race kind each player plays: CurrentRaceKinds() (FRIDAY.DAT, read by
// the race list) unless a lookup is installed (tests).
using RaceKindLookup = std::function<std::int16_t(std::int16_t player)>;
RaceKindLookup SetRaceKindLookup(RaceKindLookup lookup);
std::int16_t RaceKindOf(std::int16_t player);

// Mission texts of WorkShip (ShipMissionTarget: of WorkShip2) for the loaded race.
std::string ShipMissionName(std::int16_t mission);
std::string ShipMissionNameShort(std::int16_t mission);
std::string ShipMissionTarget(std::int16_t mission);

// Free cargo room of WorkShip; the caller selects its hull into WorkHullSpec.
std::int32_t ShipFreeCargo();
// Ships at (x, y) among ids 1..ShipCount; see CountShipsAtPoint.
void CountShipsAt(std::int16_t x, std::int16_t y, std::int16_t ownOnly, std::int16_t mode, std::int16_t& count,
                  std::int16_t& lastId);
bool ShipAtCurrentPlanet();
// Cancels WorkShip's pending transfers. Unless `quiet`, a notice is shown
// through the warning hook. Returns the notice, empty when no transfer held
// an amount. (The windows' form, which asks the dialog parameters whether to
// stay quiet, is TransferCanceledText() in shell/transfer_notice.h.)
std::string TransferCanceledText(bool quiet);

}  // namespace vk
