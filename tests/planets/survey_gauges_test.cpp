// The survey's mineral gauges as figures: the start-angle rule at the
// scale's ends and in between, the three sectors of each gauge with their
// colours and fill state, and the order in which a canvas receives them.
#include <gtest/gtest.h>

#include "planets/survey_gauges.h"

namespace vk {
namespace {

TEST(SurveyGauges, StartAngleRule) {
    struct Case {
        float value, scale, start;
    };
    const Case cases[] = {
        {0, 10000, -1.52f},                           // a sliver at the top
        {-50, 10000, -1.52f},                         // negative amounts draw as 0
        {2500, 10000, -1.52f + 0.25f * 3.1415f},      // half way to 3 o'clock
        {5000, 10000, -1.52f + 0.5f * 3.1415f - 6.33f},  // a little past 3 o'clock
        {4838, 10000, -1.52f + 0.4838f * 3.1415f},    // still before 3 o'clock
        {4839, 10000, -6.28f},                        // the wrap lands below -6.28: held there
        {10000, 10000, -1.52f + 3.1415f - 6.33f},     // full scale: just past 6 o'clock
        {250000, 10000, -1.52f + 3.1415f - 6.33f},    // beyond full scale: the same
        {100, 100, -1.52f + 3.1415f - 6.33f},
        {120, 100, -1.52f + 3.1415f - 6.33f},
        {50, 100, -1.52f + 0.5f * 3.1415f - 6.33f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GaugeStartAngle(c.value, c.scale), c.start) << c.value;
    EXPECT_NEAR(GaugeStartAngle(10000, 10000), -4.7085f, 1e-5);
}

TEST(SurveyGauges, ThreeSectorsPerMineralInItsColour) {
    PlanetRecord p;
    p.GroundNeutronium = 2500;
    p.Neutronium = 2500;
    p.DensityNeutronium = 100;
    p.Duranium = 20000;
    p.GroundTritanium = -5;
    p.Tritanium = -7;
    p.DensityTritanium = -1;
    p.GroundMolybdenum = 2147483647;  // the deposit sum saturates: a full gauge
    p.Molybdenum = 10;
    p.DensityMolybdenum = 250;
    const auto gauges = DescribeSurveyGauges(p);
    const float full = GaugeStartAngle(10000, 10000);
    const float none = GaugeStartAngle(0, 1);
    const auto expect = [](std::int16_t c, float deposit, float surface, float density) {
        return MineralGauge{{{43, c, c, kGaugeCrossHatch, deposit, kGaugeEnd},
                             {43, c, c, kGaugeSolid, surface, kGaugeEnd},
                             {18, 7, 8, kGaugeSolid, density, kGaugeEnd}}};
    };
    EXPECT_EQ(gauges[0], expect(12, GaugeStartAngle(5000, 10000), GaugeStartAngle(2500, 10000), full));
    EXPECT_EQ(gauges[1], expect(14, full, full, none));
    EXPECT_EQ(gauges[2], expect(9, none, none, none));
    EXPECT_EQ(gauges[3], expect(10, full, GaugeStartAngle(10, 10000), full));
}

TEST(SurveyGauges, ACanvasGetsTheSectorsWithTheirFillState) {
    const MineralGauge gauge = DescribeGauge(100, 4900, 30, GaugeColour(SurveyMineral::Duranium));
    RecordingGaugeCanvas canvas;
    DrawGauge(canvas, gauge);
    ASSERT_EQ(canvas.figures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(canvas.figures[i].x, kGaugeCentreX);
        EXPECT_EQ(canvas.figures[i].y, kGaugeCentreY);
        EXPECT_EQ(canvas.figures[i].sector, gauge[i]) << i;
    }
    EXPECT_EQ(canvas.figures[0].sector.fillStyle, kGaugeCrossHatch);
    EXPECT_EQ(canvas.figures[0].sector.fillColor, 14);
    EXPECT_EQ(canvas.figures[1].sector.fillStyle, kGaugeSolid);
    EXPECT_EQ(canvas.figures[2].sector.fillColor, 8);
    // Deposit: colour and style; surface: style; density: colour.
    EXPECT_EQ(canvas.stateChanges, 4);
    // The larger deposit reaches further clockwise than the surface part.
    EXPECT_LT(canvas.figures[0].sector.start, canvas.figures[1].sector.start);
}

}  // namespace
}  // namespace vk
