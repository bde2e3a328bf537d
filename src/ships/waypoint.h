// Waypoints of a ship as plain functions: snapping a waypoint onto the
// nearest planet or ship, the limits of offsets and typed coordinates, the
// hyperjump band, the automatic waypoints' slot rules, the texts of the
// waypoint windows, and the task library's first fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ships/ship_orders.h"
#include "store/notes_auto.h"
#include "store/race_tables.h"

namespace vk {

struct MapPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const MapPoint&) const = default;
};

// The distance of the snap searches: the Euclidean distance rounded half to even.
std::int64_t SnapDistance(std::int64_t dx, std::int64_t dy);

// --- snapping ------------------------------------------------------------------

// What a lock choice may move a waypoint onto.
enum class WaypointLock { None, Planet, Ship };

// The planet 1..500 nearest to `target` among those within 200 light years
// of `boxCentre` in x and in y, nearer than 1000; ties keep the lower id.
// 0 when there is none.
std::int16_t NearestPlanet(const PlanetTable& planets, MapPoint boxCentre, MapPoint target);
// The same over ships 1..shipCount. With `ownOrInSpace`, a foreign ship that
// stands exactly on a planet is no candidate (the main waypoint's rule).
std::int16_t NearestShip(const ShipTable& ships, std::int16_t shipCount, const PlanetTable& planets,
                         std::int16_t player, MapPoint boxCentre, MapPoint target, bool ownOrInSpace);

// --- limits ----------------------------------------------------------------------

inline constexpr std::int16_t kWaypointOffsetLimit = 250;
inline constexpr std::int32_t kCoordinateLimit = 3500;
// A waypoint offset limited to -250..250 (after an arrow key).
std::int16_t ClampWaypointOffset(std::int32_t offset);
// A typed coordinate limited to 0..3500.
std::int32_t ClampCoordinate(std::int64_t value);
// A coordinate typed into a box: rounded half to even and limited to
// 0..3500 however many digits it has; a box holding no number counts as 0.
std::int32_t TypedCoordinate(std::string_view text);

// --- hyperjump ---------------------------------------------------------------------

// The distance of an offset as the hyperjump list measures it (single precision).
float HyperjumpDistance(std::int32_t dx, std::int32_t dy);
bool InHyperjumpBand(float distance);  // strictly between 340 and 360
// The offset that puts the waypoint in the band for a planet at (dx, dy)
// from the ship: the planet itself, else the first of its four corners
// 2 light years away that lies in the band; nothing when none does.
std::optional<MapPoint> HyperjumpOffset(std::int32_t dx, std::int32_t dy);
// Planets 1..500 that the hyperjump list shows for a ship at `ship`.
std::vector<std::int16_t> HyperjumpTargets(const PlanetTable& planets, MapPoint ship);
// "(007) name" and the planet number read back from such a line (0 when none).
std::string HyperjumpLine(std::int16_t planet, const std::string& name);
std::int16_t HyperjumpLinePlanet(std::string_view line);

// --- texts -----------------------------------------------------------------------------

std::string SignedText(std::int64_t value);  // " 12", "-3"
// "X: <x>   Y: <y>" of the main waypoint.
std::string WaypointXYText(MapPoint waypoint);
// "<name>  ( <id> )" of a planet at a waypoint.
std::string PlanetAtWaypointText(const std::string& name, std::int16_t planet);
// A ship at a waypoint: own "<name>  ( <id> ) <mass>kt", foreign "<name>  [ <id> ] <mass>kt".
std::string ShipAtWaypointText(const std::string& name, std::int16_t ship, std::int16_t mass, bool own);
// A line of the coordinate dialog's planet list and the planet number read back from it.
std::string PlanetListLine(const std::string& storedName, std::int16_t planet);
std::int16_t PlanetListLinePlanet(std::string_view line);

// --- automatic waypoints ------------------------------------------------------------------

// Slot k = 1..6 of a ship's automation record (index k - 1).
std::size_t AutoSlot(int k);
// Resets slot k: off, at the ship's position, no mission, code or task, delete when completed.
void ClearAutoWaypoint(ShipAutoRecord& record, int k, MapPoint ship);
// The last set automatic waypoint before k, or the main waypoint.
MapPoint PreviousWaypoint(const ShipAutoRecord& record, int k, MapPoint mainWaypoint);
// Where the map of slot k is centred: the waypoint when both coordinates lie
// in 701..3999, else the previous waypoint.
MapPoint AutoMapCentre(const ShipAutoRecord& record, int k, MapPoint mainWaypoint);
// A friendly code with every character below 32 or above 240 made "A".
std::string CleanFriendlyCode(std::string code);
// The record with slot k as the waypoint window shows it: no coordinate
// below 0, the friendly code cleaned, and the repeat choice 1 ("Repeat when
// completed") or 0 ("Delete when completed", which any value but 1 shows).
// The other slots stay as they are.
ShipAutoRecord ShownAutoWaypoint(ShipAutoRecord record, int k);
// Where the map draws automatic waypoint k: no coordinate below 0.
MapPoint ShownAutoPoint(const ShipAutoRecord& record, int k);
// Point i of a slot as shown, moved by an arrow: it stays where the map can
// draw it, no coordinate below 0.
void MoveShownAutoPoint(ShipAutoRecord& shown, std::size_t i, int dx, int dy);
// An edit of slot k (index i): `edit` changes the slot as shown. Only when
// it changes what was shown does the record take the slot, as shown and
// edited; a look, or an answer that changes nothing, stores nothing. True
// when the record took it.
bool EditAutoWaypoint(ShipAutoRecord& record, int k, const std::function<void(ShipAutoRecord&, std::size_t i)>& edit);
// The warning for a tow or intercept target typed for an automatic
// waypoint; empty when the target is good.
std::string AutoTargetWarning(std::int32_t target, std::int16_t currentShip, bool tow);
// The target stored with an extended mission: its intercept number, or its
// tow number when the intercept number is 0.
std::int16_t ExtendedMissionTarget(std::int16_t intercept, std::int16_t tow);
// What an automatic waypoint takes from a mission chosen (1..15, or 20..999
// extended) with, for a tow (7) or an intercept (8), the ship typed: a
// refused ship leaves no mission, and a warning; "No Change to Mission"
// (0) leaves no mission and no target.
struct AutoMission {
    std::int16_t mission = 0;
    std::int16_t target = 0;
    std::string warning;  // empty when the target was good or none was asked
};
AutoMission ChosenAutoMission(const MissionChoice& choice, std::int16_t currentShip);

// --- the task library -----------------------------------------------------------------------

// The name a new task library gives task n: "Task" and the signed text of n.
std::string NewTaskName(int n);
// Creates TASK<race>.DAT with ten empty tasks when it is missing or shorter
// than 40 bytes. False when it cannot be written, or when what stands there
// cannot be read (it is then left as it is).
bool EnsureTaskLibrary(const std::filesystem::path& gameFolder, int race);
// What the player is told when the task library cannot be made, or read.
std::string TaskLibraryFailedText(const std::filesystem::path& gameFolder, int race);

}  // namespace vk
