/*
 * Finds the middle of a small map and draws its markers: the marker table is walked once, and the
 * view decides which points show and turns them into canvas pixels.
 */
#include "chart/local_map.h"

#include <algorithm>
#include <cmath>

namespace vk {

MapCentre CentreOf(std::int32_t width, std::int32_t height) {
    // Dividing by 2.0 keeps the half for the rounding: 5 gives 2, 7 gives 4.
    return {static_cast<std::int32_t>(std::nearbyint(width / 2.0)),
            static_cast<std::int32_t>(std::nearbyint(height / 2.0))};
}

void DrawLocalMapMarkers(ChartCanvas& canvas, const LocalMapView& view, const MapObjects& objects) {
    constexpr std::int32_t s = 7;
    // Entries count from 1, and the last index is held within the table even if ufoCount is
    // larger.
    const int last = std::min<int>(objects.ufoCount, static_cast<int>(objects.ufos.size()) - 1);
    for (int u = 1; u <= last; ++u) {
        const UfoRecord& m = objects.ufos[static_cast<std::size_t>(u)].record;
        if (m.Colour <= 0 || !view.Shows(m.X, m.Y)) continue;
        const ChartColor c = ChartColor::Console(m.Colour > 15 ? 15 : m.Colour);
        const std::int32_t px = view.Px(m.X), py = view.Py(m.Y);
        canvas.Line(px - s, py, px + s, py, c);
        canvas.Line(px, py - s, px, py + s, c);
        canvas.Line(px - s, py + s, px + s, py - s, c);
        canvas.Line(px + s, py + s, px - s, py - s, c);
        canvas.SetDrawColor(c);
        canvas.Rectangle(px - s, py - s, px + s, py + s);
    }
}

}  // namespace vk
