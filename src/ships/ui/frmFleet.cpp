/*
 * Lists the player's ships at one map point in battle order and gives orders to the chosen ship or
 * to the whole list. MoveToShip sets the point, FillFleetList rebuilds the lines together with
 * FleetOrder, and ShowSelectedShip turns the chosen line into SelectedShip, where 0 means none.
 * Order buttons change a ship's record through EditShipAsCurrent and then call ShowOrderGiven to
 * refresh the windows. Two things wait in the form between events: a typed friendly code until it
 * is applied, and a copied waypoint until it is pasted.
 */
#include "ships/ui/frmFleet.h"

#include <QEvent>
#include <QFont>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "chart/ui/chart_ops.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/list_lines.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/typed_text.h"
#include "shell/ui/window_placement.h"
#include "ships/fleet.h"
#include "ships/ship_orders.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/ship_window_parts.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {

namespace {

using platform::CheckBox;
using platform::CommandButton;
using platform::FromAnsi;
using platform::PlainCaption;
using platform::Label;
using platform::ToAnsi;

constexpr int kPanelHeight = 150;
constexpr double kLargeText = 10;
constexpr double kNormalText = 8.25;
constexpr std::int16_t kOptionOn = -1;
constexpr const char* kWarpPrompt = "Enter Warp Factor (0-9)";

ShipTable& Ships() { return CurrentRaceTables().ships; }
bool IsOwn(std::int16_t id) { return IsShownShip(CurrentRaceTables(), CurrentPlayer(), id); }
// The id goes into the table as an index without a range check here, so it must already be known
// as a ship's id.
int RecordOf(std::int16_t id) { return Ships()[static_cast<std::size_t>(id)].RecordIndex; }

// Brings a stored option to the two values used here: 0 stays 0 and anything else, such as 1,
// becomes -1.
std::int16_t Normalised(std::int16_t option) { return option != 0 ? kOptionOn : 0; }

CommandButton* ButtonAt(QWidget* parent, const char* name, const QString& caption, int x, int y, int w = 84) {
    return shipui::ButtonAt(parent, name, caption, QRect(x, y, w, 26));
}

Label* LabelAt(QWidget* parent, const char* name, int x, int y, int w, const QString& caption = {}) {
    return shipui::LabelAt(parent, name, QRect(x, y, w, 20), caption);
}

CheckBox* CheckAt(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* box = new CheckBox(parent, name, caption);
    box->setGeometry(x, y, 110, 22);
    return box;
}

// The chart is asked only while it is open.
bool ChartShowsWaypoints() { return IsOpen(Screen::Chart) && chart::ChartShowsWaypoints(); }

}  // namespace

frmFleet::frmFleet() : FormClass(QStringLiteral("frmFleet")) {
    SetCaption(QStringLiteral("Fleet"));
    KeyPreview = true;
    SetScreenOf(*this, Screen::Fleet);
    resize(720, 420);
    lstShip = new platform::ListBox(this, QStringLiteral("lstShip"));
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(kNormalText);
    lstShip->setFont(font);

    panFleet = new platform::Panel(this, QStringLiteral("panFleet"));
    panFleet->resize(700, kPanelHeight);
    lblTopShip = LabelAt(panFleet, "lblTopShip", 8, 4, 260, QStringLiteral("Top ship on list fights first"));
    lblFcodeCaption = LabelAt(panFleet, "lblFcodeCaption", 8, 30, 100, QStringLiteral("&Friendly Code"));
    txtFcode = new platform::TextBox(panFleet, QStringLiteral("txtFcode"));
    txtFcode->setGeometry(112, 28, 60, 24);
    platform::TakeOnlyStorableText(*txtFcode, static_cast<int>(kFriendlyCodeLength));
    // As the label's buddy, the box receives the focus when the label's Alt+F is pressed.
    lblFcodeCaption->setBuddy(txtFcode);
    cmdMission = ButtonAt(panFleet, "cmdMission", QStringLiteral("&Mission"), 8, 58);
    lblMIssion = LabelAt(panFleet, "lblMIssion", 100, 61, 260);
    cmdEnemy = ButtonAt(panFleet, "cmdEnemy", QStringLiteral("&Enemy"), 8, 88);
    lblEnemy = LabelAt(panFleet, "lblEnemy", 100, 91, 260);
    cmdWarp = ButtonAt(panFleet, "cmdWarp", QStringLiteral("&W"), 8, 118, 40);
    cmdShip = ButtonAt(panFleet, "cmdShip", QStringLiteral("Ship"), 52, 118, 40);
    cmdShip->setToolTip(QStringLiteral("Show the chosen ship on the ship screen"));
    cmdGet = ButtonAt(panFleet, "cmdGet", QStringLiteral("Copy"), 370, 28);
    cmdSet = ButtonAt(panFleet, "cmdSet", QStringLiteral("Paste"), 458, 28);
    cmdXY = ButtonAt(panFleet, "cmdXY", QStringLiteral("Enter &X,Y"), 546, 28);
    lblXY = LabelAt(panFleet, "lblXY", 370, 58, 200);
    cmdAppAll = ButtonAt(panFleet, "cmdAppAll", QStringLiteral("&Apply to All"), 370, 84, 120);
    chkSName = CheckAt(panFleet, "chkSName", QStringLiteral("Ship &Names"), 370, 118);
    chkHName = CheckAt(panFleet, "chkHName", QStringLiteral("&Hull Names"), 480, 118);
    chkLarge = CheckAt(panFleet, "chkLarge", QStringLiteral("&Large Text"), 590, 118);
    cmdClose = ButtonAt(panFleet, "cmdClose", QStringLiteral("Close"), 610, 84, 84);
    // Never seen by the player: pressing it from code is how ShowFleetScreen and
    // RefreshFleetScreen have the list rebuilt.
    cmdFill = ButtonAt(this, "cmdFill", QStringLiteral("Fill"), 0, 0, 10);
    cmdFill->setVisible(false);

    // The form watches both controls for focus changes, which decide when a typed code is taken
    // and when it is applied.
    txtFcode->installEventFilter(this);
    lstShip->installEventFilter(this);
    txtFcode->KeyPress = [this](int& keyAscii) { txtFcode_KeyPress(keyAscii); };

    connect(cmdFill, &QPushButton::clicked, this, &frmFleet::cmdFill_Click);
    connect(cmdMission, &QPushButton::clicked, this, &frmFleet::cmdMission_Click);
    connect(cmdEnemy, &QPushButton::clicked, this, &frmFleet::cmdEnemy_Click);
    connect(cmdWarp, &QPushButton::clicked, this, &frmFleet::cmdWarp_Click);
    connect(cmdGet, &QPushButton::clicked, this, &frmFleet::cmdGet_Click);
    connect(cmdSet, &QPushButton::clicked, this, &frmFleet::cmdSet_Click);
    connect(cmdAppAll, &QPushButton::clicked, this, &frmFleet::cmdAppAll_Click);
    connect(cmdXY, &QPushButton::clicked, this, &frmFleet::cmdXY_Click);
    connect(cmdShip, &QPushButton::clicked, this, &frmFleet::cmdShip_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFleet::cmdClose_Click);
    connect(lstShip, &platform::ListBox::Click, this, &frmFleet::lstShip_Click);
    connect(chkSName, &CheckBox::Click, this, &frmFleet::chkSName_Click);
    connect(chkHName, &CheckBox::Click, this, &frmFleet::chkHName_Click);
    connect(chkLarge, &CheckBox::Click, this, &frmFleet::chkLarge_Click);
}

// --- life cycle --------------------------------------------------------------

void frmFleet::Form_Load() {
    const Preferences& prefs = CurrentPreferences();
    {
        // Keeps the two Click handlers from writing preferences and filling the list while the
        // boxes are only being loaded.
        platform::NoLoop a(*chkSName), b(*chkHName);
        chkSName->SetValue(prefs.FleetShipNames != 0 ? 1 : 0);
        chkHName->SetValue(prefs.FleetHullNames != 0 ? 1 : 0);
    }
    // Set without a guard, so a Click raised by the change reaches chkLarge_Click, which gives the
    // list its font.
    chkLarge->SetValue(prefs.FleetLargeText != 0 ? 1 : 0);
    if (prefs.FleetWindowState == kWindowMaximised) SetState(platform::WindowState::Maximized);
    MarkOpen(Screen::Fleet);
    SetCaption(QStringLiteral("Fleet"));
    Form_Resize();
}

void frmFleet::Form_Activate() {
    Preferences& prefs = CurrentPreferences();
    // The options are read again at each activation, so a change made to the preferences while the
    // window was in the background shows up in the boxes and the list.
    prefs.FleetShipNames = Normalised(prefs.FleetShipNames);
    prefs.FleetHullNames = Normalised(prefs.FleetHullNames);
    {
        platform::NoLoop a(*chkSName), b(*chkHName);
        chkSName->SetValue(prefs.FleetShipNames != 0 ? 1 : 0);
        chkHName->SetValue(prefs.FleetHullNames != 0 ? 1 : 0);
    }
    // A code half typed for the ship still chosen survives a switch to another window and back.
    FillFleetList(CodeBox::KeepTyped);
    Shell().WindowActivatedFlag = 1;
}

void frmFleet::Form_Unload(int&) {
    Preferences& prefs = CurrentPreferences();
    // Any state is stored, but Form_Load acts only on the maximised one.
    prefs.FleetWindowState = static_cast<std::int16_t>(State());
    prefs.FleetShipNames = chkSName->Value() == 1 ? kOptionOn : 0;
    prefs.FleetHullNames = chkHName->Value() == 1 ? kOptionOn : 0;
    prefs.FleetLargeText = chkLarge->Value() == 1 ? kOptionOn : 0;
    MarkUnloaded(Screen::Fleet);
}

// The panel keeps its height at the foot and the list takes the rest. An area of 720 by 420 gives
// a list 700 by 230 at y 10 and the panel at y 262. Very small areas are skipped, as the list's
// height would turn negative.
void frmFleet::Form_Resize() {
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    if (w <= 100 || h <= 100) return;
    lstShip->setGeometry(10, 10, w - 20, h - kPanelHeight - 40);
    panFleet->setGeometry(10, h - kPanelHeight - 8, w - 20, kPanelHeight);
}

bool frmFleet::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        // Pressing the button, not unloading directly, lets Escape take the same path as a click
        // on Close.
        cmdClose->Press();
    } else if (keyCode == platform::vbKeyHome) {
        shell::BringRaceWindowsForward();
    } else {
        return false;
    }
    return true;
}

// Single letters work as shortcuts while the code box lacks the focus. A key that is used is set
// to 0 so that the focused control doesn't also act on it, and options are flipped through
// SetValue so that their own handlers do the rest.
bool frmFleet::Form_KeyPress(int& keyAscii) {
    if (TypingFcode != 0) return false;  // the letters belong to the code
    const int c = shipui::LowerKey(keyAscii);
    CommandButton* button = nullptr;
    CheckBox* option = nullptr;
    switch (c) {
        case 'f':
            txtFcode->setFocus();
            txtFcode->SelectAll();
            break;
        case 'w': button = cmdWarp; break;
        case 's': button = cmdShip; break;
        case 'm': button = cmdMission; break;
        case 'e': button = cmdEnemy; break;
        // The bracket keys are a pair: the closing one copies a waypoint and the opening one
        // pastes it.
        case '[': button = cmdSet; break;
        case ']': button = cmdGet; break;
        case 'x': button = cmdXY; break;
        case 'g': button = cmdClose; break;
        case 'h': option = chkHName; break;
        case 'n': option = chkSName; break;
        case 'l': option = chkLarge; break;
        default: return false;
    }
    keyAscii = 0;
    if (button) button->Press();
    if (option) option->SetValue(option->Value() == 1 ? 0 : 1);
    return true;
}

// Only listens: the event always goes on to the base class, so the controls still handle their
// focus as usual.
bool frmFleet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == txtFcode) txtFcode_GotFocus();
    else if (event->type() == QEvent::FocusOut && watched == txtFcode) txtFcode_LostFocus();
    else if (event->type() == QEvent::FocusIn && watched == lstShip) lstShip_GotFocus();
    return FormClass::eventFilter(watched, event);
}

// --- the list ------------------------------------------------------------------

// The fleet keeps its point: the list is built again, after an order here or
// in another window.
void frmFleet::cmdFill_Click() { FillFleetList(); }

// An id out of range, or a ship of another owner, leaves the point as it was. The range test comes
// first because the id is then used as an index.
void frmFleet::MoveToShip(std::int16_t id) {
    if (!IsShipId(id) || Ships()[static_cast<std::size_t>(id)].Owner != CurrentPlayer()) return;
    FleetX = Ships()[static_cast<std::size_t>(id)].X;
    FleetY = Ships()[static_cast<std::size_t>(id)].Y;
}

// Reads the members from their records, rebuilds the lines and chooses the former ship again, or
// the first one if it has left the list. FleetOrder and the lines must be built from the same
// members, since a line is later turned back into a ship by its position.
void frmFleet::FillFleetList(CodeBox codeBox) {
    const FleetColumns columns{chkSName->Value() == 1, chkHName->Value() == 1};
    // The lambda returns a copy of the record, so a member's data stays its own when the next read
    // overwrites WorkShip2.
    const auto members = FleetInBattleOrder(CurrentRaceTables(), CurrentPlayer(), FleetX, FleetY, [](std::int16_t id) {
        ReadShip2(RecordOf(id));
        return CurrentRecords().WorkShip2;
    });
    FleetOrder.clear();
    for (const FleetMember& m : members) FleetOrder.push_back(m.id);
    int line = -1;
    for (std::size_t i = 0; i < FleetOrder.size(); ++i)
        if (FleetOrder[i] == SelectedShip) line = static_cast<int>(i) + 1;
    if (line < 0 && !FleetOrder.empty()) line = 1;
    {
        // The same lines stay where the player scrolled them.
        platform::NoLoop quiet(*lstShip);
        std::vector<platform::ListLine> lines{{FromAnsi(FleetHeaderLine(columns))}};
        for (const FleetMember& m : members)
            lines.push_back({FromAnsi(FleetShipLine(m.ship, CurrentSpecTables(), columns))});
        platform::FillLines(*lstShip, lines);
        if (line > 0) lstShip->SetListIndex(line);
    }
    if (line < 0) {
        // With 0 as the chosen ship the order buttons leave the records alone.
        SelectedShip = 0;
        return;
    }
    // Called after the guard on the list has ended, because ShowSelectedShip returns at once while
    // the guard holds.
    ShowSelectedShip(codeBox);
}

void frmFleet::lstShip_Click() { ShowSelectedShip(CodeBox::Refill); }

void frmFleet::ShowAgain() {
    // While a rebuild is already due after the click in progress, one now would move the lines
    // under the pointer.
    if (!listRebuildWaits_) FillFleetList();
}

// The code box shows the chosen ship's code, except for a rebuild that keeps
// what the player typed there for the ship still chosen.
void frmFleet::ShowSelectedShip(CodeBox codeBox) {
    if (platform::IsNoLoop(*lstShip)) return;
    const int line = lstShip->ListIndex();
    if (line == 0) {
        // The header can't stay chosen: the selection moves on to the first ship if there is one.
        if (lstShip->ListCount() > 1) lstShip->SetListIndex(1);
        return;
    }
    if (line < 1 || line > static_cast<int>(FleetOrder.size())) return;
    const std::int16_t chosen = FleetOrder[static_cast<std::size_t>(line - 1)];
    // Typed text is kept only when the same ship stays chosen and the player has changed the box;
    // otherwise it would appear as another ship's code, or hide a newer one.
    if (codeBox == CodeBox::KeepTyped && (chosen != SelectedShip || !txtFcode->isModified())) codeBox = CodeBox::Refill;
    SelectedShip = chosen;
    ReadShip2(RecordOf(SelectedShip));
    const ShipRecord& ship = CurrentRecords().WorkShip2;
    if (codeBox == CodeBox::Refill) txtFcode->SetText(FromAnsi(ship.FriendlyCode));
    lblMIssion->SetCaption(PlainCaption(ShipMissionTarget(ship.Mission)));
    lblEnemy->SetCaption(PlainCaption(RaceName(ship.PrimaryEnemy, 3)));
}

void frmFleet::chkSName_Click() {
    if (platform::IsNoLoop(*chkSName)) return;
    // Stored at once, since Form_Activate sets the boxes from the preferences and would otherwise
    // undo the click.
    CurrentPreferences().FleetShipNames = chkSName->Value() == 1 ? kOptionOn : 0;
    FillFleetList();
}

void frmFleet::chkHName_Click() {
    if (platform::IsNoLoop(*chkHName)) return;
    CurrentPreferences().FleetHullNames = chkHName->Value() == 1 ? kOptionOn : 0;
    FillFleetList();
}

void frmFleet::chkLarge_Click() {
    CurrentPreferences().FleetLargeText = chkLarge->Value() == 1 ? kOptionOn : 0;
    QFont font = lstShip->font();
    // Only the font changes; the lines keep their text, so no rebuild is needed.
    font.setPointSizeF(chkLarge->Value() == 1 ? kLargeText : kNormalText);
    lstShip->setFont(font);
}

// --- orders ----------------------------------------------------------------------

void frmFleet::cmdMission_Click() {
    const std::int16_t current = CurrentRecords().CurrentShipId;
    // Besides a chosen ship, this order needs the game's current ship to be one of the player's
    // own.
    if (current < 1 || !IsOwn(current) || SelectedShip == 0) return;
    EditShipAsCurrent(SelectedShip, CurrentPlayer(), [&](ShipRecord& ship) {
        const auto choice = ChooseMission(ships::AskMission(), [](MissionTarget asked) {
            return shell::AskNumber(asked == MissionTarget::Tow ? "Enter Ship ID to Tow"
                                                                : "Enter Ship ID to Intercept");
        });
        // Leaves only the lambda: the record stays unchanged, and ShowOrderGiven below still runs.
        if (!choice || IsNoMissionChange(*choice)) return;
        const MissionAnswer& answer = choice->answer;
        // The mission is set first. Its result says whether the target number asked for above is
        // still to be applied, as a tow or as an intercept.
        const auto followUp = ApplyFleetMission(ship, answer.mission, answer.intercept, answer.tow);
        if (followUp == FleetMissionFollowUp::AskTowTarget) {
            const auto warning = ApplyFleetTowTarget(ship, choice->target, Ships());
            if (warning) shell::ShowWarningWindow(*warning);
        } else if (followUp == FleetMissionFollowUp::AskInterceptTarget) {
            if (ApplyFleetInterceptTarget(ship, choice->target, Ships())) {
                // An accepted intercept target can change the course drawn on the chart, so the
                // chart is redrawn if it shows waypoints.
                if (ChartShowsWaypoints()) RequestChartRedraw();
                // The ship screen's question for a course at hyperjump distance, put for this ship.
                if (IsOpen(Screen::Ship)) shipui::AskHyperjumpCode(ship);
            }
        }
    });
    ShowOrderGiven();
}

void frmFleet::cmdEnemy_Click() {
    if (SelectedShip == 0) return;
    EditShipAsCurrent(SelectedShip, CurrentPlayer(), [&](ShipRecord& ship) {
        if (const auto chosen = ships::AskPrimaryEnemy()) ship.PrimaryEnemy = *chosen;
        // Runs after a cancelled question too, and then shows the enemy already on record.
        lblEnemy->SetCaption(PlainCaption(RaceName(ship.PrimaryEnemy, 3)));
    });
    ShowOrderGiven();
}

// The question opens on the ship's warp, which typing replaces: left by
// Escape or its close box, or entered as it stands, it changes nothing.
void frmFleet::cmdWarp_Click() {
    if (SelectedShip == 0 || !IsOwn(SelectedShip)) return;
    ReadShip2(RecordOf(SelectedShip));
    const std::int16_t shown = CurrentRecords().WorkShip2.Warp;
    // A question left without an answer arrives as -1. The shown warp goes along so that an
    // unchanged entry can be told from an order, and both cases end before the record is edited.
    const auto warp = FleetWarpAnswer(shell::AskNumber(kWarpPrompt, shown).value_or(-1), shown);
    if (!warp) return;
    EditShipAsCurrent(SelectedShip, CurrentPlayer(), [&](ShipRecord& ship) { SetShipWarp(ship, *warp); });
    ShowOrderGiven();
}

void frmFleet::cmdGet_Click() {
    if (SelectedShip == 0) return;
    ReadShip2(RecordOf(SelectedShip));
    const ShipRecord& ship = CurrentRecords().WorkShip2;
    // A record holds its waypoint as an offset from the ship, so the copy is made absolute: a ship
    // at (1000, 2000) with the offset (-50, 30) gives (950, 2030). Other ships can then be sent to
    // the same point.
    CopiedWaypointX = static_cast<std::int16_t>(ship.X + ship.WaypointDx);
    CopiedWaypointY = static_cast<std::int16_t>(ship.Y + ship.WaypointDy);
    lblXY->SetCaption(FromAnsi(CopiedWaypointText(CopiedWaypointX, CopiedWaypointY)));
}

// Fills the same pair as Copy, so Paste and Apply to All work alike with a typed point; a
// cancelled question keeps the former one.
void frmFleet::cmdXY_Click() {
    const auto point = ships::AskCoordinates();
    if (!point) return;
    CopiedWaypointX = static_cast<std::int16_t>(point->x);
    CopiedWaypointY = static_cast<std::int16_t>(point->y);
    lblXY->SetCaption(FromAnsi(CopiedWaypointText(CopiedWaypointX, CopiedWaypointY)));
}

// After an order, every open window shows what it shows now: this one the
// orders of the whole fleet as the records hold them, the ship windows the
// current ship.
void frmFleet::ShowOrderGiven() {
    shell::FollowOrder();
}

void frmFleet::cmdSet_Click() {
    // An X below 1 counts as no copied point.
    if (SelectedShip != 0 && CopiedWaypointX >= 1) {
        EditShipAsCurrent(SelectedShip, CurrentPlayer(),
                          [&](ShipRecord& ship) { SetWaypointTo(ship, CopiedWaypointX, CopiedWaypointY, Ships()); });
    }
    ShowOrderGiven();
    if (ChartShowsWaypoints()) RequestChartRedraw();
}

void frmFleet::cmdAppAll_Click() {
    if (CopiedWaypointX < 1) return;
    // The refresh waits until the loop is over, because FillFleetList clears and refills the
    // FleetOrder walked here.
    for (std::int16_t id : FleetOrder) {
        EditShipAsCurrent(id, CurrentPlayer(),
                          [&](ShipRecord& ship) { SetWaypointTo(ship, CopiedWaypointX, CopiedWaypointY, Ships()); });
    }
    ShowOrderGiven();
    if (ChartShowsWaypoints()) RequestChartRedraw();
}

void frmFleet::cmdShip_Click() {
    if (SelectedShip == 0 || SelectedShip == CurrentRecords().CurrentShipId) return;
    // The ship must become current before its screen is shown, and a refusal leaves the screens
    // untouched.
    if (!ships::MakeShipCurrent(SelectedShip)) return;
    ships::ShowShipScreen();
    ships::SelectMainWaypoint();
    frmShip::Default().Show();
}

void frmFleet::cmdClose_Click() {
    // Asked for here, so closing by the button, by Escape or by the G key redraws the chart alike.
    RequestChartRedraw();
    Unload();
}

// --- friendly code ------------------------------------------------------------------

// A text holding a control character is not taken: it waits in the box,
// and whatever was pending stays so.
bool frmFleet::TakeTypedCode() {
    const std::optional<std::string> code = PendingCodeFrom(ToAnsi(txtFcode->Text()));
    if (!code) return false;
    PendingFcode = *code;
    // PendingFcode counts only while this flag is set; ApplyFleetFcode clears it.
    FcodeChanged = 1;
    return true;
}

// While this is set, Form_KeyPress leaves the letters to the box and runs no shortcuts.
void frmFleet::txtFcode_GotFocus() { TypingFcode = 1; }

// Only a code the player typed is an order: the focus passing through the
// box leaves the code it shows, which another window may have changed since.
void frmFleet::txtFcode_LostFocus() {
    // The code is only put aside here. It reaches the record when the list gets the focus or when
    // Return is pressed.
    if (txtFcode->isModified()) TakeTypedCode();
    TypingFcode = 0;
}

// The code goes to the ship chosen before; the list, which the new code may
// order anew, is built again once the press that gave it the focus has
// chosen its line, so that the line clicked is the one the player saw there.
void frmFleet::lstShip_GotFocus() {
    if (FcodeChanged == 0) return;
    // Set before the code is applied, since the refresh that follows the order may come back
    // through ShowAgain and rebuild the list too early.
    listRebuildWaits_ = true;
    ApplyFleetFcode();
    // A timer of zero runs when control is back in the event loop, after the press has been
    // handled. With the form as its context, it is dropped if the form is destroyed first.
    QTimer::singleShot(0, this, [this] {
        listRebuildWaits_ = false;
        FillFleetList();
    });
}

void frmFleet::txtFcode_KeyPress(int& keyAscii) {
    if (keyAscii == platform::vbKeyReturn) {
        keyAscii = 0;
        // Checked before anything is taken, so a refused text changes neither the pending code nor
        // the record.
        if (RefuseControlCharacters(*txtFcode, ToAnsi(txtFcode->Text()))) return;
        TakeTypedCode();
        // Return applies the code and rebuilds the list at once, as no click on a line is under
        // way.
        ApplyFleetFcode();
        FillFleetList();
        return;
    }
    // Characters above 240 and control characters other than Backspace turn into a blank, so a Tab
    // (9) or 250 is entered as a space.
    if (keyAscii > 240 || (keyAscii < 32 && keyAscii != platform::vbKeyBack)) keyAscii = ' ';
}

void frmFleet::ApplyFleetFcode() {
    if (SelectedShip != 0 && IsOwn(SelectedShip)) {
        EditShipAsCurrent(SelectedShip, CurrentPlayer(), [&](ShipRecord& ship) {
            if (FcodeChanged != 0) SetShipFriendlyCode(ship, PendingFcode);
        });
    }
    // Cleared even when no ship could take the code, so it can't be applied to a ship chosen
    // later.
    FcodeChanged = 0;
    ShowOrderGiven();
}

void ShowFleetScreen(std::int16_t shipId) {
    frmFleet& fleet = frmFleet::Default();
    // The point must be set before the list is filled from it. If shipId isn't one of the player's
    // ships, the window opens on its former point.
    fleet.MoveToShip(shipId);
    fleet.Show();
    fleet.raise();
    fleet.cmdFill->Press();
}

namespace ships {

void RefreshFleetScreen() {
    VK_OVERRIDABLE(RefreshFleetScreen);
    // Does nothing while the fleet window is closed, so a refresh asked for elsewhere can't bring
    // it up.
    if (IsOpen(Screen::Fleet) && frmFleet::IsLoaded()) frmFleet::Default().cmdFill->Press();
}

const operations::Registration kFrmFleetOperations{VK_OPERATION(RefreshFleetScreen)};

}  // namespace ships

}  // namespace vk
