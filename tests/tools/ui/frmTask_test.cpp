// The task window opened from the waypoint window's Task button, driven as a
// player drives it: picking a task, naming it, the rows, the direction and
// the amount box, Enter (Return), No Task and Cancel (Escape), and the
// waypoint window switching waypoints while it is open.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "ships/cargo_fixture.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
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
    for (const Case& c : {Case{"12.5", 12, "12"}, Case{"7.5", 8, "8"}, Case{"", 8, ""}, Case{"abc", 8, "abc"}}) {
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

TEST_F(TaskWindowTest, ChoosingAnotherTaskSavesTheFirstEscapeKeepsTheTaskAndNoTaskTakesItOff) {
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

    // Opened again, it shows the waypoint's task; Escape is Cancel, which
    // leaves the waypoint its task.
    const std::string line = TaskLine();
    frmWayPoint::Default().cmdTask->Press();
    frmTask& again = frmTask::Default();
    EXPECT_EQ(again.txtTask->Text(), "Task  7");
    EXPECT_TRUE(again.optE(1).Value()) << "a fresh window starts on row 1";
    EXPECT_EQ(again.lblE(7).Caption(), "99");
    again.optE(7).click();
    EXPECT_EQ(again.numBeam->Text(), "99");
    again.numBeam->SetText("5");
    TypeInTask(*again.numBeam, Qt::Key_Escape, "\x1b");
    test::ProcessEvents();
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_EQ(WaypointTask(2), 7);
    EXPECT_EQ(TaskLine(), line);
    EXPECT_EQ(StoredTask(7).Amounts[6], 99) << "edits since the last save are dropped";

    // No Task takes the task off the waypoint.
    frmWayPoint::Default().cmdTask->Press();
    frmTask::Default().cmdNoTask->Press();
    test::ProcessEvents();
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_EQ(WaypointTask(2), 0);
    EXPECT_EQ(TaskLine(), "");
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

// Enter with no task chosen leaves the waypoint without a task; over a
// number no task has, which reads as none, it stores nothing.
TEST_F(TaskWindowTest, EnterWithNoTaskChosenLeavesTheWaypointWithoutATask) {
    CurrentNotesAuto().WorkShipAuto.Task[3] = -3;
    const ShipAutoRecord before = CurrentNotesAuto().WorkShipAuto;
    frmTask& task = OpenFromWaypoint(4);
    ASSERT_EQ(CurrentWaypointState().SelectedTaskNumber, 0);
    test::PressKey(task, Qt::Key_Return);
    test::ProcessEvents();
    EXPECT_FALSE(frmTask::IsLoaded());
    EXPECT_EQ(WaypointTask(4), -3);
    EXPECT_EQ(CurrentNotesAuto().WorkShipAuto, before);
    EXPECT_EQ(TaskLine(), "Task: " + PadText("", 30)) << "Enter names no task";
}

// A refresh of the waypoint window keeps what is typed in the task window
// and saves nothing; moved to another waypoint, the task window takes that
// waypoint's task and what was typed is dropped, not saved.
TEST_F(TaskWindowTest, ARefreshOfTheWaypointWindowKeepsWhatIsTypedAndSavesNothing) {
    CurrentNotesAuto().WorkShipAuto.Task[0] = 2;
    frmTask& task = OpenFromWaypoint(1);
    const Bytes library = test::ReadFile(race_->game() / "TASK3.DAT");
    task.optE(3).click();
    TypeInTask(*task.numBeam, Qt::Key_5, "5");
    ASSERT_EQ(task.numBeam->Text(), "5");
    UpdateWaypointWindow();  // as the ship screen does after an order
    EXPECT_EQ(task.numBeam->Text(), "5");
    EXPECT_EQ(task.lblE(3).Caption(), "5");
    EXPECT_EQ(CurrentNotesAuto().WorkTask.Amounts[2], 5);
    EXPECT_TRUE(test::ReadFile(race_->game() / "TASK3.DAT") == library) << "nothing saved";

    frmWayPoint::Default().optAW(2).SetValue(true);  // a waypoint without a task
    EXPECT_EQ(CurrentWaypointState().SelectedTaskNumber, 0);
    frmWayPoint::Default().optAW(1).SetValue(true);
    EXPECT_EQ(task.lblE(3).Caption(), "0") << "task 2 as the library holds it";
    EXPECT_TRUE(test::ReadFile(race_->game() / "TASK3.DAT") == library) << "what was typed is not saved";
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

}  // namespace
}  // namespace vk
