// The resource plot: levels, ring values, radii and the data plot circles.
#include <gtest/gtest.h>

#include "chart/resource_plot.h"
#include "chart/scene_fixture.h"

namespace vk {
namespace {

using test::kPlayer;
using test::SceneFixture;

TEST(ResourcePlot, LevelsUnitsAndCaptions) {
    const auto credits = PlotLevelsFor(5);
    ASSERT_TRUE(credits);
    EXPECT_EQ(credits->thresholds, (std::array<std::int32_t, 8>{0, 100, 200, 1000, 5000, 10000, 20000, 50000}));
    EXPECT_EQ(PlotLegendText(credits->thresholds[3], credits->unit), " 1000 credits");
    EXPECT_EQ(PlotLevelsFor(7)->unit, " clans");
    EXPECT_EQ(PlotLevelsFor(6)->thresholds[1], 50);
    EXPECT_FALSE(PlotLevelsFor(9));
    EXPECT_EQ(PlotCaption(4), "Molybdenum");
    EXPECT_EQ(PlotCaption(9), "");
    EXPECT_FALSE(PlotCaption(10));
}

TEST(ResourcePlot, RingValuesBySourceAndFourRingsFor6000Credits) {
    PlanetRecord p;
    p.Neutronium = 100;
    p.GroundNeutronium = 250;
    p.Megacredits = 6000;
    EXPECT_EQ(PlotValueOf(p, 1, 1), 100);
    EXPECT_EQ(PlotValueOf(p, 1, 2), 250);
    EXPECT_EQ(PlotValueOf(p, 1, 3), 350);
    EXPECT_EQ(PlotValueOf(p, 1, 0), 0);
    EXPECT_EQ(PlotValueOf(p, 9, 1), 0);

    SceneFixture f;
    f.Planet(1, 2000, 2000, kPlayer);
    f.Planet(2, 2100, 2000, 6);
    f.plot.PlotMode = 5;
    f.plot.PlotThresholds = PlotLevelsFor(5)->thresholds;
    f.plot.PlotValue[2] = 77;
    ComputePlotValues(f.plot, f.tables.planets, kPlayer, [&](std::int16_t) { return std::optional<PlanetRecord>(p); });
    EXPECT_EQ(f.plot.PlotValue[1], 6000);
    EXPECT_EQ(f.plot.PlotValue[2], 77);  // other races keep theirs
    RecordingCanvas canvas;
    f.Draw(canvas, 4);
    EXPECT_EQ(canvas.InLayer("planets", FigureKind::Ellipse).size(), 5u + 4u);
}

TEST(ResourcePlot, RadiusStepAndControls) {
    EXPECT_EQ(CalculateRadius(125, 50), 2);
    EXPECT_EQ(CalculateRadius(175, 50), 4);
    EXPECT_EQ(ReadPlotStep(" 50 ").step, 50);
    EXPECT_TRUE(ReadPlotStep("50").error.empty());
    EXPECT_FALSE(ReadPlotStep("0").error.empty());
    EXPECT_FALSE(ReadPlotStep("").error.empty());
    EXPECT_FALSE(ReadPlotStep("-5").error.empty());
    EXPECT_FALSE(ReadPlotStep("abc").error.empty());
    EXPECT_EQ(ReadPlotStep("0.6").step, 1);
    EXPECT_EQ(PlotControlsFor("Molybdanium"), (PlotControlStates{true, true, false, false}));
    EXPECT_EQ(PlotControlsFor("Native type"), (PlotControlStates{false, false, true, false}));
    EXPECT_EQ(PlotControlsFor("Native government"), (PlotControlStates{false, false, false, true}));
    EXPECT_EQ(PlotControlsFor("Credits"), (PlotControlStates{false, true, false, false}));
}

TEST(ResourcePlot, DataPlotCirclesSitOnThePlanetsAndStayUntilTheNextPlot) {
    SceneFixture f;
    f.Planet(1, 2050, 1950, kPlayer);
    f.Planet(2, 2100, 2000, 6);
    PlanetRecord p;
    p.Supplies = 125;
    p.Molybdenum = 40;
    p.GroundMolybdenum = 60;
    const auto reader = [&](std::int16_t) { return std::optional<PlanetRecord>(p); };
    f.plot.dataPlot = DataPlotCircles(f.tables.planets, kPlayer, "Supplies", "Surface", 50, reader);
    EXPECT_EQ(f.plot.dataPlot, (std::vector<DataPlotCircle>{{2050, 1950, 2}}));
    EXPECT_EQ(DataPlotCircles(f.tables.planets, kPlayer, "Molybdanium", "Both", 10, reader).front().radius, 10);
    EXPECT_TRUE(DataPlotCircles(f.tables.planets, kPlayer, "Native type", "Surface", 10, reader).empty());
    EXPECT_TRUE(DataPlotCircles(f.tables.planets, kPlayer, "Supplies", "Surface", 0, reader).empty());
    for (int redraw = 0; redraw < 2; ++redraw) {
        RecordingCanvas canvas;
        f.Draw(canvas, 8);
        const auto circles = canvas.InLayer("data plot", FigureKind::Ellipse);
        ASSERT_EQ(circles.size(), 1u);
        const auto at = ChartTransform({12000, 9000, 0, 0, 8, 2000, 2000}).ToWindow(2050, 1950);
        EXPECT_EQ(circles[0].CentreX(), at.x);
        EXPECT_EQ(circles[0].CentreY(), at.y);
        EXPECT_EQ(circles[0].color, ChartColor::Console(15));
    }
}

}  // namespace
}  // namespace vk
