// What the small maps around one object share (the ship screen's scan map,
// the planet screen's scan map): one light year per pixel, north up, the
// object at the centre, and the drawing of the map's markers.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "chart/chart_canvas.h"
#include "store/map_objects.h"

namespace vk {

// Half a map's width and height, each rounded to a whole number (halves to even).
struct MapCentre {
    std::int32_t cw = 0;
    std::int32_t ch = 0;
};
MapCentre CentreOf(std::int32_t width, std::int32_t height);

// Where a local map puts universe points, and which of them it shows.
struct LocalMapView {
    MapCentre c;
    std::int32_t sx = 0, sy = 0;  // the universe point at the centre

    // Strictly inside the half sizes.
    bool Shows(std::int32_t x, std::int32_t y) const { return std::abs(x - sx) < c.cw && std::abs(y - sy) < c.ch; }
    // A circle of radius r around (x, y) reaches into the map.
    bool Touches(std::int32_t x, std::int32_t y, std::int32_t r) const {
        return std::abs(x - sx) - r < c.cw && std::abs(y - sy) - r < c.ch;
    }
    std::int32_t Px(std::int32_t x) const { return c.cw + x - sx; }
    std::int32_t Py(std::int32_t y) const { return c.ch - (y - sy); }
};

// The markers in use (colour above 0) that the map shows: a star and a box
// seven pixels from the point, in the marker's colour (15 for a colour
// beyond 15).
void DrawLocalMapMarkers(ChartCanvas& canvas, const LocalMapView& view, const MapObjects& objects);

}  // namespace vk
