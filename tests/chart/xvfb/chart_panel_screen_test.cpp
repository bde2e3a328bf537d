// The chart panel on a real X server under a window manager: every control
// fits its text at each text size the options offer, before and after an
// object is chosen, the panel stays above the chart when the chart is
// clicked, and with "On Top" ticked (also in a race's first session, with no
// switches stored) it stays above the race window and the planet screen.
// The panel keeps the keys after its plot window is left and after "On Top"
// is ticked: its w switches the waypoint lines and gives the ship no
// waypoint.
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "chart/chart_view.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "chart/ui/frmPlotMineral.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"
#include "store/preferences.h"
#include "support/ui/layout_checks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_manager_close.h"
#include "support/ui/window_manager_focus.h"
#include "support/ui/window_stack.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

class ChartPanelScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        universe_ = std::make_unique<test::LoadedUniverse>(fixture_);
        CurrentPreferences().WindowPlacement[kSlotChart] = {600, 600, 15000, 12000, kWindowNormal};
        CurrentPreferences().WindowPlacement[kSlotChartPan] = {1200, 1200, 5250, 4800, kWindowNormal};
    }
    void TearDown() override {
        frmChart::UnloadDefault();
        test::ProcessEvents();
        universe_.reset();
    }

    frmChartPan& Open() {
        auto& panel = frmChartPan::Default();
        frmChart::Default().Timer1->SetEnabled(false);
        panel.Show();
        EXPECT_TRUE(test::WaitForFrame(panel));
        EXPECT_TRUE(test::WaitForFrame(frmChart::Default()));
        return panel;
    }

    // What each activation does: the default size at the chosen text size.
    static void Relayout(frmChartPan& panel) {
        panel.cmdResize->Press();  // the first press after loading only arms the rescale
        panel.cmdNorm->Press();
    }

    static void Choose(frmChartPan& panel, std::int16_t kind, std::int16_t id) {
        Shell().Dialog.PickedId = id;
        Shell().Dialog.DialogNumber = kind;
        panel.cmdFindRefresh->Press();
    }

    // The panel's layout faults once the window manager has settled its
    // geometry: waits (within a limit) until there are none, so a busy
    // display server gives no false fault and a real one still shows.
    static std::string SettledFaults(const frmChartPan& panel) {
        test::WaitFor([&] { return test::LayoutFaults(panel).empty(); });
        return test::Lines(test::LayoutFaults(panel));
    }

    static void KeepShot(const QWidget& window, const QString& name) {
        const QString shots = qEnvironmentVariable("VORKAND_SHOT_DIR");
        if (shots.isEmpty()) return;
        QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().save(shots + QLatin1Char('/') + name);
    }

    test::Universe fixture_ = test::Universe::Small();
    std::unique_ptr<test::LoadedUniverse> universe_;
};

TEST_F(ChartPanelScreen, EveryControlFitsItsTextAtEachTextSizeBeforeAndAfterAChoice) {
    auto& panel = Open();
    for (int percent : {60, 100, 150, 200}) {
        SCOPED_TRACE(percent);
        CurrentPreferences().WindowScalePercents[5] = static_cast<std::int16_t>(percent);
        Relayout(panel);
        EXPECT_EQ(SettledFaults(panel), "");
        if (percent <= 100) {  // the panel's own size holds the normal text
            // The frame's size once the window manager has drawn it.
            test::WaitFor([&] { return panel.Width() == 5250 && panel.Height() == 4800; });
            EXPECT_EQ(panel.Width(), 5250);
            EXPECT_EQ(panel.Height(), 4800);
        }
        Choose(panel, 2, 10);  // an own planet with a base and a ship: every jump button shows
        ASSERT_TRUE(panel.cmdSBase->isVisible());
        EXPECT_TRUE(panel.chkWayPoint->isVisible());
        EXPECT_EQ(SettledFaults(panel), "");
        KeepShot(panel, QStringLiteral("chartpan%1.png").arg(percent));
        Choose(panel, 1, 300);  // a foreign ship
        EXPECT_EQ(SettledFaults(panel), "");
    }
}

TEST_F(ChartPanelScreen, StaysAboveTheChartWhenTheChartIsClickedAlsoForANewRace) {
    CurrentPreferences().ChartPanelSwitches = 0;  // a race that never stored its switches
    auto& panel = Open();
    auto& chart = frmChart::Default();
    ASSERT_TRUE(panel.chkOntop->Value());
    ASSERT_TRUE(test::WaitFor([&] { return panel.frameGeometry().intersects(chart.frameGeometry()); }));
    // The player's click on the chart: the window manager raises it and makes
    // it active (asked again until it took, as a click that did not is).
    const auto clickTheChart = [&] {
        chart.raise();
        return test::ClickIntoWindow(chart);
    };
    for (int click = 0; click < 3; ++click) {
        ASSERT_TRUE(clickTheChart()) << click;
        test::WaitFor([] { return false; }, 100);  // time for the manager to act on the raise
        // Above once the window manager has restacked; never above when the
        // panel went behind for good.
        EXPECT_TRUE(test::WaitFor([&] { return test::StackedAbove(panel, chart); })) << click;
    }
    // Unticked, the panel is free to go behind.
    panel.chkOntop->SetValue(0);
    // The panel is shown again with its new flags before the player clicks.
    ASSERT_TRUE(test::WaitFor([&] { return test::IsViewable(test::XWindowOf(panel)); }));
    // A click on the chart brings it above the panel (clicked again while a
    // restacking of the manager's had the last word, as a player would).
    EXPECT_TRUE(test::WaitFor([&] {
        clickTheChart();
        return test::WaitFor([&] { return test::StackedAbove(chart, panel); }, 500);
    }));
}

// How the panel's switches were left: none stored (a race's first session),
// or a stored word with "On Top" ticked or not.
struct OnTopCase {
    const char* what;
    std::int16_t switches;
    bool onTop;
};

void PrintTo(const OnTopCase& c, std::ostream* out) { *out << c.what; }

class ChartPanelOnTop : public ChartPanelScreen, public ::testing::WithParamInterface<OnTopCase> {};

TEST_P(ChartPanelOnTop, StaysAboveTheRaceWindowAndThePlanetScreenWhileTicked) {
    const OnTopCase& c = GetParam();
    CurrentPreferences().ChartPanelSwitches = c.switches;
    frmRace& race = frmRace::Default();
    race.Show();
    ASSERT_TRUE(test::WaitForFrame(race));
    race.cmdChart->Press();
    auto& panel = frmChartPan::Default();
    auto& chart = frmChart::Default();
    chart.Timer1->SetEnabled(false);
    ASSERT_TRUE(test::WaitForFrame(panel));
    ASSERT_TRUE(test::WaitForFrame(chart));
    EXPECT_EQ(panel.chkOntop->Value() != 0, c.onTop);
    EXPECT_EQ((panel.windowFlags() & Qt::WindowStaysOnTopHint) != 0, c.onTop);

    race.raise();  // the player clicks the race window and opens the planet screen
    race.cmdPlanet->Press();
    platform::Form* planet = LoadedScreenWindow(Screen::Planet);
    ASSERT_NE(planet, nullptr);
    ASSERT_TRUE(test::WaitForFrame(*planet));
    EXPECT_TRUE(test::WaitFor([&] { return planet->isActiveWindow(); }));

    EXPECT_TRUE(test::WaitFor([&] { return test::KeptAbove(panel) == c.onTop; }));
    if (c.onTop) {
        for (const QWidget* other : std::initializer_list<const QWidget*>{&race, &chart, planet}) {
            EXPECT_TRUE(test::WaitFor([&] { return test::StackedAbove(panel, *other); }))
                << other->objectName().toStdString();
        }
    } else {
        EXPECT_TRUE(test::WaitFor([&] { return test::StackedAbove(*planet, panel); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, ChartPanelOnTop,
                         ::testing::Values(OnTopCase{"none stored", 0, true},
                                           OnTopCase{"stored with On Top", 1, true},
                                           OnTopCase{"stored without On Top", 1 | 128, false}));

// How the player goes from the panel to another window and back, or
// changes the panel's flags, with "On Top" ticked or not before.
struct PanelKeysCase {
    const char* what;
    bool onTop;
    std::function<void(frmChartPan&)> act;
};

void PrintTo(const PanelKeysCase& c, std::ostream* out) { *out << c.what; }

// The panel's t opens the plot window, which the player leaves as `leave` does.
std::function<void(frmChartPan&)> PlotLeftBy(std::function<void(frmPlotMineral&)> leave) {
    return [leave](frmChartPan& panel) {
        bool left = false;
        test::WhenShown<frmPlotMineral>([&](frmPlotMineral& plot) {
            EXPECT_TRUE(test::KeysGoTo(plot)) << "the plot window is not active";
            leave(plot);
            left = true;
        });
        test::TypeChar(panel, 't');
        EXPECT_TRUE(left) << "the plot window never came up";
        EXPECT_FALSE(frmPlotMineral::IsLoaded());
    };
}

class ChartPanelKeys : public ChartPanelScreen, public ::testing::WithParamInterface<PanelKeysCase> {
protected:
    void TearDown() override {
        frmPlotMineral::UnloadDefault();
        frmShip::UnloadDefault();
        ChartPanelScreen::TearDown();
    }
};

// The ship screen open on ship 7 and the chart's cursor on an own planet:
// the chart's w would give the ship that planet as its waypoint.
TEST_P(ChartPanelKeys, ThePanelStaysActiveAndItsWSwitchesTheWaypointLinesOnly) {
    const PanelKeysCase& c = GetParam();
    CurrentPreferences().ChartPanelSwitches = static_cast<std::int16_t>(c.onTop ? 1 : 1 | 128);
    ASSERT_TRUE(ships::MakeShipCurrent(7));
    ships::ShowShipScreen();
    ASSERT_TRUE(test::WaitForFrame(frmShip::Default()));
    auto& panel = Open();
    ASSERT_EQ(panel.chkOntop->Value() != 0, c.onTop);
    const auto planet = fixture_.planetPosition(10);
    CurrentChart().view.CursorX = planet.X;
    CurrentChart().view.CursorY = planet.Y;
    const ShipRecord ship = CurrentRecords().WorkShip;
    const int lines = panel.chkWayPoint->Value();

    ASSERT_TRUE(test::ClickIntoWindow(panel));
    c.act(panel);
    // The program's keys go to its active window (a key the X server sends
    // to another window of the program goes there too).
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &panel; }))
        << "the keys go to " << test::WindowWithTheKeys();
    // The player's w goes where the keys go.
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == active ? focus : active, 'w');
    test::ProcessEvents();
    EXPECT_NE(panel.chkWayPoint->Value(), lines) << "the panel's Waypoints box switched";
    EXPECT_TRUE(CurrentRecords().WorkShip == ship) << "the ship got no waypoint";
}

INSTANTIATE_TEST_SUITE_P(
    LeftAndTicked, ChartPanelKeys,
    ::testing::Values(
        PanelKeysCase{"Plot Minerals left by o", true, PlotLeftBy([](frmPlotMineral& p) { test::TypeChar(p, 'o'); })},
        PanelKeysCase{"Plot Minerals left by Escape", true,
                      PlotLeftBy([](frmPlotMineral& p) { test::PressKey(p, Qt::Key_Escape); })},
        PanelKeysCase{"Plot Minerals left by its close box", true,
                      PlotLeftBy([](frmPlotMineral& p) { EXPECT_TRUE(test::CloseByWindowManager(p)); })},
        PanelKeysCase{"Plot Minerals left by o without On Top", false,
                      PlotLeftBy([](frmPlotMineral& p) { test::TypeChar(p, 'o'); })},
        PanelKeysCase{"On Top ticked by a click", false,
                      [](frmChartPan& panel) { QTest::mouseClick(panel.chkOntop, Qt::LeftButton); }},
        PanelKeysCase{"On Top ticked by o", false, [](frmChartPan& panel) { test::TypeChar(panel, 'o'); }}));

}  // namespace
}  // namespace vk
