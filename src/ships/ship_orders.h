// The ship screen's work on the records: which own ship it shows, stepping
// from one own ship to the next, loading the ship into the working copies,
// the orders (warp, enemy, mission with its targets, name, friendly code)
// and writing the ship back, and making the planet at the ship current.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"

namespace vk {

// An own ship the screen may show: an id of the table, of the player, with
// a record in the ship file.
bool IsShownShip(const RaceTables& tables, std::int16_t player, int id);

// The ship to show: the current one, else the last one shown, while it is
// an own ship with a record; otherwise the highest such ship id up to
// ShipCount; 0 when the race has none.
std::int16_t ChooseShownShip(const RaceTables& tables, std::int16_t player, std::int16_t currentId,
                             std::int16_t lastShown);

enum class StepDirection { Next, Previous };

// The next (or previous) own ship with a record after `from`, wrapping from
// 999 to 1 and back; `from` itself when no other id qualifies.
std::int16_t StepOwnShip(StepDirection direction, std::int16_t from, const ShipTable& ships);

// Loads ship `id` into WorkShip, its automation record, and selects its hull,
// engine, beam and torpedo specifications (a type of 0 keeps the copy in
// place); LastShipShown becomes `id`. The ship must satisfy IsShownShip.
void LoadShownShip(std::int16_t id);

// Writes the current ship's record (with its checksum) and its automation
// record; nothing for a ship without a record.
void WriteShownShip();

// --- orders on the working copy ----------------------------------------------

// Warp 0..9 and enemy 0..11; values outside are refused (false, no change).
bool SetShipWarp(ShipRecord& ship, int warp);
bool SetShipEnemy(ShipRecord& ship, int enemy);

// A name as typed, in single-byte text, cut or blank-padded to 20 bytes.
void SetShipName(ShipRecord& ship, std::string_view name);

// A friendly code given to the ship (typed on the ship screen or in the
// fleet window, given to every ship at once, or an automatic waypoint's),
// in single-byte text, cut or blank-padded to three bytes: in upper case,
// unless it is the code the ship holds (entered as shown, it changes
// nothing, not even the case a host stored it in).
void SetShipFriendlyCode(ShipRecord& ship, std::string_view code);

// The mission dialog's answer: the mission (0 for "No Change to Mission"),
// and for an extended mission its intercept and tow numbers.
struct MissionAnswer {
    std::int16_t mission = 0;
    std::int16_t intercept = 0;
    std::int16_t tow = 0;
};

// The ship a mission asks for once it is chosen: the ship to tow (7) or
// the ship to intercept (8).
enum class MissionTarget { None, Tow, Intercept };
MissionTarget TargetAskedFor(std::int16_t mission);

// A mission the player chose: the dialog's answer and, for a tow or an
// intercept, the ship given for it.
struct MissionChoice {
    MissionAnswer answer;
    std::int16_t target = 0;
};

// The player's mission choice, for every window that gives a mission: the
// dialog's answer and then, for a tow or an intercept, the ship that
// `askTarget` asks for. "No Change to Mission" is the choice of mission 0,
// which asks for no ship; what it means is the window's. Nothing when
// nothing was chosen: the dialog left (`answer` empty), or the question for
// the ship left without an answer; the mission and its targets stay as
// they were then.
std::optional<MissionChoice> ChooseMission(
    const std::optional<MissionAnswer>& answer,
    const std::function<std::optional<std::int16_t>(MissionTarget asked)>& askTarget);

// "No Change to Mission" was chosen: on the ship screen and in the fleet
// window it leaves the ship's mission and its targets as they are.
bool IsNoMissionChange(const MissionChoice& choice);

// What the mission change still needs after the answer is taken.
enum class MissionFollowUp { None, PickTowTarget, AskInterceptTarget };

// Takes the dialog's answer into the ship. "No change" keeps the mission
// and both targets; any other answer clears the targets its mission does
// not use, and an extended mission takes its two numbers.
MissionFollowUp ApplyMissionAnswer(ShipRecord& ship, const MissionAnswer& answer);

// The tow target picked for the current ship: set when it is another known
// ship at the same place, else the mission falls back to 0. Returns the
// warning text when the ship is elsewhere.
std::optional<std::string> ApplyTowTarget(ShipRecord& ship, std::int16_t picked, std::int16_t currentId,
                                          const ShipTable& ships);

// The intercept target typed for the current ship: a known ship other than
// itself becomes the target and the waypoint moves onto it (the ship table's
// waypoint columns too); else the mission falls back to 0. True when set.
bool ApplyInterceptTarget(ShipRecord& ship, std::int16_t typed, std::int16_t currentId, ShipTable& ships);

// The hyperjump offer accepted: code "HYP", a warp of 0 raised to 1.
void AcceptHyperjump(ShipRecord& ship);

// --- planets at the ship ------------------------------------------------------

enum class PlanetPick { First, Last };

// The planet at (x, y) in ids 1..500 matching `owner` (any owner when
// nothing), with a starbase when `withStarbase`; 0 when there is none.
std::int16_t PlanetAt(const PlanetTable& planets, std::int16_t x, std::int16_t y, PlanetPick pick,
                      std::optional<std::int16_t> owner = std::nullopt, bool withStarbase = false);

// The own planet with a starbase where a ship with bays or launchers may
// load ammunition; 0 when there is none.
std::int16_t LoadingPlanet(const ShipRecord& ship, const PlanetTable& planets, std::int16_t player);

}  // namespace vk
