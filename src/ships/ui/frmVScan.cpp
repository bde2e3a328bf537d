/*
 * Shows one known ship in a small fixed window and draws it again on request. ScannedShipId is the
 * shared state: ScanShip sets it, ShowScannedShip has DescribeScannedShip turn it into a view, and
 * ShowView and ShowPicture put that view on the controls. Other windows come in through
 * ShowVisualScan and CheckVisualScan, which press the hidden Refresh and check buttons. A foreign
 * ship without contact makes ShowScannedShip unload the window, so handlers that go on afterwards
 * look at its result first.
 */
#include "ships/ui/frmVScan.h"

#include "messages/ui/message_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/detached_start.h"
#include "platform/operations.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ship_display.h"
#include "ships/ui/ship_window_parts.h"
#include "store/files.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {

namespace {

using platform::CommandButton;
using platform::FromAnsi;
using platform::PlainCaption;
using platform::Label;

constexpr int kNextShipSound = 14;


Label* At(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& caption = {}) {
    return shipui::LabelAt(parent, name, QRect(x, y, w, h), caption);
}

CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h) {
    return shipui::ButtonAt(parent, name, caption, QRect(x, y, w, h));
}


// The record lookup loads the ship through ReadShip2 and hands back a copy of WorkShip2, so the
// result stays as it is when a later read reuses that working record. The id is used as an index
// without a check here, so it must be a valid ship id.
ScanSources ScanSourcesOfProgram() {
    return {
        CurrentRaceTables().ships,
        CurrentContacts(),
        CurrentSpecTables(),
        static_cast<std::int16_t>(CurrentSession().race),
        [](std::int16_t id) -> std::optional<ShipRecord> {
            ReadShip2(CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex);
            return CurrentRecords().WorkShip2;
        },
        [](std::int16_t race) { return RaceName(race, 1); },
    };
}

}  // namespace

frmVScan::frmVScan() : FormClass(QStringLiteral("frmVScan")) {
    SetScreenOf(*this, Screen::VisualScan);
    SetCaption(QStringLiteral("Deep Space Visual Scan"));
    KeyPreview = true;
    setFixedSize(287, 238);
    SetBackColor(QColor(0, 0, 0));
    const QColor text = platform::ConsoleColor(10);

    imgShip = new platform::Image(this, QStringLiteral("imgShip"));
    imgShip->setGeometry(4, 4, 113, 97);
    imgShip->SetStretch(true);
    gagHeading = new platform::Gauge(this, QStringLiteral("gagHeading"));
    gagHeading->setGeometry(187, 4, 96, 76);
    gagHeading->SetNeedle(true);
    gagHeading->SetRange(0, 360);
    cmdNotes = ButtonAt(this, "cmdNotes", QStringLiteral("Note"), 124, 8, 52, 26);
    ledNOTE = new platform::Shape(this, QStringLiteral("ledNOTE"), platform::Shape::Kind::Circle);
    ledNOTE->setGeometry(166, 36, 10, 10);
    ledNOTE->SetFillStyle(platform::FillStyle::Solid);
    ledNOTE->SetFillColor(platform::ConsoleColor(12));
    ledNOTE->setVisible(false);
    lblHeading = At(this, "lblHeading", 120, 84, 164, 16);

    lblRace = At(this, "lblRace", 4, 106, 200, 16);
    lblWarp = At(this, "lblWarp", 208, 106, 76, 16);
    Label2 = At(this, "Label2", 4, 124, 44, 16, QStringLiteral("Name:"));
    lblName = At(this, "lblName", 50, 124, 234, 16);
    lblID = At(this, "lblID", 4, 142, 280, 16);
    lblIDnum = At(this, "lblIDnum", 4, 162, 90, 16);
    cmdUp = ButtonAt(this, "cmdUp", QStringLiteral("Next"), 98, 158, 52, 22);
    cmdUp->setToolTip(QStringLiteral("Next ship at this point"));
    lblMass = At(this, "lblMass", 156, 162, 128, 16);
    cmdDATA = ButtonAt(this, "cmdDATA", QStringLiteral("DATA"), 4, 204, 60, 28);
    lblX = At(this, "lblX", 76, 202, 120, 16);
    lblY = At(this, "lblY", 76, 218, 120, 16);
    cmdClose = ButtonAt(this, "cmdClose", QStringLiteral("Close"), 216, 204, 66, 28);
    // These two stay hidden and serve as entry points: ShowVisualScan and CheckVisualScan press
    // them from outside the class, and the press runs the connected click handler.
    cmdCheck = ButtonAt(this, "cmdCheck", QStringLiteral("check"), 0, 0, 10, 10);
    cmdRefresh = ButtonAt(this, "cmdRefresh", QStringLiteral("Refresh"), 0, 0, 10, 10);
    cmdCheck->setVisible(false);
    cmdRefresh->setVisible(false);
    for (Label* l : {lblIDnum, lblID, lblRace, lblMass, Label2, lblName, lblWarp, lblX, lblY, lblHeading})
        platform::SetForeColor(*l, text);

    connect(cmdRefresh, &QPushButton::clicked, this, &frmVScan::cmdRefresh_Click);
    connect(cmdCheck, &QPushButton::clicked, this, &frmVScan::cmdCheck_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmVScan::cmdUp_Click);
    connect(cmdNotes, &QPushButton::clicked, this, &frmVScan::cmdNotes_Click);
    connect(cmdDATA, &QPushButton::clicked, this, &frmVScan::cmdDATA_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVScan::cmdClose_Click);
}

void frmVScan::Form_Load() { RestoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotVScan]); }

// Each activation draws the ship anew, so the window catches up with changes made elsewhere. When
// that drawing unloads the window, the activation flag is left alone.
void frmVScan::Form_Activate() {
    if (!ShowScannedShip()) return;
    Shell().WindowActivatedFlag = 1;
}

// The position goes into the slot that Form_Load restores from. Clearing the open mark lets the
// next ShowVisualScan show the window again.
void frmVScan::Form_Unload(int&) {
    StoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotVScan]);
    MarkUnloaded(Screen::VisualScan);
}

bool frmVScan::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

bool frmVScan::Form_KeyPress(int& keyAscii) {
    const int c = shipui::LowerKey(keyAscii);
    if (c == 'g') {
        keyAscii = 0;
        cmdClose->Press();
    } else if (c == '\'') {
        keyAscii = 0;
        cmdNotes->Press();
    } else {
        return false;
    }
    return true;
}

// The drawing comes before Show: if the ship can no longer be shown, the window has just been
// unloaded, and Show would bring it back.
void frmVScan::cmdRefresh_Click() {
    if (!ShowScannedShip()) return;
    Show();
    raise();
}

// Draws again only if the scanned ship is the current ship; a scan of another ship stays as it is.
void frmVScan::cmdCheck_Click() {
    if (ScannedShipId != CurrentRecords().CurrentShipId) return;
    cmdRefresh->Press();
}

// ScanShip ignores an id outside 1..999, so without a next ship the same one is drawn again. The
// sound follows only a drawing that left the window open.
void frmVScan::cmdUp_Click() {
    ScanShip(NextShipAtPoint(CurrentRaceTables().ships, ScannedShipId));
    if (!ShowScannedShip()) return;
    PlaySoundEffect(kNextShipSound);
}

void frmVScan::cmdNotes_Click() {
    // The note window saves the note it shows, comes to the front and loads this ship's.
    messages::ShowShipNoteWindow(ScannedShipId);
}

void frmVScan::cmdDATA_Click() {
    // ScannedHull was stored by the last ShowView, so the viewer is started for the hull on
    // display. Without a launch to make, the button does nothing.
    const auto launch = ShipViewerLaunch(CurrentSession().programFolder, ScannedHull);
    if (!launch) return;
    platform::StartDetached({launch->program, launch->arguments, launch->program.parent_path()});
}

void frmVScan::cmdClose_Click() {
    Unload();
    RequestChartRedraw();
}

void frmVScan::ScanShip(std::int16_t id) {
    if (IsShipId(id)) ScannedShipId = id;
}

// A ship it may no longer show (a foreign one that left the contacts) stays
// shown as it was: showing again closes nothing.
void frmVScan::ShowAgain() {
    if (!IsShipId(ScannedShipId)) return;
    // ShowScannedShip would unload the window for this kind, so it is tested beforehand. For the
    // other kinds the ship is described a second time inside that call.
    if (DescribeScannedShip(ScannedShipId, ScanSourcesOfProgram()).kind == ScanKind::ForeignWithoutContact) return;
    ShowScannedShip();
}

// True means the window is still there, which includes an invalid id: nothing is drawn then and
// the controls keep what they show.
bool frmVScan::ShowScannedShip() {
    const std::int16_t id = ScannedShipId;
    if (!IsShipId(id)) return true;
    const ScannedShipView view = DescribeScannedShip(id, ScanSourcesOfProgram());
    if (view.kind == ScanKind::ForeignWithoutContact) {
        Unload();
        return false;
    }
    // An own ship without a record leaves the labels and the picture untouched, but the note lamp
    // and the Next button below are still brought up to date.
    if (view.kind != ScanKind::OwnWithoutRecord) ShowView(view);
    // Starts at 0 so that a lookup that writes nothing leaves the lamp dark.
    std::int16_t note = 0;
    HasNote(kNoteKindShip, ScannedShipId, note);
    ledNOTE->setVisible(note == 1);
    const RaceTables& tables = CurrentRaceTables();
    // A count of one is the scanned ship by itself, with nothing to step to, so Next appears from
    // two ships on.
    cmdUp->setVisible(CountKnownShipsAt(tables.ships, tables.shipCount, view.x, view.y) >= 2);
    return true;
}

void frmVScan::ShowView(const ScannedShipView& view) {
    ScannedHull = view.hull;
    lblIDnum->SetCaption(PlainCaption(view.idNumber));
    lblID->SetCaption(PlainCaption(view.hullName));
    lblRace->SetCaption(PlainCaption(view.race));
    lblMass->SetCaption(PlainCaption(view.mass));
    lblName->SetCaption(PlainCaption(view.name));
    lblWarp->SetCaption(PlainCaption(view.warp));
    lblX->SetCaption(PlainCaption(view.xText));
    lblY->SetCaption(PlainCaption(view.yText));
    lblHeading->SetCaption(PlainCaption(view.heading));
    // Without a heading value the gauge is hidden, so its old needle position is not taken for
    // this ship's.
    gagHeading->setVisible(view.gauge.has_value());
    if (view.gauge) gagHeading->SetValue(*view.gauge);
    ShowPicture(view.pictureNumber);
}

void frmVScan::ShowPicture(int pictureNumber) {
    const fs::path& folder = CurrentSession().pictureFolder;
    if (folder.empty() || CurrentPreferences().NoBitmapsOption != 0) return;
    const std::string name = HullPictureFileName(pictureNumber);
    // The lookup ignores letter case, so the load below goes through ResolveFile for the path
    // instead of joining folder and name directly.
    if (!FileExistsNoCase(folder, name)) return;
    imgShip->LoadPicture(QString::fromStdString(ResolveFile(folder, name).string()));
}

namespace ships {

void ShowVisualScan(std::int16_t shipId) {
    VK_OVERRIDABLE(ShowVisualScan, shipId);
    // The id is set before Show, so that the activation Show brings about already draws the new
    // ship.
    frmVScan::Default().ScanShip(shipId);
    if (!IsOpen(Screen::VisualScan)) {
        frmVScan& scan = frmVScan::Default();
        scan.Show();
        MarkOpen(Screen::VisualScan);
        // The activation may have unloaded the window because the ship cannot be shown. Going on
        // would then load a fresh one through Default().
        if (!frmVScan::IsLoaded()) return;
    }
    frmVScan::Default().cmdRefresh->Press();
}

void CheckVisualScan() {
    VK_OVERRIDABLE(CheckVisualScan);
    // IsLoaded is asked as well as the open mark, because Default() would otherwise load a window
    // just for the check.
    if (IsOpen(Screen::VisualScan) && frmVScan::IsLoaded()) frmVScan::Default().cmdCheck->Press();
}

const operations::Registration kFrmVScanOperations{VK_OPERATION(ShowVisualScan), VK_OPERATION(CheckVisualScan)};

}  // namespace ships

}  // namespace vk
