// Bresenham lines and midpoint circles on a 32-bit buffer.
#include "chart/pixel_raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vk {

void PixelRaster::HorizontalSpan(std::int32_t x1, std::int32_t x2, std::int32_t y, std::uint32_t colour) {
    if (y < 0 || y >= height_) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    // Clipping reverses a span that lies wholly outside: -5..-2 becomes 0..-2, and nothing is
    // drawn.
    if (x1 > x2) return;
    std::fill_n(pixels_ + static_cast<std::size_t>(y) * stride_ + x1, x2 - x1 + 1, colour);
}

void PixelRaster::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    if (y1 == y2) return HorizontalSpan(x1, x2, y1, colour);
    // Only a vertical line wholly in the buffer takes this path, as its rows are written without a
    // test; others go through the general loop.
    if (x1 == x2 && Inside(x1, std::min(y1, y2), x1, std::max(y1, y2))) {
        for (std::int32_t y = std::min(y1, y2); y <= std::max(y1, y2); ++y) Row(y)[x1] = colour;
        return;
    }
    // dy is kept negative so that one error term serves both axes; 64 bits hold the difference of
    // any two coordinates.
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1), dy = -std::llabs(std::int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    std::int64_t x = x1, y = y1;
    const bool inside = Inside(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    for (;;) {
        // A line partly outside is still walked from end to end and tested per pixel, so its
        // visible part keeps the same steps as the uncut line.
        if (inside || (x >= 0 && y >= 0 && x < width_ && y < height_))
            pixels_[static_cast<std::size_t>(y) * stride_ + x] = colour;
        if (x == x2 && y == y2) break;
        // Taken once, before either axis moves, so both tests see the same error and one pass can
        // step diagonally. From (0, 0) to (4, 2) the points are (0, 0), (1, 1), (2, 1), (3, 2),
        // (4, 2).
        const std::int64_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void PixelRaster::RectangleOutline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    HorizontalSpan(x1, x2, y1, colour);
    HorizontalSpan(x1, x2, y2, colour);
    Line(x1, y1, x1, y2, colour);
    Line(x2, y1, x2, y2, colour);
}

void PixelRaster::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    if (y1 > y2) std::swap(y1, y2);
    // Rows are cut to the buffer before the loop, and HorizontalSpan cuts the columns.
    for (std::int32_t y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y) HorizontalSpan(x1, x2, y, colour);
}

namespace {

// The midpoint circle: calls plot(x, y) for each step of one octant, x >= y.
template <class Plot>
void MidpointOctant(std::int32_t r, Plot plot) {
    // The sign of err tells whether x can stay or must shrink for the next y. Radius 3 plots (3,
    // 0), (3, 1), (2, 2), then stops as x falls below y.
    std::int32_t x = r, y = 0, err = 1 - r;
    while (x >= y) {
        plot(x, y);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

}  // namespace

void PixelRaster::CircleOutline(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t colour) {
    if (r <= 0) return Pixel(cx, cy, colour);
    if (Inside(cx - r, cy - r, cx + r, cy + r)) {
        // Most circles lie wholly in the buffer: the eight points without cutting.
        MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
            Row(cy + y)[cx + x] = Row(cy + y)[cx - x] = Row(cy - y)[cx + x] = Row(cy - y)[cx - x] = colour;
            Row(cy + x)[cx + y] = Row(cy + x)[cx - y] = Row(cy - x)[cx + y] = Row(cy - x)[cx - y] = colour;
        });
        return;
    }
    MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
        // The point and its swapped twin, each mirrored in both axes, complete the eight octants.
        for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
            Pixel(cx + dx, cy + dy, colour);
            Pixel(cx - dx, cy + dy, colour);
            Pixel(cx + dx, cy - dy, colour);
            Pixel(cx - dx, cy - dy, colour);
        }
    });
}

// Joins mirrored outline points with spans. A row may be drawn more than once, each time at least
// as wide: for radius 3 the top row first gets one pixel, then three.
void PixelRaster::Disc(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t colour) {
    if (r <= 0) return Pixel(cx, cy, colour);
    MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
        for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
            HorizontalSpan(cx - dx, cx + dx, cy + dy, colour);
            HorizontalSpan(cx - dx, cx + dx, cy - dy, colour);
        }
    });
}

}  // namespace vk
