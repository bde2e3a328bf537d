// The chart's view state, its transform and its step tables.
#include "chart/chart_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "store/preferences.h"

namespace vk {

void ChartViewState::ClearSelection() {
    SelectedPlanetId = SelectedShipId = SelectedStormId = SelectedMinefieldId = 0;
    SelectedExplosionId = SelectedMarkerId = SelectedTargetIndex = 0;
}

// Copying from the far end reads each slot before it is overwritten, so the four newer points move
// down one place intact and slot 0 is free for the new one.
void HyperCircleList::Add(std::int16_t x, std::int16_t y) {
    std::copy_backward(HyperCircleX.begin(), HyperCircleX.end() - 1, HyperCircleX.end());
    std::copy_backward(HyperCircleY.begin(), HyperCircleY.end() - 1, HyperCircleY.end());
    HyperCircleX[0] = x;
    HyperCircleY[0] = y;
}

void HyperCircleList::Clear() {
    HyperCircleX.fill(0);
    HyperCircleY.fill(0);
}

void ForgetRacePlot(ChartState& chart) {
    chart.plot.PlotValue.fill(0);
    chart.plot.dataPlot.clear();
}

// Built on the first call and kept until the program ends; callers get a reference, so their
// changes are seen everywhere.
ChartState& CurrentChart() {
    static ChartState state;
    return state;
}

std::int32_t& ChartCentreX() { return CurrentPreferences().ChartCentreX; }
std::int32_t& ChartCentreY() { return CurrentPreferences().ChartCentreY; }

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Limits are tested before the cast,
// since casting an out-of-range double is undefined.
std::int32_t RoundEven(double value) {
    const double r = std::nearbyint(value);  // the default rounding mode: halves to even
    // Written as a negated comparison so that NaN, which fails every comparison, ends here too.
    if (!(r >= -2147483648.0)) return INT32_MIN;
    if (r > 2147483647.0) return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

namespace {
// The zoom is 0 until the chart first opens, and the transform divides by it.
std::int32_t SafeZoom(std::int32_t zoom) { return zoom > 0 ? zoom : kDefaultChartZoom; }
}  // namespace

// The midpoints are computed from w_ and h_, so those must stay declared first in the class.
ChartTransform::ChartTransform(const ChartViewport& v)
    : w_(RoundEven(v.widthTwips + 800.0 + v.widthCorrection)),
      h_(RoundEven(v.heightTwips + 200.0 + v.heightCorrection)),
      midX_(w_ / 32),
      midY_(h_ / 32),
      zoom_(SafeZoom(v.zoom)),
      centreX_(v.centreX),
      centreY_(v.centreY) {
    // Each division truncates in turn, so the order matters. With w_ 12800 and zoom 4: 6400 - 1 =
    // 6399, then 1599, then 399 light years each side.
    halfX_ = Div(Div(Div(w_, 2) - 1, zoom_), 4);
    halfY_ = Div(Div(Div(h_, 2) - 1, zoom_), 4);
}

// Window y grows downward and universe y upward, hence the reversed difference. At zoom 8 a point
// 10 light years east lands 20 pixels right of the middle. The 64-bit operand keeps difference and
// product from overflowing.
ChartPoint ChartTransform::ToWindow(std::int32_t ux, std::int32_t uy) const {
    return {Div((std::int64_t{ux} - centreX_) * zoom_, 4) + midX_, Div((std::int64_t{centreY_} - uy) * zoom_, 4) + midY_};
}

// The inverse of ToWindow, up to truncation: at zoom 8 the pixel next to the middle still gives
// the centre itself, as 4 / 8 is 0.
ChartPoint ChartTransform::ToUniverse(double x, double y) const {
    const std::int64_t px = RoundEven(x);
    const std::int64_t py = RoundEven(y);
    return {static_cast<std::int32_t>(centreX_ - Div((midX_ - px) * 4, zoom_)),
            static_cast<std::int32_t>(centreY_ - Div((py - midY_) * 4, zoom_))};
}

bool ChartTransform::StrictlyVisible(std::int32_t x, std::int32_t y) const {
    return Xmin() < x && x < Xmax() && Ymin() < y && y < Ymax();
}

// Tests the circle's bounding square, so a circle just off a corner of the range can count as
// overlapping.
bool ChartTransform::Overlaps(std::int32_t x, std::int32_t y, std::int32_t radius) const {
    return x + radius > Xmin() && x - radius < Xmax() && y + radius > Ymin() && y - radius < Ymax();
}

ChartViewport CurrentViewport(double widthTwips, double heightTwips) {
    const auto& prefs = CurrentPreferences();
    return {widthTwips,          heightTwips,           prefs.MapSizeAdjustX, prefs.MapSizeAdjustY,
            SafeZoom(CurrentChart().view.Zoom), prefs.ChartCentreX, prefs.ChartCentreY};
}

// From 188 at zoom 1 down to 8 at zoom 16, so the step shrinks as the chart is magnified.
std::int32_t ArrowKeyStep(std::int32_t zoom) { return 200 - 12 * zoom; }
std::int32_t AutoScrollStep(std::int32_t zoom) { return (18 - zoom) * 2; }

std::string ZoomText(std::int32_t zoom) {
    switch (zoom) {
        case 1: return "0.25";
        case 2: return "0.50";
        case 4: return "1.00";
        case 8: return "2.00";
        case 12: return "3.00";
        case 16: return "4.00";
        default: return "";
    }
}

std::int32_t ClampToUniverse(std::int32_t value) { return std::clamp(value, 0, kUniverseLimit); }
std::int32_t ScrollValueFor(std::int32_t centre) { return std::clamp(centre, 900, 3100); }

double PanelScaleFactor(std::int32_t innerWidth, std::int32_t innerHeight, std::int32_t percent) {
    const auto quarters = [](double f) { return std::floor(4 * f) / 4; };
    if (percent <= 0) percent = 100;  // never set
    // For 1000 by 500 at 80 percent: 3.33 and 2.38 are cut to 3.25 and 2.25, and 2.25 * 0.8 gives
    // 1.8. A very small window is cut to 0, which the floor of 0.1 catches.
    const double factor = std::min(quarters(innerWidth / 300.0), quarters(innerHeight / 210.0)) * percent / 100.0;
    return std::max(factor, 0.1);
}

void StartChartView(ChartViewState& view, std::int32_t& centreX, std::int32_t& centreY) {
    // A nonzero zoom marks a chart already opened; its zoom and centre are then kept.
    if (view.Zoom != 0) return;
    view.Zoom = kDefaultChartZoom;
    centreX = centreY = kDefaultChartCentre;
}

// std::tolower is undefined for values that are neither an unsigned char nor EOF, hence the range
// test.
int LowerCaseKey(int keyAscii) { return keyAscii >= 0 && keyAscii < 256 ? std::tolower(keyAscii) : keyAscii; }

// Matches lower case only, so a typed capital has to pass through LowerCaseKey first.
int ApplyMeasureKey(ChartState& chart, int key, bool clearRings) {
    switch (key) {
    case 'm':
        chart.marks.MarkAX = chart.view.CursorX;
        chart.marks.MarkAY = chart.view.CursorY;
        return 4;
    case 'n':
        chart.marks.MarkBX = chart.view.CursorX;
        chart.marks.MarkBY = chart.view.CursorY;
        return 3;
    case ',':
        chart.marks = {};
        if (clearRings) chart.rings.Clear();
        return 4;
    default: return 0;
    }
}

ChartMargins CalcChartMargins(std::int32_t leftPx, std::int32_t topPx, std::int32_t widthPx, std::int32_t heightPx) {
    return {leftPx + 30, topPx + 30, leftPx + widthPx - 30, topPx + heightPx - 30, leftPx + widthPx - 40, topPx + 20};
}

// A point exactly on an edge line is not in the zone. The top-right corner is, although
// EdgeScrollStep does not move there.
bool InEdgeZone(const ChartMargins& m, ChartPoint p) {
    return p.x < m.left || p.x > m.right || p.y < m.top || p.y > m.bottom;
}

EdgeScroll EdgeScrollStep(const ChartMargins& m, ChartPoint p, std::int32_t centreX, std::int32_t centreY,
                          std::int32_t step) {
    EdgeScroll result{false, centreX, centreY};
    // Must come before the edge tests, because this corner also lies beyond the top and right
    // lines.
    if (p.x > m.cornerX && p.y < m.cornerY) return result;
    if (p.y < m.top) {
        result.moved = true;
        // The limit is tested before the step is added, so the centre can end past it by less than
        // one step: 3990 + 28 gives 4018.
        if (result.centreY < kUniverseLimit) result.centreY += step;
    }
    if (p.y > m.bottom) {
        result.moved = true;
        if (result.centreY > 0) result.centreY -= step;
    }
    if (p.x < m.left) {
        result.moved = true;
        if (result.centreX > 0) result.centreX -= step;
    }
    if (p.x > m.right) {
        result.moved = true;
        if (result.centreX < kUniverseLimit) result.centreX += step;
    }
    return result;
}

}  // namespace vk
