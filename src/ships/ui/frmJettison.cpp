/*
 * Lets the player move cargo between the current ship and a space column, then jettison what lies
 * in that column. Cargo holds both columns: SetupJettison starts it, MoveRow shifts one row, and
 * JettisonAll commits the loss. What has not been committed returns to the ship in Form_Unload, so
 * closing acts as a cancel. The prepared_ flag keeps a later activation from starting Cargo
 * afresh, and MoveBusy keeps one move from starting inside another.
 */
#include "ships/ui/frmJettison.h"

#include <QGuiApplication>
#include <QScreen>
#include <cctype>

#include "platform/operations.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/sound.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notify.h"
#include "store/record_access.h"

namespace vk {

using namespace platform;

namespace {

// Entry 0 is an empty filler, so a row number can index the names directly.
constexpr std::array<const char*, kCargoRowCount + 1> kJettisonShipNames = {
    "", "lblN1", "lblD1", "lblT1", "lblM1", "lblS1", "lblC1", "lblMC1", "lblF1"};
constexpr std::array<const char*, kCargoRowCount + 1> kSpaceNames = {
    "", "lblN2", "lblD2", "lblT2", "lblM2", "lblS2", "lblC2", "lblMC2", "lblF2"};
constexpr CargoWindowLayout kJettisonLayout{"frmJettison", "Jettison Cargo", kCargoRowCount, kJettisonShipNames, kSpaceNames,
                                    "shpBox", 1};

constexpr int kSoundJettison = 13;
constexpr int kSoundSpace = 8;
constexpr int kSoundColonistsLost = 31;

}  // namespace

frmJettison::frmJettison() : CargoWindow(kJettisonLayout) {
    lblShip1 = new Label(this, "lblShip1");
    lblShip2 = new Label(this, "lblShip2", QStringLiteral("SPACE"));
    PlaceTwips(*lblShip1, kCargoLeftColumnX, 250, kCargoColumnWidth + 600, 300);
    PlaceTwips(*lblShip2, kCargoRightColumnX, 250, kCargoColumnWidth, 300);
    lblFish = new Label(this, "lblFish");
    PlaceTwips(*lblFish, kCargoGridX + 1600, kCargoGridY + GridRowTop(kRowAmmunition), 1200, 300);

    int line = 0;
    // The captions stand 0, 330 and 660 twips below the footer's top, in the same order as footer
    // labels 0, 1 and 2 created next.
    for (const char* caption : {"Room Left", "Max Fuel", "Max Cargo"})
        PlaceTwips(*new Label(this, "lblFooter", caption), kCargoGridX + 1500, kCargoFooterY + 330 * line++, 1400, 300);
    lblCargoRoom1 = MakeFooterLabel(this, "lblCargoRoom1", kCargoLeftColumnX, 0);
    lblMaxFuel1 = MakeFooterLabel(this, "lblMaxFuel1", kCargoLeftColumnX, 1);
    lblMaxCargo1 = MakeFooterLabel(this, "lblMaxCargo1", kCargoLeftColumnX, 2);

    cmdSpace = new CommandButton(this, "cmdSpace", QStringLiteral("&Space Cargo"));
    cmdHelp = new CommandButton(this, "cmdHelp", QStringLiteral("?"));
    PlaceTwips(*cmdSpace, kCargoRightColumnX, kCargoFooterY, kCargoColumnWidth, 400);
    PlaceTwips(*cmdHelp, kCargoWindowWidth - 2900, kCargoWindowHeight - 500, 600, 400);
    connect(cmdSpace, &QPushButton::clicked, this, &frmJettison::cmdSpace_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmJettison::cmdHelp_Click);
}

void frmJettison::Form_Load() {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The window size is in twips, so the screen's pixels are converted first. A screen 28800
    // twips wide and a window of 9000 give a left edge of 9900.
    Move((PixelsToTwips(screen.width()) - Width()) / 2, (PixelsToTwips(screen.height()) - Height()) / 2);
}

// An activation only shows the amounts: the column is emptied when an
// opening starts, never by a later activation of the same opening.
void frmJettison::Form_Activate() {
    // ShowJettison has normally prepared the window already; this covers a form shown in some
    // other way.
    if (!prepared_) SetupJettison();
    ShowJettisonAmounts();
    Shell().WindowActivatedFlag = 1;
}

void frmJettison::SetupJettison() {
    // This must come first: the ammunition name, the visible rows and the limits below are all
    // read from Cargo.
    Cargo.setup();
    prepared_ = true;
    SetText(*lblShip1, CurrentRecords().WorkShip.Name);
    SetText(*lblFish, AmmoRowName(Cargo.ammo()));
    const bool ammoRow = Cargo.rowShown(kRowAmmunition);
    // The caption and both amounts of the ammunition row appear or vanish together.
    for (Label* label : {lblFish, rows.left[kRowAmmunition], rows.right[kRowAmmunition]}) label->setVisible(ammoRow);
    // The bottom image moves up to the last row in use, so the frame ends where this ship's rows
    // end.
    PlaceUnder(*imgBott, *rows.left[static_cast<std::size_t>(Cargo.lastRow())]);
    CoverGridBelow(*imgBott, *ImgMain);
    const CargoColumn& ship = Cargo.ship();
    SetText(*lblMaxFuel1, GroupedNumber(ship.maxFuel));
    SetText(*lblMaxCargo1, CargoCapacityText(ship.maxCargo, ship[kRowAmmunition]));
    ShowJettisonAmounts();
}

void frmJettison::ShowJettisonAmounts() {
    ShowColumns(rows, Cargo.ship(), Cargo.space(), kCargoRowCount);
    SetText(*lblCargoRoom1, GroupedNumber(RoomFor(Cargo.ship(), kRowDuranium)));
}

void frmJettison::ShowRow(int row) {
    const CargoColumn& ship = Cargo.ship();
    SetText(*rows.left[static_cast<std::size_t>(row)], GroupedNumber(ship[row]));
    SetText(*rows.right[static_cast<std::size_t>(row)], GroupedNumber(Cargo.space()[row]));
    // Only rows that share the cargo room change the figure for room left; Duranium stands in for
    // all of them when the room is asked for.
    if (IsCargoRoomRow(row)) SetText(*lblCargoRoom1, GroupedNumber(RoomFor(ship, kRowDuranium)));
    // The ship screen's own label gets the new amount too, so both windows agree after each move.
    SetShipScreenLabel(ShipScreenLabelName(row), ShipScreenCargoText(row, ship[row], ship.maxFuel));
}

void frmJettison::MoveRow(int row, std::int32_t amount) {
    // PumpEvents below can deliver another click before this move has ended; such a click is
    // dropped, not queued. A row that is not shown cannot be moved either.
    if (MoveBusy == 1 || !Cargo.rowShown(row)) return;
    MoveBusy = 1;
    Cargo.move(row, amount);
    // The amounts are read back from Cargo instead of being worked out from the requested amount,
    // so the screen shows what Cargo really holds.
    ShowRow(row);
    shell::FollowOrder();  // the windows behind show the ship as it is now
    PumpEvents();
    MoveBusy = 0;
}

bool frmJettison::Form_KeyPress(int& keyAscii) {
    const int key = std::tolower(keyAscii);
    if (key == 'g') Unload();
    else if (key == 'h' || key == '?') ShowCargoHelp();
    else if (key == 's') JettisonAll();
    else return false;
    return true;
}

// The sounds play to their end before the column is emptied on screen.
void frmJettison::JettisonAll() {
    // Colonists are looked up before the commit empties the column. With 40 of them in space the
    // sounds are 13, 8 and 31; with none, just 13 and 8.
    const bool colonists = Cargo.space()[kRowColonists] > 0;
    for (int slot : {kSoundJettison, kSoundSpace}) PlaySoundEffectWait(slot);
    if (colonists) PlaySoundEffectWait(kSoundColonistsLost);
    // From here the loss is final: the restore on closing can bring back only cargo moved out
    // afterwards. The window stays open for more.
    Cargo.commit();
    ShowJettisonAmounts();
}

void frmJettison::cmdSpace_Click() { JettisonAll(); }

void frmJettison::cmdHelp_Click() { ShowCargoHelp(); }

void frmJettison::cmdClose_Click() {
    RequestChartRedrawIfOpen();
    Unload();
}

// Every way out (the buttons, "g", Escape, the close box, leaving the race)
// puts back what the column holds; the ship's orders stay as they are.
void frmJettison::Form_Unload(int&) {
    // If 30 supplies were moved out and not jettisoned, those 30 go back aboard here. Clearing the
    // two flags lets the next opening set up again and accept moves.
    Cargo.restore();
    prepared_ = false;
    MoveBusy = 0;
}

namespace ships {

void ShowJettison() {
    VK_OVERRIDABLE(ShowJettison);
    frmJettison& window = frmJettison::Default();
    // The setup has to precede Show, because a modal Show does not return until the window closes.
    // It also sets prepared_, so the first activation does not repeat it.
    window.SetupJettison();
    window.Show(ShowMode::Modal);
}

const operations::Registration kFrmJettisonOperations{VK_OPERATION(ShowJettison)};

}  // namespace ships

}  // namespace vk
