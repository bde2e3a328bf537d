// The starbase screen's scan map: the planet screen's local map around the
// base's planet (the same click settlement, pointer, symbols and markers),
// with the jump button's rule. The point's description is the planet
// screen's DescribePlanetPoint (planets/planet_screen.h) for the base's
// planet.
#pragma once

#include <cstdint>
#include <optional>

#include "chart/chart_canvas.h"
#include "planets/planet_map.h"
#include "shell/screen_openers.h"

namespace vk {

// The starbase screen's own values, kept for the program run.
struct StarbaseScreenState {
    // The own planet with a starbase the scan map last pointed at: where the
    // jump button goes (JumpTargetPlanet).
    std::int16_t JumpTargetPlanet = 0;
};
StarbaseScreenState& CurrentStarbaseScreen();

struct BaseMapResult {
    bool objectAtPoint = false;  // a planet or ship stands at the point: the screen describes it
    std::optional<bool> cmdX;    // the jump button; nothing leaves it as it is
};

// Settles the pending click and draws the map around the scene's current
// planet. A planet at the point decides the jump button: enabled, with
// `jumpTarget` set to it, for an own planet with a starbase other than the
// current one; disabled for any other planet (the target then stays). A
// ship or empty space at the point leaves both alone.
BaseMapResult DrawBaseScanMap(ChartCanvas& canvas, ScanClickState& click, const PlanetMapScene& scene,
                              std::int16_t& jumpTarget);

}  // namespace vk
