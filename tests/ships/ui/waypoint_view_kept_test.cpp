// What the player looks at in the waypoint window stays through orders given
// on the ship screen: the hyperjump list stays open with the planet chosen
// in it, and an automatic waypoint's map stays where it was scrolled to or
// centred on a typed point.
// Only the window's own refreshes (a new course, a ship switch) change them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <functional>
#include <string>

#include "ships/cargo_fixture.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "store/notes_auto.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace waypoint_view_kept_test {

using test::CargoRace;

// The loner 361 light years west of the home planet: planet 10 is in the
// hyperjump list.
test::Universe LonerBeforeAJump() {
    test::Universe universe = test::CargoUniverse();
    const auto home = universe.planetPosition(test::kHomePlanet);
    for (ShipRecord& ship : universe.ships) {
        if (ship.Id != test::kLoner) continue;
        ship.X = static_cast<std::int16_t>(home.X - 361);
        ship.Y = home.Y;
        ship.Warp = 0;
        universe.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 150});
    }
    return universe;
}

void RightClick(platform::PictureBox& map, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&map, &press);
}

class WaypointViewKept : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override { test::ResetProgramState(); }

    // The ship screen on the loner, as its opener shows it.
    frmShip& ShipScreen() {
        CurrentRecords().CurrentShipId = test::kLoner;
        ships::ShowShipScreen();
        frmShip& screen = frmShip::Default();
        EXPECT_TRUE(screen.isVisible());
        return screen;
    }

    // Warp one step up on the ship screen, as the player gives it: "w"
    // puts the focus on the warp list, Down takes the next warp.
    static void RaiseWarp(frmShip& screen) {
        const std::int16_t before = CurrentRecords().WorkShip.Warp;
        test::TypeChar(screen, 'w');
        test::PressKey(screen, Qt::Key_Down);
        EXPECT_EQ(CurrentRecords().WorkShip.Warp, before + 1) << "the warp order was not given";
    }

    // The friendly code "HYP" given on the ship screen ("f", typed, Return).
    static void GiveCodeHyp(frmShip& screen) {
        test::WhenShown<frmFcode>([](frmFcode& dialog) {
            test::PressKey(dialog, Qt::Key_Backspace);
            for (char c : std::string("HYP")) test::TypeChar(dialog, c);
            test::PressKey(dialog, Qt::Key_Return);
        });
        test::TypeChar(screen, 'f');
        EXPECT_EQ(std::string(CurrentRecords().WorkShip.FriendlyCode), "HYP") << "the code was not given";
    }

    // The waypoint window from the ship screen ("o"), and its hyperjump list ("h").
    static void OpenHyperjumpList(frmShip& screen) {
        test::TypeChar(screen, 'o');
        test::TypeChar(frmWayPoint::Default(), 'h');
    }

    platform::HandClock hand_;  // the automatic waypoint's cross blinks only when told
};

// The row of planet 10 clicked in the hyperjump list, as the player clicks it.
int ClickHomePlanetRow(frmHyper& hyper) {
    EXPECT_TRUE(test::ActivateWindow(hyper));
    EXPECT_TRUE(test::WaitFor([&] { return hyper.lstPlanet->ListCount() > 0; }));
    for (int row = 0; row < hyper.lstPlanet->ListCount(); ++row) {
        if (!hyper.lstPlanet->List(row).startsWith("(010) ")) continue;
        QListWidget& list = *hyper.lstPlanet;
        const QPoint centre = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        return row;
    }
    ADD_FAILURE() << "planet 10 is not in the hyperjump list";
    return -1;
}

// The list closes only on its own buttons, Set Course, the waypoint
// window's unloading and a refresh of the course: a warp and a friendly
// code given on the ship screen leave it open with its planet chosen, and
// Set Course then puts the course on that planet.
TEST_F(WaypointViewKept, TheHyperjumpListStaysOpenWithItsPlanetThroughShipScreenOrders) {
    CargoRace race(LonerBeforeAJump());
    frmShip& screen = ShipScreen();
    OpenHyperjumpList(screen);
    ASSERT_TRUE(frmHyper::IsLoaded());
    frmHyper& hyper = frmHyper::Default();
    const int row = ClickHomePlanetRow(hyper);
    ASSERT_GE(row, 0);
    ASSERT_EQ(hyper.lstPlanet->ListIndex(), row);

    RaiseWarp(screen);
    ASSERT_TRUE(frmHyper::IsLoaded()) << "the warp closed the hyperjump list";
    EXPECT_TRUE(hyper.isVisible());
    EXPECT_EQ(hyper.lstPlanet->ListIndex(), row) << "the warp took the planet chosen";
    GiveCodeHyp(screen);
    ASSERT_TRUE(frmHyper::IsLoaded()) << "the friendly code closed the hyperjump list";
    EXPECT_TRUE(hyper.isVisible());
    EXPECT_EQ(hyper.lstPlanet->ListIndex(), row) << "the friendly code took the planet chosen";

    ASSERT_TRUE(test::ActivateWindow(hyper));
    test::ScriptedMsgBox offer({platform::MsgAnswer::No});  // the code is HYP already: no offer is expected
    test::PressKey(hyper, Qt::Key_Return);
    const ShipRecord& ship = CurrentRecords().WorkShip;
    EXPECT_EQ(ship.WaypointDx, 359);  // the first corner of planet 10 inside the band
    EXPECT_EQ(ship.WaypointDy, -2);
    EXPECT_FALSE(frmHyper::IsLoaded()) << "Set Course closes the list";
}

// A course set on the ship screen's map refreshes the waypoint window's
// course, which closes the list as ever.
TEST_F(WaypointViewKept, ACourseSetOnTheShipScreenStillClosesTheHyperjumpList) {
    CargoRace race(LonerBeforeAJump());
    frmShip& screen = ShipScreen();
    OpenHyperjumpList(screen);
    ASSERT_TRUE(frmHyper::IsLoaded());
    ClickHomePlanetRow(frmHyper::Default());
    platform::PictureBox& map = *screen.PicMap;
    QTest::mouseClick(&map, Qt::MiddleButton, Qt::NoModifier, map.rect().center() + QPoint(30, -20));
    EXPECT_NE(CurrentRecords().WorkShip.WaypointDx, 0) << "no course was set";
    EXPECT_FALSE(frmHyper::IsLoaded());
}

// A point typed into the coordinate dialog of the automatic waypoint shown
// ("Enter (x,y)"): X, Return, Y, Return, and Return on Enter.
void TypeAutoPoint(frmWayPoint& waypoints, int x, int y) {
    test::WhenShown<frmXY>([x, y](frmXY& dialog) {
        for (const std::string& number : {std::to_string(x), std::to_string(y)}) {
            for (char c : number) test::TypeChar(dialog, c);
            test::PressKey(dialog, Qt::Key_Return);
        }
        test::PressKey(dialog, Qt::Key_Return);
    });
    QTest::mouseClick(waypoints.cmdXY, Qt::LeftButton);
}

// How the player moved the automatic waypoint's map, and the centre it has then.
struct MapMove {
    const char* what;
    std::function<void(frmWayPoint&)> move;
    std::function<MapPoint(const WaypointWindowState& opened)> centre;
};

// The automatic waypoint's map scrolled 100 light years east by a right
// click, or centred on a point typed for the waypoint (inside 701..3999 or
// not, where a fresh showing would centre it on the main waypoint), stays
// there, drawn as it was, through a warp given on the ship screen;
// choosing the waypoint again centres it anew.
TEST_F(WaypointViewKept, AMovedAutomaticWaypointMapStaysWhereItWasMoved) {
    const MapMove moves[] = {
        {"scrolled 100 light years east", [](frmWayPoint& w) { RightClick(*w.picMap, {300, 200}); },
         [](const WaypointWindowState& o) { return MapPoint{o.WaypointMapCenterX + 100, o.WaypointMapCenterY}; }},
        {"typed at 500, 2000", [](frmWayPoint& w) { TypeAutoPoint(w, 500, 2000); },
         [](const WaypointWindowState&) { return MapPoint{500, 2000}; }},
        {"typed at 2000, 650", [](frmWayPoint& w) { TypeAutoPoint(w, 2000, 650); },
         [](const WaypointWindowState&) { return MapPoint{2000, 650}; }},
    };
    for (const MapMove& m : moves) {
        SCOPED_TRACE(m.what);
        test::ResetProgramState();
        CargoRace race(LonerBeforeAJump());
        frmShip& screen = ShipScreen();
        test::TypeChar(screen, 'o');
        frmWayPoint& waypoints = frmWayPoint::Default();
        ASSERT_TRUE(test::ActivateWindow(waypoints));
        QTest::mouseClick(&waypoints.optAW(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        ASSERT_EQ(CurrentWaypointState().AuxIndex, 1);
        const WaypointWindowState opened = CurrentWaypointState();
        m.move(waypoints);
        const MapPoint moved = m.centre(opened);
        ASSERT_EQ(CurrentWaypointState().WaypointMapCenterX, moved.x);
        ASSERT_EQ(CurrentWaypointState().WaypointMapCenterY, moved.y);
        const QImage shown = waypoints.picMap->Picture();

        RaiseWarp(screen);
        EXPECT_EQ(CurrentWaypointState().WaypointMapCenterX, moved.x) << "the map jumped back";
        EXPECT_EQ(CurrentWaypointState().WaypointMapCenterY, moved.y);
        EXPECT_TRUE(waypoints.picMap->Picture() == shown) << "the map is drawn around another point";
        EXPECT_EQ(CurrentWaypointState().AuxIndex, 1);
        EXPECT_TRUE(waypoints.panAUX->isVisible());

        ASSERT_TRUE(test::ActivateWindow(waypoints));
        QTest::mouseClick(&waypoints.optAW(2), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseClick(&waypoints.optAW(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        EXPECT_EQ(CurrentWaypointState().WaypointMapCenterX, opened.WaypointMapCenterX)
            << "choosing the waypoint centres it";
    }
}

}  // namespace waypoint_view_kept_test
}  // namespace vk
