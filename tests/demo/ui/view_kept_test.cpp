// A window shown again keeps the player's view: after an order given in
// another window, each open window shows its figures anew where the player
// was looking at them. A list window stays open with its line chosen, a map
// stays where the player moved it, a drop-down list stays open on the line
// the player went to, a list keeps its line and scroll position. For each
// row the demo race is loaded, the window is brought to its view as the
// player brings it there, and the order is given in another window; the
// view is described before and after and must read the same.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QTest>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "planets/ui/frmPlanet.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/waypoint_map.h"
#include "starbases/ui/frmSbase.h"
#include "store/record_access.h"
#include "support/ui/window_catalogue.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_snapshot.h"

namespace vk {
namespace view_kept_test {

using namespace test::catalogue;
using test::TypeChar;

std::string Number(int n) { return std::to_string(n); }

// --- what the player looks at --------------------------------------------------------------

// A list: the line chosen and where it is scrolled to.
std::string ListView(const QListWidget& list) {
    const QListWidgetItem* line = list.currentItem();
    return "line " + Number(list.currentRow()) + " \"" + (line ? line->text().toStdString() : "") + "\", scrolled to " +
           Number(list.verticalScrollBar()->value());
}

// A drop-down list: the line chosen, and whether its list is open and on
// which line the player stands there.
std::string DropDownView(QComboBox& box) {
    const bool open = box.view()->isVisible();
    return "chosen " + Number(box.currentIndex()) + " \"" + box.currentText().toStdString() + "\"" +
           (open ? ", open on line " + Number(box.view()->currentIndex().row()) : ", closed");
}

std::string MapView(platform::PictureBox& map) { return test::window_snapshot::Digest(map.Picture()); }

// --- how the player gets there ---------------------------------------------------------------

void RightClick(platform::PictureBox& map, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&map, &press);
}

// The row scrolled into sight and clicked.
void ClickRow(QListWidget& list, int row) {
    list.scrollToItem(list.item(row));
    const QPoint centre = list.visualItemRect(list.item(row)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

// The drop-down list opened by a click, then the player's arrow keys going
// `down` lines in it.
void OpenDropDown(QComboBox& box, int down) {
    test::ActivateWindow(*box.window());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.rect().center());
    test::WaitFor([&] { return box.view()->isVisible(); });
    for (int i = 0; i < down; ++i) QTest::keyClick(box.view(), Qt::Key_Down);
}

// --- the orders given elsewhere ----------------------------------------------------------------

// Each is given as the program's controls take it from code (a list's line
// chosen, a spinner pressed), so that nothing the player looks at is
// clicked away by it: a drop-down list the player holds open closes at the
// first click elsewhere.
struct Order {
    std::string name;
    std::function<void()> give;
};

// Warp 7 on the ship screen, open on the Lancer.
const Order kWarp{"warp 7 on the ship screen", [] {
                      frmShip& ship = frmShip::Default();
                      ship.cbWarp->SetListIndex(ship.cbWarp->findData(7));
                  }};

// The colonist tax one up on the planet screen, open on the home planet.
const Order kColonistTax{"the colonist tax on the planet screen", [] { frmPlanet::Default().spnCTR->PressUp(); }};

// --- the table ---------------------------------------------------------------------------

struct ViewRow {
    std::string name;
    std::function<void()> look;         // the windows opened and the view taken, as the player does
    Order order;                        // given in another window
    std::function<std::string()> view;  // what the player looks at
};

const std::vector<ViewRow>& Rows() {
    static const std::vector<ViewRow> rows{
        {"the hyperjump list open, a planet chosen",
         [] {
             TypeChar(WaypointWindow(), 'h');
             QListWidget& list = *static_cast<frmHyper&>(Shown("frmHyper")).lstPlanet;
             ASSERT_TRUE(test::WaitFor([&] { return list.count() > 0; })) << "no planet in hyperjump range";
             ClickRow(list, list.count() / 2);
         },
         kWarp,
         [] {
             if (!frmHyper::IsLoaded() || !frmHyper::Default().isVisible()) return std::string("closed");
             return "open, " + ListView(*frmHyper::Default().lstPlanet);
         }},
        {"the automatic waypoint's map scrolled 100 light years east",
         [] {
             frmWayPoint& waypoints = WaypointWindow();
             QTest::mouseClick(&waypoints.optAW(1), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
             RightClick(*waypoints.picMap, {300, 200});
         },
         kColonistTax,
         [] {
             const WaypointWindowState& state = CurrentWaypointState();
             return "waypoint " + Number(state.AuxIndex) + " around " + Number(state.WaypointMapCenterX) + "," +
                    Number(state.WaypointMapCenterY) + ": " + MapView(*frmWayPoint::Default().picMap);
         }},
        {"the ship screen's pick map moved north",
         [] {
             PlanetScreenOn(test::kDemoHome);
             frmShip& ship = ShipScreenOn(test::kDemoTorpedoShip);
             QTest::mouseClick(ship.cmdX, Qt::LeftButton);
             platform::PictureBox& map = *ship.PicMap;
             RightClick(map, map.rect().center() - QPoint(0, 50));
         },
         kColonistTax, [] { return MapView(*frmShip::Default().PicMap); }},
        {"the ship screen's warp list open, two lines down",
         [] {
             PlanetScreenOn(test::kDemoHome);
             OpenDropDown(*ShipScreenOn(test::kDemoTorpedoShip).cbWarp, 2);
         },
         kColonistTax, [] { return DropDownView(*frmShip::Default().cbWarp); }},
        {"the fleet window's list on its last ship",
         [] {
             frmFleet& fleet = FleetWindow();
             ClickRow(*fleet.lstShip, fleet.lstShip->ListCount() - 1);
         },
         kWarp, [] { return ListView(*frmFleet::Default().lstShip); }},
        {"the planet screen's ships in orbit open, a line down",
         [] {
             ShipScreenOn(test::kDemoTorpedoShip);
             OpenDropDown(*PlanetScreenOn(test::kDemoHome).cbShips, 1);
         },
         kWarp, [] { return DropDownView(*frmPlanet::Default().cbShips); }},
        {"the starbase screen's primary order open, two lines down",
         [] {
             ShipScreenOn(test::kDemoTorpedoShip);
             OpenDropDown(*BaseScreen().cbPrimOrder, 2);
         },
         kWarp, [] { return DropDownView(*frmSbase::Default().cbPrimOrder); }},
    };
    return rows;
}

class ViewKept : public ::testing::TestWithParam<std::size_t> {
protected:
    test::DemoRace demo_;
    platform::HandClock hand_;  // no blink or picture tick draws meanwhile
};

TEST_P(ViewKept, AnOrderElsewhereLeavesTheView) {
    const ViewRow& row = Rows()[GetParam()];
    demo_.Load();
    row.look();
    test::ProcessEvents();
    const std::string before = row.view();
    const test::FolderFiles orders = demo_.OrdersInForce();
    row.order.give();
    test::ProcessEvents();
    ASSERT_TRUE(demo_.OrdersInForce() != orders) << row.order.name << " was not given";
    EXPECT_EQ(row.view(), before) << row.name << ", then " << row.order.name;
}

std::string RowName(const ::testing::TestParamInfo<std::size_t>& row) {
    std::string name;
    for (char c : Rows()[row.param].name)
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Views, ViewKept, ::testing::Range<std::size_t>(0, Rows().size()), RowName);

}  // namespace view_kept_test
}  // namespace vk
