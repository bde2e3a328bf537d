// The ship screen, the star chart and the shell's openers joined together
// over a loaded race, as a player goes between them: the ship screen's chart
// button centres the chart on the ship, the chart's jumps open the real ship
// screen, the chart's cursor and waypoint layer steer the ship screen, and
// leaving the race closes them all.
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "chart/chart_view.h"
#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/race_link.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_map.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "ship_screen_support.h"

namespace vk {
namespace {

constexpr int kWiringRace = 3;

class ScreenWiringTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(kWiringRace));
        CurrentPreferences().WindowPlacement[kSlotChart] = {600, 600, 12000, 9000, kWindowNormal};
    }

    void TearDown() override {
        frmVScan::UnloadDefault();
        frmWayPoint::UnloadDefault();
        frmGetInt::UnloadDefault();
        frmNewPass::UnloadDefault();
        CurrentWaypointState() = WaypointWindowState{};
        frmChart::UnloadDefault();
        frmChartPan::UnloadDefault();
        frmShip::UnloadDefault();
        test::ProcessEvents();
        loaded_.reset();
        test::ResetProgramState();
    }

    static void ClickMap(platform::PictureBox& map, Qt::MouseButton button, Qt::KeyboardModifiers keys, int x, int y) {
        const QPointF at(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), button, button, keys);
        QApplication::sendEvent(&map, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, map.mapToGlobal(at), button, Qt::NoButton, keys);
        QApplication::sendEvent(&map, &release);
    }

    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }
    static std::int16_t Current() { return CurrentRecords().CurrentShipId; }
    static std::array<std::int32_t, 2> Centre() { return {ChartCentreX(), ChartCentreY()}; }
    static std::array<std::int32_t, 2> Cursor() { return {CurrentChart().view.CursorX, CurrentChart().view.CursorY}; }

    // No timer ticks by itself, so that no chart redraw runs between the steps.
    platform::HandClock hand_;
    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(ScreenWiringTest, TheShipScreensChartButtonCentresTheChartOnTheShip) {
    frmShip& screen = test::OpenShipScreen();
    ASSERT_EQ(Current(), 120);
    EXPECT_TRUE(screen.cmdLock->isHidden()) << "no chart cursor yet";

    test::TypeChar(screen, 'z');  // cmdChart: opens the chart on ship 120 at (1600, 1400)
    ASSERT_TRUE(frmChart::IsLoaded());
    ASSERT_TRUE(frmChartPan::IsLoaded());
    frmChartPan& panel = frmChartPan::Default();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Open);
    EXPECT_EQ(CurrentChart().view.SelectedShipId, 120);
    EXPECT_EQ(Centre(), (std::array<std::int32_t, 2>{1600, 1400}));
    EXPECT_EQ(Cursor(), (std::array<std::int32_t, 2>{1600, 1400}));
    EXPECT_EQ(Text(panel.lblClass), " Ship");
    EXPECT_EQ(Shell().ChartRedrawPending, 1);

    // Another ship, the chart already open: it follows without opening again.
    Shell().ChartRedrawPending = 0;
    test::TypeChar(screen, '-');
    ASSERT_EQ(Current(), 7);
    EXPECT_FALSE(screen.cmdLock->isHidden()) << "the chart cursor lies inside the lock area";
    screen.cmdChart->Press();
    EXPECT_EQ(CurrentChart().view.SelectedShipId, 7);
    EXPECT_EQ(Centre(), (std::array<std::int32_t, 2>{1500, 1500}));
    EXPECT_EQ(Shell().ChartRedrawPending, 1);

    // A cursor at the chart's edge hides the lock button at the next refresh.
    CurrentChart().view.CursorX = 650;
    test::TypeChar(screen, '+');
    EXPECT_TRUE(screen.cmdLock->isHidden());
}

// The ship screen's local map, as the player uses it with the chart open:
// a Shift-click puts the waypoint exactly there, an arrow key moves it, the
// lock button takes the chart's cursor, and the pick map changes the ship.
TEST_F(ScreenWiringTest, TheShipScreensMapSetsWaypointsTheChartShowsAndLocksOntoTheChartCursor) {
    frmShip& screen = test::OpenShipScreen();  // ship 120 at (1600, 1400)
    test::TypeChar(screen, 'z');
    frmChartPan& panel = frmChartPan::Default();
    panel.chkWayPoint->SetValue(1);
    platform::PictureBox& map = *screen.PicMap;
    const MapCentre centre = CentreOf(map.ScaleWidth(), map.ScaleHeight());
    ASSERT_GT(centre.ch, 100);
    const auto waypoint = [] { return Offset{CurrentRecords().WorkShip.WaypointDx, CurrentRecords().WorkShip.WaypointDy}; };
    const auto stored = [&] {
        const ShipRecord ship = test::StoredShipOf(loaded_->gameFolder(), kWiringRace, 120);
        return Offset{ship.WaypointDx, ship.WaypointDy};
    };

    Shell().ChartRedrawPending = 0;
    ClickMap(map, Qt::LeftButton, Qt::ShiftModifier, centre.cw + 30, centre.ch - 40);
    EXPECT_EQ(waypoint(), (Offset{30, 40}));
    EXPECT_EQ(stored(), (Offset{30, 40}));
    EXPECT_EQ(CurrentRaceTables().ships[120].WaypointDx, 30);
    EXPECT_EQ(Shell().ChartRedrawPending, 1) << "the chart shows waypoints";
    EXPECT_EQ(Text(screen.lblDistance), "50.00 Light Years");

    map.setFocus();
    test::TypeKey(screen, Qt::Key_Up, {});
    EXPECT_EQ(stored(), (Offset{30, 41}));

    // The chart's cursor on the contact at (1700, 1800), then the lock button.
    Shell().Dialog.PickedId = 300;
    Shell().Dialog.DialogNumber = 1;
    panel.cmdFindRefresh->Press();
    test::TypeChar(screen, '+');  // the navigation panel now offers the lock
    test::TypeChar(screen, '-');
    ASSERT_EQ(Current(), 120);
    ASSERT_FALSE(screen.cmdLock->isHidden());
    screen.cmdLock->Press();
    EXPECT_EQ(waypoint(), (Offset{100, 400}));
    EXPECT_EQ(CurrentRaceTables().ships[120].WaypointDy, 400);

    // The pick map: the own ship 100 west and 100 north of this one becomes current.
    screen.cmdX->Press();
    EXPECT_FALSE(screen.cmdX->isEnabled());
    ClickMap(map, Qt::LeftButton, Qt::NoModifier, centre.cw - 100, centre.ch - 100);
    EXPECT_EQ(Current(), 7);
    EXPECT_EQ(Text(screen.lblID), "# 7");
    EXPECT_TRUE(screen.cmdX->isEnabled());
    EXPECT_EQ(stored(), (Offset{100, 400})) << "ship 120 is written when the pick leaves it";
}

TEST_F(ScreenWiringTest, AnInterceptOrderRedrawsTheChartOnlyWhileItShowsWaypoints) {
    chart::ShowStarChart();
    frmShip& screen = test::OpenShipScreen();
    auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{8, 0, 0}; });
    auto number = test::Override(&shell::AskNumber, [](std::string_view, std::int16_t) { return std::optional<std::int16_t>(5); });
    for (const int layer : {0, 1}) {
        SCOPED_TRACE(layer);
        frmChartPan::Default().chkWayPoint->SetValue(layer);
        Shell().ChartRedrawPending = 0;
        screen.lblMIssion_Click();
        EXPECT_EQ(CurrentRecords().WorkShip.InterceptTarget, 5);
        EXPECT_EQ(Shell().ChartRedrawPending, layer);
    }
}

TEST_F(ScreenWiringTest, TheChartsShipJumpOpensTheRealShipScreenOnThatShip) {
    chart::ShowStarChart();
    frmChartPan& panel = frmChartPan::Default();
    struct Jump {
        std::int16_t ship;
        const char* id;
        const char* location;
    };
    for (const Jump& jump : {Jump{7, "# 7", "Deep Space ( 1500 , 1500 ) "}, Jump{120, "# 120", "Deep Space ( 1600 , 1400 ) "}}) {
        SCOPED_TRACE(jump.ship);
        const std::int16_t before = Current();
        if (before > 0) CurrentRecords().WorkShip.Warp = 2;  // an order given on the ship screen
        Shell().Dialog.PickedId = jump.ship;
        Shell().Dialog.DialogNumber = 1;
        panel.cmdFindRefresh->Press();
        ASSERT_FALSE(panel.cmdShip->isHidden());
        panel.cmdShip->Press();
        frmShip& screen = frmShip::Default();
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);
        EXPECT_EQ(Current(), jump.ship);
        EXPECT_EQ(Text(screen.lblID), jump.id);
        EXPECT_EQ(Text(screen.lblLocation), jump.location);
        if (before > 0) {
            EXPECT_EQ(test::StoredShipOf(loaded_->gameFolder(), kWiringRace, before).Warp, 2);
        }
    }
}

TEST_F(ScreenWiringTest, TheChartsScanButtonShowsTheVisualScanBesideThePanel) {
    chart::ShowStarChart();
    frmChartPan& panel = frmChartPan::Default();
    panel.Move(900, 600);  // in the upper half of the screen
    Shell().Dialog.PickedId = 300;
    Shell().Dialog.DialogNumber = 1;
    panel.cmdFindRefresh->Press();
    ASSERT_FALSE(panel.cmdScan->isHidden());
    panel.cmdScan->Press();
    ASSERT_TRUE(frmVScan::IsLoaded());
    frmVScan& scan = frmVScan::Default();
    EXPECT_TRUE(scan.isVisible());
    EXPECT_EQ(OpenState(Screen::VisualScan), ScreenState::Open);
    EXPECT_EQ(Text(scan.lblIDnum), "ID: 300");
    EXPECT_EQ(scan.Left(), panel.Left());
    EXPECT_NEAR(scan.Top(), ScreenSizeTwips().height / 2, platform::kTwipsPerPixel);

    // Open already: the scan follows the next selection and stays where it is.
    scan.Move(0, 0);
    Shell().Dialog.PickedId = 120;
    panel.cmdFindRefresh->Press();
    panel.cmdScan->Press();
    EXPECT_EQ(Text(scan.lblIDnum), "ID: 120");
    EXPECT_EQ(scan.Top(), 0);
}

// Another ship made current from the chart or from the ship screen's pick
// map: the open waypoint window centres on it and leaves the automatic
// waypoint it showed for the main one.
TEST_F(ScreenWiringTest, AShipChosenOnTheChartOrThePickMapTurnsTheWaypointWindowToIt) {
    struct WaypointRoute {
        const char* what;
        std::function<void(frmShip&)> choose7;
    };
    const WaypointRoute routes[] = {
        {"chart jump",
         [](frmShip&) {
             chart::ShowStarChart();
             frmChartPan& panel = frmChartPan::Default();
             Shell().Dialog.PickedId = 7;
             Shell().Dialog.DialogNumber = 1;
             panel.cmdFindRefresh->Press();
             panel.cmdShip->Press();
         }},
        {"pick map",
         [](frmShip& screen) {
             screen.cmdX->Press();
             const MapCentre centre = CentreOf(screen.PicMap->ScaleWidth(), screen.PicMap->ScaleHeight());
             ClickMap(*screen.PicMap, Qt::LeftButton, Qt::NoModifier, centre.cw - 100, centre.ch - 100);
         }},
    };
    for (const WaypointRoute& route : routes) {
        SCOPED_TRACE(route.what);
        CurrentRecords().CurrentShipId = 120;
        frmShip& screen = test::OpenShipScreen();
        test::TypeChar(screen, 'o');  // cmdLongWP
        ASSERT_TRUE(frmWayPoint::IsLoaded());
        frmWayPoint& waypoints = frmWayPoint::Default();
        EXPECT_EQ(OpenState(Screen::Waypoint), ScreenState::Open);
        waypoints.optAW(2).SetValue(true);
        ASSERT_EQ(CurrentWaypointState().AuxIndex, 2);

        route.choose7(screen);
        EXPECT_EQ(Current(), 7);
        EXPECT_EQ(Text(screen.lblID), "# 7");
        EXPECT_EQ(CurrentWaypointState().AuxIndex, 0);
        if (std::string_view(route.what) == "chart jump") {
            EXPECT_EQ(CurrentWaypointState().WaypointMapCenterX, 1500);
            EXPECT_EQ(CurrentWaypointState().WaypointMapCenterY, 1500);
            EXPECT_TRUE(waypoints.optMain->Value());
            EXPECT_EQ(Text(waypoints.lblXY), "X:  1530   Y:  1460");
        }
        frmWayPoint::UnloadDefault();
        CurrentWaypointState() = WaypointWindowState{};
    }
}

// The common dialogs as the ship screen and the race window reach them: the
// answer typed comes back, a dialog closed by its close box changes nothing.
TEST_F(ScreenWiringTest, TheShipScreenAndTheRaceWindowUseTheCommonDialogs) {
    frmShip& screen = test::OpenShipScreen();
    const auto storedName = [&] { return test::StoredShipOf(loaded_->gameFolder(), kWiringRace, 120).Name; };

    test::WhenActivated("frmGetStr", [] {
        frmGetStr& dialog = frmGetStr::Default();
        EXPECT_EQ(dialog.lblText->Caption(), "Enter the new ship name for this vessel:");
        dialog.txtText->SetText(QStringLiteral("Nova"));
        dialog.cmdEnter->Press();
    });
    test::TypeChar(screen, 'n');
    EXPECT_EQ(storedName().substr(0, 5), "Nova ");
    test::WhenActivated("frmGetStr", [] { frmGetStr::Default().close(); });
    test::TypeChar(screen, 'n');
    EXPECT_EQ(storedName().substr(0, 5), "Nova ") << "closed: the name stays";

    auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{8, 0, 0}; });
    test::WhenActivated("frmGetInt", [] {
        frmGetInt& dialog = frmGetInt::Default();
        EXPECT_EQ(dialog.lblText->Caption(), "Enter Ship ID to Intercept");
        dialog.number->SetText(QStringLiteral("5"));
        dialog.cmdEnter->Press();
    });
    screen.lblMIssion_Click();
    EXPECT_EQ(test::StoredShipOf(loaded_->gameFolder(), kWiringRace, 120).InterceptTarget, 5);

    for (int round = 0; round < 3; ++round) {
        test::WhenActivated("frmNewPass", [] { frmNewPass::Default().close(); });
        EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Unchanged) << "closed: the password stays";
    }
}

TEST_F(ScreenWiringTest, TheRaceWindowAndToolBarOpenTheRealScreensAndBackClosesThem) {
    qputenv(kLinkPathVariable, QByteArray::fromStdString((loaded_->programFolder() / "link" / "race").string()));
    frmRace& race = frmRace::Default();
    race.Show();
    shell::ShowRaceSummary();
    test::ProcessEvents();

    race.cmdShip->Press();
    frmShip& screen = frmShip::Default();
    EXPECT_TRUE(screen.isVisible());
    ASSERT_EQ(Current(), 120);
    EXPECT_EQ(Text(screen.lblID), "# 120");
    EXPECT_EQ(Text(screen.lblDistance), "0.00 Light Years");
    race.cmdFlip->Press();  // the tool bar's chart button this time
    test::ProcessEvents();
    ASSERT_TRUE(frmbutbar::Default().isVisible());
    frmbutbar::Default().cmdChart->Press();
    EXPECT_TRUE(frmChart::Default().isVisible());
    EXPECT_TRUE(frmChartPan::Default().isVisible());
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Open);

    CurrentRecords().WorkShip.Warp = 4;  // an order still in the working copy
    race.cmdBack->Press();
    test::ProcessEvents();
    EXPECT_FALSE(frmRace::IsLoaded());
    EXPECT_FALSE(frmChart::IsLoaded());
    EXPECT_FALSE(frmChartPan::IsLoaded());
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(Text(screen.lblID), "X");
    for (const Screen kind : {Screen::Ship, Screen::Chart}) EXPECT_EQ(OpenState(kind), ScreenState::Unloaded);
    EXPECT_EQ(test::StoredShipOf(loaded_->gameFolder(), kWiringRace, 120).Warp, 4);
    frmRacePick::UnloadDefault();
    frmbutbar::UnloadDefault();
}

}  // namespace
}  // namespace vk
