/*
 * Turns a planet's mineral figures into pie sectors and draws them. DescribeSurveyGauges reads
 * amounts and density per mineral, DescribeGauge makes three sectors of them, and GaugeStartAngle
 * gives each its angle. DrawGauge then sends one gauge to a canvas, which keeps its fill state
 * between calls.
 */
#include "planets/survey_gauges.h"

#include <algorithm>
#include <limits>

namespace vk {
namespace {

constexpr float kAmountScale = 10000;
constexpr float kDensityScale = 100;
constexpr int kOuterRadius = 43;
constexpr int kInnerRadius = 18;
constexpr std::int16_t kDensityFill = 8;     // dark grey
constexpr std::int16_t kDensityOutline = 7;  // light grey

// A 32-bit sum that saturates instead of wrapping (a full gauge).
std::int32_t SaturatedSum(std::int32_t a, std::int32_t b) {
    // One operand is widened before the addition, so the sum itself cannot overflow.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

float GaugeStartAngle(float value, float fullScale) {
    float v = value;
    if (v > fullScale) v = fullScale;
    if (v < 0) v = 0;
    // The scale covers about half a turn; fullScale must not be 0. On a scale of 10000, 0 gives
    // -1.52, 5000 gives 0.05 and then about -6.28, and 10000 gives 1.62 and then about -4.71. The
    // last test catches sums just above 0, which would land below -6.28.
    float s = -1.52f + (v / fullScale) * 3.1415f;
    if (s >= 0) s = s - 6.33f;
    if (s < -6.28f) s = -6.28f;
    return s;
}

std::int16_t GaugeColour(SurveyMineral mineral) {
    switch (mineral) {
        case SurveyMineral::Neutronium: return 12;  // light red
        case SurveyMineral::Duranium: return 14;    // yellow
        case SurveyMineral::Tritanium: return 9;    // light blue
        case SurveyMineral::Molybdenum: return 10;  // light green
    }
    return 0;
}

MineralGauge DescribeGauge(std::int32_t surface, std::int32_t ground, std::int32_t density, std::int16_t colour) {
    const auto start = [](std::int32_t value, float scale) { return GaugeStartAngle(static_cast<float>(value), scale); };
    // The order is the drawing order: the solid surface sector covers its share of the hatched
    // deposit, and the small density sector goes on top.
    return {{
        {kOuterRadius, colour, colour, kGaugeCrossHatch, start(SaturatedSum(ground, surface), kAmountScale)},
        {kOuterRadius, colour, colour, kGaugeSolid, start(surface, kAmountScale)},
        {kInnerRadius, kDensityOutline, kDensityFill, kGaugeSolid, start(density, kDensityScale)},
    }};
}

std::array<MineralGauge, kSurveyMinerals> DescribeSurveyGauges(const PlanetRecord& planet) {
    std::array<MineralGauge, kSurveyMinerals> gauges;
    for (std::size_t i = 0; i < kSurveyMinerals; ++i) {
        // The cast relies on the enumerators running from 0 without gaps.
        const auto mineral = static_cast<SurveyMineral>(i);
        gauges[i] = DescribeGauge(SurfaceAmount(planet, mineral), GroundAmount(planet, mineral),
                                  Density(planet, mineral), GaugeColour(mineral));
    }
    return gauges;
}

void DrawGauge(GaugeCanvas& canvas, const MineralGauge& gauge) {
    const GaugeSector* before = nullptr;
    for (const GaugeSector& sector : gauge) {
        // The first sector sets both states, whatever the canvas held before. A gauge from
        // DescribeSurveyGauges makes four changes: colour and style, then style, then colour.
        if (!before || before->fillColor != sector.fillColor) canvas.SetFillColor(sector.fillColor);
        if (!before || before->fillStyle != sector.fillStyle) canvas.SetFillStyle(sector.fillStyle);
        canvas.Sector(kGaugeCentreX, kGaugeCentreY, sector.radius, sector.outline, sector.start, sector.end);
        before = &sector;
    }
}

}  // namespace vk
