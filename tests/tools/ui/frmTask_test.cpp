// The task window opened from the waypoint window's Task button, driven as a
// player drives it: picking a task, naming it, the rows, the direction and
// the amount box, Enter (Return), Cancel (Escape) and the close box, Return
// on a focused button, and the waypoint window switching waypoints while it
// is open (what the player changed saved, a look writing nothing).
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/console_colors.h"
#include "ships/cargo_fixture.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ship_orders.h"
#include "ships/waypoint_map.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/record_access.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/typed_boxes.h"
#include "support/ui/window_helpers.h"
#include "tools/ui/frmTask.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

constexpr int kTaskRace = test::kCargoRace;

void TypeInTask(QWidget& control, Qt::Key key, const QString& text) {
    control.setFocus();
    test::TypeKey(*control.window(), key, text);
}

QColor TextColour(const QWidget& widget) { return widget.palette().color(QPalette::WindowText); }

// What the player types over the whole of a box: the box clicked into, its
// text selected, the keys typed.
void TypeOver(platform::TextBox& box, const std::string& text) {
    box.setFocus(Qt::MouseFocusReason);
    box.selectAll();
    for (const char c : text) test::TypeChar(*box.window(), c);
}

// The captions of the buttons the window shows.
std::vector<std::string> ShownButtons(const QWidget& window) {
    std::vector<std::string> captions;
    for (const auto* button : window.findChildren<platform::CommandButton*>())
        if (button->isVisibleTo(&window)) captions.push_back(button->text().toStdString());
    return captions;
}

class TaskWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        race_ = std::make_unique<test::CargoRace>();
        race_->selectShip(test::kLoner);
    }

    void TearDown() override {
        test::UnloadAllWindows();
        CurrentWaypointState() = WaypointWindowState{};
        race_.reset();
        test::ResetProgramState();
    }

    // The waypoint window on automatic waypoint `aux`, and its Task button.
    frmTask& OpenFromWaypoint(int aux) {
        OpenWaypointWindow();
        frmWayPoint& waypoints = frmWayPoint::Default();
        EXPECT_TRUE(test::WaitFor([&] { return !test::ReadFile(race_->game() / "TASK3.DAT").empty(); }));
        waypoints.optAW(aux).SetValue(true);
        waypoints.cmdTask->Press();
        EXPECT_TRUE(frmTask::IsLoaded());
        return frmTask::Default();
    }

    static std::int16_t WaypointTask(int aux) { return CurrentNotesAuto().WorkShipAuto.Task[static_cast<std::size_t>(aux - 1)]; }
    static std::int16_t& HeldTask(int aux) { return CurrentNotesAuto().WorkShipAuto.Task[static_cast<std::size_t>(aux - 1)]; }
    // The task of automatic waypoint `aux` as the ship's file holds it once
    // the ship is written.
    static std::int16_t WrittenTask(int aux) {
        WriteShownShip();
        const ShipAutoRecord written = ReadShipAuto(CurrentRecords().slots[DataSlot::Auto], test::kLoner);
        return written.Task[static_cast<std::size_t>(aux - 1)];
    }
    Bytes Library() const { return test::ReadFile(race_->game() / "TASK3.DAT"); }
    // Every window closed and the ship current again, for a table's next case.
    void NextCase() {
        test::UnloadAllWindows();
        race_->selectShip(test::kLoner);
    }
    static std::string TaskLine() { return frmWayPoint::Default().lblTask->Caption().toStdString(); }
    TaskRecord StoredTask(int n) const { return LoadTask(race_->game(), kTaskRace, n); }

    std::unique_ptr<test::CargoRace> race_;
};

TEST_F(TaskWindowTest, ATaskNamedAndFilledGoesOnTheWaypointWithReturn) {
    frmTask& task = OpenFromWaypoint(2);
    EXPECT_EQ(task.Caption(), "Auto Task Programming");
    EXPECT_EQ(OpenState(Screen::Task), ScreenState::Open);
    EXPECT_EQ(Trim(platform::ToAnsi(task.taskl(4).Caption())), "Task  4");
    EXPECT_FALSE(task.txtTask->isVisibleTo(&task)) << "no task chosen yet";
    EXPECT_FALSE(task.panNum->isVisibleTo(&task));
    EXPECT_EQ(ShownButtons(task), (std::vector<std::string>{"Refresh", "&Enter", "&Cancel"}));

    Q_EMIT task.taskl(2).Click();
    EXPECT_TRUE(task.txtTask->isVisibleTo(&task) && task.panNum->isVisibleTo(&task) && task.panUpDown->isVisibleTo(&task));
    EXPECT_EQ(task.txtTask->Text(), "Task  2");
    EXPECT_EQ(task.focusWidget(), task.numBeam);

    task.txtTask->SetText("  Ore run  ");
    EXPECT_EQ(task.taskl(2).Caption(), "Ore run");
    EXPECT_EQ(TaskLine(), PadText("Ore run", 30)) << "the waypoint window follows the name";
    for (const char* pasted : {"Ore\trun", "Ore\r\nrun", "Ore\x01"}) {  // refused: the name stays
        task.txtTask->SetText(pasted);
        EXPECT_EQ(task.txtTask->Text(), "Ore run") << pasted;
        EXPECT_EQ(task.taskl(2).Caption(), "Ore run") << pasted;
    }

    Q_EMIT task.lblE(3).Click();  // the row's amount label chooses the row
    EXPECT_TRUE(task.optE(3).Value());
    task.optBeamDown->click();
    task.numBeam->SetText("200");
    EXPECT_EQ(CurrentNotesAuto().WorkTask.Amounts[2], -200);
    EXPECT_EQ(task.lblE(3).Caption(), "200");
    EXPECT_EQ(TextColour(task.lblE(3)), platform::ConsoleColor(12));

    TypeInTask(*task.numBeam, Qt::Key_Return, "\r");
    test::ProcessEvents();
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Task), ScreenState::Unloaded);
    EXPECT_EQ(WaypointTask(2), 2);
    EXPECT_EQ(TaskLine(), "Task: " + PadText("Ore run", 30));
    const TaskRecord stored = StoredTask(2);
    EXPECT_EQ(stored.Name, PadText("Ore run", 30));
    EXPECT_EQ(stored.Amounts[2], -200);
}

TEST_F(TaskWindowTest, TheAmountBoxKeepsItsLimitsAndTheDirectionItsSign) {
    frmTask& task = OpenFromWaypoint(1);
    Q_EMIT task.taskl(1).Click();
    const auto amount = [](int row) { return CurrentNotesAuto().WorkTask.Amounts[static_cast<std::size_t>(row - 1)]; };

    task.optE(5).click();
    task.optBeamDown->click();
    task.numBeam->SetText("40000");
    EXPECT_EQ(task.numBeam->Text(), "32000");
    EXPECT_EQ(amount(5), -32000);
    EXPECT_EQ(task.lblE(5).Caption(), "32000");
    EXPECT_EQ(TextColour(task.lblE(5)), platform::ConsoleColor(12));

    task.optE(1).click();
    EXPECT_TRUE(task.optBeamUP->Value()) << "row 1 holds nothing: up";
    struct Case {
        const char* typed;
        std::int16_t amount;
        const char* shown;
    };
    for (const Case& c : {Case{"12.5", 12, "12.5"}, Case{"7.5", 8, "7.5"}, Case{"", 8, ""}, Case{"abc", 8, "abc"}}) {
        task.numBeam->SetText(c.typed);
        EXPECT_EQ(amount(1), c.amount) << c.typed;
        EXPECT_EQ(task.numBeam->Text().toStdString(), c.shown) << c.typed;
    }

    task.optE(3).click();
    task.optBeamDown->click();
    task.numBeam->SetText("200");
    ASSERT_EQ(amount(3), -200);
    task.optBeamUP->click();
    EXPECT_EQ(amount(3), 200);
    EXPECT_EQ(TextColour(task.lblE(3)), platform::ConsoleColor(10));
    task.optE(5).click();
    EXPECT_TRUE(task.optBeamDown->Value()) << "row 5 beams down";
    EXPECT_EQ(task.numBeam->Text(), "32000");
}

namespace frmTask_test {

// What the player pastes over the whole of a box: the box clicked into, its
// text selected, the system's paste key.
void PasteOver(platform::TextBox& box, const QString& text) {
    box.setFocus(Qt::MouseFocusReason);
    box.selectAll();
    platform::SetClipboardText(text);
    test::PressKey(*box.window(), Qt::Key_Insert, Qt::ShiftModifier);
}

}  // namespace frmTask_test

// An amount pasted whole beyond 32000, however large and with either sign,
// is cut to 32000 as 40000 is. (Typed key by key, the box is cut at its
// fifth digit already.)
TEST_F(TaskWindowTest, AnAmountOfAnySizeBeyondTheLimitIsCutToIt) {
    frmTask& task = OpenFromWaypoint(1);
    Q_EMIT task.taskl(1).Click();
    task.optE(5).click();
    task.optBeamDown->click();
    const auto amount = [] { return CurrentNotesAuto().WorkTask.Amounts[4]; };
    for (const char* text : {"40000", "99999999999", "-99999999999", "1e10", "1e999", " 99999999999 "}) {
        SCOPED_TRACE(text);
        TypeOver(*task.numBeam, "100");
        ASSERT_EQ(amount(), -100);
        frmTask_test::PasteOver(*task.numBeam, QString::fromLatin1(text));
        EXPECT_EQ(task.numBeam->Text(), "32000");
        EXPECT_EQ(amount(), -32000);
        EXPECT_EQ(task.lblE(5).Caption(), "32000");
    }
}

TEST_F(TaskWindowTest, ChoosingAnotherTaskSavesTheFirstAndTheCloseBoxLeavesAllAsItWas) {
    frmTask& task = OpenFromWaypoint(2);
    Q_EMIT task.taskl(2).Click();
    task.optE(7).click();
    task.numBeam->SetText("150");
    Q_EMIT task.taskl(7).Click();
    EXPECT_EQ(StoredTask(2).Amounts[6], 150) << "saved before task 7 was loaded";
    EXPECT_EQ(task.txtTask->Text(), "Task  7");
    task.numBeam->SetText("99");
    task.cmdEnter->Press();
    test::ProcessEvents();
    ASSERT_EQ(WaypointTask(2), 7);

    // Opened again, it shows the waypoint's task; the close box leaves the
    // waypoint its task and the library as saved.
    const std::string line = TaskLine();
    const Bytes library = Library();
    frmWayPoint::Default().cmdTask->Press();
    frmTask& again = frmTask::Default();
    EXPECT_EQ(again.txtTask->Text(), "Task  7");
    EXPECT_TRUE(again.optE(1).Value()) << "a fresh window starts on row 1";
    EXPECT_EQ(again.lblE(7).Caption(), "99");
    again.optE(7).click();
    EXPECT_EQ(again.numBeam->Text(), "99");
    TypeOver(*again.numBeam, "5");
    TypeOver(*again.txtTask, "Gone");
    again.close();
    test::ProcessEvents();
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Task), ScreenState::Unloaded);
    EXPECT_EQ(WaypointTask(2), 7);
    EXPECT_EQ(Trim(TaskLine()), Trim(line)) << "the line names the waypoint's task, not the name typed";
    EXPECT_TRUE(Library() == library) << "edits since the last save are dropped";
}

// Cancel takes the task off the waypoint, and Escape is Cancel wherever the
// focus is; what was typed since the last save is dropped.
TEST_F(TaskWindowTest, CancelAndEscapeTakeTheTaskOffTheWaypoint) {
    const std::pair<const char*, std::function<void(frmTask&)>> ways[] = {
        {"Cancel clicked", [](frmTask& t) { t.cmdCancel->click(); }},
        {"Escape in the amount box", [](frmTask& t) { test::PressKey(t, Qt::Key_Escape); }},
        {"Escape on the focused Enter", [](frmTask& t) {
             t.cmdEnter->setFocus(Qt::TabFocusReason);
             test::PressKey(t, Qt::Key_Escape);
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        HeldTask(2) = 6;
        frmTask& task = OpenFromWaypoint(2);
        const Bytes library = Library();
        ASSERT_EQ(task.txtTask->Text(), "Task  6");
        task.optE(4).click();
        TypeOver(*task.numBeam, "33");
        ASSERT_EQ(CurrentNotesAuto().WorkTask.Amounts[3], 33);
        leave(task);
        test::ProcessEvents();
        EXPECT_FALSE(frmTask::IsLoaded());
        EXPECT_EQ(OpenState(Screen::Task), ScreenState::Unloaded);
        EXPECT_EQ(WaypointTask(2), 0);
        EXPECT_EQ(TaskLine(), "");
        EXPECT_EQ(WrittenTask(2), 0);
        EXPECT_TRUE(Library() == library) << "what was typed is dropped";
    }
}

// Return presses the button with the focus; elsewhere it is Enter.
TEST_F(TaskWindowTest, ReturnPressesTheFocusedButtonElseEnter) {
    struct Case {
        const char* focus;  // a button's name, or the amount box
        bool stays;
        std::int16_t waypointTask;
        const char* line;
    };
    const Case cases[] = {
        {"cmdCancel", false, 0, ""},
        {"cmdEnter", false, 6, "Task: Task  6"},
        {"cmdRefresh", true, 5, "Task: Task  5"},
        {"numBeam", false, 6, "Task: Task  6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        HeldTask(3) = 5;
        frmTask& task = OpenFromWaypoint(3);
        Q_EMIT task.taskl(6).Click();  // chosen, not entered yet
        task.findChild<QWidget*>(QString::fromLatin1(c.focus))->setFocus(Qt::TabFocusReason);
        test::PressKey(task, Qt::Key_Return);
        test::ProcessEvents();
        EXPECT_EQ(frmTask::IsLoaded(), c.stays);
        EXPECT_EQ(WaypointTask(3), c.waypointTask);
        EXPECT_EQ(Trim(TaskLine()), c.line);
        if (c.stays) {
            EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 5) << "refreshed: the waypoint's task";
        }
        NextCase();
    }
}

// A switch of direction made by the window itself runs the direction's
// handler: a row holding 0 shown after a row that beams down takes the up
// colour, and the amount box gets the focus.
TEST_F(TaskWindowTest, TheWindowsOwnDirectionSwitchRunsTheDirectionHandler) {
    CurrentNotesAuto().WorkShipAuto.Task[2] = 5;
    frmTask& task = OpenFromWaypoint(1);
    Q_EMIT task.taskl(5).Click();
    task.optBeamDown->click();
    task.numBeam->SetText("50");  // row 1 of task 5 beams down
    ASSERT_EQ(CurrentNotesAuto().WorkTask.Amounts[0], -50);

    Q_EMIT task.taskl(2).Click();  // row 1 of task 2 holds 0
    EXPECT_TRUE(task.optBeamUP->Value());
    EXPECT_EQ(TextColour(task.lblE(1)), platform::ConsoleColor(10)) << "the up colour, not the white of 0";

    task.txtTask->setFocus();
    frmWayPoint::Default().optAW(3).SetValue(true);  // the waypoint of task 5
    EXPECT_TRUE(task.optBeamDown->Value());
    EXPECT_EQ(TextColour(task.lblE(1)), platform::ConsoleColor(12));
    EXPECT_EQ(task.focusWidget(), task.numBeam);
}

// A waypoint holding a number no task has shows no task, and Enter with no
// task chosen stores none (0) there.
TEST_F(TaskWindowTest, EnterWithNoTaskChosenStoresNoneOverANumberNoTaskHas) {
    for (const std::int16_t held : {std::int16_t{12}, std::int16_t{11}, std::int16_t{-3}}) {
        SCOPED_TRACE(held);
        HeldTask(4) = held;
        frmTask& task = OpenFromWaypoint(4);
        EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 0);
        EXPECT_FALSE(task.txtTask->isVisibleTo(&task)) << "no task shown";
        for (int n = 1; n <= 10; ++n) EXPECT_EQ(task.taskl(n).frameStyle(), QFrame::Box | QFrame::Plain) << n;
        test::PressKey(task, Qt::Key_Return);
        test::ProcessEvents();
        EXPECT_FALSE(frmTask::IsLoaded());
        EXPECT_EQ(WaypointTask(4), 0);
        EXPECT_EQ(WrittenTask(4), 0);
        EXPECT_EQ(TaskLine(), "Task: " + PadText("", 30)) << "Enter names no task";
        NextCase();
    }
}

// Whenever the waypoint window shows a waypoint while the task window is
// open, the task the player changed there is saved first, then the shown
// waypoint's task is taken: the amount or name typed stands in the library
// and comes back with its waypoint.
TEST_F(TaskWindowTest, WhatThePlayerChangedIsSavedWhenTheWaypointWindowMovesOn) {
    struct Case {
        const char* name;
        std::function<void(frmTask&)> change;
        std::function<void()> refresh;
        std::function<void(const TaskRecord& stored)> check;
    };
    const auto amount77 = [](frmTask& t) {
        t.optE(3).click();
        TypeOver(*t.numBeam, "77");
    };
    const auto awayAndBack = [] {
        frmWayPoint::Default().optAW(2).click();
        frmWayPoint::Default().optAW(1).click();
    };
    const Case cases[] = {
        {"77 in a row, waypoint 2 and back to 1", amount77, awayAndBack,
         [](const TaskRecord& stored) { EXPECT_EQ(stored.Amounts[2], 77); }},
        {"77 in a row, the ship screen's refresh", amount77, [] { UpdateWaypointWindow(); },
         [](const TaskRecord& stored) { EXPECT_EQ(stored.Amounts[2], 77); }},
        {"a name typed, waypoint 2 and back to 1", [](frmTask& t) { TypeOver(*t.txtTask, "Ore run"); }, awayAndBack,
         [](const TaskRecord& stored) { EXPECT_EQ(stored.Name, PadText("Ore run", 30)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldTask(1) = 2;
        HeldTask(2) = 0;
        frmTask& task = OpenFromWaypoint(1);
        c.change(task);
        c.refresh();
        ASSERT_TRUE(frmTask::IsLoaded());
        c.check(StoredTask(2));
        EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 2);
        task.optE(3).click();
        c.check(CurrentNotesAuto().WorkTask);
        EXPECT_EQ(task.lblE(3).Caption(), QString::number(CurrentNotesAuto().WorkTask.Amounts[2]));
        EXPECT_EQ(task.txtTask->Text().toStdString(), Trim(CurrentNotesAuto().WorkTask.Name));
        NextCase();
        ASSERT_TRUE(SaveTask(race_->game(), kTaskRace, 2, TaskRecord{PadText("Task  2", 30), {}}));
    }
}

// 55 typed in waypoint 1's task, waypoint 2 picked and Enter pressed: the
// 55 is saved, and waypoint 2 gets (and its line names) the task it shows.
TEST_F(TaskWindowTest, EnterOnTheNextWaypointAfterTypingSavesWhatWasTyped) {
    const std::pair<std::int16_t, const char*> nextHolds[] = {{0, "Task:"}, {5, "Task: Task  5"}};
    for (const auto& [held, line] : nextHolds) {
        SCOPED_TRACE(held);
        HeldTask(1) = 2;
        HeldTask(2) = held;
        frmTask& task = OpenFromWaypoint(1);
        task.optE(6).click();
        TypeOver(*task.numBeam, "55");
        frmWayPoint::Default().optAW(2).click();
        EXPECT_EQ(StoredTask(2).Amounts[5], 55) << "saved as the waypoint window moved on";
        test::PressKey(task, Qt::Key_Return);
        test::ProcessEvents();
        EXPECT_FALSE(frmTask::IsLoaded());
        EXPECT_EQ(StoredTask(2).Amounts[5], 55);
        EXPECT_EQ(WaypointTask(2), held);
        EXPECT_EQ(WaypointTask(1), 2);
        EXPECT_EQ(Trim(TaskLine()), line);
        NextCase();
        ASSERT_TRUE(SaveTask(race_->game(), kTaskRace, 2, TaskRecord{PadText("Task  2", 30), {}}));
    }
}

// A look writes nothing: the task window open while the waypoint window
// switches waypoints and is refreshed, rows clicked and an amount typed as
// it stands, then closed by its box: the task file as it was, byte for byte.
// The library holds task 1 alone: task 4, never written, is listed by its
// default name, which is not saved either.
TEST_F(TaskWindowTest, LookingWhileTheWaypointWindowMovesOnWritesNothing) {
    TaskRecord first;
    first.Name = PadText("Ore run", first.Name.size());
    first.Amounts = {0, 0, -20, 0, 0, 0, 0, 0};
    ASSERT_TRUE(SaveTask(race_->game(), kTaskRace, 1, first));
    HeldTask(1) = 1;
    HeldTask(3) = 4;
    frmTask& task = OpenFromWaypoint(1);
    EXPECT_EQ(Trim(platform::ToAnsi(task.taskl(4).Caption())), "Task  4");
    const Bytes library = Library();
    task.optE(3).click();
    TypeOver(*task.numBeam, "20");
    for (const int aux : {2, 3, 1, 3}) {
        frmWayPoint::Default().optAW(aux).click();
        task.optE(aux).click();
    }
    UpdateWaypointWindow();
    frmWayPoint::Default().optMain->click();
    EXPECT_TRUE(frmTask::IsLoaded());
    task.close();
    test::ProcessEvents();
    EXPECT_TRUE(Library() == library) << "nothing saved";
    EXPECT_EQ(WaypointTask(1), 1);
    EXPECT_EQ(WaypointTask(3), 4);
}

TEST_F(TaskWindowTest, TheWaypointWindowSteersTheOpenTaskWindow) {
    auto& record = CurrentNotesAuto().WorkShipAuto;
    record.Task[0] = 12;  // no task, kept until the waypoint is edited
    record.Task[2] = 5;
    frmTask& task = OpenFromWaypoint(1);
    EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 0);
    EXPECT_EQ(record.Task[0], 12);
    EXPECT_FALSE(task.txtTask->isVisibleTo(&task));

    frmWayPoint::Default().optAW(3).SetValue(true);
    EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 5);
    EXPECT_EQ(task.txtTask->Text(), "Task  5");
    EXPECT_EQ(task.taskl(5).frameStyle(), QFrame::Panel | QFrame::Sunken) << "its label is marked";
    EXPECT_EQ(task.taskl(1).frameStyle(), QFrame::Box | QFrame::Plain);

    // The main waypoint carries no task.
    frmWayPoint::Default().optMain->SetValue(true);
    tools::RefreshTaskWindow();
    EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 0);
}

// --- an amount typed as the player types it -----------------------------------

// An amount typed key by key into the focused box stays there as typed
// ("12." is not cut to "12" before the 5 comes), and is read as the same
// text pasted whole is: rounded, halves to the even one, in the direction
// chosen; the row's label shows the amount taken.
TEST_F(TaskWindowTest, AnAmountTypedStaysAsTypedAndCountsAsThePastedOne) {
    frmTask& task = OpenFromWaypoint(1);
    Q_EMIT task.taskl(1).Click();
    task.optE(2).click();
    task.optBeamDown->click();
    const auto amount = [] { return CurrentNotesAuto().WorkTask.Amounts[1]; };
    const std::pair<const char*, std::int16_t> cases[] = {
        {"2.5", -2}, {"12.5", -12}, {"0.5", 0}, {"7.5", -8}, {"1e3", -1000}, {"  40 ", -40}, {"0", 0}, {"05", -5}};
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromLatin1(text);
        test::TypeOverBox(*task.numBeam, typed);
        EXPECT_EQ(task.numBeam->Text(), typed) << "typed";
        EXPECT_EQ(amount(), taken) << "typed";
        EXPECT_EQ(task.lblE(2).Caption().toInt(), std::abs(taken)) << "typed";
        EXPECT_TRUE(task.optBeamDown->Value()) << "typed";
        test::TypeOverBox(*task.numBeam, QStringLiteral("9"));
        test::PasteOverBox(*task.numBeam, typed);
        EXPECT_EQ(task.numBeam->Text(), typed) << "pasted";
        EXPECT_EQ(amount(), taken) << "pasted";
    }
}

}  // namespace
}  // namespace vk
