// Bresenham lines and midpoint circles on a 32-bit buffer.
#include "chart/pixel_raster.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace vk {

void PixelRaster::HorizontalSpan(std::int32_t x1, std::int32_t x2, std::int32_t y, std::uint32_t colour) {
    if (y < 0 || y >= height_) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (x1 > x2) return;
    std::fill_n(pixels_ + static_cast<std::size_t>(y) * stride_ + x1, x2 - x1 + 1, colour);
}

void PixelRaster::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    if (y1 == y2) return HorizontalSpan(x1, x2, y1, colour);
    if (Inside(x1, y1) && Inside(x2, y2)) return LineInside(x1, y1, x2, y2, colour);
    const std::int64_t dx = std::llabs(std::int64_t{x2} - x1), dy = -std::llabs(std::int64_t{y2} - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    std::int64_t x = x1, y = y1;
    for (;;) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y) * stride_ + x] = colour;
        if (x == x2 && y == y2) break;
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

// The same Bresenham steps without a bounds test per pixel; straight and
// diagonal lines step without the error term (they take the same pixels).
void PixelRaster::LineInside(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    const std::int32_t dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const std::ptrdiff_t sx = x1 < x2 ? 1 : -1;
    const std::ptrdiff_t sy = y1 < y2 ? static_cast<std::ptrdiff_t>(stride_) : -static_cast<std::ptrdiff_t>(stride_);
    std::uint32_t* at = pixels_ + static_cast<std::size_t>(y1) * stride_ + x1;
    std::uint32_t* const end = pixels_ + static_cast<std::size_t>(y2) * stride_ + x2;
    if (dx == 0 || dx == -dy) {
        const std::ptrdiff_t step = (dx == 0 ? 0 : sx) + sy;
        for (std::int32_t n = -dy; n >= 0; --n, at += step) *at = colour;
        return;
    }
    std::int32_t err = dx + dy;
    for (;;) {
        *at = colour;
        if (at == end) break;
        const std::int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            at += sx;
        }
        if (e2 <= dx) {
            err += dx;
            at += sy;
        }
    }
}

void PixelRaster::RectangleOutline(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    HorizontalSpan(x1, x2, y1, colour);
    HorizontalSpan(x1, x2, y2, colour);
    Line(x1, y1, x1, y2, colour);
    Line(x2, y1, x2, y2, colour);
}

void PixelRaster::Fill(std::uint32_t colour) {
    if (stride_ == static_cast<std::size_t>(width_)) {
        std::fill_n(pixels_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), colour);
        return;
    }
    for (std::int32_t y = 0; y < height_; ++y) std::fill_n(pixels_ + static_cast<std::size_t>(y) * stride_, width_, colour);
}

void PixelRaster::FilledRectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t colour) {
    if (y1 > y2) std::swap(y1, y2);
    for (std::int32_t y = std::max(y1, 0); y <= std::min(y2, height_ - 1); ++y) HorizontalSpan(x1, x2, y, colour);
}

namespace {

// The midpoint circle: calls plot(x, y) for each step of one octant, x >= y.
template <class Plot>
void MidpointOctant(std::int32_t r, Plot plot) {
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
    if (Inside(cx - r, cy - r) && Inside(cx + r, cy + r)) {
        std::uint32_t* const centre = pixels_ + static_cast<std::size_t>(cy) * stride_ + cx;
        const auto row = static_cast<std::ptrdiff_t>(stride_);
        MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
            for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
                centre[dy * row + dx] = colour;
                centre[dy * row - dx] = colour;
                centre[-dy * row + dx] = colour;
                centre[-dy * row - dx] = colour;
            }
        });
        return;
    }
    MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
        for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
            Pixel(cx + dx, cy + dy, colour);
            Pixel(cx - dx, cy + dy, colour);
            Pixel(cx + dx, cy - dy, colour);
            Pixel(cx - dx, cy - dy, colour);
        }
    });
}

void PixelRaster::Disc(std::int32_t cx, std::int32_t cy, std::int32_t r, std::uint32_t colour) {
    if (r <= 0) return Pixel(cx, cy, colour);
    constexpr std::int32_t kSmall = 64;
    if (r <= kSmall && Inside(cx - r, cy - r) && Inside(cx + r, cy + r)) {
        // Each row once, as wide as the widest span the octant gives it.
        std::array<std::int32_t, kSmall + 1> half{};
        half.fill(-1);
        MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
            half[static_cast<std::size_t>(y)] = std::max(half[static_cast<std::size_t>(y)], x);
            half[static_cast<std::size_t>(x)] = std::max(half[static_cast<std::size_t>(x)], y);
        });
        for (std::int32_t dy = 0; dy <= r; ++dy) {
            const std::int32_t w = half[static_cast<std::size_t>(dy)];
            if (w < 0) continue;
            std::fill_n(pixels_ + static_cast<std::size_t>(cy + dy) * stride_ + (cx - w), 2 * w + 1, colour);
            if (dy > 0) std::fill_n(pixels_ + static_cast<std::size_t>(cy - dy) * stride_ + (cx - w), 2 * w + 1, colour);
        }
        return;
    }
    MidpointOctant(r, [&](std::int32_t x, std::int32_t y) {
        for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
            HorizontalSpan(cx - dx, cx + dx, cy + dy, colour);
            HorizontalSpan(cx - dx, cx + dx, cy - dy, colour);
        }
    });
}

}  // namespace vk
