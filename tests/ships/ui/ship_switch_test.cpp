// Whichever way another own ship becomes current (the ship screen's steps,
// other-ship button and scan-map pick, the fleet window, the chart panel,
// the finder, the message reader, the planet screen's ship button, list and
// transporter picker, the starbase screen's ship button), every open window
// on ships shows the ship then current or is closed: the ship screen, the
// waypoint window, the hyperjump list and the task window (both for the ship
// left, they close), the visual scan of the ship left, the transfer list and
// the ship's note; the coordinate dialog, the transporters and the jettison
// window close as their own Close does.
// The switch itself changes no record of either ship, whatever the waypoint
// window shows (its lock on planets snaps nothing), and an order given in
// the waypoint window afterwards goes to the ship it shows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QtTest/QTest>

#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"
#include "support/ui/ship_switch_fixture.h"

namespace vk {
namespace ship_switch_test {

// Declared here, so that they stand before the names other test files of
// this program keep in their own unnamed namespaces.
using test::ship_switch_fixture::kLeft;
using test::ship_switch_fixture::kRace;
using test::ship_switch_fixture::kTarget;
using test::ship_switch_fixture::kTargetDx;
using test::ship_switch_fixture::StoredShips;
using test::ship_switch_fixture::WaypointView;

class ShipSwitchTest : public test::ShipSwitchFixture {};

TEST_F(ShipSwitchTest, EveryShipSwitchKeepsEveryShipWindowOnTheNewShipAndChangesNoOrder) {
    for (const test::ShipSwitch& way : test::ShipSwitches()) ExpectWaysFollow({way.name});
}

// A switch that arrives while a window that orders the ship left is up
// (modal, so only a pumped event brings it): the window closes as its own
// Close does, before the ship is left; the records of both ships are then
// what that Close alone leaves. A window the switch left open is given its
// order, which must not reach the new ship.
struct ModalShipWindow {
    const char* form;
    std::function<void()> open;   // on the ship screen
    std::function<void()> type;   // what the player typed or moved there
    std::function<void()> close;  // its own Close
    std::function<void()> order;  // its order button
    std::function<bool()> shown;
};

TEST_F(ShipSwitchTest, ASwitchClosesTheWindowsThatOrderTheShipLeft) {
    const ModalShipWindow windows[] = {
        {"frmXY", [] {
             test::TypeChar(frmShip::Default(), 'o');
             frmWayPoint::Default().cmdMainXY->Press();
         },
         [] {
             frmXY::Default().numX->SetText(QStringLiteral("1000"));
             frmXY::Default().numY->SetText(QStringLiteral("1000"));
         },
         [] { frmXY::Default().cmdCancel->Press(); },
         [] { frmXY::Default().cmdEnter->Press(); },
         [] { return frmXY::IsLoaded() && frmXY::Default().isVisible(); }},
        {"frmSTrans", [] { test::TypeChar(frmShip::Default(), 't'); },
         [] { test::PressKey(frmSTrans::Default(), Qt::Key_Right); },
         [] { frmSTrans::Default().cmdClose->Press(); },
         [] { frmSTrans::Default().cmdClose->Press(); },
         [] { return frmSTrans::IsLoaded() && frmSTrans::Default().isVisible(); }},
        {"frmPTrans", [] { test::TypeChar(frmShip::Default(), 'c'); },
         [] { test::PressKey(frmPTrans::Default(), Qt::Key_Right); },
         [] { frmPTrans::Default().cmdClose->Press(); },
         [] { frmPTrans::Default().cmdClose->Press(); },
         [] { return frmPTrans::IsLoaded() && frmPTrans::Default().isVisible(); }},
        // The ships stand at a planet, where the screen offers no jettison:
        // the window opens as its button opens it.
        {"frmJettison", [] { ships::ShowJettison(); },
         [] { test::PressKey(frmJettison::Default(), Qt::Key_Right); },
         [] { frmJettison::Default().cmdClose->Press(); },
         [] { frmJettison::Default().cmdSpace->Press(); },
         [] { return frmJettison::IsLoaded() && frmJettison::Default().isVisible(); }},
    };
    // The window opened on the ship left, `inside` run once it shows; both
    // ships as stored once the ship current at the end is written.
    const auto run = [this](const ModalShipWindow& window, const std::function<void()>& inside) {
        Unload();
        Load();
        ships::ShowShipScreen();
        test::WhenActivated(QString::fromLatin1(window.form), [&] {
            window.type();
            inside();
        });
        window.open();
        test::ProcessEvents();
        WriteShownShip();
        return std::pair{Stored(kLeft), Stored(kTarget)};
    };
    for (const ModalShipWindow& window : windows) {
        SCOPED_TRACE(window.form);
        const auto closed = run(window, window.close);
        bool leftOpen = false;
        const auto switched = run(window, [&] {
            ships::MakeShipCurrent(kTarget);
            leftOpen = window.shown();
            if (leftOpen) window.order();
            if (window.shown()) window.close();  // so that its modal loop ends
        });
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(CurrentRecords().CurrentShipId, kTarget);
        EXPECT_EQ(switched.first, closed.first) << "the ship left";
        EXPECT_EQ(switched.second, closed.second) << "the new ship";
    }
}

// The waypoint window open on the ship left (lock on planets): the ship
// picked on the scan map keeps its course, shown in the window; the
// planet nearest that course is not made its waypoint.
TEST_F(ShipSwitchTest, PickingAShipOnTheScanMapSetsNoCourse) {
    ships::ShowShipScreen();
    test::TypeChar(frmShip::Default(), 'o');
    ASSERT_TRUE(frmWayPoint::IsLoaded());
    ASSERT_TRUE(frmWayPoint::Default().optPlanet->Value()) << "the lock on planets is the default";
    test::ship_switches::ShipScreenPick(kTarget);
    test::ProcessEvents();
    ASSERT_EQ(CurrentRecords().CurrentShipId, kTarget);
    EXPECT_EQ(CurrentRecords().WorkShip.WaypointDx, kTargetDx);
    EXPECT_EQ(CurrentRecords().WorkShip.WaypointDy, 0);
    EXPECT_FALSE(frmWayPoint::Default().lblOBJNAME->isVisible()) << "no planet at the course";
    frmShip::Default().cmdClose->Press();
    const ShipRecord stored = test::StoredShip(loaded_->gameFolder(), kRace, kTarget);
    EXPECT_EQ(stored.WaypointDx, kTargetDx);
    EXPECT_EQ(stored.WaypointDy, 0);
}

// The hyperjump list built for one ship, open while "+" on the ship screen
// makes a ship 400 ly away current: the list closes, and no course of either
// ship changes.
TEST_F(ShipSwitchTest, AHyperjumpListBuiltForOneShipSetsNoCourseOfAnother) {
    Unload();
    Load(true);
    if (HasFatalFailure()) return;
    OpenShipWindows(WaypointView::Auto1);
    if (HasFatalFailure()) return;
    const StoredShips start = Both();
    test::TypeChar(frmShip::Default(), '+');
    ASSERT_EQ(CurrentRecords().CurrentShipId, kTarget);
    EXPECT_FALSE(frmHyper::IsLoaded());
    SetCourseInAnOpenHyperjumpList();
    WriteShownShip();
    EXPECT_EQ(Stored(kTarget), start.target);
    EXPECT_EQ(Stored(kLeft), start.left);
}

// The target's line clicked in the fleet window, then "s", as the player
// shows the ship from the fleet.
void ShowShipFromTheFleet(std::int16_t target) {
    frmFleet& fleet = frmFleet::Default();
    ASSERT_TRUE(test::ActivateWindow(fleet));
    QListWidget& list = *fleet.lstShip;
    for (std::size_t i = 0; i < fleet.FleetOrder.size(); ++i) {
        if (fleet.FleetOrder[i] != target) continue;
        QListWidgetItem* line = list.item(static_cast<int>(i) + 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(line).center());
    }
    ASSERT_EQ(fleet.SelectedShip, target);
    test::TypeChar(fleet, 's');
}

// The waypoint window shown on an automatic waypoint of the ship left turns
// to the new ship's main waypoint whichever other window makes it current:
// the fleet window's "s", the chart panel's, finder's and message reader's
// jumps, the planet and starbase screens' ship buttons and the ship
// screen's scan-map pick.
TEST_F(ShipSwitchTest, AnotherWindowsSwitchShowsTheMainWaypoint) {
    struct Way {
        std::string name;
        std::function<void(std::int16_t)> go;
    };
    std::vector<Way> ways = {{"the fleet window's s", ShowShipFromTheFleet}};
    for (const char* name : {"the chart panel's ship jump", "the finder's ship button", "the message reader's ship jump",
                             "the planet screen's ship button", "the starbase screen's ship button",
                             "the ship screen's scan-map pick"})
        ways.push_back({name, test::ship_switch_fixture::ShipSwitchNamed(name).go});
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        OpenShipWindows(WaypointView::Auto1);
        if (HasFatalFailure()) return;
        ASSERT_EQ(CurrentWaypointState().AuxIndex, 1);
        way.go(kTarget);
        test::ProcessEvents();
        ASSERT_EQ(CurrentRecords().CurrentShipId, kTarget);
        ASSERT_TRUE(frmWayPoint::IsLoaded() && frmWayPoint::Default().isVisible());
        frmWayPoint& waypoints = frmWayPoint::Default();
        EXPECT_EQ(CurrentWaypointState().AuxIndex, 0);
        EXPECT_TRUE(waypoints.optMain->Value()) << "the main waypoint is not chosen";
        EXPECT_FALSE(waypoints.panAUX->isVisibleTo(&waypoints)) << "the automatic waypoint is still shown";
    }
}

}  // namespace ship_switch_test
}  // namespace vk
