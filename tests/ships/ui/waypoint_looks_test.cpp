// Looking in the waypoint window changes nothing: each key, choice and
// dialog of the window that places no waypoint, on the main waypoint and on
// the automatic ones, left by every way, leaves the ship and its automatic
// waypoints as they were, in the working records and, once the ship screen
// has written them, byte for byte in the race's files. So does each dialog
// the window opens (coordinates, mission and its ship, friendly code, the
// task window) left by every way that gives no order or answered with no
// change (but "No Change to Mission", which takes the automatic waypoint's
// mission off), and a refresh while the task window is looked at. Only a waypoint the player
// places moves onto a planet or ship. The automatic waypoints hold what a
// look might tidy: missions, codes with characters the window shows as "A",
// repeat choices other than 0 and 1, a coordinate below 0, a task number no
// task has and a task never written.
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

#include "platform/ansi_text.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/frmFcode.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/frmXY.h"
#include "ships/ship_orders.h"
#include "shell/ui/common_dialogs.h"
#include "tools/task_library.h"
#include "tools/ui/frmTask.h"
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

constexpr int kWrittenTask = 3;  // the one task of the library written

// Automatic waypoint 1 (on) 20 ly off the planet, 2 (off) 30 ly off the
// ship, 3 (off) west of the universe's edge; each with a mission and a
// friendly code the window shows otherwise, and a task.
ShipAutoRecord LooksAutoRecord() {
    ShipAutoRecord record;
    record.On[0] = 1;
    record.X[0] = kShipX + 85;
    record.Y[0] = kShipY + 12;
    record.PopDelete[0] = 1;
    record.Mission[0] = 4;
    record.FriendlyCode[0] = std::string("\x01" "K\xF8");
    record.Task[0] = kWrittenTask;
    record.X[1] = kShipX - 20;
    record.Y[1] = kShipY - 22;
    record.PopDelete[1] = 2;  // read as "Delete when completed"
    record.Mission[1] = 8;
    record.MissionTarget[1] = 12;
    record.FriendlyCode[1] = std::string("Q\x1F" "z");
    record.Task[1] = 12;  // no task has it
    record.X[2] = -40;    // drawn at 0
    record.Y[2] = kShipY + 100;
    record.PopDelete[2] = -1;
    record.Mission[2] = 25;
    record.MissionTarget[2] = 7;
    record.FriendlyCode[2] = std::string("\xFF\xFE" " ");
    record.Task[2] = 4;  // never written: listed by its default name
    return record;
}

// Waypoint `slot` of the fixture as the window shows it, the others as stored.
ShipAutoRecord AsShown(int slot) {
    ShipAutoRecord r = LooksAutoRecord();
    if (slot == 1) r.FriendlyCode[0] = "AKA";
    if (slot == 2) {
        r.FriendlyCode[1] = "QAz";
        r.PopDelete[1] = 0;
    }
    if (slot == 3) {
        r.X[2] = 0;
        r.FriendlyCode[2] = "AA ";
        r.PopDelete[2] = 0;
    }
    return r;
}

// A library of one written task: the others read as never written.
TaskRecord WrittenTask() {
    TaskRecord task;
    task.Name = PadText("Ore run", task.Name.size());
    task.Amounts = {0, 100, -20, 0, 5, 0, 0, 0};
    return task;
}

// The fields of the automatic waypoints that differ, as "Mission 2: 8 -> 0".
std::string AutoDifferences(const ShipAutoRecord& before, const ShipAutoRecord& after) {
    std::string said;
    const auto column = [&](const char* name, const ShipAutoRecord::Column& a, const ShipAutoRecord::Column& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                said += std::string(name) + " " + std::to_string(i + 1) + ": " + std::to_string(a[i]) + " -> " +
                        std::to_string(b[i]) + "; ";
    };
    column("On", before.On, after.On);
    column("X", before.X, after.X);
    column("Y", before.Y, after.Y);
    column("Mission", before.Mission, after.Mission);
    column("MissionTarget", before.MissionTarget, after.MissionTarget);
    column("Task", before.Task, after.Task);
    column("PopDelete", before.PopDelete, after.PopDelete);
    for (std::size_t i = 0; i < before.FriendlyCode.size(); ++i)
        if (before.FriendlyCode[i] != after.FriendlyCode[i]) said += "FriendlyCode " + std::to_string(i + 1) + "; ";
    return said;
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
const View kViews[] = {{"main waypoint", 0},
                       {"automatic waypoint 1", 1},
                       {"automatic waypoint 2", 2},
                       {"automatic waypoint 3", 3}};

platform::OptionButton& ViewChoice(frmWayPoint& w, int slot) { return slot == 0 ? *w.optMain : w.optAW(slot); }

// A look: keys, choices and dialogs that place no waypoint.
struct Look {
    std::string name;
    std::function<void(frmWayPoint&, int slot)> act;
    bool mainViewOnly = false;  // elsewhere the same key gives an order
    bool autoViewOnly = false;  // the control is there only in the automatic view
    bool taskHeldOnly = false;  // where the waypoint holds a task of the library (over another number it stores 0)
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

// A way of leaving a dialog that chooses nothing, or answers what it was shown.
template <class Dialog>
struct Exit {
    const char* name;
    std::function<void(Dialog&)> go;
};
template <class Dialog>
void CloseBox(Dialog& d) {
    d.close();
}
template <class Dialog>
void EscapeKey(Dialog& d) {
    test::PressKey(d, Qt::Key_Escape);
}

const std::vector<Exit<frmXY>>& CoordinateExits() {
    static const std::vector<Exit<frmXY>> exits{
        {"cancelled", [](frmXY& d) { d.cmdCancel->Press(); }},
        {"left by Escape", EscapeKey<frmXY>},
        {"closed", CloseBox<frmXY>},
    };
    return exits;
}

// The point the automatic waypoint shows, typed again and entered.
void EnterShownPoint(frmXY& d) {
    const int slot = CurrentWaypointState().AuxIndex;
    const ShipAutoRecord shown = AsShown(slot);
    const std::size_t i = AutoSlot(slot);
    d.numX->SetText(QString::number(shown.X[i]));
    d.numY->SetText(QString::number(shown.Y[i]));
    d.cmdEnter->Press();
}

const std::vector<Exit<frmFcode>>& CodeExits() {
    static const std::vector<Exit<frmFcode>> exits{
        {"cancelled", [](frmFcode& d) { d.cmdCancel->Press(); }},
        {"closed", CloseBox<frmFcode>},
        {"entered as shown", [](frmFcode& d) { d.cmdEnter->Press(); }},
    };
    return exits;
}

const std::vector<Exit<frmMIssion>>& MissionExits() {
    static const std::vector<Exit<frmMIssion>> exits{
        {"closed", CloseBox<frmMIssion>},
        {"left by Escape", EscapeKey<frmMIssion>},
    };
    return exits;
}

// A tow, or an intercept, chosen and the prompt for its ship closed.
std::function<void(frmWayPoint&, int)> TargetPromptClosed(int mission) {
    return [mission](frmWayPoint& w, int) {
        test::WhenModal<frmMIssion>([](frmMIssion& d) { return d.isVisible(); },
                                    [mission](frmMIssion& d) { d.cmdMission(mission).click(); });
        test::WhenModal<frmGetInt>([](frmGetInt& d) { return d.isVisible(); }, CloseBox<frmGetInt>);
        w.cmdMission->click();
    };
}

// Cancel and Escape take the task off the waypoint: they are edits (below).
const std::vector<Exit<frmTask>>& TaskExits() {
    static const std::vector<Exit<frmTask>> exits{
        {"the close box", CloseBox<frmTask>},
    };
    return exits;
}

// The waypoint window refreshed while the task window is open.
struct Refresh {
    const char* name;
    std::function<void(frmWayPoint&, int slot)> go;
};
const Refresh kRefreshes[] = {
    {"the ship screen's refresh", [](frmWayPoint&, int) { UpdateWaypointWindow(); }},
    {"another waypoint shown and back", [](frmWayPoint& w, int slot) {
         w.optAW(slot == 3 ? 2 : 3).click();
         w.optAW(slot).click();
     }},
};

// The task window opened on the waypoint shown, when it shows a task a row
// chosen and its amount typed again as it stands, and the waypoint window
// refreshed.
void RetypeAmountAndRefresh(frmWayPoint& w, int slot, const Refresh& refresh) {
    w.cmdTask->click();
    ASSERT_TRUE(frmTask::IsLoaded());
    frmTask& task = frmTask::Default();
    if (task.numBeam->isVisibleTo(&task)) {
        task.optE(3).click();
        const std::string shown = task.numBeam->Text().toStdString();
        task.numBeam->selectAll();
        for (const char c : shown) test::TypeChar(task, c);
    }
    refresh.go(w, slot);
    ASSERT_TRUE(frmTask::IsLoaded()) << "the task window stays open";
}

// The looks through the dialogs, each left by each of its ways.
void AddDialogLooks(std::vector<Look>& looks) {
    for (const auto& exit : CoordinateExits()) {
        looks.push_back({std::string("e, the coordinates ") + exit.name,
                         CancelledDialog<frmXY>([](frmWayPoint& w) { test::TypeChar(w, 'e'); }, exit.go), true});
        looks.push_back({std::string("its coordinates ") + exit.name,
                         CancelledDialog<frmXY>([](frmWayPoint& w) { w.cmdXY->click(); }, exit.go), false, true});
    }
    looks.push_back({"its coordinates entered as shown",
                     CancelledDialog<frmXY>([](frmWayPoint& w) { w.cmdXY->click(); }, EnterShownPoint), false, true});
    for (const auto& exit : CodeExits()) {
        looks.push_back({std::string("its code ") + exit.name,
                         CancelledDialog<frmFcode>([](frmWayPoint& w) { w.cmdFcode->click(); }, exit.go), false, true});
    }
    for (const auto& exit : MissionExits()) {
        looks.push_back({std::string("its mission dialog ") + exit.name,
                         CancelledDialog<frmMIssion>([](frmWayPoint& w) { w.cmdMission->click(); }, exit.go), false,
                         true});
    }
    looks.push_back({"a tow chosen, the prompt for its ship closed", TargetPromptClosed(7), false, true});
    looks.push_back({"an intercept chosen, the prompt for its ship closed", TargetPromptClosed(8), false, true});
    for (const auto& exit : TaskExits()) {
        looks.push_back({std::string("its task window left by ") + exit.name, [go = exit.go](frmWayPoint& w, int) {
                             w.cmdTask->click();
                             ASSERT_TRUE(frmTask::IsLoaded());
                             go(frmTask::Default());
                         }, false, true});
        for (const Refresh& refresh : kRefreshes) {
            looks.push_back({std::string("an amount typed as it stands in its task window, ") + refresh.name +
                                 ", left by " + exit.name,
                             [go = exit.go, &refresh](frmWayPoint& w, int slot) {
                                 RetypeAmountAndRefresh(w, slot, refresh);
                                 if (frmTask::IsLoaded()) go(frmTask::Default());
                             },
                             false, true});
        }
    }
    looks.push_back({"its task window left by Enter as opened", [](frmWayPoint& w, int) {
                         w.cmdTask->click();
                         ASSERT_TRUE(frmTask::IsLoaded());
                         test::PressKey(frmTask::Default(), Qt::Key_Return);
                     }, false, true, true});
}

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = [] {
        std::vector<Look> all{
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
        {"its repeat choice clicked as it stands", [](frmWayPoint& w, int) {
             (w.optPOP->Value() ? w.optPOP : w.optDEL)->click();
         }, false, true},
        };
        AddDialogLooks(all);
        return all;
    }();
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
        ASSERT_TRUE(SaveTask(loaded_->gameFolder(), kRace, kWrittenTask, WrittenTask()));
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
        for (const std::string& name : {AutoFileName(kRace), TaskFileName(kRace)})
            files[name] = test::ReadFile(loaded_->gameFolder() / name);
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
        SCOPED_TRACE(look.name + ", " + view.name + ", left by " + leave.name);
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
        EXPECT_TRUE(CurrentNotesAuto().WorkShipAuto == automatic)
            << "its automatic waypoints: " << AutoDifferences(automatic, CurrentNotesAuto().WorkShipAuto);
        EXPECT_EQ(CurrentNotesAuto().WorkShipAuto.X[0], automatic.X[0]);
        ships::CloseShipScreen();  // writes the ship and its automatic waypoints
        test::ProcessEvents();
        const auto after = ShipFiles();
        for (const auto& [name, bytes] : files) EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
    std::unique_ptr<test::Replacement<void>> home_;
};

// An edit of one automatic waypoint, and what the waypoint then holds
// besides what the window showed.
struct Edit {
    const char* name;
    int slot;
    std::function<void(frmWayPoint&)> act;
    std::function<void(ShipAutoRecord&, std::size_t i)> change;
};

template <class Dialog>
std::function<void(frmWayPoint&)> Answered(std::function<void(frmWayPoint&)> open,
                                           std::function<void(Dialog&)> answer) {
    return [open, answer](frmWayPoint& w) {
        test::WhenModal<Dialog>([](Dialog& d) { return d.isVisible(); }, answer);
        open(w);
    };
}

void InTaskWindow(frmWayPoint& w, const std::function<void(frmTask&)>& act) {
    w.cmdTask->click();
    ASSERT_TRUE(frmTask::IsLoaded());
    act(frmTask::Default());
}

const std::vector<Edit>& Edits() {
    const auto mission = [](int m) {
        return Answered<frmMIssion>([](frmWayPoint& w) { w.cmdMission->click(); },
                                    [m](frmMIssion& d) { d.cmdMission(m).click(); });
    };
    static const std::vector<Edit> edits{
        {"KILL chosen", 2, mission(4),
         [](ShipAutoRecord& r, std::size_t i) {
             r.Mission[i] = 4;
             r.MissionTarget[i] = 0;
         }},
        {"a tow of ship 9 chosen", 3,
         [mission](frmWayPoint& w) {
             test::WhenModal<frmGetInt>([](frmGetInt& d) { return d.isVisible(); }, [](frmGetInt& d) {
                 d.number->SetText("9");
                 d.cmdEnter->click();
             });
             mission(7)(w);
         },
         [](ShipAutoRecord& r, std::size_t i) {
             r.Mission[i] = 7;
             r.MissionTarget[i] = 9;
         }},
        {"a code typed", 2,
         Answered<frmFcode>([](frmWayPoint& w) { w.cmdFcode->click(); },
                            [](frmFcode& d) {
                                d.txtFcode->SetText("abc");
                                d.cmdEnter->Press();
                            }),
         [](ShipAutoRecord& r, std::size_t i) { r.FriendlyCode[i] = "abc"; }},
        {"a point typed", 3,
         Answered<frmXY>([](frmWayPoint& w) { w.cmdXY->click(); },
                         [](frmXY& d) {
                             d.numX->SetText("1500");
                             d.numY->SetText("1600");
                             d.cmdEnter->Press();
                         }),
         [](ShipAutoRecord& r, std::size_t i) {
             r.X[i] = 1500;
             r.Y[i] = 1600;
         }},
        {"placed one east by the arrow, without a lock", 2,
         [](frmWayPoint& w) {
             test::TypeChar(w, 'n');
             test::PressKey(w, Qt::Key_Right);
         },
         [](ShipAutoRecord& r, std::size_t i) { r.X[i] = kShipX - 19; }},
        // Shown at the universe's edge, the waypoint stays there when an arrow would take it beyond.
        {"placed one north and one west by the arrows at the edge", 3,
         [](frmWayPoint& w) {
             test::TypeChar(w, 'n');
             test::PressKey(w, Qt::Key_Up);
             test::PressKey(w, Qt::Key_Left);
         },
         [](ShipAutoRecord& r, std::size_t i) { r.Y[i] = kShipY + 101; }},
        {"Repeat when completed chosen", 2, [](frmWayPoint& w) { w.optPOP->click(); },
         [](ShipAutoRecord& r, std::size_t i) { r.PopDelete[i] = 1; }},
        // Shown at 0, the waypoint counts as never set: switched on, it starts at the ship.
        {"switched on", 3, [](frmWayPoint& w) { w.chkOnOff->click(); },
         [](ShipAutoRecord& r, std::size_t i) {
             r.On[i] = 1;
             r.X[i] = kShipX;
             r.Y[i] = kShipY;
         }},
        {"task 3 entered", 2,
         [](frmWayPoint& w) {
             InTaskWindow(w, [](frmTask& t) {
                 Q_EMIT t.taskl(kWrittenTask).Click();
                 t.cmdEnter->click();
             });
         },
         [](ShipAutoRecord& r, std::size_t i) { r.Task[i] = kWrittenTask; }},
        {"its task taken off by Cancel", 1,
         [](frmWayPoint& w) { InTaskWindow(w, [](frmTask& t) { t.cmdCancel->click(); }); },
         [](ShipAutoRecord& r, std::size_t i) { r.Task[i] = 0; }},
        {"its task taken off by Escape", 3,
         [](frmWayPoint& w) { InTaskWindow(w, [](frmTask& t) { test::PressKey(t, Qt::Key_Escape); }); },
         [](ShipAutoRecord& r, std::size_t i) { r.Task[i] = 0; }},
        {"no task entered over task 12", 2,
         [](frmWayPoint& w) { InTaskWindow(w, [](frmTask& t) { test::PressKey(t, Qt::Key_Return); }); },
         [](ShipAutoRecord& r, std::size_t i) { r.Task[i] = 0; }},
    };
    return edits;
}

// An edit stores its waypoint whole as the window showed it, with the
// change, in the working record and, written by the ship screen, in the
// file; the other waypoints stay as they were stored.
TEST_F(WaypointLooks, AnEditStoresItsWaypointAsShownAndLeavesTheOthers) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Unload();
        Load();
        if (HasFatalFailure()) return;
        frmWayPoint& w = OpenWaypoints();
        if (HasFatalFailure()) return;
        w.optAW(edit.slot).click();
        ShipAutoRecord expected = AsShown(edit.slot);
        const std::size_t i = AutoSlot(edit.slot);
        EXPECT_EQ(platform::ToAnsi(w.lblFcode->Caption()), expected.FriendlyCode[i]) << "the code as shown";
        EXPECT_EQ(w.optPOP->Value(), expected.PopDelete[i] == 1) << "the repeat choice as shown";
        edit.act(w);
        test::ProcessEvents();
        edit.change(expected, i);
        const ShipAutoRecord& working = CurrentNotesAuto().WorkShipAuto;
        EXPECT_TRUE(working == expected) << AutoDifferences(expected, working);
        w.cmdClose->click();
        ships::CloseShipScreen();
        test::ProcessEvents();
        const ShipAutoRecord written = ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], kShip);
        EXPECT_TRUE(written == expected) << "written: " << AutoDifferences(expected, written);
    }
}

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
            if (look.taskHeldOnly && TakeWaypointTask(LooksAutoRecord(), view.slot) == 0) continue;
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
