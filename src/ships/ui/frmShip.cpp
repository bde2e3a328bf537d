/*
 * Shows the current ship with a local map beside a column of frames, and turns clicks and keys
 * into orders for it. The controls are built once and their design geometry recorded;
 * cmdResize_Click scales from that record and lays the window out again. An order changes the
 * working copy in WorkShip, is written with WriteShownShip and then announced with
 * shell::FollowOrder, in that order. Buttons that lead elsewhere search for a planet or ship at
 * the ship's position, or at its waypoint, and hand the one found to the other window. Most letter
 * keys press the matching button, so its enabled or visible state governs the key too.
 */
#include "ships/ui/frmShip.h"

#include <QApplication>
#include <algorithm>
#include <cctype>

#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/main_loop_queue.h"
#include "platform/units.h"
#include "shell/screen_openers.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_dialogs.h"
#include "ships/ship_display.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmFleet.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_local_map.h"
#include "ships/ui/ship_screen.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "tools/ui/tool_ops.h"
#include "store/config.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

namespace {

using platform::CommandButton;
using platform::FromAnsi;
using platform::PlainCaption;
using platform::Label;
using platform::ToAnsi;

constexpr int kHelpTopic = 67;
constexpr int kMinimumWidth = 8000;    // twips
constexpr int kMinimumHeight = 10800;  // twips
constexpr int kDefaultWidth = 10800;
constexpr int kDefaultHeight = 8000;
constexpr int kFrameWidth = 330;       // pixels
// The button frame starts at 626 and is 36 high, so it ends at 662; the 4 pixels that
// cmdResize_Click leaves below it make 666. Moving or resizing the lowest frame means changing
// this too.
constexpr int kDesignColumnHeight = 666;  // the column of frames at 100 %, pixels
// The map at the default size and 100 %, the default width taken as the
// client width: less the column and a pixel (ten twips) on each side.
constexpr int kDesignMapWidth = kDefaultWidth / platform::kTwipsPerPixel - kFrameWidth - 2;
DialogParamBlock& Dialog() { return Shell().Dialog; }
RecordState& Records() { return CurrentRecords(); }
RaceTables& Tables() { return CurrentRaceTables(); }

// The current ship is an own ship whose record the working copy holds (a
// screen loaded before the refresh has no ship to draw yet).
bool ShowsLoadedShip() {
    // An id of 0 means no current ship. Drawing from the resize and check box handlers goes
    // through this test, because both can run before a ship has been read into the working copy.
    const std::int16_t id = Records().CurrentShipId;
    return id > 0 && IsShownShip(Tables(), CurrentPlayer(), id) && Records().WorkShip.Id == id;
}

// An id out of range reads entry 0 instead of running past the table, so callers get an entry in
// every case and must test the id themselves where the difference matters.
const ShipEntry& TableEntry(std::int16_t id) { return Tables().ships[static_cast<std::size_t>(IsShipId(id) ? id : 0)]; }
const PlanetEntry& PlanetEntryOf(std::int16_t id) {
    return Tables().planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)];
}


// The height of 16 leaves 2 pixels between rows in a column stepped by 18.
Label* ValueLabel(QWidget* parent, const char* name, int x, int y, int w) {
    auto* label = new Label(parent, name);
    label->setGeometry(x, y, w, 16);
    return label;
}

// For captions that stay as they are: no pointer is handed back, so the screen cannot change them
// later.
void TitleLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 80) {
    auto* label = new Label(parent, name, caption);
    label->setGeometry(x, y, w, 16);
}

// A column of captioned values in a frame, one row every 18 pixels.
struct ColumnPlace {
    int left, top, titleWidth, valueWidth;
};
// The double pointers are the addresses of the form's own label members. AddLabelColumn stores the
// new labels through them, so a row both describes a label and says where to keep it.
struct LabelRow {
    const char* caption;
    Label** value;
    const char* valueName;
    Label** title = nullptr;  // a caption the screen changes later
    const char* titleName = "";
};

// Places each value 2 pixels right of its caption. For the specs frame {112, 18, 76, 136} captions
// start at 112 and values at 112 + 76 + 2 = 190, ending at 326 inside the 330 wide frame. The
// sixth row lies at 18 + 5 * 18 = 108, which leaves the fuel line at 128 free.
void AddLabelColumn(QWidget* frame, ColumnPlace place, std::initializer_list<LabelRow> rows) {
    int top = place.top;
    for (const LabelRow& row : rows) {
        auto* title = new Label(frame, row.titleName, row.caption);
        title->setGeometry(place.left, top, place.titleWidth, 16);
        if (row.title) *row.title = title;
        *row.value = ValueLabel(frame, row.valueName, place.left + place.titleWidth + 2, top, place.valueWidth);
        top += 18;
    }
}

CommandButton* PictureButton(QWidget* parent, const char* name, const char* stand, const char* tip, int x, int y) {
    auto* button = new CommandButton(parent, name, stand);
    button->setToolTip(tip);
    button->setGeometry(x, y, 26, 26);
    return button;
}

CommandButton* TextButton(QWidget* parent, const char* name, const char* caption, const char* tip, int x, int y,
                          int w = 32) {
    auto* button = new CommandButton(parent, name, caption);
    // Some buttons pass no tip, and a null is not handed on.
    if (tip) button->setToolTip(tip);
    button->setGeometry(x, y, w, 24);
    return button;
}

}  // namespace

frmShip::frmShip()
    : PlacedScreen({.name = "frmShip", .slot = kSlotShip, .screen = Screen::Ship, .scaleIndex = 2,
                    .defaultWidth = kDefaultWidth, .defaultHeight = kDefaultHeight}) {
    SetCaption("Starships");
    // The form has to see keys before the control with the focus does; otherwise a letter typed in
    // the enemy or warp list would search that list and never reach Form_KeyPress.
    KeyPreview = true;
    BuildControls();
}

// Creates every control at its 100 % position in pixels, connects it, and records the result last.
// Positions inside a frame are relative to that frame, so a frame can be moved without touching
// its contents.
void frmShip::BuildControls() {
    // The base's size buttons follow this window's own rules.
    QObject::disconnect(cmdNorm, nullptr, this, nullptr);
    // Left connected, one press would run the base's handler as well as the one connected below.
    QObject::disconnect(cmdResize, nullptr, this, nullptr);
    cmdNorm->SetCaption(QStringLiteral("A"));
    cmdNorm->setToolTip("Adjust window size to default size");
    connect(cmdNorm, &QPushButton::clicked, this, &frmShip::cmdNorm_Click);
    connect(cmdResize, &QPushButton::clicked, this, &frmShip::cmdResize_Click);

    lblName = new Label(this, "lblName", "Ship Name");
    lblName->setToolTip("Click to change name.");
    lblName->setGeometry(4, 2, 200, 18);
    lblID = new Label(this, "lblID", "# Ship ID");
    lblID->setGeometry(210, 2, 70, 18);
    ledNOTE = new platform::Shape(this, "ledNOTE", platform::Shape::Kind::Circle);
    ledNOTE->setGeometry(284, 4, 12, 12);
    ledNOTE->SetFillStyle(platform::FillStyle::Solid);
    ledNOTE->SetFillColor(platform::ConsoleColor(14));
    ledNOTE->setVisible(false);
    // The name and id labels end at 2 + 18 = 20, so the map starts just under them and its height
    // is later counted from this y.
    PicMap->move(0, 22);
    PicMap->SetBackColor(platform::ConsoleColor(0));
    Tips1->setVisible(false);  // the popup-help switch; it takes no room

    frImageButtons = new platform::Frame(this, "frImageButtons");
    frImageButtons->setGeometry(0, 0, kFrameWidth, 66);
    // The parent of the controls that follow; f moves on to the next frame before each block.
    QWidget* f = frImageButtons;
    cmdClose = PictureButton(f, "cmdClose", "X", "Close Window", 4, 8);
    // This button comes from the base and is only moved into the frame here, into the gap left
    // between the close and help buttons.
    cmdNorm->setParent(f);
    cmdNorm->setGeometry(32, 8, 26, 26);
    cmdHelp = PictureButton(f, "cmdHelp", "?", "Help", 60, 8);
    spnShip = new platform::SpinButton(f, "spnShip");
    spnShip->setToolTip("Select next/previous ship");
    spnShip->setGeometry(88, 8, 18, 26);
    cmdB = PictureButton(f, "cmdB", "B", "Go to starbase", 110, 8);
    cmdP = PictureButton(f, "cmdP", "P", "Go to planet surface", 138, 8);
    cmdS = PictureButton(f, "cmdS", "S", "Go to another ship at this position", 166, 8);
    cmdL = PictureButton(f, "cmdL", "L", "Visual scan of ship at this position in space", 194, 8);
    cmdSurvey = PictureButton(f, "cmdSurvey", "Q", "Mineral and mining survey", 222, 8);
    cmdFact = PictureButton(f, "cmdFact", "K", "Build mines, factories and defense", 250, 8);
    cmdFind = PictureButton(f, "cmdFind", "*", "Find object", 278, 8);
    cmdLongWP = PictureButton(f, "cmdLongWP", "O", "Auto waypoints and tasks", 4, 36);
    cmdChart = PictureButton(f, "cmdChart", "Z", "Show this ship on starcharts", 32, 36);
    cmdInfo = PictureButton(f, "cmdInfo", "i", nullptr, 60, 36);
    cmdInfo->setToolTip(QString());
    cmdLock = PictureButton(f, "cmdLock", "I",
                            "Lock the waypoint to the current object selected in main starchart", 88, 36);
    cmdUFO = PictureButton(f, "cmdUFO", "U", "Lock waypoint to nearest ufo object", 116, 36);
    ledAuto = new platform::Shape(f, "ledAuto", platform::Shape::Kind::Circle);
    ledAuto->setGeometry(148, 42, 12, 12);
    ledAuto->SetFillStyle(platform::FillStyle::Solid);
    ledAuto->SetFillColor(platform::ConsoleColor(10));
    ledAuto->setVisible(false);

    frSpecs = new platform::Frame(this, "frSpecs", "ShipClass");
    frSpecs->setGeometry(0, 68, kFrameWidth, 150);
    f = frSpecs;
    imgShip = new platform::Image(f, "imgShip");
    imgShip->setGeometry(6, 18, 100, 90);
    imgShip->SetStretch(true);
    // The captions of the tubes and torpedo rows are kept in lblTB and lblNTB, since the screen
    // changes them later.
    AddLabelColumn(f, {112, 18, 76, 136}, {
        {"Engines:", &lblEngines, "lblEngines"},
        {"Weapons:", &lblWeapons, "lblWeapons"},
        {"Tubes:", &lblTubes, "lblTubes", &lblTB, "lblTB"},
        {"Torpedos:", &lblFish, "lblFish", &lblNTB, "lblNTB"},
        {"Damage:", &lblDamage, "lblDamage"},
        {"Crew:", &lblCrew, "lblCrew"},
    });
    TitleLabel(f, "lblFuelTitle", "Fuel:", 6, 128, 40);
    lblEleN = ValueLabel(f, "lblEleN", 50, 128, 200);

    frCargo = new platform::Frame(this, "frCargo", "Cargo");
    frCargo->setGeometry(0, 220, kFrameWidth, 120);
    f = frCargo;
    // Two columns, each value beside its caption.
    AddLabelColumn(f, {6, 18, 84, 74}, {
        {"Colonists:", &lblEleC, "lblEleC"},
        {"Supplies:", &lblEleS, "lblEleS"},
        {"Megacredits:", &lblCash, "lblCash"},
        {"Duranium:", &lblEleD, "lblEleD"},
        {"Tritanium:", &lblEleT, "lblEleT"},
    });
    TitleLabel(f, "lblMolTitle", "Molybdenum:", 168, 18, 88);
    lblEleM = ValueLabel(f, "lblEleM", 258, 18, 68);
    TitleLabel(f, "lblCargoTitle", "Total:", 168, 36, 40);
    lblTotalCargo = ValueLabel(f, "lblTotalCargo", 210, 36, 116);
    cmdLoadTorp = TextButton(f, "cmdLoadTorp", "<- Load", "Press R or r  to activate", 168, 58, 70);

    frOrders = new platform::Frame(this, "frOrders", "Orders");
    frOrders->setGeometry(0, 342, kFrameWidth, 150);
    f = frOrders;
    TitleLabel(f, "lblMisTitle", "Mission:", 6, 18, 60);
    lblMIssion = ValueLabel(f, "lblMIssion", 70, 18, 254);
    lblMIssion->setToolTip("Click to change mission");
    TitleLabel(f, "lblTargetTitle", "ID Target : ", 6, 36, 70);
    lblIdTargetMision = ValueLabel(f, "lblIdTargetMision", 80, 36, 60);
    TitleLabel(f, "lblFcTitle", "Friendly code:", 150, 36, 90);
    lblFcode = ValueLabel(f, "lblFcode", 244, 36, 60);
    lblFcode->setToolTip("Click to change Friendly Code.");
    TitleLabel(f, "lblEnemyTitle", "Primary enemy:", 6, 58, 100);
    cbEnemy = new platform::ComboBox(f, "cbEnemy");
    // A style or font that needs more than 22 pixels gets its own minimum height, so the text is
    // not cut off.
    cbEnemy->setGeometry(110, 56, 150, std::max(22, cbEnemy->minimumSizeHint().height()));
    cbWarp = new platform::ComboBox(f, "cbWarp");
    // Index and item data are both the warp number, 0 to 9. The handler reads the item data, so
    // that is the value that must stay right if the list is ever reordered.
    for (int w = 0; w <= 9; ++w) {
        cbWarp->AddItem(QStringLiteral("Warp %1").arg(w));
        cbWarp->SetItemData(w, w);
    }
    cbWarp->setGeometry(6, 84, 90, std::max(22, cbWarp->minimumSizeHint().height()));
    cbWarpCircles = new platform::CheckBox(f, "cbWarpCircles", "Display");
    cbWarpCircles->setGeometry(104, 84, 70, 20);
    cbWarpCirclesAll = new platform::CheckBox(f, "cbWarpCirclesAll", "All ships");
    cbWarpCirclesAll->setGeometry(176, 84, 76, 20);
    cbOddWarpCircles = new platform::CheckBox(f, "cbOddWarpCircles", "Only odd");
    cbOddWarpCircles->setGeometry(254, 84, 74, 20);
    cmdNote = TextButton(f, "cmdNote", "Note", nullptr, 6, 114, 50);

    frWaypoint = new platform::Frame(this, "frWaypoint", "Waypoint Info");
    frWaypoint->setGeometry(0, 494, kFrameWidth, 130);
    f = frWaypoint;
    AddLabelColumn(f, {6, 18, 74, 246}, {
        {"Location:", &lblLocation, "lblLocation"},
        {"Waypoint:", &lblWaypoint, "lblWaypoint"},
        {"Distance:", &lblDistance, "lblDistance"},
        {"ETA:", &lblETA, "lblETA"},
        {"Fuel usage:", &lblBurn, "lblBurn"},
        {"Mass:", &lblMass, "lblMass"},
    });

    frButtons = new platform::Frame(this, "frButtons");
    frButtons->setGeometry(0, 626, kFrameWidth, 36);
    f = frButtons;
    cmdD = TextButton(f, "cmdD", "&D", "Detect minerals on the surface and in the ground", 4, 8);
    cmdV = TextButton(f, "cmdV", "&V", "Visual scan of ship at current waypoint", 40, 8);
    cmdC = TextButton(f, "cmdC", "&C", nullptr, 76, 8);
    cmdT = TextButton(f, "cmdT", "&T", nullptr, 112, 8);
    cmdJettison = TextButton(f, "cmdJettison", "&J", nullptr, 148, 8);
    cmdX = TextButton(f, "cmdX", "&X", "Go to another ship in the waypoint map window", 184, 8);

    // Off until checkIfLoadButtonMaybeEnabled finds a planet to load from. Both states are set
    // because the r key asks whether the button is enabled.
    cmdLoadTorp->setVisible(false);
    cmdLoadTorp->setEnabled(false);

    connect(cmdClose, &QPushButton::clicked, this, &frmShip::cmdClose_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmShip::cmdHelp_Click);
    connect(spnShip, &platform::SpinButton::SpinUp, this, &frmShip::spnShip_SpinUp);
    connect(spnShip, &platform::SpinButton::SpinDown, this, &frmShip::spnShip_SpinDown);
    connect(cmdB, &QPushButton::clicked, this, &frmShip::cmdB_Click);
    connect(cmdP, &QPushButton::clicked, this, &frmShip::cmdP_Click);
    connect(cmdS, &QPushButton::clicked, this, &frmShip::cmdS_Click);
    connect(cmdL, &QPushButton::clicked, this, &frmShip::cmdL_Click);
    connect(cmdSurvey, &QPushButton::clicked, this, &frmShip::cmdSurvey_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmShip::cmdFind_Click);
    connect(cmdLongWP, &QPushButton::clicked, this, &frmShip::cmdLongWP_Click);
    connect(cmdFact, &QPushButton::clicked, this, &frmShip::cmdFact_Click);
    connect(cmdChart, &QPushButton::clicked, this, &frmShip::cmdChart_Click);
    connect(cmdInfo, &QPushButton::clicked, this, &frmShip::cmdInfo_Click);
    connect(cmdNote, &QPushButton::clicked, this, &frmShip::cmdNote_Click);
    connect(cmdD, &QPushButton::clicked, this, &frmShip::cmdD_Click);
    connect(cmdV, &QPushButton::clicked, this, &frmShip::cmdV_Click);
    connect(cmdC, &QPushButton::clicked, this, &frmShip::cmdC_Click);
    connect(cmdT, &QPushButton::clicked, this, &frmShip::cmdT_Click);
    connect(cmdJettison, &QPushButton::clicked, this, &frmShip::cmdJettison_Click);
    connect(cmdLoadTorp, &QPushButton::clicked, this, &frmShip::cmdLoadTorp_Click);
    // The lists report a choice through Click. It also comes when the screen selects a ship's own
    // values, which is why both handlers compare with the record before they write.
    connect(cbWarp, &platform::ComboBox::Click, this, &frmShip::cbWarp_Change);
    connect(cbEnemy, &platform::ComboBox::Click, this, &frmShip::cbEnemy_Change);
    connect(cbWarpCircles, &platform::CheckBox::Click, this, &frmShip::cbWarpCircles_Click);
    connect(cbWarpCirclesAll, &platform::CheckBox::Click, this, &frmShip::cbWarpCircles_Click);
    connect(cbOddWarpCircles, &platform::CheckBox::Click, this, &frmShip::cbWarpCircles_Click);
    connect(lblMIssion, &Label::Click, this, &frmShip::lblMIssion_Click);
    connect(lblName, &Label::Click, this, &frmShip::lblName_Click);
    connect(lblFcode, &Label::Click, this, &frmShip::lblFcode_Click);
    // The local map: waypoint clicks and arrow keys, the ship-pick map, the two locks.
    PicMap->setFocusPolicy(Qt::StrongFocus);
    // The map's input goes to free functions that take the picture box, so the screen itself keeps
    // no waypoint logic.
    connect(PicMap, &platform::PictureBox::MouseDown, this,
            [this](int button, int shift, int x, int y) { ShipMapMouseDown(*PicMap, button, shift, x, y); });
    // A callback and not a signal: the key code is passed by reference, so the map function can
    // change it.
    PicMap->KeyDown = [this](int& keyCode, int shift) { ShipMapKeyDown(*PicMap, keyCode, shift); };
    connect(cmdX, &QPushButton::clicked, this, [this] { ShipMapPickButton(*PicMap); });
    connect(cmdLock, &QPushButton::clicked, this, [this] { ShipMapLockOnCursor(*PicMap); });
    connect(cmdUFO, &QPushButton::clicked, this, [this] { ShipMapLockOnMarker(*PicMap); });
    // Must stay last: it takes the geometry of the controls as placed above, and cmdResize_Click
    // scales from that record. A control added after it would be missing from the record.
    design_.Record(*this);
}

// --- loading, layout, closing -------------------------------------------------------

void frmShip::Form_Load() {
    // Form_Resize lays out only while ShipScreenSizing is 0, so a placement that changed the
    // window is followed by a layout of its own.
    if (PlaceSizableScreen(*this, CurrentPreferences().WindowPlacement[kSlotShip], ShipScreenSizing).changed) cmdResize_Click();
    MarkOpen(Screen::Ship);
    ships::UpdateShipPicture(kTickPath, kPictureReset);
    imgShip->ClearPicture();
    // The list is filled while the form loads, before a ship's enemy is selected in it.
    FillEnemyCombo();
    SetBackColor(CurrentPreferences().DarkWindowsOption != 0 ? platform::ColorFromValue(0) : QColor(64, 64, 64));
    if (Dialog().PickedId != kPickedIdScreenOpening) cmdResize->Press();
}

// Puts the window back to its default size, grown with the text size, and lays it out once.
void frmShip::cmdNorm_Click() {
    // A maximized or minimized window has to become normal first, or the new width and height
    // would not be the ones shown.
    SetState(platform::WindowState::Normal);
    const QSize size = DefaultScreenSize({kDefaultWidth, kDefaultHeight}, kFrameWidth, TextFactor());
    // SetWidth and SetHeight can each raise a resize. While the flag is 1 Form_Resize ignores
    // them, so no layout is made for the half-changed size and the single call below does the
    // work.
    ShipScreenSizing = 1;
    SetWidth(size.width());
    SetHeight(size.height());
    ShipScreenSizing = 0;
    cmdResize_Click();
    TookDefaultSize();
}

// The text size of the options, as far as the screen's height lets the
// column of frames grow with it.
double frmShip::TextFactor() const {
    return ScreenCappedTextFactor(*this, CurrentPreferences().WindowScalePercents[traits().scaleIndex],
                                  kDesignColumnHeight);
}

// The one layout routine: it scales the controls, raises the window to its least size, cuts it to
// the screen, then places the map at the left and the frames at the right. The order matters,
// because each step measures what the one before it has set.
void frmShip::cmdResize_Click() {
    if (RetookDefaultSize()) return;
    // Comes before the measuring below, since the least size is taken from the frames and labels
    // as scaled for the current text size.
    design_.Apply(*this, TextFactor());
    // The least size holds the column of frames; on a small screen the
    // screen's room is the least.
    const int outerHeight = Height() - platform::PixelsToTwips(ScaleHeight());
    // What the window's border adds around the client area, in twips. The least size is set for
    // the whole window, while the controls are measured inside it.
    const int outerWidth = Width() - platform::PixelsToTwips(ScaleWidth());
    // At 100 % the button frame ends at 662, so the client area needs 666 pixels; a larger text
    // factor pushes the frame down and the least height with it.
    int leastHeight = std::max(kMinimumHeight, outerHeight + platform::PixelsToTwips(frButtons->y() + frButtons->height() + 4));
    // Beside the column, the map as wide as the labels over it reach, and at
    // a larger text size as wide as at the design size.
    const int margin = platform::TwipsToPixels(10);
    // In Qt right() is the last pixel inside a rectangle, so 1 is added to get the width taken up.
    // At 100 % the note light spans 284 to 295, which gives 296.
    const int over = std::max({lblName->geometry().right(), lblID->geometry().right(), ledNOTE->geometry().right()}) + 1;
    const int map = LeastMapWidth(kDesignMapWidth, kFrameWidth, frButtons->width(), over);
    // The largest of three demands wins: the fixed minimum, the column with at least 160 pixels
    // beside it, and the column with the map width just worked out and a margin on each side.
    int leastWidth = std::max({kMinimumWidth, outerWidth + platform::PixelsToTwips(frButtons->width() + 160),
                               outerWidth + platform::PixelsToTwips(margin + map + margin + frButtons->width())});
    if (const auto room = platform::ScreenRoom(*this)) {
        // Without this cap a large text size could ask for more than the screen has, and the two
        // steps below would pull the window in opposite directions.
        leastHeight = std::min(leastHeight, platform::PixelsToTwips(room->height()));
        leastWidth = std::min(leastWidth, platform::PixelsToTwips(room->width()));
    }
    // Setting a size may bring another layout through Form_Resize. That settles, because a size
    // already within the limits is not set again.
    if (Height() < leastHeight) SetHeight(leastHeight);
    if (Width() < leastWidth) SetWidth(leastWidth);
    if (const auto room = platform::ScreenRoom(*this)) {  // never larger than the screen
        if (Height() > platform::PixelsToTwips(room->height())) SetHeight(platform::PixelsToTwips(room->height()));
        if (Width() > platform::PixelsToTwips(room->width())) SetWidth(platform::PixelsToTwips(room->width()));
    }
    platform::Frame* frames[] = {frImageButtons, frSpecs, frCargo, frOrders, frWaypoint, frButtons};
    // Hidden while the map is resized and they are moved, so they are not painted at their old
    // places over the new map.
    for (auto* frame : frames) frame->setVisible(false);
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotShip];
    // Compared with the stored placement, not with the size before this call. A smaller window
    // uncovers what was behind it, so the chart is asked to redraw at the end.
    const bool shrank = Height() < slot.Height || Width() < slot.Width;
    const int inner = ScaleWidth();
    // The map takes what the column leaves. With a client width of 720, a margin of 1 and the
    // column at 330 it is 720 - 1 - 330 - 1 = 388 wide. The lower limit of 1 keeps a very small
    // window from giving a zero or negative size.
    PicMap->resize(std::max(1, inner - margin - frButtons->width() - margin),
                   std::max(1, ScaleHeight() - margin - PicMap->y()));
    // Aligned to the right edge: in the same example the frames start at 720 - 330 - 1 = 389, one
    // pixel after the map. Their y stays as scaled.
    for (auto* frame : frames) frame->move(inner - frame->width() - margin, frame->y());
    for (auto* frame : frames) frame->setVisible(true);
    LayoutPercent = CurrentPreferences().WindowScalePercents[traits().scaleIndex];
    // The map has a new size, so its picture must be drawn again; before the first ship is read
    // there is nothing to draw.
    if (ShowsLoadedShip()) ships::DrawShipScanMap();
    if (shrank) RequestChartRedraw();
}

void frmShip::Form_Resize() {
    // A nonzero flag means code is setting the size and will lay out by itself afterwards.
    if (ShipScreenSizing == 0) cmdResize->Press();
}

void frmShip::SavePlacement() { StoreWindowPlacement(*this, CurrentPreferences().WindowPlacement[kSlotShip]); }

void frmShip::Form_Activate() { Shell().WindowActivatedFlag = 1; }
// Leaving the screen stores its place, so it is kept even if the window is never closed by its own
// button.
void frmShip::Form_Deactivate() { SavePlacement(); }

// The waypoint and task windows belong to the ship shown here and go when it does.
void frmShip::CloseCompanions() {
    if (IsScreenLoaded(Screen::Waypoint)) {
        // The mark and the window can disagree, so the window is unloaded only if it exists, and
        // the mark is cleared either way.
        if (frmWayPoint::IsLoaded()) frmWayPoint::UnloadDefault();
        MarkUnloaded(Screen::Waypoint);
    }
    if (IsScreenLoaded(Screen::Task)) tools::UnloadTaskWindow();
}

// Writes the ship before anything is hidden, then hides the form without unloading it, so the
// controls and the ship stay for the next opening.
void frmShip::cmdClose_Click() {
    WriteShownShip();
    Hide();
    MarkHidden(Screen::Ship);
    CloseCompanions();
    SavePlacement();
    RequestChartRedraw();
}

void frmShip::Form_Unload(int& cancel) {
    // An unload can come when no ship is current, and then there is nothing to write.
    if (Records().CurrentShipId > 0) WriteShownShip();
    CloseCompanions();
    PlacedScreen::Form_Unload(cancel);
}

// --- keys -------------------------------------------------------------------------

void frmShip::PressIfEnabled(CommandButton* button) {
    // A key does no more than a click could: with the button disabled it is swallowed without
    // effect.
    if (button->isEnabled()) button->Press();
}

// Asks isHidden and not isVisible: the latter is also false while a parent frame is hidden,
// whereas here only the button's own state counts.
void frmShip::PressIfVisible(CommandButton* button) {
    if (!button->isHidden()) button->Press();
}

// Returns true for the two keys it uses up, and false for the rest, so that they can still arrive
// as characters in Form_KeyPress.
bool frmShip::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else if (keyCode == platform::vbKeyEscape) {
        cmdClose->Press();
    } else {
        return false;
    }
    return true;
}

// Every key of the map is the screen's own, also while its button is
// disabled or hidden: none reaches the enemy or warp list with the focus as
// a search that would give the ship an order. Other keys go on to the control.
bool frmShip::Form_KeyPress(int& keyAscii) {
    // The C function tolower is defined only for values of an unsigned char and EOF, so anything
    // outside 0 to 255 is turned away first.
    if (keyAscii < 0 || keyAscii > 255) return false;
    switch (std::tolower(keyAscii)) {
        case 'd': PressIfEnabled(cmdD); break;
        case 'v': PressIfEnabled(cmdV); break;
        case 'l': PressIfEnabled(cmdL); break;
        case 'x': PressIfEnabled(cmdX); break;
        case 't': PressIfEnabled(cmdT); break;
        case 'c': PressIfEnabled(cmdC); break;
        case 'j': PressIfEnabled(cmdJettison); break;
        // The keys e and w only move the focus to a list; the order is given by the choice made
        // there.
        case 'e': cbEnemy->setFocus(); break;
        case 'w': cbWarp->setFocus(); break;
        // The name and the friendly code are changed by clicking labels, which have no button to
        // press, so the handlers are called directly.
        case 'n': lblName_Click(); break;
        case 'f': lblFcode_Click(); break;
        case '\'': cmdNote_Click(); break;
        case 'g': cmdClose->Press(); break;
        case 'h': case '?': cmdHelp->Press(); break;
        case 'z': cmdChart->Press(); break;
        case 'o': cmdLongWP->Press(); break;
        case 'u': cmdUFO->Press(); break;
        case 'a': cmdNorm->Press(); break;
        case 's': PressIfVisible(cmdS); break;
        case 'b': PressIfVisible(cmdB); break;
        case 'p': PressIfVisible(cmdP); break;
        case 'i': cmdLock->Press(); break;
        case 'k': PressIfVisible(cmdFact); break;
        case '*': cmdFind->Press(); break;
        case 'q': PressIfVisible(cmdSurvey); break;
        case '+': StepShip(true); break;
        case '-': StepShip(false); break;
        // Loading has its own test, but with the same effect: when nothing can be loaded the key
        // is still consumed.
        case 'r': if (cmdLoadTorp->isEnabled()) cmdLoadTorp_Click(); break;
        default: return false;
    }
    return true;
}

// --- stepping ---------------------------------------------------------------------

void frmShip::spnShip_SpinUp() { StepShip(true); }
void frmShip::spnShip_SpinDown() { StepShip(false); }

// Goes to the neighbouring own ship. If the search comes back to the same ship, or the switch is
// refused, nothing is repainted.
void frmShip::StepShip(bool next) {
    const std::int16_t current = Records().CurrentShipId;
    const std::int16_t to = StepOwnShip(next ? StepDirection::Next : StepDirection::Previous, current, Tables().ships);
    if (to == current || !ships::MakeShipCurrent(to)) return;
    // In Qt repaint() draws at once instead of waiting for the event loop, so these parts keep up
    // while the player steps quickly.
    lblID->repaint();
    lblName->repaint();
    frSpecs->repaint();
}

// --- buttons to other windows -----------------------------------------------------

void frmShip::cmdHelp_Click() { ShowHelpContents(kHelpTopic); }

namespace {

void SetPlanetScreenPlanet() { planets::SetPlanetScreenPlanet(CurrentRecords().CurrentPlanetId); }

// The open starbase screen follows the switch itself; a planet with a base
// and the starbase screen not open: the build order window is closed.
void CloseBuildOrderWithoutBaseScreen(std::int16_t p) {
    if (PlanetEntryOf(p).BaseRecordIndex <= 0 || IsOpen(Screen::Starbase)) return;
    MarkHidden(Screen::Starbase);
    starbases::CloseBuildOrderWindow();  // commits, so its money is not lost
}

}  // namespace

// Opens the planet at the ship's position whoever owns it, since no owner is passed to the search.
// An open planet screen is only switched and brought forward; a closed one is marked, shown,
// refreshed and then set to the planet.
void frmShip::cmdP_Click() {
    const ShipRecord& ship = Records().WorkShip;
    const std::int16_t p = PlanetAt(Tables().planets, ship.X, ship.Y, PlanetPick::Last);
    if (p == 0) return;
    planets::MakePlanetCurrent(p);  // an open planet screen follows
    if (!IsOpen(Screen::Planet)) {
        MarkOpen(Screen::Planet);
        planets::LoadPlanetScreen().Show();
        planets::RefreshPlanetScreen();
        SetPlanetScreenPlanet();
    }
    // Runs after the switch and outside the branch above, so it also applies when the planet
    // screen was already open.
    CloseBuildOrderWithoutBaseScreen(p);
    planets::LoadPlanetScreen().activateWindow();
}

void frmShip::cmdB_Click() {
    starbases::CloseBuildOrderWindow();  // commits into the base it was opened for
    const ShipRecord& ship = Records().WorkShip;
    const std::int16_t p = PlanetAt(Tables().planets, ship.X, ship.Y, PlanetPick::Last, std::nullopt, true);
    if (p == 0) return;
    planets::MakePlanetCurrent(p);  // an open planet screen follows
    MarkOpen(Screen::Starbase);
    // Refreshed before it is shown, so the window does not come up with the figures of the base
    // shown before.
    starbases::RefreshBaseScreen();
    platform::Form& base = starbases::LoadBaseScreen();
    base.Show();
    base.activateWindow();
}

// Chooses between two transporters. An own planet here wins and opens the planet transporter;
// otherwise a planet of another owner, or of none, opens the ship-side one. With no planet at this
// place nothing is opened or refreshed.
void frmShip::cmdC_Click() {
    const ShipRecord& ship = Records().WorkShip;
    const std::int16_t own = PlanetAt(Tables().planets, ship.X, ship.Y, PlanetPick::Last, CurrentPlayer());
    std::int16_t foreign = 0;
    for (int p = 1; p <= kMaxPlanetId; ++p) {
        const PlanetEntry& e = Tables().planets[static_cast<std::size_t>(p)];
        // An unowned planet counts as foreign too, because only the player's own are left out.
        // Should several match, the highest id remains.
        if (e.X == ship.X && e.Y == ship.Y && e.Owner != CurrentPlayer()) foreign = static_cast<std::int16_t>(p);
    }
    if (own > 0) {
        planets::MakePlanetCurrent(own);  // an open planet screen follows
        if (!IsOpen(Screen::Planet)) CloseBuildOrderWithoutBaseScreen(own);
        MarkOpen(Screen::PlanetTransfer);
        ships::ShowPlanetTransporter();
    } else if (foreign > 0) {
        // The sign tells the window that the target is a planet and not a ship: planet 42 is
        // passed as -42.
        ships::ShowShipTransporter(static_cast<std::int16_t>(-foreign), {});  // a planet is named by the window
    } else {
        return;
    }
    // The transfer may have changed the ship's cargo, and with it the mass and fuel use, so the
    // screen, the navigation figures and the other windows are all brought up to date.
    ships::RefreshShipScreen();
    ships::ShowShipNavigation();
    shell::FollowOrder();
}

// Works only for an own planet at this position, as building is an order to the planet.
void frmShip::cmdFact_Click() {
    const ShipRecord& ship = Records().WorkShip;
    const std::int16_t p = PlanetAt(Tables().planets, ship.X, ship.Y, PlanetPick::First, CurrentPlayer());
    if (p == 0) return;
    planets::MakePlanetCurrent(p);  // the open planet and starbase screens follow
    planets::ShowStructures();
    // Building spends what the planet holds, so screens already open are refreshed; closed ones
    // are left closed.
    if (IsOpen(Screen::Planet)) planets::RefreshPlanetScreen();
    if (IsOpen(Screen::Starbase)) starbases::RefreshBaseScreen();
    MarkUnloaded(Screen::Structures);
}

// Takes a planet of any owner, but needs a full planet record; a planet known only by its table
// entry has nothing to survey.
void frmShip::cmdSurvey_Click() {
    const ShipRecord& ship = Records().WorkShip;
    const std::int16_t p = PlanetAt(Tables().planets, ship.X, ship.Y, PlanetPick::First);
    if (p == 0 || PlanetEntryOf(p).PlanetRecordIndex <= 0) return;
    planets::MakePlanetCurrent(p);
    // The survey uses the current planet, which has just changed, so an open planet screen is put
    // away and marked hidden together.
    if (IsOpen(Screen::Planet)) {
        HideScreenWindow(Screen::Planet);
        MarkHidden(Screen::Planet);
    }
    planets::ShowSurvey();
    planets::DisableSurveySpin();  // the survey follows the ship screen, not the planet screen
}

// Finds an own planet here that has a record, keeping the highest id if several match. The planet
// is passed on directly and does not become the current one.
void frmShip::cmdD_Click() {
    const ShipRecord& ship = Records().WorkShip;
    std::int16_t p = 0;
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const PlanetEntry& e = Tables().planets[static_cast<std::size_t>(id)];
        if (e.X == ship.X && e.Y == ship.Y && e.Owner == CurrentPlayer() && e.PlanetRecordIndex > 0)
            p = static_cast<std::int16_t>(id);
    }
    if (p == 0) return;
    planets::ShowMineralDetection(p);
}

// Switches to another ship at the same place. One candidate is taken at once, several go through
// the picker, which can also answer with the fleet entry.
void frmShip::cmdS_Click() {
    if (IsOpen(Screen::Waypoint)) UpdateWaypointWindow();
    const std::int16_t current = Records().CurrentShipId;
    const ShipEntry& here = TableEntry(current);
    std::int16_t count = 0;
    std::int16_t last = 0;
    // Fills count and last by reference. The value in last is used only when count is 1, where it
    // is the single ship found.
    CountShipsAt(here.X, here.Y, 1, 0, count, last);
    std::int16_t target = 0;
    if (count > 1) {
        const ships::ShipPick pick = ships::PickShip("xjump2X", current);
        // The fleet entry is an answer without a ship, so it is dealt with before pick.ship is
        // looked at.
        if (pick.fleetOrder) {
            ShowFleetScreen(current);
            return;
        }
        target = pick.ship;
    } else if (count == 1) {
        target = last;
    }
    // A cancelled pick gives 0, and a lone ship here may be the current one itself; in both cases
    // the screen stays as it is.
    if (target > 0 && target != current && IsShownShip(Tables(), CurrentPlayer(), target)) ships::MakeShipCurrent(target);
}

// Opens the ship transporter for another ship at this place. With several the picker supplies both
// the ship and its text; with one the text has to be put together here, since no row was chosen.
void frmShip::cmdT_Click() {
    const std::int16_t current = Records().CurrentShipId;
    const ShipEntry& here = TableEntry(current);
    std::int16_t count = 0;
    std::int16_t last = 0;
    CountShipsAt(here.X, here.Y, 0, 0, count, last);
    std::int16_t target = 0;
    std::string targetText;
    if (count > 1) {
        const ships::ShipPick pick = ships::PickShip("StransX");
        target = pick.ship;
        targetText = pick.target;
    } else if (count == 1) {
        target = last;
        const ShipEntry& other = TableEntry(last);
        if (IsShownShip(Tables(), CurrentPlayer(), last)) {
            // An own ship's name is in its record, which is read into the second working copy so
            // that the current ship in WorkShip is not disturbed.
            ReadShip2(other.RecordIndex);
            targetText = Records().WorkShip2.Name;
        } else {
            std::string name;
            const ContactTable& contacts = CurrentContacts();
            // Contacts are numbered from 1. The count is capped at kMaxContacts, so a larger value
            // cannot lead past the table.
            for (int k = 1; k <= std::min<int>(contacts.count, kMaxContacts); ++k)
                if (contacts.entries[static_cast<std::size_t>(k)].Id == last) name = contacts.entries[static_cast<std::size_t>(k)].Name;
            // A foreign ship without a named contact is shown under its owner's race name.
            if (name.empty()) name = Trim(RaceName(other.Owner, 1));
            targetText = name + " [" + StrForm(last) + " ]";
        }
    } else {
        return;
    }
    // The picker gives 0 when the player backs out, and then nothing needs refreshing.
    if (target > 0) {
        ships::ShowShipTransporter(target, targetText);
        ships::RefreshShipScreen();
        ships::ShowShipNavigation();
        shell::FollowOrder();
    }
}

// Scans a ship at the ship's own position: a single one directly, one of several through the
// picker. With none there, or nothing picked, no window opens.
void frmShip::cmdL_Click() {
    const ShipRecord& ship = Records().WorkShip;
    std::int16_t count = 0;
    std::int16_t last = 0;
    CountShipsAt(ship.X, ship.Y, 0, 0, count, last);
    std::int16_t scanned = 0;
    if (count > 1) scanned = ships::PickShip("vscanslX").ship;
    else if (count == 1) scanned = last;
    else return;
    if (scanned > 0) ships::ShowVisualScan(scanned);
}

// The waypoint is kept as an offset from the ship, so the place to search is the sum: a ship at
// (1000, 2000) with the offset (30, -40) looks at (1030, 1960). The sums are computed as int,
// hence the casts back.
void frmShip::cmdV_Click() {
    const ShipRecord& ship = Records().WorkShip;
    std::int16_t count = 0;
    std::int16_t last = 0;
    CountShipsAt(static_cast<std::int16_t>(ship.X + ship.WaypointDx), static_cast<std::int16_t>(ship.Y + ship.WaypointDy),
                 0, 1, count, last);
    std::int16_t scanned = 0;
    if (count > 1) scanned = ships::PickShip("vscansX").ship;
    else if (count == 1) scanned = last;
    if (scanned > 0) ships::ShowVisualScan(scanned);
    platform::RunPendingEvents();
    PlaySoundEffect(14);
}

void frmShip::cmdJettison_Click() {
    PlaySoundEffect(2);
    ships::ShowJettison();
    // Cargo thrown out lowers the mass, so the navigation figures are worked out again along with
    // the cargo.
    ships::RefreshShipScreen();
    ships::ShowShipNavigation();
    shell::FollowOrder();
}

void frmShip::cmdInfo_Click() { ships::ShowTransferList(); }

void frmShip::cmdNote_Click() { messages::ShowShipNoteWindow(Records().CurrentShipId); }

void frmShip::cmdFind_Click() {
    PlaySoundEffect(2);
    tools::ShowFinder();
}

void frmShip::cmdChart_Click() {
    if (!IsOpen(Screen::Chart)) PlaySoundEffect(4);
    chart::FindOnChart(1, Records().CurrentShipId);
    // The chart was perhaps behind this screen: the player asked to see it.
    chart::BringChartForward();
}

void frmShip::cmdLongWP_Click() {
    // Marked first, since CloseCompanions goes by such marks when it decides what to close with
    // this screen.
    MarkOpen(Screen::Waypoint);
    OpenWaypointWindow();
}

// --- orders -----------------------------------------------------------------------

// The ship is written and every open window follows the order.
void frmShip::AfterOrder() {
    // The write comes first: a window that follows the order by reading the stored ship would
    // otherwise show the old values.
    WriteShownShip();
    shell::FollowOrder();
}

// Showing a ship selects its own warp: that is no order, nothing is written.
void frmShip::cbWarp_Change() {
    // Set while code fills or changes the list, so such changes are not taken for the player's.
    if (platform::IsNoLoop(*cbWarp)) return;
    ShipRecord& ship = Records().WorkShip;
    // A negative index means nothing is selected, and asking for its item data would be
    // meaningless; the order of the tests keeps that from happening.
    if (Records().CurrentShipId != 0 && cbWarp->ListIndex() >= 0 && cbWarp->ItemData(cbWarp->ListIndex()) != ship.Warp) {
        if (SetShipWarp(ship, cbWarp->ItemData(cbWarp->ListIndex()))) {
            PlaySoundEffect(3);
            // Speed decides the arrival time and the fuel used, so these are shown anew before the
            // ship is written.
            ships::ShowShipNavigation();
            WriteShownShip();
            shell::FollowOrder();
        }
    }
    // Runs whether or not an order was given, because the map has to show the circles for the warp
    // now selected.
    cbWarpCircles_Click();
}

// Shared by the three check boxes and the warp list. It only redraws the map and writes nothing.
void frmShip::cbWarpCircles_Click() {
    if (ShowsLoadedShip()) ships::DrawShipScanMap();
}

void frmShip::FillEnemyCombo() {
    // Holds until the function returns. Without it, selecting "None" below could reach
    // cbEnemy_Change as a choice and set the current ship's enemy to 0.
    platform::NoLoop guard(*cbEnemy);
    cbEnemy->Clear();
    cbEnemy->AddItem("None");
    cbEnemy->SetItemData(0, 0);
    cbEnemy->SetListIndex(0);
    // With "None" at 0 each race lands at the index equal to its number, and its item data is the
    // same number.
    for (int race = 1; race <= kMaxRace; ++race) {
        cbEnemy->AddItem(FromAnsi(RaceName(static_cast<std::int16_t>(race), 3)));
        cbEnemy->SetItemData(race, race);
    }
}

void frmShip::cbEnemy_Change() {
    if (platform::IsNoLoop(*cbEnemy)) return;
    // No ship to give the order to, or nothing selected in the list.
    if (Records().CurrentShipId == 0 || cbEnemy->ListIndex() < 0) return;
    const int enemy = cbEnemy->ItemData(cbEnemy->ListIndex());
    // Showing a ship selects its own enemy: nothing to write then.
    if (enemy == Records().WorkShip.PrimaryEnemy) return;
    // A false result means the working copy was not given a new enemy, so there is nothing to
    // write or announce.
    if (!SetShipEnemy(Records().WorkShip, enemy)) return;
    AfterOrder();
}

void frmShip::lblMIssion_Click() { ChangeShipMission(); }

// The tow's ship is picked among the ships here, the intercept's typed; a
// question left without an answer leaves the mission as it was.
void frmShip::ChangeShipMission() {
    const std::int16_t current = Records().CurrentShipId;
    // Passed to ChooseMission, which calls it when the mission needs a second ship. The current id
    // is captured by value, so the question does not depend on what is current later.
    const auto askTarget = [current](MissionTarget asked) -> std::optional<std::int16_t> {
        if (asked == MissionTarget::Intercept) return shell::AskNumber("Enter Ship ID to Intercept");
        const std::int16_t towed = ships::PickShip("towX", current).ship;
        // The picker answers 0 for no ship; turned into an empty optional, it counts as a question
        // left unanswered.
        return towed != 0 ? std::optional(towed) : std::nullopt;
    };
    // Every question is asked before the working copy is touched, so backing out at any point
    // needs no undoing.
    const auto choice = ChooseMission(ships::AskMission(), askTarget);
    if (!choice || IsNoMissionChange(*choice)) return;
    ShipRecord& ship = Records().WorkShip;
    switch (ApplyMissionAnswer(ship, choice->answer)) {
        case MissionFollowUp::PickTowTarget: {
            const auto warning = ApplyTowTarget(ship, choice->target, current, Tables().ships);
            // The number shown is read from the ship after the target was applied, not from the
            // player's answer, so the label agrees with the record.
            if (ship.TowTarget > 0) lblIdTargetMision->SetCaption(QString::number(ship.TowTarget));
            if (warning) shell::ShowWarningWindow(*warning);
            break;
        }
        case MissionFollowUp::AskInterceptTarget: {
            const std::int16_t n = choice->target;
            if (IsShipId(n)) lblIdTargetMision->SetCaption(QString::number(n));
            if (ApplyInterceptTarget(ship, n, current, Tables().ships)) {
                // The chart needs a new drawing only if it shows waypoints; the local map is
                // redrawn in either case.
                if (chart::ChartShowsWaypoints()) RequestChartRedraw();
                ships::DrawShipScanMap();
            }
            break;
        }
        case MissionFollowUp::None: break;
    }
    // Joined to a named string, not to the temporary: g++ 12 at -O3 warns
    // falsely (-Wstringop-overflow) inside the insert that " " + a temporary
    // string inlines.
    const std::string mission = ShipMissionName(ship.Mission);
    lblMIssion->SetCaption(PlainCaption(" " + mission));
    // A tow or an intercept can alter the mass or the course, so distance, time and fuel are shown
    // again before the order is written.
    ships::ShowShipNavigation();
    AfterOrder();
}

// Cancelled or closed, the dialog leaves the name as it is.
void frmShip::lblName_Click() {
    ShipRecord& ship = Records().WorkShip;
    // The dialog is given the record's name length. A cancel yields the present name, so the lines
    // below run in every case and then write the same name again.
    const std::string typed =
        shell::AskText("Enter the new ship name for this vessel:", ship.Name, static_cast<int>(kShipNameLength))
            .value_or(ship.Name);
    SetShipName(ship, typed);
    lblName->SetCaption(PlainCaption(ship.Name));
    WriteShownShip();
    // The finder lists ships by name and is refreshed separately, ahead of the windows that follow
    // orders.
    tools::RefreshFinderShips();
    shell::FollowOrder();
}

// The code typed becomes the ship's, upper-cased, with the hyperjump mark
// set for "HYP"; cancelled, or answered with the code shown, the code stays
// as it was, in its case.
void frmShip::lblFcode_Click() {
    ShipRecord& ship = Records().WorkShip;
    if (const auto code = ships::AskFriendlyCode(ships::CodeFor::Ship, ship.FriendlyCode, this)) {
        SetShipFriendlyCode(ship, *code);
        // The mark in the ship table follows the code both ways: it is set for a hyperjump code
        // and goes back to 0 when the code is changed to another. The id is tested because it is
        // the index.
        if (IsShipId(ship.Id)) Tables().ships[static_cast<std::size_t>(ship.Id)].HyperjumpMark =
            IsHyperjumpCode(ship.FriendlyCode) ? kHyperjumpMark : 0;
    }
    lblFcode->SetCaption(PlainCaption(" " + ship.FriendlyCode));
    WriteShownShip();
    // Read again from the working copy after the write, so the label shows the code as it is held
    // now.
    lblFcode->SetCaption(PlainCaption(" " + Records().WorkShip.FriendlyCode));
    RequestChartRedraw();
    shell::FollowOrder();
}

// Enabled and visible change together, because the mouse needs the one and the r key tests the
// other.
void frmShip::setButtonLoadTorps(bool state) {
    cmdLoadTorp->setEnabled(state);
    cmdLoadTorp->setVisible(state);
    cmdLoadTorp->repaint();
}

void frmShip::checkIfLoadButtonMaybeEnabled() {
    // Switched off first, so that leaving early when no planet qualifies cannot keep the button
    // from the ship shown before.
    setButtonLoadTorps(false);
    const std::int16_t p = LoadingPlanet(Records().WorkShip, Tables().planets, CurrentPlayer());
    if (p == 0) return;
    // The loading window is opened without an argument and works from what is current, so the
    // planet has to be made current before the button is offered. Merely showing a ship at such a
    // planet therefore changes the current planet.
    planets::MakePlanetCurrent(p);
    setButtonLoadTorps(true);
}

// Relies on checkIfLoadButtonMaybeEnabled having made the loading planet current; the disabled
// button and the test in Form_KeyPress keep it from being reached otherwise.
void frmShip::cmdLoadTorp_Click() { starbases::ShowLoadTorpedoes(); }

}  // namespace vk
