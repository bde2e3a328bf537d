// The planet screen's scan map: everything within the picture around the
// current planet at one light year per pixel, with the pointer to the
// scan-map point, after a pending click has been settled on the nearest
// planet (left) or eligible ship (right).
#pragma once

#include <array>
#include <cstdint>

#include "chart/chart_canvas.h"
#include "shell/screen_openers.h"
#include "store/map_objects.h"
#include "store/race_tables.h"

namespace vk {

struct PlanetMapScene {
    const RaceTables& tables;
    std::array<std::int16_t, 501>& planetColors;  // marking colours; clamped to 0..15 while drawing
    const std::array<std::int16_t, 13>& raceColors;
    const MapObjects& objects;
    std::int16_t player = 0;
    std::int16_t currentPlanetId = 0;
};

struct PlanetMapResult {
    // A planet or ship stands at the point: the screen describes it.
    bool objectAtPoint = false;
    // The own planet other than the current one under the pointer, else 0
    // (also when the pointer lies on no planet: there is nothing to jump to).
    std::int16_t pointedPlanetId = 0;
    // The planet marked at the point, whoever owns it; 0 when the point
    // lies on no planet (the starbase map's jump button goes by it).
    std::int16_t planetAtPoint = 0;
};

// Settles the click pending in `click` (mode 1 or 2, reset to 0) and draws
// the map around the current planet. The pointer is the click's point
// (ScanPointDx, ScanPointDy), which stays for the next drawing.
PlanetMapResult DrawPlanetMap(ChartCanvas& canvas, ScanClickState& click, const PlanetMapScene& scene);

}  // namespace vk
