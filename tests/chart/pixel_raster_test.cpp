// Lines, circles, discs and boxes written straight into a pixel buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "chart/pixel_raster.h"

namespace vk {
namespace {

// A small pixel buffer with a raster drawing into it. The raster works on the address of pixels,
// so pixels must be declared first, and a copied Buffer would still draw into the original's
// memory.
struct Buffer {
    static constexpr int kW = 40, kH = 30;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kW * kH, 0);
    PixelRaster raster{pixels.data(), kW, kH, kW};
    // There is no range check here: a column past the edge would read from the next row.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * kW + x)]; }
    int count(std::uint32_t c) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), c)); }
};

// A line has as many pixels as its longer side plus one: from (9, 0) to (0, 3) that is 9 + 1 = 10.
// The cases run right, up and in both slanted directions.
TEST(PixelRaster, LinesIncludeBothEndsInEveryDirection) {
    struct Case {
        int x1, y1, x2, y2, pixels;
    };
    const Case cases[] = {{2, 2, 12, 2, 11}, {5, 20, 5, 10, 11}, {0, 0, 9, 9, 10}, {9, 0, 0, 3, 10}};
    for (const auto& c : cases) {
        Buffer b;
        b.raster.Line(c.x1, c.y1, c.x2, c.y2, 7);
        EXPECT_EQ(b.at(c.x1, c.y1), 7u);
        EXPECT_EQ(b.at(c.x2, c.y2), 7u);
        EXPECT_EQ(b.count(7), c.pixels);
    }
}

// A figure wholly inside the buffer and the same figure cut at the edges
// set the same pixels: drawn in a buffer with a wide border, then compared
// with the one drawn into the small buffer where it crosses the edges.
TEST(PixelRaster, FiguresCutAtTheEdgesMatchTheWholeFigures) {
    // Wide enough that each figure lies wholly inside the big buffer; the furthest reach is the
    // second circle, to x = 36 + 12 = 48, against a small buffer 40 wide.
    constexpr int kBorder = 40;
    constexpr int kBigW = Buffer::kW + 2 * kBorder, kBigH = Buffer::kH + 2 * kBorder;
    struct Big {
        std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kBigW * kBigH, 0);
        PixelRaster raster{pixels.data(), kBigW, kBigH, kBigW};
        // Takes the small buffer's coordinates and adds the border, so both buffers can be read
        // with the same x and y.
        std::uint32_t at(int x, int y) const {
            return pixels[static_cast<std::size_t>((y + kBorder) * kBigW + x + kBorder)];
        }
    };
    struct Figure {
        const char* what;
        // The shift is added to both coordinates of each point, which moves the figure by the
        // border without changing its shape.
        void (*draw)(PixelRaster&, int shift);
    };
    const Figure figures[] = {
        {"circle across the left edge", [](PixelRaster& r, int s) { r.CircleOutline(3 + s, 15 + s, 9, 1); }},
        {"circle across two edges", [](PixelRaster& r, int s) { r.CircleOutline(36 + s, 27 + s, 12, 1); }},
        {"circle inside", [](PixelRaster& r, int s) { r.CircleOutline(20 + s, 15 + s, 7, 1); }},
        {"vertical line across the top", [](PixelRaster& r, int s) { r.Line(8 + s, -6 + s, 8 + s, 12 + s, 1); }},
        {"vertical line inside", [](PixelRaster& r, int s) { r.Line(8 + s, 20 + s, 8 + s, 3 + s, 1); }},
        {"slanted line across the right edge", [](PixelRaster& r, int s) { r.Line(30 + s, 2 + s, 47 + s, 20 + s, 1); }},
        {"slanted line inside", [](PixelRaster& r, int s) { r.Line(31 + s, 25 + s, 2 + s, 4 + s, 1); }},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.what);
        Buffer small;
        Big big;
        f.draw(small.raster, 0);
        f.draw(big.raster, kBorder);
        // Compares each pixel of the small buffer, so a stray pixel counts as much as one left
        // out.
        for (int y = 0; y < Buffer::kH; ++y)
            for (int x = 0; x < Buffer::kW; ++x) ASSERT_EQ(small.at(x, y), big.at(x, y)) << x << "," << y;
    }
}

// The four outermost points lie exactly one radius from the centre, and the outline leaves the
// middle empty. The disc of radius 4 reaches x = 24 and leaves the outline at 26 as it was.
TEST(PixelRaster, CirclesAreSymmetricAndDiscsFillTheirMiddle) {
    Buffer b;
    b.raster.CircleOutline(20, 15, 6, 3);
    for (auto [x, y] : {std::pair{26, 15}, {14, 15}, {20, 9}, {20, 21}}) EXPECT_EQ(b.at(x, y), 3u);
    EXPECT_EQ(b.at(20, 15), 0u);
    b.raster.Disc(20, 15, 4, 5);
    EXPECT_EQ(b.at(20, 15), 5u);
    EXPECT_EQ(b.at(24, 15), 5u);
    EXPECT_EQ(b.at(26, 15), 3u);
}

// The figures are drawn over each other, so the order decides which colour is left: the box in
// colour 4 covers the circle's and line's neighbourhood at (0, 0) but ends at row 3, leaving row 5
// whole with its 40 pixels of colour 3.
TEST(PixelRaster, FiguresReachingOutsideAreCutAtTheEdges) {
    Buffer b;
    b.raster.CircleOutline(0, 0, 50, 1);
    b.raster.Disc(39, 29, 10, 2);
    b.raster.Line(-100, 5, 100, 5, 3);
    b.raster.FilledRectangle(-5, -5, 3, 3, 4);
    b.raster.RectangleOutline(35, 25, 45, 35, 6);
    // x = 40 is the first column outside. Without a check it would land in the next row, at (0,
    // 1).
    b.raster.Pixel(40, 0, 9);
    EXPECT_EQ(b.count(3), Buffer::kW);
    EXPECT_EQ(b.at(0, 0), 4u);
    EXPECT_EQ(b.count(9), 0);
    EXPECT_EQ(b.at(35, 29), 6u);
}

// Plain Bresenham, both ends included.
std::vector<std::pair<int, int>> ReferenceLine(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> points;
    // dy is kept negative, so the sum err holds both directions' error in one number.
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    // The loop has no condition: it leaves after storing the end point, so a line whose two ends
    // are equal gives one point.
    for (int x = x1, y = y1;;) {
        points.push_back({x, y});
        if (x == x2 && y == y2) break;
        // Taken once, before either step, so that moving in x does not change the test for y. From
        // (0, 0) to (3, 1), err starts at 2 and the points are (0, 0), (1, 0), (2, 1), (3, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return points;
}

// Most lines also appear with their ends swapped or run in another direction, since a shortcut for
// one direction could break ties differently. An equal count together with each reference point
// being set means that no extra pixel was drawn.
TEST(PixelRaster, LinesWhollyInsideTakeTheBresenhamPixels) {
    const int lines[][4] = {{3, 3, 3, 20}, {3, 20, 3, 3},   {2, 2, 12, 12}, {12, 12, 2, 2}, {12, 2, 2, 12},
                            {2, 12, 12, 2}, {1, 1, 30, 7}, {30, 20, 1, 25}, {5, 1, 9, 28}};
    for (const auto& l : lines) {
        Buffer b;
        b.raster.Line(l[0], l[1], l[2], l[3], 7);
        const auto points = ReferenceLine(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(b.count(7), static_cast<int>(points.size())) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
        for (auto [x, y] : points) EXPECT_EQ(b.at(x, y), 7u) << x << "," << y;
    }
}

TEST(PixelRaster, CirclesAndDiscsWhollyInsideMatchTheCheckedOnes) {
    // Wholly inside, a figure takes the quick path. In a view that starts at
    // the figure's centre row it reaches outside and takes the checked path:
    // its lower half must come out the same.
    for (int r = 1; r <= 12; ++r) {
        // With its centre at (20, 15) and a radius of at most 12, the figure covers rows 3 to 27
        // and stays inside the 30 rows.
        Buffer quick;
        quick.raster.Disc(20, 15, r, 5);
        quick.raster.CircleOutline(20, 15, r, 6);
        std::vector<std::uint32_t> tall(Buffer::kW * 60, 0);
        // Row 0 of this view is row 15 of tall, so a centre at y = 0 falls on the same place in
        // memory as (20, 15) in the quick buffer, and both can be compared by the same index.
        PixelRaster lower{tall.data() + Buffer::kW * 15, Buffer::kW, 45, Buffer::kW};
        lower.Disc(20, 0, r, 5);
        lower.CircleOutline(20, 0, r, 6);
        for (int y = 15; y < Buffer::kH; ++y)
            for (int x = 0; x < Buffer::kW; ++x)
                ASSERT_EQ(quick.at(x, y), tall[static_cast<std::size_t>(y * Buffer::kW + x)]) << r << ": " << x << "," << y;
    }
}

// The rows are 60 apart but just 40 wide. Filling must skip the 20 pixels between them: 40 * 10 =
// 400 are set, index 39 is the last of the first row and index 40 stays untouched.
TEST(PixelRaster, FillCoversTheWholeBufferAndNoMore) {
    std::vector<std::uint32_t> wide(60 * 10, 0);
    PixelRaster view{wide.data(), 40, 10, 60};
    view.Fill(9);
    EXPECT_EQ(std::count(wide.begin(), wide.end(), 9u), 400);
    EXPECT_EQ(wide[39], 9u);
    EXPECT_EQ(wide[40], 0u);
    Buffer b;
    b.raster.Fill(4);
    EXPECT_EQ(b.count(4), Buffer::kW * Buffer::kH);
}

}  // namespace
}  // namespace vk
