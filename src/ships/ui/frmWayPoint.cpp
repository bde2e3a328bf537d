/*
 * Lets the player place the current ship's main waypoint and its automatic waypoints by mouse,
 * arrow keys or typed coordinates, and give an automatic one a mission, friendly code and task.
 * AuxIndex in the shared waypoint state selects the view: 0 is the main waypoint, 1 and up an
 * automatic one, and ShowWaypointSlot switches between them. Edits change the shared working
 * records, after which the map is drawn into one image for picMap. Main waypoint changes also go
 * to the ship screen, the ship table and the chart. NoLoop marks values set by code, so that
 * handlers asking IsNoLoop don't take them for the player's clicks.
 */
#include "ships/ui/frmWayPoint.h"

#include <cctype>
#include <utility>

#include "platform/ansi_text.h"
#include "chart/ui/qt_chart_canvas.h"
#include "platform/console_colors.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/cargo_window.h"
#include "ships/ui/frmHyper.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmXY.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notes_auto.h"
#include "tools/task_library.h"
#include "tools/ui/tool_ops.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

using namespace platform;

namespace {

constexpr int kGreen = 10, kLightRed = 12, kWhite = 15;
constexpr int kSoundWaypointCancelled = 2;
// The chart redraws when it is open and shows waypoints.
void RequestWaypointChartRedraw() {
    if ((CurrentPreferences().ChartPanelSwitches & kChkWayPoint) != 0) RequestChartRedraw();
}

// A reference to the shared working record, so edits made through it take effect in place.
ShipAutoRecord& Auto() { return CurrentNotesAuto().WorkShipAuto; }
MapPoint ShipPosition() { return {CurrentRecords().WorkShip.X, CurrentRecords().WorkShip.Y}; }

QColor Colour(int index) { return ConsoleColor(index); }

// The ship screen's scan map and navigation panel after a waypoint change.
void RefreshShipScreenMaps() {
    ships::DrawShipScanMap();
    ships::ShowShipNavigation();
}

CommandButton* Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 110) {
    auto* button = new CommandButton(parent, name, caption);
    button->setGeometry(x, y, w, 24);
    return button;
}

Label* TextLabel(QWidget* parent, const char* name, int x, int y, int w, const char* caption = "") {
    auto* label = new Label(parent, name, caption);
    label->setGeometry(x, y, w, 20);
    return label;
}

OptionButton* Option(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 150) {
    auto* option = new OptionButton(parent, name, caption);
    option->setGeometry(x, y, w, 20);
    return option;
}

}  // namespace

// --- the window ------------------------------------------------------------------------

template <class Draw>
auto frmWayPoint::DrawMap(Draw draw) {
    // The destructor hands the image to the box after draw has produced its result, so DrawMap can
    // return that result directly, and the picture is updated even if draw throws. It must be
    // declared before the canvas: locals are destroyed in reverse order, so the canvas is finished
    // with the image before SetPicture takes it.
    struct Shown {
        PictureBox& box;
        QImage& image;
        ~Shown() { box.SetPicture(image); }
    } shown{*picMap, map_};
    QtChartCanvas canvas(map_, Qt::black, false);
    return draw(canvas);
}

frmWayPoint::frmWayPoint()
    : FormClass(QStringLiteral("frmWayPoint")), map_(kWaypointMapSize, kWaypointMapSize, QImage::Format_RGB32) {
    KeyPreview = true;
    SetScreenOf(*this, Screen::Waypoint);
    SetCaption(QStringLiteral("Set Waypoint"));
    map_.fill(Qt::black);
    picMap = new PictureBox(this, "picMap");
    picMap->setGeometry(0, 0, kWaypointMapSize, kWaypointMapSize);
    picMap->SetBackColor(Qt::black);
    // The map box sits at 0,0, so its click coordinates are also the window's and can go to
    // Form_MouseDown unchanged.
    connect(picMap, &PictureBox::MouseDown, this,
            [this](int button, int shift, int x, int y) { Form_MouseDown(button, shift, x, y); });

    panWP = new Panel(this, "panWP");
    panWP->setGeometry(410, 4, 170, 160);
    optMain = Option(panWP, "optMain", "&Main Waypoint", 6, 4);
    connect(optMain, &OptionButton::Click, this, [this] { ShowWaypointSlot(0); });
    // Option k lies 22 pixels below the one before: the first at y 26, under the main option at 4.
    // The click handler captures k by value, so each option keeps its own number after the loop.
    for (int k = 1; k <= kAutoWaypoints; ++k) {
        const QString caption = QString::number(k) + (k == 1 ? " Auto Waypoint " : " Auto Waypoint");
        auto* option = Option(panWP, "optAW", "", 6, 4 + 22 * k);
        option->SetCaption(caption);
        optAW.Add(k, option);
        connect(option, &OptionButton::Click, this, [this, k] { ShowWaypointSlot(static_cast<std::int16_t>(k)); });
    }
    PanLock = new Panel(this, "PanLock");
    PanLock->setGeometry(590, 4, 170, 72);
    optNone = Option(PanLock, "optNone", "&No Lock", 6, 4);
    optPlanet = Option(PanLock, "optPlanet", "Lock onto &planet", 6, 26);
    optShip = Option(PanLock, "optShip", "Lock onto &ship", 6, 48);
    cmdMainXY = Button(this, "cmdMainXY", "&Enter (X,Y)", 590, 84, 170);
    lblXY = TextLabel(this, "lblXY", 410, 170, 350);
    lblOBJNAME = TextLabel(this, "lblOBJNAME", 410, 192, 350);
    lblAuxDX = TextLabel(this, "lblAuxDX", 590, 112, 170);

    panAUX = new Panel(this, "panAUX");
    panAUX->setGeometry(410, 216, 350, 186);
    chkOnOff = new CheckBox(panAUX, "chkOnOff", "OFF");
    chkOnOff->setGeometry(6, 4, 60, 20);
    shpONOFF = new Shape(panAUX, "shpONOFF", Shape::Kind::Circle);
    shpONOFF->setGeometry(70, 4, 18, 18);
    shpONOFF->SetFillStyle(FillStyle::Solid);
    lblWPN = TextLabel(panAUX, "lblWPN", 96, 4, 30);
    lblX = TextLabel(panAUX, "lblX", 130, 4, 100);
    lblY = TextLabel(panAUX, "lblY", 235, 4, 100);
    cmdXY = Button(panAUX, "cmdXY", "Enter (x,y)", 6, 28);
    cmdMission = Button(panAUX, "cmdMission", "Mission", 6, 56);
    lblMIssion = TextLabel(panAUX, "lblMIssion", 122, 58, 220);
    lblAuxMission = TextLabel(panAUX, "lblAuxMission", 122, 78, 220);
    cmdFcode = Button(panAUX, "cmdFcode", "Friendly Code", 6, 100);
    lblFcode = TextLabel(panAUX, "lblFcode", 122, 102, 100);
    cmdTask = Button(panAUX, "cmdTask", "Task", 6, 128);
    lblTask = TextLabel(panAUX, "lblTask", 122, 130, 220);
    Panel3D1 = new Panel(panAUX, "Panel3D1");
    Panel3D1->setGeometry(6, 154, 338, 28);
    optPOP = Option(Panel3D1, "optPOP", "Repeat when completed", 4, 4, 165);
    optDEL = Option(Panel3D1, "optDEL", "Delete when completed", 172, 4, 162);

    cmdLock = Button(this, "cmdLock", "Clear", 410, 408, 80);
    cmdClear = Button(this, "cmdClear", "Clear &All", 496, 408, 80);
    cmdHyper = Button(this, "cmdHyper", "&Hyper", 582, 408, 80);
    cmdClose = Button(this, "cmdClose", "Close", 668, 408, 92);
    // Hidden; UpdateWaypointWindow presses it to have the view built again from outside the class.
    cmdUpdateScroll = Button(this, "cmdUpdateScroll", "update", 0, 0);
    cmdUpdateScroll->setVisible(false);
    Timer1 = new Timer(this, "Timer1", 1300);
    // Off until ShowWaypointSlot shows an automatic waypoint; the main view has no blinking cross.
    Timer1->SetEnabled(false);
    setFixedSize(770, 440);

    connect(chkOnOff, &CheckBox::Click, this, &frmWayPoint::chkOnOff_Click);
    for (OptionButton* option : {optPOP, optDEL}) {
        // One handler serves both options, with repeat settled when it is connected. ShowAutoSlot
        // sets these options under NoLoop, so merely showing a waypoint stores nothing.
        connect(option, &OptionButton::Click, this, [this, option, repeat = option == optPOP] {
            if (IsNoLoop(*option)) return;
            EditShownWaypoint([repeat](ShipAutoRecord& r, std::size_t i) { r.PopDelete[i] = repeat ? 1 : 0; });
        });
    }
    connect(cmdMainXY, &QPushButton::clicked, this, &frmWayPoint::cmdMainXY_Click);
    connect(cmdXY, &QPushButton::clicked, this, &frmWayPoint::cmdXY_Click);
    connect(cmdMission, &QPushButton::clicked, this, &frmWayPoint::cmdMission_Click);
    connect(cmdFcode, &QPushButton::clicked, this, &frmWayPoint::cmdFcode_Click);
    connect(cmdTask, &QPushButton::clicked, this, &frmWayPoint::cmdTask_Click);
    connect(cmdLock, &QPushButton::clicked, this, &frmWayPoint::cmdLock_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmWayPoint::cmdClear_Click);
    connect(cmdHyper, &QPushButton::clicked, this, &frmWayPoint::cmdHyper_Click);
    connect(cmdUpdateScroll, &QPushButton::clicked, this, &frmWayPoint::cmdUpdateScroll_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmWayPoint::cmdClose_Click);
    connect(Timer1, &Timer::Tick, this, &frmWayPoint::Timer1_Timer);
}

void frmWayPoint::Form_Load() {
    RestoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotWayPoint]);
    // Locking onto planets is the starting choice whenever the window is loaded.
    NoLoop guard(*optPlanet);
    optPlanet->SetValue(true);
}

// The task library is tried at each activation, because that call stands first in the condition;
// the flag holds back only the repeated warning. A library that becomes available later is
// therefore picked up without loading the window again.
void frmWayPoint::Form_Activate() {
    const Session& session = CurrentSession();
    // Said once while the window is loaded, not at every activation.
    if (!EnsureTaskLibrary(session.gameFolder, session.race) && !taskLibraryReported_) {
        taskLibraryReported_ = true;
        ShowWarning(TaskLibraryFailedText(session.gameFolder, session.race));
    }
    Shell().WindowActivatedFlag = 1;
}

WaypointLock frmWayPoint::Lock() const {
    if (optPlanet->Value()) return WaypointLock::Planet;
    if (optShip->Value()) return WaypointLock::Ship;
    // Also the answer when none of the lock options is set.
    return WaypointLock::None;
}

// A refresh of the course: the main view drawn, and the hyperjump list closed.
void frmWayPoint::ShowMainWaypoint(std::int16_t mode) {
    DrawMainWaypoint(mode);
    // IsLoaded comes first because Default() would load the list just to ask whether it is
    // visible.
    if (frmHyper::IsLoaded() && frmHyper::Default().isVisible()) frmHyper::UnloadDefault();
}

// Draws the main view without touching the hyperjump list, which is why ShowAgain calls it
// directly. Callers pass mode 0 after a click or an arrow has placed the waypoint and 1 to show it
// as it stands.
void frmWayPoint::DrawMainWaypoint(std::int16_t mode) {
    const WaypointMapLabels labels =
        DrawMap([&](ChartCanvas& canvas) { return vk::UpdateWaypointInfo(mode, Lock(), optMain->Value(), canvas); });
    // With no object to name, the label is hidden and its old text stays in it, so visibility must
    // be set along with the text.
    lblOBJNAME->setVisible(labels.objectName.has_value());
    if (labels.objectName) SetText(*lblOBJNAME, *labels.objectName);
    ShowAutoLeg(std::nullopt);  // the leg belongs to the automatic waypoint's view
    // The colours are indexed by waypoint number, from 1; element 0 is not read.
    for (int k = 1; k <= kAutoWaypoints; ++k)
        SetForeColor(optAW(k), Colour(labels.autoCaptionColour[static_cast<std::size_t>(k)]));
    SetText(*lblXY, labels.xy);
}

// Draws the map around the centre held in the waypoint state, so that centre must be set
// beforehand. Placed is passed when a click or an arrow has just put the waypoint there.
void frmWayPoint::ShowAutoWaypoint(AutoWaypointDraw draw) {
    const WaypointMapLabels labels =
        DrawMap([&](ChartCanvas& canvas) { return ShowWaypointMap(Lock(), draw, canvas); });
    lblOBJNAME->setVisible(labels.objectName.has_value());
    if (labels.objectName) SetText(*lblOBJNAME, *labels.objectName);
    ShowAutoLeg(labels.autoLeg);
    for (int k = 1; k <= kAutoWaypoints; ++k)
        SetForeColor(optAW(k), Colour(labels.autoCaptionColour[static_cast<std::size_t>(k)]));
    SetText(*lblX, labels.x);
    SetText(*lblY, labels.y);
}

// The leg's length beside the coordinates; without one, nothing (never the
// length another waypoint or ship put there).
void frmWayPoint::ShowAutoLeg(const std::optional<std::string>& leg) {
    SetText(*lblAuxDX, leg.value_or(""));
    lblAuxDX->setVisible(leg.has_value());
}

// Changes only the caption and the lamp, not the record, so it serves both for showing a slot and
// after a switch by the player.
void frmWayPoint::SetOnOffLamp(bool on) {
    chkOnOff->SetCaption(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    shpONOFF->SetFillColor(Colour(on ? kGreen : kLightRed));
}

void frmWayPoint::ShowWaypointSlot(std::int16_t k) {
    auto& state = CurrentWaypointState();
    // Set before anything else, because EditShownWaypoint, StillShows and the timer take the slot
    // from here. With k = 3 the button then reads "Clear 3" and the automatic panel opens; with k
    // = 0 the button and the panel are hidden and the main controls return.
    state.AuxIndex = k;
    cmdLock->setVisible(k >= 1);
    if (k >= 1) cmdLock->SetCaption(QStringLiteral("Clear %1").arg(k));
    if (k < 1) {
        ShowMainWaypoint(1);
        panAUX->setEnabled(false);
        panAUX->setVisible(false);
        Timer1->SetEnabled(false);
        cmdMainXY->setEnabled(true);
        cmdMainXY->setVisible(true);
        lblXY->setVisible(true);
        return;
    }
    // Must come before ShowAutoSlot, which draws around the centre set here.
    CentreAutoMap(k);
    panAUX->setEnabled(true);
    panAUX->setVisible(true);
    Timer1->SetEnabled(true);
    cmdMainXY->setEnabled(false);
    cmdMainXY->setVisible(false);
    lblXY->setVisible(false);
    ShowAutoSlot(k, TaskWindow::Follows);
}

// The map of automatic waypoint k centred on the waypoint, or on the point
// its leg starts from, as a fresh showing centres it.
void frmWayPoint::CentreAutoMap(std::int16_t k) {
    auto& state = CurrentWaypointState();
    const MapPoint centre = AutoMapCentre(ShownAutoWaypoint(Auto(), k), k, MainWaypoint());
    state.WaypointMapCenterX = static_cast<std::int16_t>(centre.x);
    state.WaypointMapCenterY = static_cast<std::int16_t>(centre.y);
    // The map is no longer where the player put it, so ShowAgain is free to centre it again.
    mapMoved_ = false;
}

// The figures of automatic waypoint k, drawn around the map's centre as it
// stands. An open task window follows the waypoint only when told to.
void frmWayPoint::ShowAutoSlot(std::int16_t k, TaskWindow task) {
    // What the slot holds as the window shows it; a look stores none of it.
    const ShipAutoRecord record = ShownAutoWaypoint(Auto(), k);
    // Turns the waypoint number into the index used in the record's arrays.
    const std::size_t i = AutoSlot(k);
    {
        // Without the guard, setting the box would run chkOnOff_Click, which writes the record
        // and, on switching on, can cancel the main waypoint. The block ends the guard as soon as
        // the box is set.
        NoLoop guard(*chkOnOff);
        chkOnOff->SetValue(record.On[i] == 1 ? 1 : 0);
        SetOnOffLamp(record.On[i] == 1);
    }
    lblWPN->SetCaption(QString::number(k));
    ShowAutoWaypoint();
    // These lines follow ShowAutoWaypoint because it writes the same two labels; the slot's own
    // coordinates are to remain.
    SetText(*lblX, "X: " + SignedText(record.X[i]));
    SetText(*lblY, "Y: " + SignedText(record.Y[i]));
    SetText(*lblFcode, record.FriendlyCode[i]);
    SetText(*lblMIssion, ShipMissionNameShort(record.Mission[i]) + " ");
    // Mission 7 shows its target line whatever the number, mission 8 only from 1 on: with target
    // 0, mission 7 keeps the line and mission 8 hides it.
    const bool target = record.Mission[i] == 7 || (record.Mission[i] == 8 && record.MissionTarget[i] >= 1);
    lblAuxMission->setVisible(target);
    if (target) SetText(*lblAuxMission, "Ship ID Number: " + SignedText(record.MissionTarget[i]));
    // With Stays and an open task window this is skipped, so both the task being edited and the
    // task line are left alone.
    if (task == TaskWindow::Follows || !IsOpen(Screen::Task)) ShowAutoTask(k);
    // Both options are guarded, since setting one of an exclusive pair can also change the other.
    // A stored 1 means repeat; other values show as delete.
    NoLoop popGuard(*optPOP), delGuard(*optDEL);
    (record.PopDelete[i] == 1 ? optPOP : optDEL)->SetValue(true);
}

// The task line of the waypoint shown. An open task window follows the
// waypoint: it saves the task the player changed there, then takes this
// waypoint's task, so that the line names the task as it is being edited.
void frmWayPoint::ShowAutoTask(int k) {
    auto& state = CurrentWaypointState();
    auto& notes = CurrentNotesAuto();
    const auto task = static_cast<std::int16_t>(TakeWaypointTask(Auto(), k));
    // An open task window does the saving and loading itself. Otherwise the task is loaded here
    // into the shared working task.
    if (IsOpen(Screen::Task)) {
        tools::FollowWaypointTask();
    } else {
        state.SelectedTaskNumber = task;
        // No task: the name is blanked at its present length, so an earlier task's name does not
        // linger.
        if (task < 1) notes.WorkTask.Name = std::string(notes.WorkTask.Name.size(), ' ');
        else LoadTask(task);
    }
    std::string name;
    // If another task is selected, WorkTask holds that one's name, so this waypoint's name is read
    // from the library instead.
    if (task >= 1 && task == state.SelectedTaskNumber) name = notes.WorkTask.Name;  // as it is being edited
    else if (task >= 1) name = LoadTask(CurrentSession().gameFolder, CurrentSession().race, task).Name;
    SetText(*lblTask, "Task: " + Trim(name));
}

// The edit receives the record and the array index of the slot in AuxIndex. A handler that has
// waited for a dialog must check StillShows first, or the change could land in a different slot.
bool frmWayPoint::EditShownWaypoint(const std::function<void(ShipAutoRecord&, std::size_t)>& edit) {
    return EditAutoWaypoint(Auto(), CurrentWaypointState().AuxIndex, edit);
}

// While a dialog waits, the window may close, or another ship or slot may come up. Handlers note
// the ship and slot before the dialog and ask here afterwards, so an answer is not stored for the
// wrong waypoint. Being unloaded is tested first.
bool frmWayPoint::StillShows(std::int16_t ship, std::int16_t k) const {
    return !IsUnloaded() && CurrentRecords().CurrentShipId == ship && CurrentWaypointState().AuxIndex == k;
}

void frmWayPoint::chkOnOff_Click() {
    if (IsNoLoop(*chkOnOff)) return;
    const bool on = chkOnOff->Value() == 1;
    EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) {
        record.On[i] = on ? 1 : 0;
        // A waypoint never set starts at the ship.
        if (on && record.X[i] == 0) {
            record.X[i] = CurrentRecords().WorkShip.X;
            record.Y[i] = CurrentRecords().WorkShip.Y;
        }
    });
    // Switching an automatic waypoint on cancels the main one, and the sound is played only if
    // there was an offset to cancel. Switching off leaves the main waypoint as it is.
    if (on) {
        const auto& ship = CurrentRecords().WorkShip;
        if (ship.WaypointDx != 0 || ship.WaypointDy != 0) {
            SetMainWaypointOffset(0, 0);
            PlaySoundEffect(kSoundWaypointCancelled);
            if (IsOpen(Screen::Ship)) {
                // Run for its effect alone: the returned labels are dropped, and the automatic
                // view is drawn over the map by ShowAutoWaypoint at the end.
                DrawMap([&](ChartCanvas& canvas) { return vk::UpdateWaypointInfo(2, Lock(), false, canvas); });
                RefreshShipScreenMaps();
            }
            RequestWaypointChartRedraw();
        }
    }
    SetOnOffLamp(on);
    ShowAutoWaypoint();
}

// The offsets are copied to the ship table before the chart is asked to redraw, so that the chart
// finds the new course there. Call this after the main waypoint has been set and drawn.
void frmWayPoint::AfterMainWaypointChange() {
    RefreshShipScreenMaps();
    CopyOffsetsToShipTable();
    RequestWaypointChartRedraw();
}

// Looks for a planet at exactly this point. Without one the label stays as the drawing before left
// it, so call this after the map is drawn. If several planets share the point, the last one is
// named.
void frmWayPoint::ShowPlanetAt(MapPoint point) {
    const auto& planets = CurrentRaceTables().planets;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const auto& planet = planets[static_cast<std::size_t>(p)];
        if (planet.X != point.x || planet.Y != point.y) continue;
        SetText(*lblOBJNAME, PlanetAtWaypointText(GetPlanetName(p), static_cast<std::int16_t>(p)));
        lblOBJNAME->setVisible(true);
    }
}

void frmWayPoint::cmdMainXY_Click() {
    ShowCoordinateDialog("MainWPX");
    ShowMainWaypoint(1);
    ShowPlanetAt(MainWaypoint());
    if (IsOpen(Screen::Ship)) ShowMainWaypoint(1);
    AfterMainWaypointChange();
}

// A point typed stays where it was typed; cancelled, the dialog stores nothing.
void frmWayPoint::cmdXY_Click() {
    // Noted before the dialog opens, for the StillShows check after it.
    const std::int16_t ship = CurrentRecords().CurrentShipId, k = CurrentWaypointState().AuxIndex;
    const std::optional<MapPoint> typed = ShowCoordinateDialog("AuxX", Left() + 900, Top() + 1200);
    if (!StillShows(ship, k)) return;
    if (typed) {
        EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) {
            record.X[i] = static_cast<std::int16_t>(typed->x);
            record.Y[i] = static_cast<std::int16_t>(typed->y);
        });
        auto& state = CurrentWaypointState();
        state.WaypointMapCenterX = static_cast<std::int16_t>(typed->x);
        state.WaypointMapCenterY = static_cast<std::int16_t>(typed->y);
        // Counts as a map position the player chose, so ShowAgain keeps this centre.
        mapMoved_ = true;
    }
    ShowAutoWaypoint();
    // Read back from the slot, so it is right after a cancelled dialog too.
    ShowPlanetAt(ShownAutoPoint(Auto(), k));
}

// A tow or intercept mission asks for its ship; a refused ship leaves no
// mission, and so does "No Change to Mission": it takes the mission and its
// target off the waypoint. The dialog left, or the ship's prompt closed,
// store nothing: the waypoint keeps its mission.
void frmWayPoint::cmdMission_Click() {
    const std::int16_t ship = CurrentRecords().CurrentShipId, k = CurrentWaypointState().AuxIndex;
    // The mission dialog comes first, and the callback then asks for the ship number. It gives up
    // without asking if the window has moved on meanwhile.
    const auto choice = ChooseMission(ships::AskMission(), [&](MissionTarget asked) -> std::optional<std::int16_t> {
        if (!StillShows(ship, k)) return std::nullopt;
        return shell::AskNumber(asked == MissionTarget::Tow ? "Enter Ship ID to TOW" : "Enter Ship to Intercept");
    });
    // StillShows is asked after each window that waits for the player: the mission dialog, the
    // number prompt and the warning.
    if (!choice || !StillShows(ship, k)) return;
    const AutoMission chosen = ChosenAutoMission(*choice, ship);
    if (!chosen.warning.empty()) {
        ShowWarning(chosen.warning);
        if (!StillShows(ship, k)) return;
    }
    // Mission and target are stored together, also after a warning, so no target of an earlier
    // mission is left behind.
    EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) {
        record.Mission[i] = chosen.mission;
        record.MissionTarget[i] = chosen.target;
    });
    SetText(*lblMIssion, ShipMissionNameShort(chosen.mission) + " ");
    const bool shown = chosen.target > 0 && (chosen.mission == 7 || chosen.mission == 8);
    lblAuxMission->setVisible(shown);
    if (shown) SetText(*lblAuxMission, "Ship ID " + SignedText(chosen.target));
}

// The dialog shows the code as the window does; cancelled, or entered
// unchanged, it stores nothing.
void frmWayPoint::cmdFcode_Click() {
    const std::int16_t ship = CurrentRecords().CurrentShipId, k = CurrentWaypointState().AuxIndex;
    const std::string shown = ShownAutoWaypoint(Auto(), k).FriendlyCode[AutoSlot(k)];
    const auto code = ships::AskFriendlyCode(ships::CodeFor::AutoWaypoint, shown, this);
    if (!StillShows(ship, k)) return;
    if (code) EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) { record.FriendlyCode[i] = *code; });
    // The label is filled from the slot, not from the dialog's answer, so it shows the code as
    // stored, or the old one after a cancel.
    SetText(*lblFcode, ShownAutoWaypoint(Auto(), k).FriendlyCode[AutoSlot(k)]);
}

void frmWayPoint::cmdTask_Click() { tools::ShowTaskWindow(); }

void frmWayPoint::cmdLock_Click() {
    const std::int16_t k = CurrentWaypointState().AuxIndex;
    // Clears the slot in the working record, with the ship's position passed along. Showing the
    // slot again below also centres the map afresh.
    if (k > 0) ClearAutoWaypoint(Auto(), k, ShipPosition());
    ShowWaypointSlot(k);
}

void frmWayPoint::cmdClear_Click() {
    const std::int16_t id = CurrentRecords().CurrentShipId;
    // The clearing stands between a read and a write of this ship's record, so the result is
    // stored at once; cmdLock_Click does no such write.
    ReadShipAuto(id);
    for (int k = 1; k <= kAutoWaypoints; ++k) ClearAutoWaypoint(Auto(), k, ShipPosition());
    WriteShipAutoRecord(id);
    CurrentWaypointState().AuxIndex = 0;
    ShowWaypointSlot(0);
    // Marks the main option to match the view that has just been shown.
    NoLoop guard(*optMain);
    optMain->SetValue(true);
}

void frmWayPoint::cmdHyper_Click() {
    frmHyper& hyper = frmHyper::Default();
    hyper.Show();
    // If either coordinate is negative, both become 0: Left -8 with Top 100 puts the list at 0,0
    // and not at 0,100.
    hyper.Move(Left() < 0 || Top() < 0 ? 0 : Left(), Left() < 0 || Top() < 0 ? 0 : Top());
}

// The view shown again for the current ship: the window's own waypoint number.
void frmWayPoint::cmdUpdateScroll_Click() { ShowWaypointSlot(CurrentWaypointState().AuxIndex); }

// Only the figures are drawn anew: the hyperjump list stays open, a map
// the player moved stays where it is (another is centred as a fresh showing
// centres it), and an open task window keeps the task the player is working
// on.
void frmWayPoint::ShowAgain() {
    if (!IsOpen(Screen::Waypoint)) return;
    const std::int16_t k = CurrentWaypointState().AuxIndex;
    if (k < 1) {
        DrawMainWaypoint(1);
        return;
    }
    // A centre chosen by right click or typed coordinates is kept; the drawing below uses
    // whichever centre stands.
    if (!mapMoved_) CentreAutoMap(k);
    ShowAutoSlot(k, TaskWindow::Stays);
}

void frmWayPoint::cmdClose_Click() {
    const auto& on = Auto().On;
    const bool anyOn = std::any_of(on.begin(), on.end(), [](std::int16_t v) { return v == 1; });
    // Only lights the ship screen's lamp; with no waypoint on, it is left as it is. IsLoaded keeps
    // this from loading the ship screen.
    if (anyOn && frmShip::IsLoaded()) frmShip::Default().ledAuto->setVisible(true);
    // Going back to the main view before closing resets AuxIndex to 0, stops the timer and closes
    // the hyperjump list.
    ShowWaypointSlot(0);
    MarkUnloaded(Screen::Waypoint);
    Unload();
    RequestChartRedraw();
}

void frmWayPoint::Timer1_Timer() {
    const auto& state = CurrentWaypointState();
    if (state.AuxIndex <= 0) return;
    // Alternates between 0 and 1. Both phases paint the same pixels in different colours, so the
    // cross blinks without the map being drawn again.
    blinkPhase_ = 1 - blinkPhase_;
    const MapPoint cross = ShownAutoPoint(Auto(), state.AuxIndex);
    // Map y grows upwards and pixel y downwards, hence the minus below. A waypoint at (1250, 980)
    // with the centre at (1200, 1000) gives dx 50 and dy -20, so the cross is centred on pixel
    // (250, 220).
    const int dx = cross.x - state.WaypointMapCenterX, dy = cross.y - state.WaypointMapCenterY;
    // From 200 units off the centre in either direction, the cross is not drawn.
    if (std::abs(dx) >= 200 || std::abs(dy) >= 200) return;
    const bool on = Auto().On[AutoSlot(state.AuxIndex)] == 1;
    // White in one phase; in the other the colour of the on/off lamp, so the cross tells the state
    // too.
    const ChartColor colour = ChartColor::Console(blinkPhase_ == 1 ? kWhite : on ? kGreen : kLightRed);
    DrawMap([&](ChartCanvas& canvas) {
        canvas.Line(200 + dx, 190 - dy, 200 + dx, 210 - dy, colour);
        canvas.Line(190 + dx, 200 - dy, 210 + dx, 200 - dy, colour);
    });
}

void frmWayPoint::Form_MouseDown(int button, int, double mx, double my) {
    const int x = static_cast<int>(std::floor(mx)), y = static_cast<int>(std::floor(my));
    // Clicks beyond the map area do nothing.
    if (x > 410 || y > 410) return;
    auto& state = CurrentWaypointState();
    if ((button & 1) != 0 && optMain->Value()) {
        // The main waypoint is stored as an offset from the ship, which sits at pixel (200, 200):
        // a click at (230, 150) gives the offset (30, 50).
        SetMainWaypointOffset(x - 200, 200 - y);
        ShowMainWaypoint(0);
        AfterMainWaypointChange();
        ships::RefreshFleetScreen();
    } else if ((button & 1) != 0 && state.AuxIndex > 0) {
        EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) {
            // An automatic waypoint is stored in map coordinates, the reverse of the timer's sum:
            // pixel (250, 220) with the centre at (1200, 1000) gives (1250, 980).
            record.X[i] = static_cast<std::int16_t>(x - 200 + state.WaypointMapCenterX);
            record.Y[i] = static_cast<std::int16_t>(200 - y + state.WaypointMapCenterY);
        });
        ShowAutoWaypoint(AutoWaypointDraw::Placed);
    }
    // Not an else branch: with both buttons down, the waypoint is placed first and the map moved
    // afterwards. A right click brings the clicked point to the centre, so pixel (250, 220) shifts
    // it by 50 and -20.
    if ((button & 2) != 0 && state.AuxIndex >= 1) {
        state.WaypointMapCenterX = static_cast<std::int16_t>(state.WaypointMapCenterX + x - 200);
        state.WaypointMapCenterY = static_cast<std::int16_t>(state.WaypointMapCenterY + 200 - y);
        mapMoved_ = true;
        ShowAutoWaypoint();
    }
}

// The letters act through the controls, so each takes the same path as a click. H and C work only
// while their buttons are visible, which for C means an automatic waypoint is shown.
bool frmWayPoint::Form_KeyPress(int& keyAscii) {
    switch (std::tolower(keyAscii)) {
        case 's': optShip->SetValue(true); break;
        case 'p': optPlanet->SetValue(true); break;
        case 'n': optNone->SetValue(true); break;
        case 'm': optMain->SetValue(true); break;
        case 'a': cmdClear->Press(); break;
        case 'e': cmdMainXY->Press(); break;
        case 'h': if (cmdHyper->isVisible()) cmdHyper->Press(); break;
        case 'c': if (cmdLock->isVisible()) cmdLock->Press(); break;
        case 'g':
            keyAscii = 0;
            cmdClose->Press();
            break;
        default: return false;
    }
    return true;
}

// The arrows, Home and Escape are the window's own (an arrow would also
// move the focus among the controls); every key refreshes the displays, and
// only an arrow, which places the waypoint, may move it onto a planet or ship.
bool frmWayPoint::Form_KeyDown(int& keyCode, int shift) {
    const bool own = (keyCode >= vbKeyLeft && keyCode <= vbKeyDown) || keyCode == vbKeyHome || keyCode == vbKeyEscape;
    // G is left to Form_KeyPress, which closes the window, so no refresh is done for it here. The
    // busy flag turns away a key that arrives while an earlier one is still being handled.
    if (keyBusy_ || keyCode == 'G') return own;
    keyBusy_ = true;
    // Only Shift on its own gives steps of 10; together with another modifier the step is 1.
    const int step = shift == vbShiftMask ? 10 : 1;
    const int dx = keyCode == vbKeyLeft ? -step : keyCode == vbKeyRight ? step : 0;
    const int dy = keyCode == vbKeyUp ? step : keyCode == vbKeyDown ? -step : 0;
    const bool placed = dx != 0 || dy != 0;
    auto& state = CurrentWaypointState();
    if (optMain->Value() && placed) {
        // A reference to the working record, not a copy: the limiting further down must read the
        // offsets as they stand after the drawing, which may have moved the waypoint onto a planet
        // or ship.
        const auto& ship = CurrentRecords().WorkShip;
        SetMainWaypointOffset(ship.WaypointDx + dx, ship.WaypointDy + dy);
        ShowMainWaypoint(0);
        AfterMainWaypointChange();
        // The offsets stay within -250..250, and the ship table holds the
        // same limited values so that the chart and the record agree.
        SetMainWaypointOffset(ClampWaypointOffset(ship.WaypointDx), ClampWaypointOffset(ship.WaypointDy));
    } else if (optMain->Value()) {
        ShowMainWaypoint(1);
    }
    if (state.AuxIndex > 0 && placed) {
        EditShownWaypoint([&](ShipAutoRecord& record, std::size_t i) { MoveShownAutoPoint(record, i, dx, dy); });
        ShowAutoWaypoint(AutoWaypointDraw::Placed);
    } else if (state.AuxIndex > 0) {
        // Other keys draw the view again without Placed, so the waypoint is not moved.
        ShowAutoWaypoint();
    }
    if (keyCode == vbKeyHome) shell::BringRaceWindowsForward();
    // Cleared before Escape closes the window; after that press no member is used, just the local
    // result.
    keyBusy_ = false;
    if (keyCode == vbKeyEscape) cmdClose->Press();
    return own;
}

// Clears the open mark here as well as in cmdClose_Click, so the mark is also right when the
// window is unloaded another way. The hyperjump list does not outlive this window.
void frmWayPoint::Form_Unload(int&) {
    MarkUnloaded(Screen::Waypoint);
    StoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotWayPoint]);
    if (frmHyper::IsLoaded() && frmHyper::Default().isVisible()) frmHyper::UnloadDefault();
}

void OpenWaypointWindow() {
    frmWayPoint& window = frmWayPoint::Default();
    window.Show();
    MarkOpen(Screen::Waypoint);
    {
        NoLoop guard(*window.optMain);
        window.optMain->SetValue(true);
    }
    // The window opens on the main waypoint, whichever slot was shown last.
    window.ShowWaypointSlot(0);
    window.panAUX->setEnabled(false);
}

void UpdateWaypointWindow() {
    if (!frmWayPoint::IsLoaded()) return;
    // Keeps the slot shown but builds it anew, so a map the player had moved is centred again and
    // the hyperjump list closes in the main view.
    frmWayPoint::Default().cmdUpdateScroll->Press();
}

namespace ships {

// Loads the window (hidden) when it is not loaded.
void UpdateWaypointInfo(std::int16_t mode) {
    VK_OVERRIDABLE(UpdateWaypointInfo, mode);
    frmWayPoint::Default().ShowMainWaypoint(mode);
}

void SelectMainWaypoint() {
    VK_OVERRIDABLE(SelectMainWaypoint);
    WaypointWindowState& state = CurrentWaypointState();
    // The centre is set to the ship even when the window is not loaded; the rest needs the window.
    state.WaypointMapCenterX = CurrentRecords().WorkShip.X;
    state.WaypointMapCenterY = CurrentRecords().WorkShip.Y;
    if (!frmWayPoint::IsLoaded()) return;
    state.AuxIndex = 0;
    frmWayPoint& window = frmWayPoint::Default();
    // Setting an option that is already set may bring no click, so the view is then shown
    // directly.
    if (window.optMain->Value()) window.ShowWaypointSlot(0);
    else window.optMain->SetValue(true);  // its click shows the main view
    state.AuxIndex = 0;
}

void ShowWaypointTaskLine(const std::string& line) {
    VK_OVERRIDABLE(ShowWaypointTaskLine, line);
    if (frmWayPoint::IsLoaded()) SetText(*frmWayPoint::Default().lblTask, line);
}

void ShowWaypointTask() {
    VK_OVERRIDABLE(ShowWaypointTask);
    const std::int16_t k = CurrentWaypointState().AuxIndex;
    // The main waypoint has no task, so slot 0 is passed over; the IsLoaded test keeps Default()
    // from loading the window.
    if (IsOpen(Screen::Waypoint) && frmWayPoint::IsLoaded() && k >= 1) frmWayPoint::Default().ShowAutoTask(k);
}

const operations::Registration kFrmWayPointOperations{VK_OPERATION(UpdateWaypointInfo), VK_OPERATION(SelectMainWaypoint),
                                           VK_OPERATION(ShowWaypointTaskLine), VK_OPERATION(ShowWaypointTask)};

}  // namespace ships

}  // namespace vk
