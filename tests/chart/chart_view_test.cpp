// The chart's transform, step tables, hyperjump ring list and edge scrolling.
#include <gtest/gtest.h>

#include "chart/chart_view.h"

namespace vk {
namespace {

// Builds the example window around the universe's middle. The two corrections come last as
// parameters but stand before the zoom in the struct, so the order of the initialiser matters.
ChartViewport Viewport(std::int32_t zoom, std::int32_t cx = 2000, std::int32_t cy = 2000, std::int32_t wc = 0,
                       std::int32_t hc = 0) {
    return {12000, 9000, wc, hc, zoom, cx, cy};
}

// The window size grows by 800 and 200, and the middle is a 32nd of the result: 12800 / 32 = 400,
// and 9200 / 32 = 287.5 cut to 287. At zoom 4 one pixel is one light year, so a half width of 399
// around 2000 gives 1601 to 2399.
TEST(ChartTransform, SizeMiddleAndVisibleRangeOfTheExampleWindow) {
    const ChartTransform t(Viewport(4));
    EXPECT_EQ(t.W(), 12800);
    EXPECT_EQ(t.H(), 9200);
    EXPECT_EQ(t.MidX(), 400);
    EXPECT_EQ(t.MidY(), 287);
    EXPECT_EQ(t.HalfX(), 399);
    EXPECT_EQ(t.Xmin(), 1601);
    EXPECT_EQ(t.Xmax(), 2399);
}

// 12000.5 goes down to 12000 and 12001.5 goes up to 12002, before the 800 is added. Rounding
// halves up would give 12801 in the first case.
TEST(ChartTransform, SizesRoundHalvesToEven) {
    EXPECT_EQ(ChartTransform({12000.5, 9000.5, 0, 0, 4, 0, 0}).W(), 12800);
    EXPECT_EQ(ChartTransform({12001.5, 9001.5, 0, 0, 4, 0, 0}).W(), 12802);
    EXPECT_EQ(ChartTransform({12001.5, 9001.5, 0, 0, 4, 0, 0}).H(), 9202);
}

// A universe point (ux, uy) and the window pixel (sx, sy) it must land on.
struct ConversionCase {
    const char* name;
    std::int32_t zoom;
    std::int32_t ux, uy;
    std::int32_t sx, sy;
};

// The pixel is the middle plus offset * zoom / 4, with y reversed because the universe's y grows
// upwards. At zoom 1 an offset of -7 gives -1.75, cut to -1, so x is 399; rounding down would give
// 398 and make left and right uneven. In the last case 10000 * 16 / 4 + 400 = 40400 is past the
// 16-bit range.
TEST(ChartTransform, UniverseToWindowTruncatesTowardZero) {
    const ConversionCase cases[] = {
        {"planet at zoom 4", 4, 2100, 1950, 500, 337},
        {"seven left at zoom 1 is one pixel", 1, 1993, 2000, 399, 287},
        {"seven right at zoom 1 is one pixel", 1, 2007, 2000, 401, 287},
        {"zoom 16 quadruples", 16, 2010, 1990, 440, 327},
        {"far outside needs more than 16 bits", 16, 12000, -8000, 40400, 40287},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartTransform(Viewport(c.zoom)).ToWindow(c.ux, c.uy), (ChartPoint{c.sx, c.sy}));
    }
}

// The way back multiplies by 4 and divides by the zoom, so at zoom 1 neighbouring pixels are 4
// light years apart. The round trip therefore loses detail: 2007 goes to pixel 401, which comes
// back as 2004.
TEST(ChartTransform, WindowToUniverse) {
    EXPECT_EQ(ChartTransform(Viewport(4)).ToUniverse(500, 337), (ChartPoint{2100, 1950}));
    EXPECT_EQ(ChartTransform(Viewport(1)).ToUniverse(401, 287), (ChartPoint{2004, 2000}));
    EXPECT_EQ(ChartTransform(Viewport(1)).ToUniverse(399, 287), (ChartPoint{1996, 2000}));
    // Mouse positions round to whole pixels, halves to even.
    EXPECT_EQ(ChartTransform(Viewport(1)).ToUniverse(400.5, 287), (ChartPoint{2000, 2000}));
    EXPECT_EQ(ChartTransform(Viewport(1)).ToUniverse(401.5, 287), (ChartPoint{2008, 2000}));
    // One pixel left at zoom 8 is half a light year, cut toward zero; rounding down would give
    // 1999.
    EXPECT_EQ(ChartTransform(Viewport(8)).ToUniverse(399, 287), (ChartPoint{2000, 2000}));
}

// Both directions must use the same corrected middle. If only one did, a click on a drawn object
// would come back one pixel beside it.
TEST(ChartTransform, WidthCorrectionOf32TwipsMovesTheMiddleOnePixelBothWays) {
    const ChartTransform plain(Viewport(4)), corrected(Viewport(4, 2000, 2000, 32, 0));
    EXPECT_EQ(corrected.MidX(), plain.MidX() + 1);
    const auto pixel = corrected.ToWindow(2100, 1950);
    EXPECT_EQ(pixel.x, 501);
    EXPECT_EQ(corrected.ToUniverse(pixel.x, pixel.y), (ChartPoint{2100, 1950}));
    EXPECT_EQ(ChartTransform(Viewport(4, 2000, 2000, 0, 64)).MidY(), plain.MidY() + 2);
}

// A point on the border itself, such as Xmin = 1601, does not count as visible. A circle counts
// when it reaches past the border: 1550 + 60 = 1610 does, while 1550 + 51 = 1601 merely touches
// it.
TEST(ChartTransform, VisibilityIsStrictAndCirclesReachIn) {
    const ChartTransform t(Viewport(4));
    EXPECT_FALSE(t.StrictlyVisible(1601, 2000));
    EXPECT_TRUE(t.StrictlyVisible(1602, 2000));
    EXPECT_FALSE(t.StrictlyVisible(2000, t.Ymax()));
    EXPECT_TRUE(t.Overlaps(1550, 2000, 60));
    EXPECT_FALSE(t.Overlaps(1550, 2000, 51));
}

struct StepCase {
    std::int32_t zoom;
    std::int32_t arrow, autoScroll;
    const char* text;
};

// The arrow steps fit 200 - 12 * zoom and the automatic ones 36 - 2 * zoom, so a closer view moves
// by less: 188 and 34 at zoom 1, 8 and 4 at zoom 16. The text is zoom / 4 with two decimals.
TEST(ChartSteps, ArrowAndAutoScrollStepsAndZoomTexts) {
    const StepCase cases[] = {{1, 188, 34, "0.25"}, {2, 176, 32, "0.50"}, {4, 152, 28, "1.00"},
                              {8, 104, 20, "2.00"}, {12, 56, 12, "3.00"}, {16, 8, 4, "4.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_EQ(ArrowKeyStep(c.zoom), c.arrow);
        EXPECT_EQ(AutoScrollStep(c.zoom), c.autoScroll);
        EXPECT_EQ(ZoomText(c.zoom), c.text);
    }
}

// Universe coordinates are held to 0 to 4000, but scroll values to the narrower 900 to 3100; a
// value inside, such as 2000, passes unchanged.
TEST(ChartSteps, ClampsAndScrollValues) {
    EXPECT_EQ(ClampToUniverse(4100), 4000);
    EXPECT_EQ(ClampToUniverse(-3), 0);
    EXPECT_EQ(ScrollValueFor(500), 900);
    EXPECT_EQ(ScrollValueFor(4000), 3100);
    EXPECT_EQ(ScrollValueFor(2000), 2000);
}

// The first call overwrites the caller's centre as well as the zoom. A later call with the same
// view must keep what the player has set since.
TEST(ChartView, FirstOpeningSetsZoomFourAroundTheMiddleOnlyOnce) {
    ChartViewState view;
    std::int32_t x = 1500, y = 2500;
    StartChartView(view, x, y);
    EXPECT_EQ(view.Zoom, 4);
    EXPECT_EQ(x, 2000);
    EXPECT_EQ(y, 2000);
    view.Zoom = 12;
    x = 1700;
    StartChartView(view, x, y);
    EXPECT_EQ(view.Zoom, 12);
    EXPECT_EQ(x, 1700);
}

// Distinct x and y values show that the two arrays shift together, so each ring keeps its own
// pair. After six additions the pair (100, 1) is gone.
TEST(HyperCircleList, NewestFirstAndTheSixthDropsTheOldest) {
    HyperCircleList rings;
    // The product of a 16-bit value is an int, hence the cast back.
    for (std::int16_t k = 1; k <= 6; ++k) rings.Add(static_cast<std::int16_t>(k * 100), static_cast<std::int16_t>(k));
    EXPECT_EQ(rings.HyperCircleX, (std::array<std::int16_t, 5>{600, 500, 400, 300, 200}));
    EXPECT_EQ(rings.HyperCircleY, (std::array<std::int16_t, 5>{6, 5, 4, 3, 2}));
    rings.Clear();
    EXPECT_EQ(rings.HyperCircleX, (std::array<std::int16_t, 5>{}));
}

TEST(ChartView, ClearingTheSelectionClearsAllSeven) {
    // The values are in field order: zoom, cursor x and y, then the seven selections, each nonzero
    // so that one left uncleared shows in the sum.
    ChartViewState view{4, 5, 6, 1, 2, 3, 4, 5, 6, 7, 0};
    view.ClearSelection();
    EXPECT_EQ(view.SelectedPlanetId + view.SelectedShipId + view.SelectedStormId + view.SelectedMinefieldId +
                  view.SelectedExplosionId + view.SelectedMarkerId + view.SelectedTargetIndex,
              0);
    EXPECT_EQ(view.CursorX, 5);
}

// The margins lie 30 pixels inside the window's borders: 100 + 30 on the left, 100 + 800 - 30 =
// 870 on the right. The corner limits are a further 10 out from the top and in from the right.
TEST(EdgeScroll, MarginsAndSteps) {
    const auto m = CalcChartMargins(100, 50, 800, 600);
    EXPECT_EQ(m.left, 130);
    EXPECT_EQ(m.top, 80);
    EXPECT_EQ(m.right, 870);
    EXPECT_EQ(m.bottom, 620);
    EXPECT_EQ(m.cornerX, 860);
    EXPECT_EQ(m.cornerY, 70);

    struct Case {
        const char* name;
        ChartPoint mouse;
        std::int32_t cx, cy;
        EdgeScroll expected;
    };
    // The step is 34, that of zoom 1. A centre of 3999 may still take a whole step to 4033, and
    // from there it stays but is reported as moved. Mouse (865, 60) is above the top margin, yet
    // beyond cornerX 860 and cornerY 70, so nothing scrolls.
    const Case cases[] = {
        {"middle: nothing", {500, 300}, 2000, 2000, {false, 2000, 2000}},
        {"left edge", {120, 300}, 2000, 2000, {true, 1966, 2000}},
        {"top edge goes up the universe", {500, 60}, 2000, 2000, {true, 2000, 2034}},
        {"bottom right corner moves both", {880, 630}, 2000, 2000, {true, 2034, 1966}},
        {"passes 4000 by less than a step", {880, 300}, 3999, 2000, {true, 4033, 2000}},
        {"then holds", {880, 300}, 4033, 2000, {true, 4033, 2000}},
        {"top-right corner does not scroll", {865, 60}, 2000, 2000, {false, 2000, 2000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = EdgeScrollStep(m, c.mouse, c.cx, c.cy, AutoScrollStep(1));
        EXPECT_EQ(r.moved, c.expected.moved);
        EXPECT_EQ(r.centreX, c.expected.centreX);
        EXPECT_EQ(r.centreY, c.expected.centreY);
    }
    EXPECT_TRUE(InEdgeZone(m, {120, 300}));
    EXPECT_FALSE(InEdgeZone(m, {500, 300}));
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// Width and height are measured against 300 by 210, and the smaller ratio is cut down to a
// quarter: 449 by 314 is just under 1.5 both ways and gives 1.25, while for 620 by 230 the height
// decides. The third value is a percentage, and a tiny panel still gets 0.1.
TEST(ChartPanelScale, FactorsCutToQuarters) {
    EXPECT_EQ(PanelScaleFactor(300, 210, 100), 1.0);
    EXPECT_EQ(PanelScaleFactor(449, 314, 100), 1.25);
    EXPECT_EQ(PanelScaleFactor(620, 230, 100), 1.0);
    EXPECT_EQ(PanelScaleFactor(300, 210, 150), 1.5);
    EXPECT_EQ(PanelScaleFactor(10, 10, 100), 0.1);
}

}  // namespace
}  // namespace vk
