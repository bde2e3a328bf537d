// The full redraw of the star chart: every layer in its fixed order onto a
// chart canvas, from the scene's in-memory tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_canvas.h"
#include "chart/chart_scene.h"
#include "chart/chart_view.h"

namespace vk {

// What the redraw hands back to the window: the measuring distance for the
// panel's lblDist (nothing = keep its text) and the scroll-bar values.
struct ChartRedrawResult {
    std::optional<std::string> distanceText;
    std::int32_t scrollX = 0;
    std::int32_t scrollY = 0;
    int failedLayers = 0;  // layers abandoned part-way
};

// Names of the layers, as the canvas is told them.
namespace chart_layer {
inline constexpr const char* kSetUp = "set-up";
inline constexpr const char* kGrid = "grid";
inline constexpr const char* kMinefields = "minefields";
inline constexpr const char* kStorms = "ion storms";
inline constexpr const char* kRings = "hyperjump rings";
inline constexpr const char* kExplosions = "explosions";
inline constexpr const char* kMarkers = "markers";
inline constexpr const char* kPlanets = "planets";
inline constexpr const char* kShips = "ships";
inline constexpr const char* kContacts = "contacts";
inline constexpr const char* kMarks = "measuring marks";
inline constexpr const char* kDataPlot = "data plot";
}  // namespace chart_layer

// Draws the whole chart. A layer that fails is abandoned and the next one
// drawn; the result is always complete.
ChartRedrawResult DrawChart(ChartCanvas& canvas, ChartScene& scene, const ChartTransform& transform,
                            const HyperCircleList& rings, const ChartMeasureMarks& marks);

// --- texts and sizes the layers use ------------------------------------------

// A number with a leading blank when it is not negative.
std::string SpacedNumber(std::int64_t value);
// The planet size pr in pixels.
constexpr std::int32_t PlanetRadius(std::int32_t zoom) { return zoom + 2; }
// The chart font size for a zoom factor.
constexpr double ChartFontSize(std::int32_t zoom) { return zoom / 2.0 + 10.0; }
std::string NativeRaceText(int race);  // 1..9, else empty
std::string MinefieldLabel(const MinefieldRecord& field, std::int16_t player, const std::string& ownerAdjective);
std::string StormLabel(std::int32_t voltage, const std::string& name);
std::string MarkerLabel(std::int32_t number, const std::string& name);
std::string PlanetLabel(std::int32_t id, const std::string& name);
std::string DistanceText(const ChartMeasureMarks& marks);

// The point a "HYP" ship jumps to (offset from the ship), and the planet it
// snaps to, searching the planets only while the mark is 1000 and storing
// the result in the mark.
struct HyperjumpTarget {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};
// The jump of 350 light years toward a waypoint offset; nothing when the
// waypoint is 20 light years away or less.
std::optional<HyperjumpTarget> JumpToward(std::int32_t dx, std::int32_t dy);
// The planet closest to a jump point within a squared distance below 200
// (the first of equals), or 0.
std::int32_t PlanetNearJumpPoint(const PlanetTable& planets, std::int32_t x, std::int32_t y);
std::optional<HyperjumpTarget> HyperjumpLineOf(ShipEntry& ship, const PlanetTable& planets);

}  // namespace vk
