// The resource plot window driven as a player (the panel's "Plot Data", the
// window's buttons, OK) over a loaded fixture race: the mineral rings use
// the source the window shows chosen; the window's keys act wherever the
// focus is; and race after race, the chart of the next race shows nothing of
// what the race before left on its chart.
#include <QAbstractItemView>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "chart/chart_canvas.h"
#include "chart/chart_draw.h"
#include "chart/chart_scene.h"
#include "chart/resource_plot.h"
#include "chart/ui/chart_fixture.h"
#include "shell/ui/exit_sequence.h"
#include "store/preferences.h"
#include "support/ui/help_recorder.h"

namespace vk {
namespace {

using test::ChartWindowTest;

constexpr std::int16_t kOwnPlanets[] = {10, 20, 30};  // race 3's in the small universe
constexpr std::int32_t kMinedNeutronium = 600;        // reaches the levels 50, 100 and 500
constexpr std::int16_t kNextRace = 5;

// A click where the player clicks an option button: on its round box.
void ClickOption(platform::OptionButton& option) {
    QStyleOptionButton style;
    style.initFrom(&option);
    style.text = option.text();
    const QPoint box = option.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, &option).center();
    QTest::mouseClick(&option, Qt::LeftButton, {}, box);
}

class ChartPlotTest : public ChartWindowTest {
protected:
    // Race 3's planets hold mined neutronium, little in the ground, and supplies.
    ChartPlotTest() {
        for (auto& planet : fixture_.planets) {
            planet.Neutronium = kMinedNeutronium;
            planet.GroundNeutronium = 20;
            planet.Supplies = 125;
        }
    }

    frmChartPan& OpenChartAndPanel() {
        Open();
        auto& panel = frmChartPan::Default();
        panel.Show();
        test::ProcessEvents();
        return panel;
    }

    // The panel's "Plot Data" clicked; `choose` acts in the plot window,
    // which is then closed with its OK.
    void PlotData(frmChartPan& panel, const std::function<void(frmPlotMineral&)>& choose) {
        bool acted = false;
        test::WhenShown<frmPlotMineral>([&](frmPlotMineral& plot) {
            choose(plot);
            QTest::mouseClick(plot.cmdOK, Qt::LeftButton);
            acted = true;
        });
        QTest::mouseClick(panel.cmdPlotMinerals, Qt::LeftButton);
        ASSERT_TRUE(acted) << "the plot window never came up";
        ASSERT_FALSE(frmPlotMineral::IsLoaded());
    }

    // The chart of the loaded race as it is drawn now.
    static RecordingCanvas DrawnChart() {
        RecordingCanvas canvas;
        auto scene = ProgramChartScene(frmChartPan::Default().Layers());
        auto& chart = CurrentChart();
        DrawChart(canvas, scene, frmChart::Default().Transform(), chart.rings, chart.marks);
        return canvas;
    }

    // The resource plot's rings (colour 9) drawn around a planet, on the
    // chart centred there.
    static int RingsAround(std::int16_t planet) {
        const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planet)];
        ChartCentreX() = entry.X;
        ChartCentreY() = entry.Y;
        const auto canvas = DrawnChart();
        const auto p = frmChart::Default().Transform().ToWindow(entry.X, entry.Y);
        int rings = 0;
        for (const auto& figure : canvas.InLayer(chart_layer::kPlanets, FigureKind::Ellipse))
            if (figure.color == ChartColor::Console(9) && figure.CentreX() == p.x && figure.CentreY() == p.y) ++rings;
        return rings;
    }
};

// A neutronium ring plot chosen with its button and OK rings every own
// planet by the mined amount: on the window's first opening, and after a
// "Credits" plot (which shows "Surface" chosen on the next opening).
TEST_F(ChartPlotTest, MineralRingsUseTheSourceTheWindowShowsChosen) {
    struct Case {
        const char* name;
        std::vector<int> choicesBefore;  // ring plots made with OK first
    };
    const Case cases[] = {
        {"first opening", {}},
        {"after Credits", {5}},
        {"after Ground then Credits", {-2, 5}},  // -2: "Ground" with "Neutronium"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentChart().plot = {};
        auto& panel = OpenChartAndPanel();
        for (const int choice : c.choicesBefore) {
            PlotData(panel, [choice](frmPlotMineral& plot) {
                if (choice == -2) {
                    ClickOption(plot.optE(1));
                    ClickOption(*plot.optGround);
                } else {
                    ClickOption(plot.optE(choice));
                }
            });
        }
        bool surfaceShown = false;
        PlotData(panel, [&](frmPlotMineral& plot) {
            ClickOption(plot.optE(1));
            surfaceShown = plot.optSurface->Value();
        });
        EXPECT_TRUE(surfaceShown);
        EXPECT_EQ(CurrentChart().plot.PlotMode, 1);
        EXPECT_EQ(panel.lblPlot->Caption(), "Neutronium");
        for (const auto planet : kOwnPlanets) {
            EXPECT_EQ(CurrentChart().plot.PlotValue[static_cast<std::size_t>(planet)], kMinedNeutronium) << planet;
            EXPECT_EQ(RingsAround(planet), 3) << "planet " << planet;
        }
    }
}

// The player's clicks and keys in the plot window.
using PlotStep = std::function<void(frmPlotMineral&)>;

PlotStep ClickInto(QWidget* (*control)(frmPlotMineral&)) {
    // The player's click makes the window the active one first.
    return [control](frmPlotMineral& plot) {
        ASSERT_TRUE(test::ActivateWindow(plot));
        QTest::mouseClick(control(plot), Qt::LeftButton);
    };
}
QWidget* ChartList(frmPlotMineral& plot) { return plot.cbCharts; }
QWidget* StepBox(frmPlotMineral& plot) { return plot.fieldIncrement; }

// A line of the chart list, dropped open, chosen with the cursor keys and Return.
PlotStep ChooseLine(const char* line) {
    return [line](frmPlotMineral& plot) {
        ASSERT_TRUE(test::WaitFor([&] { return plot.cbCharts->view()->isVisible(); })) << "the list is not dropped open";
        const int row = plot.cbCharts->findText(QString::fromLatin1(line));
        for (int down = plot.cbCharts->ListIndex(); down < row; ++down) test::PressKey(plot, Qt::Key_Down);
        test::PressKey(plot, Qt::Key_Return);
    };
}

PlotStep Type(char key) {
    return [key](frmPlotMineral& plot) { test::TypeChar(plot, key); };
}

// "o" presses OK and "h" Help wherever the focus is: in a list clicked
// (dropped open or after a line was chosen), in the step box after keys
// typed at the list. The list keeps its choice; OK plots it.
TEST_F(ChartPlotTest, OAndHPressTheirButtonsWhateverHasTheFocus) {
    struct Case {
        const char* name;
        std::vector<PlotStep> steps;  // the last one closes the window
        std::vector<std::int32_t> helpTopics;
        std::int16_t radius;  // of each planet's circle: neutronium 600 or supplies 125, step 50
    };
    const Case cases[] = {
        {"o at the list clicked open", {ClickInto(ChartList), Type('o')}, {}, 12},
        {"h, then o, at the list clicked open", {ClickInto(ChartList), Type('h'), Type('o')}, {84}, 12},
        {"o at the list after a line was chosen", {ClickInto(ChartList), ChooseLine("Supplies"), Type('o')}, {}, 2},
        {"o at the step box after h at the list",
         {ClickInto(ChartList), Type('h'), ClickInto(StepBox), Type('o')}, {84}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentChart().plot = {};
        test::HelpTopicRecorder help;
        auto& panel = OpenChartAndPanel();
        bool acted = false;
        test::WhenShown<frmPlotMineral>([&](frmPlotMineral& plot) {
            QPointer<frmPlotMineral> window(&plot);
            for (const PlotStep& step : c.steps) {
                if (!window) break;
                step(*window);
            }
            acted = true;
        });
        test::TypeChar(panel, 't');
        ASSERT_TRUE(acted) << "the plot window never came up";
        EXPECT_FALSE(frmPlotMineral::IsLoaded()) << "o closes the window";
        EXPECT_EQ(help.topics, c.helpTopics);
        const auto& circles = CurrentChart().plot.dataPlot;
        EXPECT_EQ(circles.size(), std::size(kOwnPlanets)) << "nothing was plotted";
        for (const auto& circle : circles) EXPECT_EQ(circle.radius, c.radius);
    }
}

// Race 3 leaves a "Supplies" data plot and neutronium rings on its chart;
// race 5, loaded next from the same game, finds neither on its chart. Race 5
// holds planet 30 too, so race 3's ring values would ring it.
TEST_F(ChartPlotTest, TheNextRacesChartShowsNoPlotOfTheRaceBefore) {
    test::Universe next(kNextRace);
    next.addPlanet(30);
    next.addPlanet(50).Supplies = 500;
    next.write(universe_->gameFolder(), universe_->programFolder());

    auto& panel = OpenChartAndPanel();
    PlotData(panel, [](frmPlotMineral& plot) {
        ClickOption(plot.optE(1));
        plot.cbCharts->SetText(QStringLiteral("Supplies"));
        plot.fieldIncrement->SetText(QStringLiteral("50"));
    });
    ASSERT_EQ(CurrentChart().plot.dataPlot.size(), 3u);
    ASSERT_EQ(RingsAround(30), 3);
    const auto p30 = fixture_.planetPosition(30);
    ClickAt(3900, 3900);
    test::TypeKey(panel, Qt::Key_N, QStringLiteral("n"));  // measuring mark B in empty space
    ClickAt(p30.X, p30.Y);
    test::TypeKey(panel, Qt::Key_H, QStringLiteral("h"));  // a hyperjump ring at the cursor
    test::TypeKey(panel, Qt::Key_M, QStringLiteral("m"));  // and mark A
    ASSERT_EQ(CurrentChart().view.SelectedPlanetId, 30);
    {
        const auto before = DrawnChart();
        ASSERT_FALSE(before.InLayer(chart_layer::kDataPlot).empty());
        ASSERT_FALSE(before.InLayer(chart_layer::kRings).empty());
        ASSERT_FALSE(before.InLayer(chart_layer::kMarks).empty());
    }

    // The race is left as the program leaves it, and the next one loaded.
    UnloadRaceWindows();
    SavePrefsAndCloseFiles();
    LoadRaceData(kNextRace);
    ASSERT_EQ(CurrentRaceTables().planets[30].Owner, kNextRace);
    OpenChartAndPanel();
    const auto after = DrawnChart();
    EXPECT_TRUE(after.InLayer(chart_layer::kDataPlot).empty());
    EXPECT_EQ(RingsAround(30), 0);
    // The hyperjump rings, the measuring marks and the selection last the
    // whole run, whichever race is loaded.
    EXPECT_FALSE(after.InLayer(chart_layer::kRings).empty());
    EXPECT_FALSE(after.InLayer(chart_layer::kMarks).empty());
    EXPECT_EQ(CurrentChart().view.SelectedPlanetId, 30);

    // Race 5's own plot draws its own circles.
    PlotData(frmChartPan::Default(), [](frmPlotMineral& plot) {
        plot.cbCharts->SetText(QStringLiteral("Supplies"));
        plot.fieldIncrement->SetText(QStringLiteral("50"));
    });
    const auto& circles = CurrentChart().plot.dataPlot;
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[1].radius, 10);  // planet 50: 500 / 50
}

}  // namespace
}  // namespace vk
