// The star chart's view: zoom, centre, cursor and selection, the hyperjump
// rings and measuring marks, and the one conversion between universe
// coordinates and chart window pixels that every drawing and click uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vk {

// Zoom factors the chart offers; one pixel covers 4 / Zoom light years.
inline constexpr std::array<std::int32_t, 6> kChartZooms = {1, 2, 4, 8, 12, 16};
inline constexpr std::int32_t kDefaultChartZoom = 4;
inline constexpr std::int32_t kDefaultChartCentre = 2000;
inline constexpr std::int32_t kUniverseLimit = 4000;

struct ChartViewState {
    std::int32_t Zoom = 0;  // 0 until the chart window first opens
    std::int32_t CursorX = 0;
    std::int32_t CursorY = 0;
    std::int32_t SelectedPlanetId = 0;
    std::int32_t SelectedShipId = 0;
    std::int32_t SelectedStormId = 0;
    std::int32_t SelectedMinefieldId = 0;
    std::int32_t SelectedExplosionId = 0;
    std::int32_t SelectedMarkerId = 0;     // number in the marker table
    std::int32_t SelectedTargetIndex = 0;  // number in the contact table
    std::int16_t ChartAutoScroll = 0;      // 1 = scroll at the window's edges

    // Clears the whole selection block.
    void ClearSelection();
};

// Up to five points with hyperjump rings; slot 1 (index 0) is the newest.
struct HyperCircleList {
    std::array<std::int16_t, 5> HyperCircleX{};
    std::array<std::int16_t, 5> HyperCircleY{};

    void Add(std::int16_t x, std::int16_t y);  // the oldest of five drops out
    void Clear();
};

// Two measuring points; (0, 0) = not set.
struct ChartMeasureMarks {
    std::int32_t MarkAX = 0;
    std::int32_t MarkAY = 0;
    std::int32_t MarkBX = 0;
    std::int32_t MarkBY = 0;
};

// The resource plot's rings on own planets (set by the plot window).
// One circle of the data plot, drawn around a planet's chart position.
struct DataPlotCircle {
    std::int16_t x = 0;  // universe point
    std::int16_t y = 0;
    std::int32_t radius = 0;  // pixels
    bool operator==(const DataPlotCircle&) const = default;
};

struct ResourcePlot {
    std::int16_t PlotMode = 0;                       // 1..8: rings are shown
    std::int16_t PlotSource = 0;                     // minerals: 1 surface, 2 ground, 3 both
    std::array<std::int32_t, 8> PlotThresholds{};    // entries 1..7; 0 = no ring
    std::array<std::int32_t, 501> PlotValue{};       // by planet id
    std::vector<DataPlotCircle> dataPlot;            // kept until the next data plot
};

// The chart's program-wide state. The centre, the size corrections and the
// right-click option live in the preferences (they are saved with the race).
struct ChartState {
    ChartViewState view;
    HyperCircleList rings;
    ChartMeasureMarks marks;
    ResourcePlot plot;
    std::int16_t ChartTimerTick = 0;  // set by every chart timer tick
    std::int16_t ScrollSyncBusy = 0;  // 1 while the scroll bars are being set or handled
};

ChartState& CurrentChart();

// The resource plot's ring values and data plot circles were computed from
// the race being left: they go with it, so that the next race's chart shows
// only its own plot. The plot choice (mode, source, levels), the selection,
// the hyperjump rings and the measuring marks stay for the run.
void ForgetRacePlot(ChartState& chart);

// The centre of the chart (kept in the preferences).
std::int32_t& ChartCentreX();
std::int32_t& ChartCentreY();

// --- the transform -----------------------------------------------------------

struct ChartPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// What the transform is computed from.
struct ChartViewport {
    double widthTwips = 0;   // the chart window's outer size
    double heightTwips = 0;
    std::int32_t widthCorrection = 0;  // twips added (map options)
    std::int32_t heightCorrection = 0;
    std::int32_t zoom = kDefaultChartZoom;
    std::int32_t centreX = kDefaultChartCentre;
    std::int32_t centreY = kDefaultChartCentre;
};

// Rounds to the nearest integer, halves to the even one.
std::int32_t RoundEven(double value);
// Integer division truncating toward zero, as C++ does; named for the reader.
constexpr std::int32_t Div(std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(a / b); }

class ChartTransform {
public:
    explicit ChartTransform(const ChartViewport& viewport);

    std::int32_t W() const { return w_; }
    std::int32_t H() const { return h_; }
    std::int32_t MidX() const { return midX_; }
    std::int32_t MidY() const { return midY_; }
    std::int32_t HalfX() const { return halfX_; }
    std::int32_t HalfY() const { return halfY_; }
    std::int32_t Zoom() const { return zoom_; }
    std::int32_t CentreX() const { return centreX_; }
    std::int32_t CentreY() const { return centreY_; }
    std::int32_t Xmin() const { return centreX_ - halfX_; }
    std::int32_t Xmax() const { return centreX_ + halfX_; }
    std::int32_t Ymin() const { return centreY_ - halfY_; }
    std::int32_t Ymax() const { return centreY_ + halfY_; }

    ChartPoint ToWindow(std::int32_t ux, std::int32_t uy) const;
    // A universe length in pixels.
    std::int32_t Length(std::int32_t length) const { return Div(std::int64_t{length} * zoom_, 4); }
    // A mouse position (rounded to whole pixels first) as a universe point.
    ChartPoint ToUniverse(double x, double y) const;

    // Xmin < x < Xmax and Ymin < y < Ymax.
    bool StrictlyVisible(std::int32_t x, std::int32_t y) const;
    // A circle around (x, y) that reaches into the visible range.
    bool Overlaps(std::int32_t x, std::int32_t y, std::int32_t radius) const;

private:
    std::int32_t w_, h_, midX_, midY_, halfX_, halfY_, zoom_, centreX_, centreY_;
};

// The viewport of the program's chart for a window of the given outer size.
ChartViewport CurrentViewport(double widthTwips, double heightTwips);

// --- steps -------------------------------------------------------------------

// Arrow keys move the centre by this many light years.
std::int32_t ArrowKeyStep(std::int32_t zoom);
// The edge auto-scroll moves it by this many per timer tick.
std::int32_t AutoScrollStep(std::int32_t zoom);
// The zoom as the control panel shows it: "0.25" .. "4.00".
std::string ZoomText(std::int32_t zoom);
// Values below 0 become 0, above 4000 become 4000.
std::int32_t ClampToUniverse(std::int32_t value);
// A scroll bar's value for a centre coordinate: limited to 900..3100.
std::int32_t ScrollValueFor(std::int32_t centre);

// The control panel's text scale: the smaller of width / 300 and height / 210,
// each cut down to a quarter, times the percent setting (100 when it is 0 or
// less, i.e. never set); at least 0.1.
double PanelScaleFactor(std::int32_t innerWidth, std::int32_t innerHeight, std::int32_t percent);

// The first opening of the chart since the program started: zoom 4 around
// (2000, 2000).
void StartChartView(ChartViewState& view, std::int32_t& centreX, std::int32_t& centreY);

// --- keys ----------------------------------------------------------------------

// A typed character in lower case (codes outside 0..255 unchanged).
int LowerCaseKey(int keyAscii);

// The measuring keys of the chart and its panel: "m" puts mark A on the
// cursor, "n" mark B, "," clears both marks (and the hyperjump rings when
// asked). The sound slot to play, or 0 when the key is none of these.
int ApplyMeasureKey(ChartState& chart, int key, bool clearRings);

// --- edge auto-scroll ---------------------------------------------------------

// The edge lines of the chart window in screen pixels.
struct ChartMargins {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t cornerX = 0;
    std::int32_t cornerY = 0;
};

// From the window's place (screen pixels) and drawing-area size.
ChartMargins CalcChartMargins(std::int32_t leftPx, std::int32_t topPx, std::int32_t widthPx, std::int32_t heightPx);

bool InEdgeZone(const ChartMargins& margins, ChartPoint mouse);

// One step of the edge auto-scroll for the mouse at a screen point: whether
// an edge was touched (the centre may stay put at a universe limit) and the
// centre afterwards. Nothing moves in the top-right corner.
struct EdgeScroll {
    bool moved = false;
    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
};
EdgeScroll EdgeScrollStep(const ChartMargins& margins, ChartPoint mouse, std::int32_t centreX, std::int32_t centreY,
                          std::int32_t step);

}  // namespace vk
