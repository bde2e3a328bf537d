// The chart on a real X screen: a fixture universe drawn and grabbed back,
// with pixels checked where the transform puts planets, ships, minefields
// and storms.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

#include "chart/chart_view.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "platform/console_colors.h"
#include "shell/shell_state.h"
#include "store/preferences.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// Whether the colour shows within `reach` pixels of (x, y).
bool ColourNear(const QImage& shot, int x, int y, const QColor& colour, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (shot.valid(x + dx, y + dy) && shot.pixelColor(x + dx, y + dy) == colour) return true;
    return false;
}

TEST(ChartScreen, PlanetsShipsMinefieldsAndStormsShowWhereTheTransformPutsThem) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto universe = test::Universe::Small();
    auto& storm = universe.mapObjects->ionStorms[1];
    storm.Voltage = 80;
    test::LoadedUniverse loaded(universe);
    CurrentChart() = ChartState{};
    CurrentChart().view.Zoom = 2;
    CurrentPreferences().ChartPanelSwitches = kChkMine | kChkION;
    // Tall enough that, with the frame counted in, the own ship lies above
    // the horizontal scroll bar.
    CurrentPreferences().WindowPlacement[kSlotChart] = {300, 300, 12000, 9900, kWindowNormal};
    // The panel stays above the chart: beside it, it hides none of the pixels looked at.
    CurrentPreferences().WindowPlacement[kSlotChartPan] = {13500, 300, 5250, 4800, kWindowNormal};
    CurrentRaceColors().RaceColorTable[static_cast<std::size_t>(universe.race())] = 10;
    CurrentRaceColors().RaceColorTable[6] = 13;

    auto& chart = frmChart::Default();
    chart.Timer1->SetEnabled(false);
    ASSERT_TRUE(test::WaitForFrame(chart));
    ChartCentreX() = 2000;
    ChartCentreY() = 1950;
    chart.BlueMap();
    const auto t = chart.Transform();
    const auto p30 = universe.planetPosition(30);
    ASSERT_TRUE(t.StrictlyVisible(p30.X, p30.Y));
    const auto planet = t.ToWindow(p30.X, p30.Y);
    const QImage shot = test::GrabWhen(chart, [&](const QImage& s) {
        return s.pixelColor(planet.x, planet.y) == QColor(254, 255, 255);  // painted
    });
    EXPECT_EQ(shot.pixelColor(planet.x, planet.y), QColor(254, 255, 255));
    // Its outline, colour 1, pr = 4 pixels right of the middle.
    EXPECT_TRUE(ColourNear(shot, planet.x + PlanetRadius(2), planet.y, platform::ConsoleColor(1)));

    // Own ship 120 alone at (1600, 1400): a cross in the race's colour.
    const auto ship = t.ToWindow(1600, 1400);
    EXPECT_EQ(shot.pixelColor(ship.x + 2, ship.y), platform::ConsoleColor(10));
    EXPECT_EQ(shot.pixelColor(ship.x, ship.y - 3), platform::ConsoleColor(10));

    // The foreign minefield at (2500, 2500), radius 80: its rim in colour 12.
    const auto field = t.ToWindow(2500, 2500);
    EXPECT_TRUE(ColourNear(shot, field.x + t.Length(80), field.y, platform::ConsoleColor(12)));
    EXPECT_TRUE(ColourNear(shot, field.x - t.Length(80), field.y, platform::ConsoleColor(12)));

    // The storm at (2000, 2000), radius 100: its rim in colour 14.
    const auto middle = t.ToWindow(2000, 2000);
    EXPECT_TRUE(ColourNear(shot, middle.x - t.Length(100), middle.y, platform::ConsoleColor(14)));
    // Inside the storm the background shows (no fill).
    EXPECT_EQ(shot.pixelColor(middle.x + 7, middle.y + 11), QColor(Qt::black));

    frmChart::UnloadDefault();
    test::ProcessEvents();
}

}  // namespace
}  // namespace vk
