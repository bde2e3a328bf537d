// The waypoint window's map and the procedures that keep it: the main view
// of the current ship (UpdateWaypointInfo, which may first snap the main
// waypoint onto a planet or ship) and the automatic view of one automatic
// waypoint (ShowWaypointMap). The map is drawn on the chart's canvas, one
// pixel per light year, so it is tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_canvas.h"
#include "ships/waypoint.h"

namespace vk {

inline constexpr int kWaypointMapSize = 401;  // pixels square

// The waypoint window's shared values.
struct WaypointWindowState {
    std::int16_t AuxIndex = 0;  // 0 main view, 1..6 the automatic waypoint shown
    std::int16_t WaypointMapCenterX = 0;
    std::int16_t WaypointMapCenterY = 0;
    std::int16_t SelectedTaskNumber = 0;
};
WaypointWindowState& CurrentWaypointState();

// Where a universe point is drawn on a map centred on `centre`.
MapPoint MapPixel(MapPoint universe, MapPoint centre);
// The universe point under a map pixel.
MapPoint MapUniverse(MapPoint pixel, MapPoint centre);

// What the procedures leave for the window's labels.
struct WaypointMapLabels {
    std::optional<std::string> objectName;     // lblOBJNAME, shown when set
    std::array<int, 7> autoCaptionColour{};    // optAW(1..6) caption colours
    std::string xy;                            // lblXY (main view)
    std::optional<std::string> autoLeg;        // lblAuxDX (automatic view), shown when set
    std::string x;                             // lblX (automatic view)
    std::string y;                             // lblY
};

// UpdateWaypointInfo on the current ship: mode 0 may snap the main waypoint
// by `lock` (the ship table follows); then the map is drawn, in the main
// view (`mainView`) around the ship.
WaypointMapLabels UpdateWaypointInfo(std::int16_t mode, WaypointLock lock, bool mainView, ChartCanvas& canvas);
// How the automatic view comes to be drawn: the player has just placed its
// waypoint (a click or an arrow key on the map), or it is only shown (a view
// switch, a refresh, the map moved, a key that moves nothing).
enum class AutoWaypointDraw { Placed, Shown };
// ShowWaypointMap: the automatic view of slot AuxIndex. A waypoint just
// placed first moves onto the nearest planet or ship by `lock` (an edit of
// the slot, EditAutoWaypoint); one only shown stays where it is, and the
// view writes nothing. The object is named when the waypoint stands on it.
WaypointMapLabels ShowWaypointMap(WaypointLock lock, AutoWaypointDraw draw, ChartCanvas& canvas);

// The ship's main waypoint and its offsets kept equal in the ship table.
MapPoint MainWaypoint();
void SetMainWaypointOffset(std::int32_t dx, std::int32_t dy);
void CopyOffsetsToShipTable();

}  // namespace vk
