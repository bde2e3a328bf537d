// Ship automation: every own ship with automatic waypoints switched on is
// aimed at its first active one or, when it stands on it, carries out that
// waypoint's cargo task, mission and friendly code, and the waypoint is
// deleted or moved to the end of the list. The pieces are plain functions on
// records, so each rule is tested on its own; RunShipAutoTasks drives them
// over the loaded race.
#pragma once

#include <cstdint>

#include "store/notes_auto.h"
#include "store/records.h"
#include "store/spec_tables.h"
#include "tools/automation_frame.h"

namespace vk {

inline constexpr int kMaxArrivalsPerRun = 6;
inline constexpr std::int16_t kAutoCourseLimit = 250;
inline constexpr std::int32_t kShipMegacreditLimit = 10000;
inline constexpr std::int32_t kStarbaseFighterLimit = 60;
inline constexpr int kMissionTow = 7;
inline constexpr int kMissionIntercept = 8;

// --- automatic waypoints (entries k = 1..6) ---------------------------------------

// The lowest entry switched on, 0 when none is.
int FirstActiveEntry(const ShipAutoRecord& record);
// True when the ship stands exactly on entry k.
bool ArrivedAt(const ShipAutoRecord& record, int k, const ShipRecord& ship);
// "Delete when completed": entries after k move up, entry 6 is cleared.
void DeleteAutoEntry(ShipAutoRecord& record, int k);
// "Repeat when completed": entries after k move up, entry k goes last.
void RotateAutoEntry(ShipAutoRecord& record, int k);
// The entry's mission with its tow or intercept target and its friendly
// code (given as SetShipFriendlyCode gives it: in upper case), when the
// entry has a mission; an entry without one changes nothing.
void ApplyEntryOrders(ShipRecord& ship, const ShipAutoRecord& record, int k);

// The waypoint offset toward a point dx, dy away: unchanged within 250 on
// both axes, else scaled so that the larger part is 250 (halves to even).
struct CourseOffset {
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    bool operator==(const CourseOffset&) const = default;
};
CourseOffset AutoCourse(std::int32_t dx, std::int32_t dy);

// The task of an entry: 1..10; anything else is no task.
bool IsTaskNumber(int task);

// --- cargo tasks ----------------------------------------------------------------------

// At a foreign planet the task's unloading becomes the ship's transfer to
// that planet. A transfer already pending to the same planet keeps its
// amounts and the new ones add to them; one pending to another planet is
// cancelled first, its goods back aboard. Loading does nothing here.
void UnloadAtForeignPlanet(ShipRecord& ship, std::int16_t planetId, const TaskRecord& task);

// At an own planet: everything the task puts down, then everything it takes
// up, within the ship's hull, the planet's stock, 10000 megacredits aboard
// and (for ammunition, only with `base`, the ship's own starbase there) 60
// fighters at the base. No amount moved is ever negative.
void BeamAtOwnPlanet(ShipRecord& ship, PlanetRecord& planet, StarbaseRecord* base, const HullSpec& hull,
                     const TaskRecord& task);

// --- the run --------------------------------------------------------------------------

// The whole run over ships 1..999 (the gauge follows the id); the current
// ship and planet are committed first and read again afterwards. Nothing
// runs when the task library stands there but cannot be read.
BatchOutcome RunShipAutoTasks(AutomationRace& race, const BatchProgress& progress);

}  // namespace vk
