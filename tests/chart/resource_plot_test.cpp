// The resource plot: levels, ring values, radii and the data plot circles.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "chart/resource_plot.h"
#include "chart/scene_fixture.h"
#include "support/comma_locale.h"

namespace vk {
namespace resource_plot_test {

using test::kPlayer;
using test::SceneFixture;

// A planet whose every plotted field holds its own value, so that a plot
// reading another field shows.
PlanetRecord PlanetOfDistinctFields() {
    // The sums of surface and ground differ as well (1103, 2207, 3311, 4415), so adding the wrong
    // pair of fields would show too.
    PlanetRecord p;
    p.Neutronium = 101;
    p.GroundNeutronium = 1002;
    p.Duranium = 203;
    p.GroundDuranium = 2004;
    p.Tritanium = 305;
    p.GroundTritanium = 3006;
    p.Molybdenum = 407;
    p.GroundMolybdenum = 4008;
    p.Megacredits = 509;
    p.Supplies = 610;
    p.Colonists = 711;
    p.Natives = 812;
    p.Temperature = 93;
    return p;
}

// What each ring plot choice takes from the planet of distinct fields, by
// source: surface (mined), ground, both; the other kinds whatever the source.
struct RingCase {
    // The number of the ring plot choice; 0 and 10 lie outside the list and must give 0 like the
    // choice "none".
    std::int32_t mode;
    const char* name;
    std::int32_t surface, ground, both;
};
const RingCase kRingCases[] = {
    {1, "neutronium", 101, 1002, 1103}, {2, "duranium", 203, 2004, 2207},   {3, "tritanium", 305, 3006, 3311},
    {4, "molybdenum", 407, 4008, 4415}, {5, "megacredits", 509, 509, 509}, {6, "supplies", 610, 610, 610},
    {7, "colonists", 711, 711, 711},    {8, "natives", 812, 812, 812},     {9, "none", 0, 0, 0},
    {0, "never chosen", 0, 0, 0},       {10, "beyond the choices", 0, 0, 0},
};

// Sources 1, 2 and 3 stand for surface, ground and both. They matter for the minerals, modes 1 to
// 4; from mode 5 on the same value comes back whatever the source.
TEST(ResourcePlot, EveryRingPlotChoiceReadsItsOwnFieldBySource) {
    const PlanetRecord p = PlanetOfDistinctFields();
    for (const RingCase& c : kRingCases) {
        SCOPED_TRACE(c.name);
        const bool mineral = c.mode >= 1 && c.mode <= 4;
        EXPECT_EQ(PlotValueOf(p, c.mode, 1), c.surface);
        EXPECT_EQ(PlotValueOf(p, c.mode, 2), c.ground);
        EXPECT_EQ(PlotValueOf(p, c.mode, 3), c.both);
        // With an unknown source a mineral gives 0 instead of falling back to one of its two
        // fields, while the other kinds still give their value.
        for (const std::int32_t source : {0, 4, -1})
            EXPECT_EQ(PlotValueOf(p, c.mode, source), mineral ? 0 : c.surface) << "source " << source;
    }
}

// Follows a value from the record to the drawn rings: PlotValueOf picks it, ComputePlotValues
// stores it for each own planet, and the chart compares it with the thresholds when drawing.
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
    // The levels are optional; mode 5 has them, so they can be taken without a check.
    f.plot.PlotThresholds = PlotLevelsFor(5)->thresholds;
    // A mark set beforehand. The reader hands out the same record for each id, so had planet 2
    // been read, this would become 6000.
    f.plot.PlotValue[2] = 77;
    ComputePlotValues(f.plot, f.tables.planets, kPlayer, [&](std::int16_t) { return std::optional<PlanetRecord>(p); });
    EXPECT_EQ(f.plot.PlotValue[1], 6000);
    EXPECT_EQ(f.plot.PlotValue[2], 77);  // other races keep theirs
    RecordingCanvas canvas;
    f.Draw(canvas, 4);
    // The 4 are the rings of planet 1: 6000 is beyond 100, 200, 1000 and 5000 but short of 10000.
    EXPECT_EQ(canvas.InLayer("planets", FigureKind::Ellipse).size(), 5u + 4u);
}

// The data plot's choices read the same fields as the ring plot's, by the
// texts of its two lists; "Temperature" has no ring plot; the native lists
// and an unknown text plot nothing.
TEST(ResourcePlot, EveryDataPlotChoiceReadsItsOwnFieldBySource) {
    const PlanetRecord p = PlanetOfDistinctFields();
    struct Case {
        const char* chart;
        // Empty means that nothing is plotted, which differs from a planet whose value is 0.
        std::optional<std::int32_t> surface, ground, both;
    };
    // The texts must match to the letter: "Molybdanium" is the list's spelling and plots, while
    // "Molybdenum" counts as unknown.
    const Case cases[] = {
        {"Neutronium", 101, 1002, 1103},  {"Duranium", 203, 2004, 2207},   {"Tritanium", 305, 3006, 3311},
        {"Molybdanium", 407, 4008, 4415}, {"Credits", 509, 509, 509},       {"Supplies", 610, 610, 610},
        {"Colonists", 711, 711, 711},     {"Natives", 812, 812, 812},       {"Temperature", 93, 93, 93},
        {"Native type", {}, {}, {}},      {"Native government", {}, {}, {}}, {"Molybdenum", {}, {}, {}},
        {"", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        // The charts whose source control is enabled are the minerals, the one group for which the
        // source text matters.
        const bool mineral = PlotControlsFor(c.chart).source;
        EXPECT_EQ(DataPlotValue(p, c.chart, "Surface"), c.surface);
        EXPECT_EQ(DataPlotValue(p, c.chart, "Ground"), c.ground);
        EXPECT_EQ(DataPlotValue(p, c.chart, "Both"), c.both);
        // Source texts are compared with their case, so "surface" gives a mineral no value; the
        // other kinds ignore it and keep theirs.
        EXPECT_EQ(DataPlotValue(p, c.chart, "surface"), mineral ? std::nullopt : c.surface) << "another source text";
    }
}

// Three sets of levels serve the eight plots, with supplies sharing that of the minerals. Mode 9
// has an empty caption and no levels, while 0 and 10 have no caption at all, so the two cases must
// be told apart.
TEST(ResourcePlot, LevelsUnitsAndCaptions) {
    struct Case {
        std::int32_t mode;
        std::optional<std::string> caption;
        std::optional<std::array<std::int32_t, 8>> levels;
        const char* unit;
    };
    // The eight thresholds rise from 0; the ring count above depends on that order.
    constexpr std::array<std::int32_t, 8> kTons{0, 50, 100, 500, 1000, 5000, 10000, 20000};
    constexpr std::array<std::int32_t, 8> kCredits{0, 100, 200, 1000, 5000, 10000, 20000, 50000};
    constexpr std::array<std::int32_t, 8> kClans{0, 10, 50, 100, 1000, 2500, 5000, 9000};
    const Case cases[] = {
        {0, {}, {}, ""},
        {1, "Neutronium", kTons, " kt"},
        {2, "Duranium", kTons, " kt"},
        {3, "Tritanium", kTons, " kt"},
        {4, "Molybdenum", kTons, " kt"},
        {5, "Credits", kCredits, " credits"},
        {6, "Supplies", kTons, " kt"},
        {7, "Colonists", kClans, " clans"},
        {8, "Natives", kClans, " clans"},
        {9, "", {}, ""},
        {10, {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(PlotCaption(c.mode), c.caption);
        const auto levels = PlotLevelsFor(c.mode);
        // Stops the test on a mismatch, so that the lines after the next one can read both
        // optionals.
        ASSERT_EQ(levels.has_value(), c.levels.has_value());
        if (!levels) continue;
        EXPECT_EQ(levels->thresholds, *c.levels);
        EXPECT_EQ(levels->unit, c.unit);
    }
    // The unit brings its own leading blank, so it is joined directly to the number.
    EXPECT_EQ(PlotLegendText(PlotLevelsFor(5)->thresholds[3], " credits"), " 1000 credits");
}

// The radius is the value divided by the step, with halves going to the even number: 125 / 50 =
// 2.5 gives 2 and 175 / 50 = 3.5 gives 4.
TEST(ResourcePlot, RadiusStepAndControls) {
    EXPECT_EQ(CalculateRadius(125, 50), 2);
    EXPECT_EQ(CalculateRadius(175, 50), 4);
    // A step beyond 32 bits, however many digits it has, is the largest one.
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    // A one with 400 zeros is beyond even what a double can hold, so this tests more than the
    // 11-digit number does.
    const std::string tooLarge = "1" + std::string(400, '0');
    // Reading takes the leading number and ignores what follows: "2.5 ly" is 2.5 and becomes 2,
    // and "12,5" ends at the comma. The result must be at least 1, so "0" and negative numbers are
    // refused, however long they are.
    const std::pair<std::string, std::optional<std::int32_t>> steps[] = {  // nothing: refused
        {" 50 ", 50},           {"50", 50},          {"0", std::nullopt},  {"", std::nullopt},
        {"-5", std::nullopt},   {"abc", std::nullopt}, {"0.6", 1},         {"2.5 ly", 2},
        {"12,5", 12},           {"99999999999", kLargest}, {tooLarge, kLargest}, {"-" + tooLarge, std::nullopt},
    };
    for (const auto& [text, step] : steps) {
        SCOPED_TRACE(text.substr(0, 20));
        const PlotStep read = ReadPlotStep(text);
        // An empty error text is the sign that the step was accepted; the step itself is compared
        // in that case alone.
        EXPECT_EQ(read.error.empty(), step.has_value());
        if (step) {
            EXPECT_EQ(read.step, *step);
        }
    }
    // The first flag is the source control, on for a mineral and off for credits. The native
    // charts turn off the first two and enable one control each, the third for the type and the
    // fourth for the government.
    EXPECT_EQ(PlotControlsFor("Molybdanium"), (PlotControlStates{true, true, false, false}));
    EXPECT_EQ(PlotControlsFor("Native type"), (PlotControlStates{false, false, true, false}));
    EXPECT_EQ(PlotControlsFor("Native government"), (PlotControlStates{false, false, false, true}));
    EXPECT_EQ(PlotControlsFor("Credits"), (PlotControlStates{false, true, false, false}));
}

// The step must not depend on the system's decimal sign. If a comma were expected, "0.6" would be
// read as 0 and refused instead of giving 1.
TEST(ResourcePlot, StepReadAlikeUnderADecimalCommaLocale) {
    test::ExpectReadAlikeUnderCommaLocale([](const std::string& text) {
        const PlotStep step = ReadPlotStep(text);
        // The error is returned with the step so that a text refused under one locale and accepted
        // under the other shows as a difference.
        return std::pair{step.step, step.error};
    });
}

// The circles are computed once from the records and kept in the plot state, at universe
// positions; drawing turns them into window pixels each time. Planet 2 is foreign and gets none,
// although the reader would supply a record for it.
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
    // Both sources together give 40 + 60 = 100, and 100 / 10 is a radius of 10; the surface alone
    // would give 4.
    EXPECT_EQ(DataPlotCircles(f.tables.planets, kPlayer, "Molybdanium", "Both", 10, reader).front().radius, 10);
    EXPECT_TRUE(DataPlotCircles(f.tables.planets, kPlayer, "Native type", "Surface", 10, reader).empty());
    // A step of 0 yields no circles, so the radius is never worked out with a zero divisor.
    EXPECT_TRUE(DataPlotCircles(f.tables.planets, kPlayer, "Supplies", "Surface", 0, reader).empty());
    // Drawing twice shows that the list is not used up by the first redraw.
    for (int redraw = 0; redraw < 2; ++redraw) {
        RecordingCanvas canvas;
        f.Draw(canvas, 8);
        const auto circles = canvas.InLayer("data plot", FigureKind::Ellipse);
        ASSERT_EQ(circles.size(), 1u);
        // At zoom 8 the offset of 50 becomes 100 pixels, so the circle's centre is expected at
        // (500, 387). The size and centre given here must match the fixture's own window.
        const auto at = ChartTransform({12000, 9000, 0, 0, 8, 2000, 2000}).ToWindow(2050, 1950);
        EXPECT_EQ(circles[0].CentreX(), at.x);
        EXPECT_EQ(circles[0].CentreY(), at.y);
        EXPECT_EQ(circles[0].color, ChartColor::Console(15));
    }
}

}  // namespace resource_plot_test
}  // namespace vk
