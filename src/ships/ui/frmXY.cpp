/*
 * Asks the player for a point on the map, typed as X and Y or taken from a planet.
 * ShowCoordinateDialog sets Tag and Answer on the shared default form, shows it modally and
 * returns what was written through Answer. Picking a list line or locking to a planet number only
 * fills the X and Y boxes; nothing is handed over until cmdEnter_Click reads them. With the Tag
 * "MainWPX", Enter also stores the point as the current ship's main waypoint.
 */
#include "ships/ui/frmXY.h"
#include "platform/escape_close.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "ships/ui/ship_screen_ops.h"
#include "shell/shell_state.h"
#include "ships/ui/cargo_window.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/waypoint_map.h"
#include "store/bytes.h"
#include "store/number_text.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {

using namespace platform;

namespace {

// The whole number in a box, limited to the universe however long it is; a
// box that holds no number counts as 0.
std::int32_t CoordinateIn(TextBox& box) {
    const std::int32_t value = TypedCoordinate(ToAnsi(box.Text()));
    // The box is rewritten with the value really used, so an empty one ends up reading 0.
    box.SetText(QString::number(value));
    return value;
}

// Selects a box's whole text when it gets the focus, so typing replaces it;
// except when the focus only comes back with the window made active again:
// what the player was typing there goes on.
class SelectAllOnFocus : public QObject {
public:
    // The box is the parent and so deletes the filter, which therefore needs no owner in the form.
    explicit SelectAllOnFocus(TextBox& box) : QObject(&box), box_(box) { box.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        // Both halves must match: the focus left with the window and came back with it. Tabbing
        // from X to Y gives another reason, so Y is selected; switching to another window and back
        // selects nothing.
        if (event->type() == QEvent::FocusOut) leftWithTheWindow_ = WithTheWindow(*event);
        if (event->type() != QEvent::FocusIn) return false;
        const bool back = leftWithTheWindow_ && WithTheWindow(*event);
        leftWithTheWindow_ = false;
        // Delayed until the event loop runs again, because the filter sees the event before the
        // box does and the box's own focus or mouse handling could undo the selection. With the
        // box as context, the call is dropped if the box is destroyed first.
        if (!back) QTimer::singleShot(0, &box_, [box = &box_] { box->SelectAll(); });
        return false;
    }

private:
    static bool WithTheWindow(QEvent& event) {
        return static_cast<QFocusEvent&>(event).reason() == Qt::ActiveWindowFocusReason;
    }

    TextBox& box_;
    bool leftWithTheWindow_ = false;
};

}  // namespace

frmXY::frmXY() : FormClass(QStringLiteral("frmXY")) {
    SetCaption(QStringLiteral("Enter (x,y)"));
    platform::CloseOnEscape(*this);  // as Cancel
    Label1 = new Label(this, "Label1", QStringLiteral("X:"));
    numX = new TextBox(this, "numX");
    Label2 = new Label(this, "Label2", QStringLiteral("Y:"));
    numY = new TextBox(this, "numY");
    numPlanet = new TextBox(this, "numPlanet");
    cmdLock = new CommandButton(this, "cmdLock", QStringLiteral("&Lock to planet ID"));
    lstPlanet = new ListBox(this, "lstPlanet");
    cmdEnter = new CommandButton(this, "cmdEnter", QStringLiteral("&Enter"));
    cmdCancel = new CommandButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    Label1->setGeometry(10, 12, 20, 20);
    numX->setGeometry(32, 10, 70, 22);
    Label2->setGeometry(112, 12, 20, 20);
    numY->setGeometry(134, 10, 70, 22);
    numPlanet->setGeometry(10, 42, 70, 22);
    cmdLock->setGeometry(86, 40, 150, 26);
    lstPlanet->setGeometry(10, 74, 300, 200);
    cmdEnter->setGeometry(10, 284, 140, 28);
    cmdCancel->setGeometry(170, 284, 140, 28);
    setFixedSize(320, 322);
    for (TextBox* box : {numX, numY, numPlanet}) new SelectAllOnFocus(*box);
    numX->setFocus();  // as the dialog opens; activation leaves the focus where the player put it

    // Key 13 is the Enter key: it leads from X to Y and then to the Enter button, while in the
    // planet box it presses the lock button.
    numX->KeyPress = [this](int& key) {
        if (key == 13) numY->setFocus();
    };
    numY->KeyPress = [this](int& key) {
        if (key == 13) cmdEnter->setFocus();
    };
    numPlanet->KeyPress = [this](int& key) {
        if (key == 13) cmdLock->Press();
    };
    connect(lstPlanet, &ListBox::Click, this, &frmXY::lstPlanet_Click);
    connect(cmdLock, &QPushButton::clicked, this, &frmXY::cmdLock_Click);
    connect(cmdEnter, &QPushButton::clicked, this, &frmXY::cmdEnter_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmXY::cmdCancel_Click);
}

void frmXY::FillPlanetList() {
    lstPlanet->Clear();
    for (int i = 1; i <= kMaxPlanetId; ++i)
        lstPlanet->AddItem(FromAnsi(PlanetListLine(PadText(GetPlanetName(i), 20), static_cast<std::int16_t>(i))));
}

// The list of every planet is there as the dialog opens, whether or not it
// is ever made active.
void frmXY::Form_Load() { FillPlanetList(); }

void frmXY::Form_Activate() { Shell().WindowActivatedFlag = 1; }

void frmXY::lstPlanet_Click() {
    if (lstPlanet->ListIndex() < 0) return;
    // The planet comes from the line's text, not its position, so this must stay in step with the
    // format FillPlanetList writes.
    const std::int16_t planet = PlanetListLinePlanet(ToAnsi(lstPlanet->List(lstPlanet->ListIndex())));
    if (planet == 0) return;
    numPlanet->SetText(QString::number(planet));
    const auto& entry = CurrentRaceTables().planets[static_cast<std::size_t>(planet)];
    numX->SetText(QString::number(entry.X));
    numY->SetText(QString::number(entry.Y));
}

void frmXY::cmdLock_Click() {
    const auto number = WholeNumberInBox(ToAnsi(numPlanet->Text()));
    // No number, or one outside 1 to kMaxPlanetId, leaves the list and the coordinates as they
    // were.
    if (!number || *number < 1 || *number > kMaxPlanetId) return;
    for (int line = 0; line < lstPlanet->ListCount(); ++line) {
        if (PlanetListLinePlanet(ToAnsi(lstPlanet->List(line))) == *number) {
            lstPlanet->SetListIndex(line);
            lstPlanet_Click();
            return;
        }
    }
}

void frmXY::cmdEnter_Click() {
    const std::int32_t x = CoordinateIn(*numX);
    const std::int32_t y = CoordinateIn(*numY);
    if (Tag == "MainWPX") {
        const auto& ship = CurrentRecords().WorkShip;
        // The waypoint is kept relative to the ship: with the ship at (1200, 1500), typing (1250,
        // 1480) stores (50, -20).
        SetMainWaypointOffset(x - ship.X, y - ship.Y);
        ships::UpdateWaypointInfo(1);
        if ((CurrentPreferences().ChartPanelSwitches & kChkWayPoint) != 0) RequestChartRedraw();
    }
    // Answer is null when no caller waits for a point.
    if (Answer) *Answer = MapPoint{x, y};
    lstPlanet->Clear();
    Unload();
}

void frmXY::cmdCancel_Click() { Unload(); }

// Cancelled or closed, the dialog gives nothing back.
std::optional<MapPoint> ShowCoordinateDialog(const char* mode, int left, int top) {
    std::optional<MapPoint> answer;
    frmXY& dialog = frmXY::Default();
    dialog.Tag = QString::fromLatin1(mode);
    dialog.Answer = &answer;
    // A negative left or top means no position was asked for, and the dialog is not moved.
    if (left >= 0 && top >= 0) dialog.Move(left, top);
    dialog.Show(ShowMode::Modal);
    if (frmXY::IsLoaded()) {
        // Answer points at a local of this function, so a form that is still loaded must let go of
        // it before the function returns.
        frmXY::Default().Answer = nullptr;
        frmXY::UnloadDefault();
    }
    return answer;
}

namespace ships {

std::optional<MapPoint> AskCoordinates() {
    VK_OVERRIDABLE(AskCoordinates);
    // This tag is not "MainWPX", so Enter only returns the point and leaves the ship's waypoint
    // alone.
    return ShowCoordinateDialog("FleetX");
}

const operations::Registration kFrmXYOperations{VK_OPERATION(AskCoordinates)};

}  // namespace ships

}  // namespace vk
