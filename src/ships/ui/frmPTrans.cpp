/*
 * Shows the cargo of a planet and a ship side by side and moves it between them. The amounts live
 * in Transfer; the window passes it moves and sales, then redraws the rows concerned here and in
 * other open windows. ShowPlanetTransporter prepares the transfer by pressing the hidden cmdGrab
 * and then shows the window modally. The close button, the G key and unloading all end in
 * WriteRecords, which commits the transfer. MoveBusy keeps a second move out while one is still
 * being shown.
 */
#include "ships/ui/frmPTrans.h"

#include <QCoreApplication>
#include <cctype>

#include "planets/ui/planet_screen_ops.h"
#include "platform/message_box.h"
#include "platform/operations.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {

using namespace platform;

namespace {

// Row numbers index these names directly, so place 0 stays empty; the last place is empty too, as
// this window ends at the megacredits row.
constexpr std::array<const char*, kCargoRowCount + 1> kPlanetNames = {
    "", "lblPN", "lblPD", "lblPT", "lblPM", "lblPS", "lblPC", "lblPMC", ""};
constexpr std::array<const char*, kCargoRowCount + 1> kPTransShipNames = {
    "", "lblSN", "lblSD", "lblST", "lblSM", "lblSS", "lblSC", "lblSMC", ""};
constexpr int kRows = kRowMegacredits;
constexpr CargoWindowLayout kPTransLayout{"frmPTrans", "Ship to Planet Transporter", kRows, kPlanetNames, kPTransShipNames,
                                    "shpBOX", -1};  // the left column is the planet's

void ShowNotAtPlanet() {
    MsgBox(QStringLiteral("Ship\\Planet ID error"), MsgButtons::Ok, MsgIcon::None, QCoreApplication::applicationName());
}

}  // namespace

frmPTrans::frmPTrans() : CargoWindow(kPTransLayout) {
    SetScreenOf(*this, Screen::PlanetTransfer);
    lblPlanet = new Label(this, "lblPlanet");
    lblShip = new Label(this, "lblShip");
    lblClass = new Label(this, "lblClass");
    PlaceTwips(*lblPlanet, kCargoLeftColumnX, 100, 3000, 280);
    // The ship's name on the first line, its class on the second, right
    // aligned and ending before the "Ship" heading beside it.
    constexpr int kClassLeft = kCargoLeftColumnX + 1200 + 60;
    // The name starts 1700 twips left of the ship column and ends at that column's right edge,
    // which gives long names room.
    PlaceTwips(*lblShip, kCargoRightColumnX - 1700, 90, kCargoColumnWidth + 1700, 285);
    PlaceTwips(*lblClass, kClassLeft, 390, kCargoRightColumnX - 60 - kClassLeft, 285);
    lblShip->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblClass->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PlaceTwips(*new Label(this, "lblPlanetHeading", QStringLiteral("Planet")), kCargoLeftColumnX, 400, 1200, 280);
    PlaceTwips(*new Label(this, "lblShipHeading", QStringLiteral("Ship")), kCargoRightColumnX, 400, 1200, 280);
    PlaceUnder(*imgBott, *rows.left[kRows]);

    // The captions sit at steps of 330 twips, 0, 330 and 660, in the order of the footer labels 0
    // to 2 made below; the two orders must stay matched.
    const int captionX = kCargoRightColumnX - 1500;
    int line = 0;
    for (const char* caption : {"Room Left:", "Max Fuel:", "Max Cargo:"})
        PlaceTwips(*new Label(this, "lblFooter", caption), captionX, kCargoFooterY + 330 * line++, 1400, 300);
    lblCargoRoom = MakeFooterLabel(this, "lblCargoRoom", kCargoRightColumnX, 0);
    lblMaxFuel = MakeFooterLabel(this, "lblMaxFuel", kCargoRightColumnX, 1);
    lblMaxCargo = MakeFooterLabel(this, "lblMaxCargo", kCargoRightColumnX, 2);

    // Never shown: it is the handle by which ShowPlanetTransporter has the transfer prepared.
    cmdGrab = new CommandButton(this, "cmdGrab");
    cmdGrab->setVisible(false);
    cmdSellAll = new CommandButton(this, "cmdSellAll", QStringLiteral("Sell Supplies"));
    PlaceTwips(*cmdSellAll, kCargoLeftColumnX, kCargoFooterY, 1800, 400);
    connect(cmdGrab, &QPushButton::clicked, this, &frmPTrans::cmdGrab_Click);
    connect(cmdSellAll, &QPushButton::clicked, this, &frmPTrans::cmdSellAll_Click);
}

void frmPTrans::Form_Load() { RestoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotPTrans]); }

void frmPTrans::cmdGrab_Click() {
    starbases::CloseBuildOrderWindow();
    MoveBusy = 0;
    // Prepares unconditionally, unlike an activation, so that every opening starts from the
    // current ship and planet.
    SetupPlanetTransfer();
    ShowPlanetTransferAmounts();
}

// An activation sets the window up only when no transfer is open (the
// opener's cmdGrab has set it up); so the not-at-planet box, which itself
// takes the activation away and gives it back, is not shown again and again.
void frmPTrans::Form_Activate() {
    starbases::CloseBuildOrderWindow();
    MoveBusy = 0;
    if (!Transfer.open() && isVisible()) SetupPlanetTransfer();
    ShowPlanetTransferAmounts();
    Shell().WindowActivatedFlag = 1;
}

void frmPTrans::SetupPlanetTransfer() {
    // Comes first, because the labels below are read from the records and the hull spec as prepare
    // leaves them.
    Transfer.prepare(ShowNotAtPlanet);
    const auto& records = CurrentRecords();
    const HullSpec& hull = CurrentSpecTables().WorkHullSpec;
    SetText(*lblMaxCargo, CargoCapacityText(hull.Cargo, records.WorkShip.Ammunition));
    SetText(*lblMaxFuel, GroupedNumber(hull.FuelTank));
    SetText(*lblPlanet, GetPlanetName(records.CurrentPlanetId));
    SetText(*lblShip, records.WorkShip.Name);
    SetText(*lblClass, hull.Name);
}

void frmPTrans::ShowPlanetTransferAmounts() {
    ShowColumns(rows, Transfer.planet(), Transfer.ship(), kRows);
    // The room left is asked for the duranium row, which stands for the hold the cargo rows share.
    SetText(*lblCargoRoom, GroupedNumber(RoomFor(Transfer.ship(), kRowDuranium)));
}

// Redraws one row on both sides after a change, and carries the new amounts to the planet's
// windows and the ship screen. The room figure is refreshed just for rows that count towards it.
void frmPTrans::ShowRow(int row) {
    const CargoColumn& ship = Transfer.ship();
    const std::int32_t planet = Transfer.planet()[row];
    SetText(*rows.left[static_cast<std::size_t>(row)], GroupedNumber(planet));
    SetText(*rows.right[static_cast<std::size_t>(row)], GroupedNumber(ship[row]));
    if (IsCargoRoomRow(row)) SetText(*lblCargoRoom, GroupedNumber(RoomFor(ship, kRowDuranium)));
    planets::ShowTransporterCargo(row, planet);  // each open window of the planet, whichever are open
    if (IsOpen(Screen::Ship))
        SetShipScreenLabel(ShipScreenLabelName(row), ShipScreenCargoText(row, ship[row], ship.maxFuel));
}

void frmPTrans::MoveRow(int row, std::int32_t amount) {
    // Tested before the lock is taken, so this early return leaves MoveBusy untouched.
    if (!Transfer.atPlanet()) {
        ShowNotAtPlanet();
        return;
    }
    if (MoveBusy == 1) return;
    // PumpEvents below can deliver another click while this move is unfinished. Such a click finds
    // MoveBusy at 1 and is dropped, not queued: two quick clicks of 10 move 10 if the second
    // arrives in there. The lock must therefore be released after the pumping, not before.
    MoveBusy = 1;
    Transfer.move(row, amount);
    ShowRow(row);
    shell::FollowOrder();  // the windows behind show the ship as it is now
    PumpEvents();
    MoveBusy = 0;
}

// A sale turns supplies into megacredits, so these two rows are redrawn.
void frmPTrans::ShowSale() {
    ShowRow(kRowSupplies);
    ShowRow(kRowMegacredits);
}

void frmPTrans::cmdSellAll_Click() {
    if (!Transfer.atPlanet()) {
        ShowNotAtPlanet();
        return;
    }
    Transfer.sellSupplies();
    const std::int16_t planetId = CurrentRecords().CurrentPlanetId;
    // Undo is offered if the planet screen is open and the planet has sold supplies on record. The
    // id is tested before it indexes the table.
    if (IsOpen(Screen::Planet) && IsPlanetId(planetId) &&
        CurrentRaceTables().planets[static_cast<std::size_t>(planetId)].SuppliesSold > 0) {
        planets::OfferUndoSale();
    }
    ShowSale();
}

bool frmPTrans::Form_KeyPress(int& keyAscii) {
    const int key = std::tolower(keyAscii);
    if (key == 'g') {
        CommitPlanetTransfer();
    } else if (key == 'h' || key == '?') {
        ShowCargoHelp();
    } else if (key == '$') {
        if (Transfer.atPlanet()) {
            // The key sells with the flag set, where the button uses the default, and it makes no
            // undo offer.
            Transfer.sellSupplies(true);
            ShowSale();
        } else {
            ShowNotAtPlanet();
        }
    } else {
        // Other keys are reported as not handled.
        return false;
    }
    return true;
}

// Shared by hiding and unloading, so a form that was closed and is unloaded later passes through
// here again. The transfer is committed before the starbase window updates, which then works from
// the new amounts.
void frmPTrans::WriteRecords() {
    Transfer.commit();
    if (IsOpen(Screen::Starbase)) starbases::UpdateBaseTech();
    MoveBusy = 0;
    StoreWindowPosition(*this, CurrentPreferences().WindowPlacement[kSlotPTrans]);
}

void frmPTrans::CommitPlanetTransfer() {
    MarkHidden(Screen::PlanetTransfer);
    WriteRecords();
    // The form stays loaded, and the next opening prepares it anew through cmdGrab.
    Hide();
}

void frmPTrans::cmdClose_Click() {
    CommitPlanetTransfer();
    // Follows the commit, so the chart is redrawn from the written records.
    RequestChartRedrawIfOpen();
}

void frmPTrans::Form_Unload(int&) {
    WriteRecords();
    MarkUnloaded(Screen::PlanetTransfer);
}

namespace ships {

void ShowPlanetTransporter() {
    VK_OVERRIDABLE(ShowPlanetTransporter);
    MarkOpen(Screen::PlanetTransfer);
    frmPTrans& window = frmPTrans::Default();
    // Has to come before Show: Form_Activate then finds the transfer open and does not set it up a
    // second time.
    window.cmdGrab->Press();
    window.Show(ShowMode::Modal);
    Shell().Dialog.PickedId = 0;
}

void ClosePlanetTransporter() {
    VK_OVERRIDABLE(ClosePlanetTransporter);
    // Asks IsLoaded first, so that no window is created just to be closed.
    if (frmPTrans::IsLoaded()) frmPTrans::Default().cmdClose->Press();
}

const operations::Registration kFrmPTransOperations{VK_OPERATION(ShowPlanetTransporter), VK_OPERATION(ClosePlanetTransporter)};

}  // namespace ships

}  // namespace vk
