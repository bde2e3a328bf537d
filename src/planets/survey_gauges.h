// The survey's mineral gauges: per mineral three pie sectors sharing the
// centre and the edge at 12 o'clock, growing clockwise with their value -
// the whole deposit (hatched), the part on the surface (solid) and the
// density (a small inner sector). Worked out as figures, drawn on any
// GaugeCanvas (the window's picture boxes, or a recorder).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "planets/survey_report.h"
#include "store/records.h"

namespace vk {

inline constexpr int kGaugeCentreX = 55;
inline constexpr int kGaugeCentreY = 47;
inline constexpr int kGaugeWidth = 105;
inline constexpr int kGaugeHeight = 97;
inline constexpr float kGaugeEnd = -1.578f;  // the fixed edge, just left of 12 o'clock

// Fill styles the gauges use (the picture boxes' numbering).
inline constexpr std::int16_t kGaugeSolid = 0;
inline constexpr std::int16_t kGaugeCrossHatch = 7;

// The start angle of a sector for a value on a full scale, as the drawing
// call takes it: a negative number of radians (a radius is drawn to it).
float GaugeStartAngle(float value, float fullScale);

// One sector and the fill state it is drawn in (console colour indexes).
struct GaugeSector {
    int radius = 0;
    std::int16_t outline = 0;
    std::int16_t fillColor = 0;
    std::int16_t fillStyle = kGaugeSolid;
    float start = 0;
    float end = kGaugeEnd;
    bool operator==(const GaugeSector&) const = default;
};
using MineralGauge = std::array<GaugeSector, 3>;  // deposit, surface, density

// The deposit colour of each gauge.
std::int16_t GaugeColour(SurveyMineral mineral);
MineralGauge DescribeGauge(std::int32_t surface, std::int32_t ground, std::int32_t density, std::int16_t colour);
// The four gauges, in SurveyMineral order (left to right).
std::array<MineralGauge, kSurveyMinerals> DescribeSurveyGauges(const PlanetRecord& planet);

// A surface that draws sectors with a persistent fill colour and style.
class GaugeCanvas {
public:
    virtual ~GaugeCanvas() = default;
    virtual void SetFillColor(std::int16_t colour) = 0;
    virtual void SetFillStyle(std::int16_t style) = 0;
    virtual void Sector(int x, int y, int radius, std::int16_t outline, float start, float end) = 0;
};

// Sets the fill state as each sector needs it, changing only what differs
// from the sector before, and draws the three sectors in order.
void DrawGauge(GaugeCanvas& canvas, const MineralGauge& gauge);

// Keeps every sector with the fill state it was drawn in, and the state changes.
class RecordingGaugeCanvas : public GaugeCanvas {
public:
    struct Figure {
        int x = 0, y = 0;
        GaugeSector sector;
    };
    void SetFillColor(std::int16_t colour) override {
        fillColor_ = colour;
        ++stateChanges;
    }
    void SetFillStyle(std::int16_t style) override {
        fillStyle_ = style;
        ++stateChanges;
    }
    void Sector(int x, int y, int radius, std::int16_t outline, float start, float end) override {
        figures.push_back({x, y, {radius, outline, fillColor_, fillStyle_, start, end}});
    }
    std::vector<Figure> figures;
    int stateChanges = 0;

private:
    std::int16_t fillColor_ = 0;
    std::int16_t fillStyle_ = 1;  // transparent, as a fresh picture box
};

}  // namespace vk
