#include "tools/ui/frmTask.h"

#include <QPushButton>

#include <cstdlib>

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/session.h"
#include "tools/task_library.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

using platform::FromAnsi;
using platform::PlainCaption;

TaskRecord& Task() { return CurrentNotesAuto().WorkTask; }
std::int16_t& Selected() { return CurrentWaypointState().SelectedTaskNumber; }
int AuxWaypoint() { return CurrentWaypointState().AuxIndex; }

std::int16_t& AmountOf(int row) { return Task().Amounts[static_cast<std::size_t>(row - 1)]; }

void Paint(QWidget& widget, int colour) { platform::SetForeColor(widget, platform::ConsoleColor(colour)); }

}  // namespace

frmTask::frmTask()
    : FlaggedWindow({.name = "frmTask", .caption = "Auto Task Programming", .screen = Screen::Task, .slot = kSlotTask}) {
    KeyPreview = true;
    BuildControls();
    Connect();
}

void frmTask::BuildControls() {
    using namespace platform;
    resize(520, 360);
    cmdClose->hide();  // Enter and Cancel close the window
    for (int n = 1; n <= kTaskCount; ++n) {
        auto* label = new Label(this, "taskl");
        label->setGeometry(8, 8 + (n - 1) * 30, 220, 26);
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        platform::SetBackColor(*label, ConsoleColor(8));
        taskl.Add(n, label);
    }
    txtTask = new TextBox(this, "txtTask");
    txtTask->setGeometry(240, 8, 270, 26);
    platform::TakeOnlyStorableText(*txtTask, static_cast<int>(kTaskNameLength));

    panNum = new Panel(this, "panNum");
    panNum->setGeometry(240, 40, 270, 224);
    panEle = new Panel(panNum, "panEle");
    panEle->setGeometry(4, 4, 262, 216);
    for (int row = 1; row <= kTaskRows; ++row) {
        auto* option = new OptionButton(panEle, "optE", FromAnsi(TaskRowCaption(row)));
        option->setGeometry(6, 4 + (row - 1) * 26, 160, 24);
        optE.Add(row, option);
        auto* amount = new Label(panEle, "lblE");
        amount->setGeometry(170, 4 + (row - 1) * 26, 86, 24);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        platform::SetBackColor(*amount, Qt::black);
        lblE.Add(row, amount);
    }
    optE(1).SetValue(true);

    panUpDown = new Panel(this, "panUpDown");
    panUpDown->setGeometry(240, 270, 270, 40);
    optBeamUP = new OptionButton(panUpDown, "optBeamUP", "Beam UP");
    optBeamUP->setGeometry(6, 8, 90, 24);
    optBeamDown = new OptionButton(panUpDown, "optBeamDown", "Beam Down");
    optBeamDown->setGeometry(96, 8, 96, 24);
    optBeamUP->SetValue(true);
    numBeam = new TextBox(panUpDown, "numBeam");
    numBeam->setGeometry(196, 8, 68, 24);
    platform::SetBackColor(*numBeam, Qt::black);
    for (QWidget* hidden : {static_cast<QWidget*>(txtTask), static_cast<QWidget*>(panNum),
                            static_cast<QWidget*>(panUpDown)}) {
        hidden->hide();
    }

    cmdRefresh = new CommandButton(this, "cmdRefresh", "Refresh");
    cmdRefresh->setGeometry(8, 316, 100, 32);
    cmdEnter = new CommandButton(this, "cmdEnter", "&Enter");
    cmdEnter->setGeometry(300, 316, 100, 32);
    cmdCancel = new CommandButton(this, "cmdCancel", "&Cancel");
    cmdCancel->setGeometry(410, 316, 100, 32);
}

void frmTask::Connect() {
    for (const auto& [n, label] : taskl) connect(label, &platform::Label::Click, this, [this, n = n] { taskl_Click(n); });
    for (const auto& [row, option] : optE) {
        connect(option, &platform::OptionButton::Click, this, [this, r = row] { optE_Click(r); });
        connect(&lblE(row), &platform::Label::Click, this, [this, r = row] { optE(r).SetValue(true); });
    }
    connect(txtTask, &platform::TextBox::Change, this, [this] { txtTask_Change(); });
    connect(optBeamUP, &platform::OptionButton::Click, this, [this] { Direction_Click(true); });
    connect(optBeamDown, &platform::OptionButton::Click, this, [this] { Direction_Click(false); });
    connect(numBeam, &platform::TextBox::Change, this, [this] { numBeam_Change(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

// --- the window ----------------------------------------------------------------------

void frmTask::Form_Activate() {
    for (int n = 1; n <= kTaskCount; ++n) MarkTaskLabel(n, n == Selected());
    Shell().WindowActivatedFlag = 1;
}

// Escape is Cancel wherever the focus is; Return is Enter, except on a
// button with the focus, which Return presses.
bool frmTask::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyReturn && !ReturnPressesFocusedButton()) {
        keyCode = 0;
        cmdEnter->Press();
    } else if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdCancel->Press();
    } else {
        return false;
    }
    return true;
}

void frmTask::Form_QueryUnload(int&, platform::UnloadMode mode) {
    leftByCloseBox_ = mode == platform::UnloadMode::ControlMenu;
}

// Left by its close box the window gives no answer: the waypoint keeps its
// task, and its line names that task again rather than a name typed here
// and dropped.
void frmTask::Form_Unload(int& cancel) {
    FlaggedWindow::Form_Unload(cancel);
    if (leftByCloseBox_) ships::ShowWaypointTask();
}

void frmTask::MarkTaskLabel(int n, bool selected) {
    platform::Label& label = taskl(n);
    label.setFrameStyle(selected ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
    platform::SetBackColor(label, platform::ConsoleColor(selected ? 9 : 8));
}

int frmTask::SelectedRow() const {
    for (int row = kTaskRows; row >= 1; --row) {
        if (optE(row).Value()) return row;
    }
    return 0;
}

// --- the list ----------------------------------------------------------------------

// The waypoint window showed a waypoint: the task selected so far is saved
// (when the player changed it), and the waypoint's task becomes the
// selection. The same task again stays as shown: what is typed stands.
void frmTask::FollowWaypoint() {
    SaveSelectedTask();
    const int task = TakeWaypointTask(CurrentNotesAuto().WorkShipAuto, AuxWaypoint());
    if (task == Selected()) return;
    if (Selected() > 0) MarkTaskLabel(Selected(), false);
    Selected() = static_cast<std::int16_t>(task);
    if (task > 0) cmdRefresh->Press();
}

// Every task's name from the file (a task never written gets its default
// name, in memory only), then the task of the waypoint shown; a number no
// task has is none, and Enter or Cancel store 0 over it.
void frmTask::cmdRefresh_Click() {
    const Session& session = CurrentSession();
    for (int n = 1; n <= kTaskCount; ++n) {
        taskl(n).SetCaption(PlainCaption(LoadListedTask(session.gameFolder, session.race, n).Name));
    }
    Selected() = static_cast<std::int16_t>(TakeWaypointTask(CurrentNotesAuto().WorkShipAuto, AuxWaypoint()));
    if (Selected() > 0) Task() = LoadListedTask(session.gameFolder, session.race, Selected());
    for (int n = 1; n <= kTaskCount; ++n) MarkTaskLabel(n, n == Selected());
    ShowTask();
}

void frmTask::ShowTask() {
    if (Selected() < 1) return;
    {
        const platform::NoLoop guard(*txtTask);
        txtTask->SetText(FromAnsi(Trim(Task().Name)));
    }
    for (QWidget* shown : {static_cast<QWidget*>(txtTask), static_cast<QWidget*>(panNum),
                           static_cast<QWidget*>(panUpDown)}) {
        shown->show();
    }
    ShowRowAmounts();
    const int row = SelectedRow();
    const std::int32_t amount = row > 0 ? AmountOf(row) : 0;
    ShowDirection(amount);
    ShowAmountInBox(amount);
}

void frmTask::ShowRowAmounts() {
    for (int row = 1; row <= kTaskRows; ++row) {
        lblE(row).SetCaption(QString::number(std::abs(AmountOf(row))));
        Paint(lblE(row), AmountColour(AmountOf(row)));
    }
}

// The direction options follow the amount's sign (0 counts as up). A switch
// runs the direction's own handler, as the player's click does: the row's
// label takes the direction's colour (a row holding 0 too) and the amount
// box the focus.
void frmTask::ShowDirection(std::int32_t amount) {
    const bool up = amount >= 0;
    (up ? optBeamUP : optBeamDown)->SetValue(true);
    Paint(*numBeam, DirectionColour(up));
}

void frmTask::ShowAmountInBox(std::int32_t amount) {
    const platform::NoLoop guard(*numBeam);
    numBeam->SetText(QString::number(std::abs(amount)));
}

// The task shown so far is saved before another is loaded.
void frmTask::taskl_Click(int n) {
    if (Selected() > 0) {
        SaveSelectedTask();
        MarkTaskLabel(Selected(), false);
    }
    Selected() = static_cast<std::int16_t>(n);
    MarkTaskLabel(n, true);
    const Session& session = CurrentSession();
    Task() = LoadListedTask(session.gameFolder, session.race, n);
    ShowTask();
    numBeam->setFocus();
}

void frmTask::txtTask_Change() {
    if (platform::IsNoLoop(*txtTask)) return;
    const std::string typed = platform::ToAnsi(txtTask->Text());
    if (HasControlCharacter(typed)) {  // a pasted TAB, CR or LF: the name stays as it was
        Beep();
        const platform::NoLoop guard(*txtTask);
        txtTask->SetText(FromAnsi(Trim(Task().Name)));
        return;
    }
    const std::string name = Trim(typed);
    Task().Name = PadText(name, Task().Name.size());
    if (Selected() > 0) taskl(Selected()).SetCaption(PlainCaption(name));
    if (IsOpen(Screen::Waypoint)) ships::ShowWaypointTaskLine(Task().Name);
}

// --- the rows ----------------------------------------------------------------------

void frmTask::optE_Click(int row) {
    const std::int32_t amount = AmountOf(row);
    ShowDirection(amount);
    ShowAmountInBox(amount);
    numBeam->setFocus();
}

// The selected row's amount takes the direction's sign.
void frmTask::Direction_Click(bool beamUp) {
    if (const int row = SelectedRow(); row > 0) {
        std::int16_t& amount = AmountOf(row);
        amount = SignedAmount(std::abs(amount), beamUp);
        Paint(lblE(row), DirectionColour(beamUp));
    }
    Paint(*numBeam, DirectionColour(beamUp));
    numBeam->setFocus();
}

// A text that is not a number changes nothing (the player may be retyping).
// What the player types stays in the box as typed ("2." on its way to
// "2.5"); only an amount beyond the limit is cut there. The row's label
// shows the amount taken, and the direction stays the one chosen.
void frmTask::numBeam_Change() {
    if (platform::IsNoLoop(*numBeam)) return;
    const AmountBox box = ReadAmountBox(platform::ToAnsi(numBeam->Text()));
    if (box.cutText) {
        numBeam->SetText(FromAnsi(*box.cutText));  // comes back here once, and is accepted
        return;
    }
    if (!box.magnitude) return;
    if (const int row = SelectedRow(); row > 0) AmountOf(row) = SignedAmount(*box.magnitude, optBeamUP->Value());
    if (Selected() > 0) ShowRowAmounts();
}

// --- Enter and Cancel ----------------------------------------------------------------

// The task selected, saved when it differs from the library's (a task
// looked at, or a name never written shown by default, writes nothing).
void frmTask::SaveSelectedTask() const {
    const Session& session = CurrentSession();
    if (Selected() > 0 && Task() != LoadListedTask(session.gameFolder, session.race, Selected())) SaveTask(Selected());
}

// The waypoint takes the task chosen, and its line names it; with no task
// chosen the waypoint holds none (0) and its line names none.
void frmTask::cmdEnter_Click() {
    SaveSelectedTask();
    if (IsOpen(Screen::Waypoint) && AuxWaypoint() > 0) {
        SetWaypointTask(CurrentNotesAuto().WorkShipAuto, AuxWaypoint(), Selected());
        ships::ShowWaypointTaskLine(WaypointTaskLine(Selected() > 0 ? Task() : TaskRecord{}));
    }
    Unload();
}

// Takes the task off the waypoint; edits not saved yet are dropped. (The
// close box leaves without either: the waypoint and the library as they
// were.)
void frmTask::cmdCancel_Click() {
    if (IsOpen(Screen::Waypoint) && AuxWaypoint() >= 1) {
        SetWaypointTask(CurrentNotesAuto().WorkShipAuto, AuxWaypoint(), 0);
        ships::ShowWaypointTaskLine("");
    }
    Unload();
}

// --- the window's operations ---------------------------------------------------------

namespace tools {

void ShowTaskWindow() {
    VK_OVERRIDABLE(ShowTaskWindow);
    MarkOpen(Screen::Task);
    frmTask& window = frmTask::Default();
    window.Show();
    RefreshTaskWindow();
    // Opened on a waypoint without a task, the window has the focus on
    // Enter (not on Refresh, the first button), so that Return answers.
    if (!window.txtTask->isVisibleTo(&window)) window.cmdEnter->setFocus();
}

void RefreshTaskWindow() {
    VK_OVERRIDABLE(RefreshTaskWindow);
    if (frmTask::IsLoaded()) frmTask::Default().cmdRefresh->Press();
}

void FollowWaypointTask() {
    VK_OVERRIDABLE(FollowWaypointTask);
    if (frmTask::IsLoaded()) frmTask::Default().FollowWaypoint();
}

void UnloadTaskWindow() {
    VK_OVERRIDABLE(UnloadTaskWindow);
    if (frmTask::IsLoaded()) frmTask::UnloadDefault();
    MarkUnloaded(Screen::Task);
}

const operations::Registration kFrmTaskOperations{VK_OPERATION(ShowTaskWindow), VK_OPERATION(RefreshTaskWindow),
                                                  VK_OPERATION(FollowWaypointTask), VK_OPERATION(UnloadTaskWindow)};

}  // namespace tools
}  // namespace vk
