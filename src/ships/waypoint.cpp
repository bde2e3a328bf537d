/*
 * Holds the calculations behind a ship's waypoints: snapping to planets and ships, hyperjump
 * distances, list texts and the numbers read back from them, and the automatic waypoints with
 * their task library. Snapping first limits candidates to a box and then picks the nearest to a
 * target. Callers count automatic waypoints from 1, and AutoSlot turns that into an array index.
 * Edits change the record in memory, whereas EnsureTaskLibrary writes to disk.
 */
#include "ships/waypoint.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "ships/cargo_transfer.h"
#include "store/bytes.h"
#include "store/files.h"
#include "store/number_text.h"
#include "turns/snooker.h"

namespace vk {
namespace {

// The box reaches 200 to each side, edges included. It is laid around its own centre, which need
// not be the target that distances are measured from.
constexpr std::int32_t kSnapBox = 200;
constexpr std::int64_t kSnapBound = 1000;
constexpr std::size_t kShortTaskLibrary = 40;

bool InSnapBox(std::int32_t x, std::int32_t y, MapPoint centre) {
    return std::abs(x - centre.x) <= kSnapBox && std::abs(y - centre.y) <= kSnapBox;
}

bool PlanetStandsAt(const PlanetTable& planets, std::int16_t x, std::int16_t y) {
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const auto& planet = planets[static_cast<std::size_t>(p)];
        if (planet.X == x && planet.Y == y) return true;
    }
    return false;
}

// The nearest of the candidates 1..last to `target` by the snap distance,
// starting from the bound; ties keep the lower number.
template <class Position, class Candidate>
std::int16_t Nearest(int last, MapPoint target, Position position, Candidate candidate) {
    std::int64_t best = kSnapBound;
    std::int16_t found = 0;
    for (int id = 1; id <= last; ++id) {
        if (!candidate(id)) continue;
        const MapPoint at = position(id);
        const std::int64_t d = SnapDistance(at.x - target.x, at.y - target.y);
        // A candidate at distance 1000 or more is never taken. Ids start at 1, so a result of 0
        // means that nothing was found.
        if (d < best) {
            best = d;
            found = static_cast<std::int16_t>(id);
        }
    }
    return found;
}

bool InAutoMapRange(std::int32_t v) { return v >= 701 && v <= 3999; }

}  // namespace

// The squares need 64 bits: two 16-bit coordinates can differ by 65535, whose square overflows 32
// bits. Rounding creates ties, as (1, 0) and (1, 1) both give 1, and Nearest then keeps the lower
// id.
std::int64_t SnapDistance(std::int64_t dx, std::int64_t dy) {
    return static_cast<std::int64_t>(RoundHalfEven(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

std::int16_t NearestPlanet(const PlanetTable& planets, MapPoint boxCentre, MapPoint target) {
    const auto position = [&](int p) {
        const auto& planet = planets[static_cast<std::size_t>(p)];
        return MapPoint{planet.X, planet.Y};
    };
    return Nearest(kMaxPlanetId, target, position, [&](int p) {
        const MapPoint at = position(p);
        return InSnapBox(at.x, at.y, boxCentre);
    });
}

std::int16_t NearestShip(const ShipTable& ships, std::int16_t shipCount, const PlanetTable& planets,
                         std::int16_t player, MapPoint boxCentre, MapPoint target, bool ownOrInSpace) {
    const auto position = [&](int s) {
        const auto& ship = ships[static_cast<std::size_t>(s)];
        return MapPoint{ship.X, ship.Y};
    };
    return Nearest(std::min<int>(shipCount, kMaxShipId), target, position, [&](int s) {
        const auto& ship = ships[static_cast<std::size_t>(s)];
        if (ship.Owner == 0 || !InSnapBox(ship.X, ship.Y, boxCentre)) return false;
        // With ownOrInSpace set, a foreign ship standing at a planet is passed over while an own
        // ship there still counts. The planet test comes last because it may walk the whole planet
        // table.
        return !ownOrInSpace || ship.Owner == player || !PlanetStandsAt(planets, ship.X, ship.Y);
    });
}

std::int16_t ClampWaypointOffset(std::int32_t offset) {
    // The limit is applied before narrowing; 40000 cast straight to 16 bits would become -25536.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(offset, -kWaypointOffsetLimit, kWaypointOffsetLimit));
}

std::int32_t ClampCoordinate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kCoordinateLimit));
}

std::int32_t TypedCoordinate(std::string_view text) {
    // Text that yields no number within the limits becomes 0; it is not moved to the nearest
    // limit.
    return static_cast<std::int32_t>(WholeNumberInBox(text, 0, kCoordinateLimit).value_or(0));
}

float HyperjumpDistance(std::int32_t dx, std::int32_t dy) {
    // Each factor is converted before multiplying, so large offsets cannot overflow an integer.
    return std::sqrt(static_cast<float>(dx) * static_cast<float>(dx) + static_cast<float>(dy) * static_cast<float>(dy));
}

bool InHyperjumpBand(float distance) { return distance > 340.0f && distance < 360.0f; }

namespace {

constexpr MapPoint kHyperjumpCorners[] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};

// Tries the corners in table order and returns the first inside the band, which need not be the
// closest to its middle.
std::optional<MapPoint> BandCorner(std::int32_t dx, std::int32_t dy) {
    for (const MapPoint corner : kHyperjumpCorners) {
        const MapPoint at{dx + corner.x, dy + corner.y};
        if (InHyperjumpBand(HyperjumpDistance(at.x, at.y))) return at;
    }
    return std::nullopt;
}

}  // namespace

// An offset already in the band is kept. Otherwise a corner may replace it: (204, 272) is exactly
// 340 long and so outside, the first two corners are too short, and (202, 274) at about 340.4 is
// returned.
std::optional<MapPoint> HyperjumpOffset(std::int32_t dx, std::int32_t dy) {
    if (InHyperjumpBand(HyperjumpDistance(dx, dy))) return MapPoint{dx, dy};
    return BandCorner(dx, dy);
}

std::vector<std::int16_t> HyperjumpTargets(const PlanetTable& planets, MapPoint ship) {
    std::vector<std::int16_t> targets;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const auto& planet = planets[static_cast<std::size_t>(p)];
        const std::int32_t dx = planet.X - ship.x, dy = planet.Y - ship.y;
        const float d = HyperjumpDistance(dx, dy);
        // Corners are tried only within 2 of the band, which makes this list slightly narrower
        // than HyperjumpOffset: (239, 239) is about 337.997 long and is left out here, though its
        // corner (241, 241) lies in the band.
        const bool nearBand = (d >= 338.0f && d <= 340.0f) || (d >= 360.0f && d <= 362.0f);
        if (InHyperjumpBand(d) || (nearBand && BandCorner(dx, dy))) targets.push_back(static_cast<std::int16_t>(p));
    }
    return targets;
}

std::string HyperjumpLine(std::int16_t planet, const std::string& name) {
    std::string digits = std::to_string(planet);
    // The padding keeps the number at characters 1 to 3, where HyperjumpLinePlanet reads it;
    // planet 7 becomes "(007) ".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "(" + digits + ") " + name;
}

std::int16_t HyperjumpLinePlanet(std::string_view line) {
    if (line.size() < 4) return 0;
    const auto number = WholeNumberInBox(line.substr(1, 3));
    return number && *number >= 1 && *number <= kMaxPlanetId ? static_cast<std::int16_t>(*number) : 0;
}

std::string SignedText(std::int64_t value) { return SpacedNumber(value); }

std::string WaypointXYText(MapPoint waypoint) {
    return "X: " + SignedText(waypoint.x) + "   Y: " + SignedText(waypoint.y);
}

std::string PlanetAtWaypointText(const std::string& name, std::int16_t planet) {
    return name + "  (" + SignedText(planet) + " )";
}

std::string ShipAtWaypointText(const std::string& name, std::int16_t ship, std::int16_t mass, bool own) {
    const std::string id = own ? "  (" + SignedText(ship) + " ) " : "  [" + SignedText(ship) + " ] ";
    return name + id + GroupedNumber(mass) + "kt";
}

std::string PlanetListLine(const std::string& storedName, std::int16_t planet) {
    return storedName + " (" + SignedText(planet) + " )";
}

std::int16_t PlanetListLinePlanet(std::string_view line) {
    const auto open = line.rfind('(');
    const auto close = line.rfind(')');
    // The last brackets are used because a planet's name may contain some. This check also keeps
    // the unsigned length below from wrapping; that length leaves out the blank PlanetListLine
    // puts before the closing bracket.
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open + 1) return 0;
    const auto number = WholeNumberInBox(line.substr(open + 1, close - open - 2));
    return number && *number >= 1 && *number <= kMaxPlanetId ? static_cast<std::int16_t>(*number) : 0;
}

// A k outside the range lands on the first or last waypoint, so array access stays in bounds but a
// wrong k still reaches a real entry.
std::size_t AutoSlot(int k) { return static_cast<std::size_t>(std::clamp(k, 1, kAutoWaypoints) - 1); }

void ClearAutoWaypoint(ShipAutoRecord& record, int k, MapPoint ship) {
    const std::size_t i = AutoSlot(k);
    record.On[i] = 0;
    // The point is set to the ship's position, not to 0. PreviousWaypoint looks at X and not at
    // On, so a cleared waypoint with a positive X still counts there.
    record.X[i] = static_cast<std::int16_t>(ship.x);
    record.Y[i] = static_cast<std::int16_t>(ship.y);
    record.Mission[i] = 0;
    record.MissionTarget[i] = 0;
    record.FriendlyCode[i] = "   ";
    record.Task[i] = 0;
    record.PopDelete[i] = 0;
}

// The latest earlier waypoint with a positive X wins, else the main one. For k = 3 with X 1500 in
// the first and 0 in the second, the first is returned; k = 1 always gives the main waypoint.
MapPoint PreviousWaypoint(const ShipAutoRecord& record, int k, MapPoint mainWaypoint) {
    MapPoint previous = mainWaypoint;
    for (int j = 1; j < k && j <= kAutoWaypoints; ++j) {
        const std::size_t i = AutoSlot(j);
        if (record.X[i] > 0) previous = {record.X[i], record.Y[i]};
    }
    return previous;
}

MapPoint AutoMapCentre(const ShipAutoRecord& record, int k, MapPoint mainWaypoint) {
    const std::size_t i = AutoSlot(k);
    // Both coordinates must lie in 701..3999; the point (2000, 700) falls back to the previous
    // waypoint.
    if (InAutoMapRange(record.X[i]) && InAutoMapRange(record.Y[i])) return {record.X[i], record.Y[i]};
    return PreviousWaypoint(record, k, mainWaypoint);
}

std::string CleanFriendlyCode(std::string code) {
    for (char& c : code) {
        // Without the unsigned conversion, bytes above 127 would be negative where char is signed,
        // and all of them would turn into 'A'.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 240) c = 'A';
    }
    return code;
}

// The record comes in by value, so the caller's stays untouched; only entry k is tidied.
ShipAutoRecord ShownAutoWaypoint(ShipAutoRecord record, int k) {
    const std::size_t i = AutoSlot(k);
    record.X[i] = std::max<std::int16_t>(record.X[i], 0);
    record.Y[i] = std::max<std::int16_t>(record.Y[i], 0);
    record.FriendlyCode[i] = CleanFriendlyCode(record.FriendlyCode[i]);
    record.PopDelete[i] = record.PopDelete[i] == 1 ? 1 : 0;
    return record;
}

MapPoint ShownAutoPoint(const ShipAutoRecord& record, int k) {
    const std::size_t i = AutoSlot(k);
    return {std::max<std::int32_t>(record.X[i], 0), std::max<std::int32_t>(record.Y[i], 0)};
}

void MoveShownAutoPoint(ShipAutoRecord& shown, std::size_t i, int dx, int dy) {
    const auto moved = [](std::int16_t value, int by) {
        // The sum is formed as int and limited before narrowing, so 32760 + 10 stops at 32767
        // instead of turning negative.
        return static_cast<std::int16_t>(std::clamp(value + by, 0, int{INT16_MAX}));
    };
    shown.X[i] = moved(shown.X[i], dx);
    shown.Y[i] = moved(shown.Y[i], dy);
}

// The edit works on the tidied copy and is compared with that copy, not with the stored record. A
// stored X of -5 shows as 0 and stays -5 when nothing is edited, but any real change stores the 0
// along with it. The callback receives the array index, not k.
bool EditAutoWaypoint(ShipAutoRecord& record, int k, const std::function<void(ShipAutoRecord&, std::size_t)>& edit) {
    const ShipAutoRecord shown = ShownAutoWaypoint(record, k);
    ShipAutoRecord edited = shown;
    edit(edited, AutoSlot(k));
    if (edited == shown) return false;
    record = edited;
    return true;
}

std::string AutoTargetWarning(std::int32_t target, std::int16_t currentShip, bool tow) {
    if (target == currentShip) return tow ? "This ship can not TOW itself!" : "This ship can not intercept itself!";
    if (target < 1 || target >= 1000)
        return "Warning: The ID Number that you gave is not a valid ship ID.  The ship ID's range from 1 to 999.";
    return {};
}

// Intercept has precedence: (0, 12) gives 12, while (5, 12) gives 5.
std::int16_t ExtendedMissionTarget(std::int16_t intercept, std::int16_t tow) {
    return tow >= 1 && intercept == 0 ? tow : intercept;
}

// Missions that ask for a target are settled first, and a bad target returns mission 0 with the
// warning. Of the rest, only those above 19 carry a target from the answer.
AutoMission ChosenAutoMission(const MissionChoice& choice, std::int16_t currentShip) {
    const MissionAnswer& answer = choice.answer;
    const std::int16_t m = answer.mission;
    if (const MissionTarget asked = TargetAskedFor(m); asked != MissionTarget::None) {
        std::string warning = AutoTargetWarning(choice.target, currentShip, asked == MissionTarget::Tow);
        if (!warning.empty()) return {0, 0, std::move(warning)};
        return {m, choice.target, {}};
    }
    if (m > 19) return {m, ExtendedMissionTarget(answer.intercept, answer.tow), {}};
    return {m, 0, {}};
}

std::string NewTaskName(int n) { return "Task " + SignedText(n); }

std::string TaskLibraryFailedText(const std::filesystem::path& gameFolder, int race) {
    // The file is examined again to tell an unreadable library from one that could not be created.
    if (const std::string problem = TaskFileProblem(gameFolder, race); !problem.empty())
        return "The task library cannot be read: " + problem +
               ". Its tasks show blank, are not saved, and the ship automation does not run.";
    return "The task library " + ResolveFile(gameFolder, TaskFileName(race)).string() +
           " cannot be created. Tasks chosen for automatic waypoints are not kept.";
}

bool EnsureTaskLibrary(const std::filesystem::path& gameFolder, int race) {
    if (!TaskFileProblem(gameFolder, race).empty()) return false;  // never made anew over what stands there
    const auto path = ResolveFile(gameFolder, TaskFileName(race));
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A missing file gives an error here and, like one under 40 bytes, leads to all tasks being
    // written anew.
    if (!error && size >= kShortTaskLibrary) return true;
    for (int n = 1; n <= kTaskCount; ++n) {
        TaskRecord task;
        task.Name = PadText(NewTaskName(n), task.Name.size());
        // The first failed save ends the loop; tasks saved before it are not taken back.
        if (!SaveTask(gameFolder, race, n, task)) return false;
    }
    return true;
}

}  // namespace vk
