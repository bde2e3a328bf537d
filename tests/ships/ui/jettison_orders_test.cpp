// The jettison window opened from the ship screen after the player gave the
// ship orders: every way out without "Space Cargo" puts back exactly the
// cargo its column holds and leaves the course, the automatic waypoints, a
// marker lock, missions and codes as they were, on the ship screen and in
// the ship's records once the ship is left; "Space Cargo" throws away only
// what the column holds.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <string>

#include "ships/cargo_fixture.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_orders_check.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/stored_ship.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace jettison_orders_test {

constexpr std::int16_t kShip = test::kLoner;  // at (1111, 1222), alone in space, 40 kt neutronium, 60 kt duranium
constexpr MapPoint kMarker{1111 + 130, 1222 + 20};

test::Universe DeepSpace() {
    test::Universe u = test::CargoUniverse();
    UfoRecord marker;
    marker.Colour = 4;
    marker.X = static_cast<std::int16_t>(kMarker.x);
    marker.Y = static_cast<std::int16_t>(kMarker.y);
    u.mapObjects->ufos[1] = marker;
    return u;
}

void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }

// The waypoint window opened with "o" on the ship screen.
frmWayPoint& OpenWaypoints(frmShip& screen) {
    test::TypeChar(screen, 'o');
    return frmWayPoint::Default();
}

// No lock, the main waypoint, then Shift+Right: ten light years a press.
void CourseEast(frmWayPoint& w, int presses) {
    test::TypeChar(w, 'n');
    test::TypeChar(w, 'm');
    for (int i = 0; i < presses; ++i) test::PressKey(w, Qt::Key_Right, Qt::ShiftModifier);
}

struct Orders {
    const char* what;
    std::function<void(frmShip&)> give;
    std::function<bool(const ShipRecord&, const ShipAutoRecord&)> given;  // the orders are on the working ship
    const char* waypoint;                                                  // as the ship screen shows it
};

const Orders kOrders[] = {
    {"automatic waypoint 1 on, course 100 east",
     [](frmShip& screen) {
         frmWayPoint& w = OpenWaypoints(screen);
         Click(&w.optAW(1));
         Click(w.chkOnOff);
         CourseEast(w, 10);
     },
     [](const ShipRecord& s, const ShipAutoRecord& a) { return s.WaypointDx == 100 && s.WaypointDy == 0 && a.On[0] == 1; },
     "( 100 , 0 )"},
    {"course locked onto a marker with u",
     [](frmShip& screen) {
         CourseEast(OpenWaypoints(screen), 10);
         test::TypeChar(screen, 'u');
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.WaypointDx == 130 && s.WaypointDy == 20; },
     "( 130 , 20 )"},
    {"automatic waypoint 2's mission and friendly code",
     [](frmShip& screen) {
         auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{5, 0, 0}; });
         auto code = test::Override(&ships::AskFriendlyCode,
                                    [](ships::CodeFor, std::string_view, const platform::Form*) {
                                        return std::optional<std::string>("xyz");
                                    });
         frmWayPoint& w = OpenWaypoints(screen);
         Click(&w.optAW(2));
         Click(w.chkOnOff);
         Click(w.cmdMission);
         Click(w.cmdFcode);
     },
     [](const ShipRecord&, const ShipAutoRecord& a) {
         return a.On[1] == 1 && a.Mission[1] == 5 && a.FriendlyCode[1] == "xyz";
     },
     "( 0 , 0 )"},
    {"the ship's mission and friendly code",
     [](frmShip& screen) {
         auto mission = test::Override(&ships::AskMission, [] { return MissionAnswer{4, 0, 0}; });
         auto code = test::Override(&ships::AskFriendlyCode,
                                    [](ships::CodeFor, std::string_view, const platform::Form*) {
                                        return std::optional<std::string>("QRS");
                                    });
         Click(screen.lblMIssion);
         test::TypeChar(screen, 'f');
     },
     [](const ShipRecord& s, const ShipAutoRecord&) { return s.Mission == 4 && s.FriendlyCode == "QRS"; },
     "( 0 , 0 )"},
};

enum class Way { KeyG, Escape, CloseBox };
struct WayOut {
    Way way;
    const char* what;
};
constexpr WayOut kWaysOut[] = {{Way::KeyG, "g"}, {Way::Escape, "Escape"}, {Way::CloseBox, "the close box"}};

void Leave(frmJettison& w, Way way) {
    switch (way) {
        case Way::KeyG: test::TypeChar(w, 'g'); break;
        case Way::Escape: test::TypeKey(w, Qt::Key_Escape, QStringLiteral("\x1b")); break;
        case Way::CloseBox: w.close(); break;
    }
}

// All 60 kt of duranium (Down, Shift+Right) and one of neutronium (Up,
// Right) into the column; "Space Cargo" throws them away when asked; then
// the window is left.
void MoveCargoAndLeave(frmJettison& w, bool spaceCargo, Way way) {
    test::PressKey(w, Qt::Key_Down);
    test::PressKey(w, Qt::Key_Right, Qt::ShiftModifier);
    test::PressKey(w, Qt::Key_Up);
    test::PressKey(w, Qt::Key_Right);
    EXPECT_EQ(w.Cargo.space()[kRowDuranium], 60);
    EXPECT_EQ(w.Cargo.space()[kRowNeutronium], 1);
    if (spaceCargo) w.cmdSpace->Press();
    Leave(w, way);
}

class JettisonKeepsOrders : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ResetProgramState();
    }
};

TEST_F(JettisonKeepsOrders, EveryWayOutPutsBackTheColumnAndKeepsTheOrders) {
    for (const WayOut& out : kWaysOut) {
        for (const Orders& orders : kOrders) {
            for (bool spaceCargo : {false, true}) {
                SCOPED_TRACE(std::string(orders.what) + ", left by " + out.what +
                             (spaceCargo ? " after Space Cargo" : ""));
                test::CargoRace race(DeepSpace());
                CurrentRecords().CurrentShipId = kShip;
                ships::ShowShipScreen();
                frmShip& screen = frmShip::Default();
                ASSERT_TRUE(screen.cmdJettison->isEnabled());

                orders.give(screen);
                ShipRecord expected = CurrentRecords().WorkShip;
                const ShipAutoRecord expectedAuto = CurrentNotesAuto().WorkShipAuto;
                ASSERT_TRUE(orders.given(expected, expectedAuto));
                if (spaceCargo) {
                    expected.Duranium = 0;
                    --expected.Neutronium;
                }

                test::WhenShown<frmJettison>([&](frmJettison& w) { MoveCargoAndLeave(w, spaceCargo, out.way); });
                test::TypeChar(screen, 'j');
                EXPECT_FALSE(frmJettison::IsLoaded());
                test::ExpectShipOrders(CurrentRecords().WorkShip, CurrentNotesAuto().WorkShipAuto, expected,
                                       expectedAuto, "the ship on the screen");
                EXPECT_NE(screen.lblWaypoint->Caption().toStdString().find(orders.waypoint), std::string::npos)
                    << screen.lblWaypoint->Caption().toStdString();
                EXPECT_EQ(screen.lblEleD->Caption().toStdString(),
                          ShipScreenCargoText(kRowDuranium, expected.Duranium, 0));

                test::TypeChar(screen, '+');  // the ship is left
                ASSERT_NE(CurrentRecords().CurrentShipId, kShip);
                test::ExpectShipOrders(test::StoredShip(race.game(), test::kCargoRace, kShip),
                                       test::StoredShipAuto(kShip), expected, expectedAuto,
                                       "the records once the ship was left");
                test::UnloadAllWindows();
            }
        }
    }
}

}  // namespace jettison_orders_test
}  // namespace vk
