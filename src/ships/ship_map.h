// The ship screen's local map: the scan map around the current ship (with
// the settling of a clicked waypoint on the nearest planet or ship and the
// warp circles), the ship-pick map, and the pure rules of its clicks, arrow
// keys and the two lock buttons.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "chart/chart_canvas.h"
#include "chart/local_map.h"
#include "store/map_objects.h"
#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

// The map's shared state.
struct ShipMapState {
    std::int16_t PickMode = 0;      // ShipMapPickMode: 1 while the pick map is shown
    std::int16_t SnapRequest = 0;   // ShipMapSnapRequest: 1 nearest planet, 2 nearest ship
    std::int16_t PickCentreX = 0;   // PickMapCentre
    std::int16_t PickCentreY = 0;
    std::int16_t KeyBusy = 0;
};
ShipMapState& CurrentShipMap();

inline constexpr std::int16_t kSnapToPlanet = 1;
inline constexpr std::int16_t kSnapToShip = 2;

struct Offset {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool operator==(const Offset&) const = default;
};

// The universe offset a point of the map stands for (y grows upwards).
Offset OffsetOfPoint(std::int32_t px, std::int32_t py, MapCentre centre);

// Mouse buttons: left 1, right 2, middle 4. A click with exactly Shift held
// counts as a middle click only.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
int EffectiveButtons(int buttons, int shift);

// The waypoint step of an arrow key (codes 37..40): 10 light years with
// exactly Shift held, else 1; nothing for another key.
std::optional<Offset> ArrowKeyStep(int keyCode, int shift);

// Moves the waypoint by the step while both offsets lie in -999..999; false
// when it stays.
bool StepWaypoint(ShipRecord& ship, Offset step);

// The own ship nearest the point (rounded distance, below 3000, lower id on
// a tie); 0 when there is none.
std::int16_t NearestOwnShip(const ShipTable& ships, std::int16_t shipCount, std::int16_t player, std::int32_t x,
                            std::int32_t y);

// The marker nearer than 100 light years to the point (lower number on a
// tie); nothing when there is none.
std::optional<int> NearestMarker(const MapObjects& objects, std::int32_t x, std::int32_t y);

// The chart cursor may take the waypoint only well inside the universe.
bool CursorLockable(std::int32_t x, std::int32_t y);

// --- drawing -------------------------------------------------------------------------

struct WarpCircles {
    bool display = false;   // cbWarpCircles
    bool allShips = false;  // cbWarpCirclesAll
    bool onlyOdd = false;   // cbOddWarpCircles
};

// What the scan map reads besides the current ship.
struct ScanMapScene {
    RaceTables& tables;
    const std::array<std::int16_t, 501>& planetColors;  // marking colour by planet id
    const std::array<std::int16_t, 13>& raceColors;     // ship colour by owner
    const MapObjects& objects;
    std::int16_t player = 0;
    std::int16_t currentShipId = 0;
    bool showMinefields = false;
    bool fillMinefields = false;
    WarpCircles circles;
    std::function<bool(std::int16_t shipId)> doubleSpeedHull;
    // Called once per drawing, when a planet or ship is found at the waypoint.
    std::function<void()> objectAtWaypoint;
};

// Settles a pending click (snapRequest 1 or 2, reset to 0) and draws the
// map around `ship`; keeps the waypoint in the ship table for the chart.
void DrawScanMap(ChartCanvas& canvas, ShipRecord& ship, std::int16_t& snapRequest, const ScanMapScene& scene);

// The ship-pick map around (cx, cy).
void DrawPickMap(ChartCanvas& canvas, const RaceTables& tables, std::int16_t player, std::int32_t cx,
                 std::int32_t cy);

}  // namespace vk
