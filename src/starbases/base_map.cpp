/*
 * Draws the base's local map through DrawPlanetMap, then derives the jump button from the planet
 * at the point; the screen's state is one function-local static.
 */
#include "starbases/base_map.h"

namespace vk {

StarbaseScreenState& CurrentStarbaseScreen() {
    static StarbaseScreenState state;
    return state;
}

BaseMapResult DrawBaseScanMap(ChartCanvas& canvas, ScanClickState& click, const PlanetMapScene& scene,
                              std::int16_t& jumpTarget) {
    const PlanetMapResult drawn = DrawPlanetMap(canvas, click, scene);
    BaseMapResult result{drawn.objectAtPoint, std::nullopt};
    const std::int16_t p = drawn.planetAtPoint;
    // Leaving here also keeps a zero or negative p from indexing the planet table.
    if (p <= 0) return result;
    const PlanetEntry& planet = scene.tables.planets[static_cast<std::size_t>(p)];
    const bool jumpable = planet.Owner == scene.player && p != scene.currentPlanetId && planet.BaseRecordIndex > 0;
    if (jumpable) jumpTarget = p;
    result.cmdX = jumpable;
    return result;
}

}  // namespace vk
