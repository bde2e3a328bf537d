// Looking in the waypoint window changes nothing: each key, choice and
// dialog of the window that places no waypoint, on the main waypoint and on
// the automatic ones, left by every way, leaves the ship and its automatic
// waypoints as they were, in the working records and, once the ship screen
// has written them, byte for byte in the race's files. Only a waypoint the
// player places moves onto a planet or ship.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/ui/shell_ops.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ship_orders.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/record_access.h"
#include "support/temp_dir.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace waypoint_looks_test {
namespace {

constexpr int kRace = 3;
constexpr std::int16_t kShip = 40;
constexpr std::int16_t kPlanet = 77;
constexpr std::int16_t kShipX = 2000, kShipY = 2000;
// The course as the player set it without a lock: 50 east and 60 north.
constexpr std::int16_t kCourseDx = 50, kCourseDy = 60;

// The ship alone at (2000, 2000) with a planet 100 ly east and no other
// planet within 450 ly: every lock has something to pull a waypoint onto
// (the planet, or the ship itself).
test::Universe LooksUniverse() {
    test::Universe u(kRace);
    for (std::size_t n = 1; n < u.spec.planetXY.size(); ++n) {
        test::PlanetXY& p = u.spec.planetXY[n];
        if (std::abs(p.X - kShipX) <= 450 && std::abs(p.Y - kShipY) <= 450)
            p = {static_cast<std::int16_t>(500 + n), 500};
    }
    u.spec.planetXY[kPlanet] = {kShipX + 100, kShipY};
    ShipRecord& ship = u.addShip(kShip, kShipX, kShipY);
    ship.FriendlyCode = "LKS";  // as the program writes it again: in upper case
    ship.WaypointDx = kCourseDx;
    ship.WaypointDy = kCourseDy;
    u.setPosition(kShip, {kShipX, kShipY, static_cast<std::int16_t>(kRace), 150});
    return u;
}

// Automatic waypoint 1 (on) 20 ly off the planet, 2 (off) 30 ly off the ship.
ShipAutoRecord LooksAutoRecord() {
    ShipAutoRecord record;
    record.On[0] = 1;
    record.X[0] = kShipX + 85;
    record.Y[0] = kShipY + 12;
    record.PopDelete[0] = 1;
    record.X[1] = kShipX - 20;
    record.Y[1] = kShipY - 22;
    return record;
}

void ClickMap(platform::PictureBox& map, int x, int y, Qt::MouseButton button) {
    const QPointF at(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, at, map.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&map, &press);
}

// The view the window shows as the look starts.
struct View {
    const char* name;
    int slot;  // 0 the main waypoint, 1..6 an automatic one
};
const View kViews[] = {{"main waypoint", 0}, {"automatic waypoint 1", 1}, {"automatic waypoint 2", 2}};

platform::OptionButton& ViewChoice(frmWayPoint& w, int slot) { return slot == 0 ? *w.optMain : w.optAW(slot); }

// A look: keys, choices and dialogs that place no waypoint.
struct Look {
    const char* name;
    std::function<void(frmWayPoint&, int slot)> act;
    bool mainViewOnly = false;  // elsewhere the same key gives an order
    bool autoViewOnly = false;  // the control is there only in the automatic view
};

std::function<void(frmWayPoint&, int)> Key(char c) {
    return [c](frmWayPoint& w, int) { test::TypeChar(w, c); };
}
std::function<void(frmWayPoint&, int)> Press(Qt::Key key) {
    return [key](frmWayPoint& w, int) { test::PressKey(w, key); };
}
template <class Dialog>
std::function<void(frmWayPoint&, int)> CancelledDialog(std::function<void(frmWayPoint&)> open,
                                                       std::function<void(Dialog&)> cancel) {
    return [open, cancel](frmWayPoint& w, int) {
        test::WhenModal<Dialog>([](Dialog& d) { return d.isVisible(); }, cancel);
        open(w);
    };
}

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks{
        {"nothing", [](frmWayPoint&, int) {}},
        {"n (no lock)", Key('n')},
        {"p (lock onto planet)", Key('p')},
        {"s (lock onto ship)", Key('s')},
        {"n, then p", [](frmWayPoint& w, int) {
             test::TypeChar(w, 'n');
             test::TypeChar(w, 'p');
         }},
        {"m (main waypoint)", Key('m')},
        {"x (no key of the window)", Key('x')},
        {"7 (no key of the window)", Key('7')},
        {"Home", Press(Qt::Key_Home)},
        {"Tab", Press(Qt::Key_Tab)},
        {"c (hidden Clear)", Key('c'), true},
        {"h, the hyperjump list closed", [](frmWayPoint& w, int) {
             test::TypeChar(w, 'h');
             if (frmHyper::IsLoaded()) frmHyper::Default().cmdClose->Press();
         }},
        {"e, the coordinates cancelled",
         CancelledDialog<frmXY>([](frmWayPoint& w) { test::TypeChar(w, 'e'); }, [](frmXY& d) { d.cmdCancel->Press(); }),
         true},
        {"lock choices clicked", [](frmWayPoint& w, int) {
             w.optNone->click();
             w.optShip->click();
             w.optPlanet->click();
         }},
        {"another view and back", [](frmWayPoint& w, int slot) {
             ViewChoice(w, slot == 3 ? 2 : 3).click();
             ViewChoice(w, slot).click();
         }},
        {"the map moved (right click)", [](frmWayPoint& w, int) { ClickMap(*w.picMap, 250, 150, Qt::RightButton); }},
        {"its coordinates cancelled",
         CancelledDialog<frmXY>([](frmWayPoint& w) { w.cmdXY->click(); }, [](frmXY& d) { d.cmdCancel->Press(); }),
         false, true},
        {"its code cancelled",
         CancelledDialog<frmFcode>([](frmWayPoint& w) { w.cmdFcode->click(); },
                                   [](frmFcode& d) { d.cmdCancel->Press(); }),
         false, true},
        {"its mission dialog closed",
         CancelledDialog<frmMIssion>([](frmWayPoint& w) { w.cmdMission->click(); }, [](frmMIssion& d) { d.close(); }),
         false, true},
    };
    return looks;
}

// The ways of leaving the window.
struct Leave {
    const char* name;
    std::function<void(frmWayPoint&)> go;
};
const Leave kLeaves[] = {
    {"Escape", [](frmWayPoint& w) { test::PressKey(w, Qt::Key_Escape); }},
    {"the close box", [](frmWayPoint& w) { w.close(); }},
    {"its Close button", [](frmWayPoint& w) { w.cmdClose->click(); }},
    {"g", [](frmWayPoint& w) { test::TypeChar(w, 'g'); }},
};

class WaypointLooks : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void TearDown() override { Unload(); }

    void Load() {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(LooksUniverse());
        ASSERT_TRUE(WriteShipAutoRecord(CurrentRecords().slots[DataSlot::Auto], kShip, LooksAutoRecord()));
        ASSERT_TRUE(ships::MakeShipCurrent(kShip));
        WriteShownShip();  // as the ship screen writes it: its checksum stored
        // The race window, which Home brings forward, is not shown here.
        home_ = std::make_unique<test::Replacement<void>>(&shell::BringRaceWindowsForward, [] {});
    }
    void Unload() {
        home_.reset();
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::map<std::string, Bytes> ShipFiles() const {
        std::map<std::string, Bytes> files;
        for (const char* stem : {"SHIP", "CONTRL"}) {
            const std::string name = test::DataFileName(stem, kRace);
            files[name] = test::ReadFile(loaded_->gameFolder() / name);
        }
        files[AutoFileName(kRace)] = test::ReadFile(loaded_->gameFolder() / AutoFileName(kRace));
        return files;
    }

    // The ship screen on the ship and, by its "o", the waypoint window.
    static frmWayPoint& OpenWaypoints() {
        ships::ShowShipScreen();
        test::TypeChar(frmShip::Default(), 'o');
        EXPECT_TRUE(frmWayPoint::IsLoaded());
        frmWayPoint& w = frmWayPoint::Default();
        EXPECT_TRUE(test::ActivateWindow(w));
        return w;
    }

    // The look in the view, the window left: the working records and then
    // the files the ship screen writes are as they were.
    void ExpectLookChangesNothing(const View& view, const Look& look, const Leave& leave) {
        SCOPED_TRACE(std::string(look.name) + ", " + view.name + ", left by " + leave.name);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        const auto files = ShipFiles();
        const ShipRecord ship = CurrentRecords().WorkShip;
        const ShipAutoRecord automatic = CurrentNotesAuto().WorkShipAuto;
        frmWayPoint& w = OpenWaypoints();
        if (HasFatalFailure()) return;
        ViewChoice(w, view.slot).click();
        look.act(w, view.slot);
        if (frmWayPoint::IsLoaded() && !w.IsUnloaded()) leave.go(w);
        test::ProcessEvents();
        EXPECT_FALSE(frmWayPoint::IsLoaded() && !frmWayPoint::Default().IsUnloaded()) << "the window is left";
        EXPECT_EQ(CurrentRecords().WorkShip.WaypointDx, ship.WaypointDx);
        EXPECT_EQ(CurrentRecords().WorkShip.WaypointDy, ship.WaypointDy);
        EXPECT_TRUE(CurrentRecords().WorkShip == ship) << "the working ship";
        EXPECT_TRUE(CurrentNotesAuto().WorkShipAuto == automatic) << "its automatic waypoints";
        EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.X[0], automatic.X[0]);
        ships::CloseShipScreen();  // writes the ship and its automatic waypoints
        test::ProcessEvents();
        const auto after = ShipFiles();
        for (const auto& [name, bytes] : files) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
    std::unique_ptr<test::Replacement<void>> home_;
};

// The player's own steps: a course set without a lock and the window
// closed; opened again, Escape, or No Lock chosen by its key, keep it.
TEST_F(WaypointLooks, EscapeOrChoosingNoLockKeepsTheCourseSetWithoutALock) {
    frmWayPoint& w = OpenWaypoints();
    ASSERT_FALSE(HasFatalFailure());
    test::TypeChar(w, 'n');
    ClickMap(*w.picMap, 200 + kCourseDx, 200 - kCourseDy, Qt::LeftButton);
    test::TypeChar(w, 'g');
    ASSERT_FALSE(frmWayPoint::IsLoaded());
    for (const char* second : {"Escape", "n"}) {
        SCOPED_TRACE(second);
        frmWayPoint& again = OpenWaypoints();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(again.optPlanet->Value()) << "the window opens locking onto planets";
        if (std::string(second) == "n") test::TypeChar(again, 'n');
        test::PressKey(again, Qt::Key_Escape);
        EXPECT_EQ(CurrentRecords().WorkShip.WaypointDx, kCourseDx);
        EXPECT_EQ(CurrentRecords().WorkShip.WaypointDy, kCourseDy);
        EXPECT_EQ(CurrentRaceTables().ships[kShip].WaypointDx, kCourseDx);
    }
    // A waypoint the player places does move onto the planet.
    frmWayPoint& placing = OpenWaypoints();
    ASSERT_FALSE(HasFatalFailure());
    test::PressKey(placing, Qt::Key_Right);
    EXPECT_EQ(CurrentRecords().WorkShip.WaypointDx, 100);
    EXPECT_EQ(CurrentRecords().WorkShip.WaypointDy, 0);
    placing.optAW(1).click();
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.X[0], kShipX + 85) << "shown, the automatic waypoint stays";
    test::PressKey(placing, Qt::Key_Left);
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.X[0], kShipX + 100) << "placed, it moves onto the planet";
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.Y[0], kShipY);
}

TEST_F(WaypointLooks, NoLookInEitherViewChangesTheShipOrItsAutomaticWaypoints) {
    for (const View& view : kViews) {
        for (const Look& look : Looks()) {
            if ((look.mainViewOnly && view.slot != 0) || (look.autoViewOnly && view.slot == 0)) continue;
            for (const Leave& leave : kLeaves) {
                ExpectLookChangesNothing(view, look, leave);
                if (HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
}  // namespace waypoint_looks_test
}  // namespace vk
