/*
 * Runs the cargo transfer window for the current ship against another ship or a planet.
 * ShowShipTransporter stores the target and presses the hidden cmdGrab, which prepares Transfer
 * and dresses the window for that kind of target, then shows it modally. From then on Transfer
 * holds both cargo columns: MoveRow changes it and repaints one row, and the labels are just a
 * view of it. Closing, the g key and unloading all commit what was moved, so there is no way to
 * leave that undoes the moves.
 */
#include "ships/ui/frmSTrans.h"

#include <cctype>

#include "platform/operations.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/notify.h"
#include "store/record_access.h"

namespace vk {

using namespace platform;

namespace {

// The blank at index 0 lets a row number serve as the index, so lblN1 stands at 1 and lblF1 at 8.
// The target's names below keep the same order.
constexpr std::array<const char*, kCargoRowCount + 1> kSTransShipNames = {
    "", "lblN1", "lblD1", "lblT1", "lblM1", "lblS1", "lblC1", "lblMC1", "lblF1"};
constexpr std::array<const char*, kCargoRowCount + 1> kTargetNames = {
    "", "lblN2", "lblD2", "lblT2", "lblM2", "lblS2", "lblC2", "lblMC2", "lblF2"};
constexpr int kFooterCaptionX = kCargoGridX + 1500;
constexpr CargoWindowLayout kSTransLayout{"frmSTrans", "Ship to Ship Transporter", kCargoRowCount, kSTransShipNames, kTargetNames,
                                    "shpBox", 1};

}  // namespace

frmSTrans::frmSTrans() : CargoWindow(kSTransLayout) {
    lblShip1 = new Label(this, "lblShip1");
    lblShip2 = new Label(this, "lblShip2");
    PlaceTwips(*lblShip1, kCargoLeftColumnX, 250, kCargoColumnWidth + 600, 300);
    PlaceTwips(*lblShip2, kCargoRightColumnX - 600, 250, kCargoColumnWidth + 600, 300);
    lblShip2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFish = new Label(this, "lblFish");
    PlaceTwips(*lblFish, kCargoGridX + 1600, kCargoGridY + GridRowTop(kRowAmmunition), 1200, 300);

    new Label(this, "Label28", QStringLiteral("Room Left"));
    new Label(this, "Label30", QStringLiteral("Max Fuel"));
    new Label(this, "Label29", QStringLiteral("Max Cargo"));
    int line = 0;
    for (const char* name : {"Label28", "Label30", "Label29"})
        PlaceTwips(*findChild<Label*>(name), kFooterCaptionX, kCargoFooterY + 330 * line++, 1400, 300);
    lblCargoRoom1 = MakeFooterLabel(this, "lblCargoRoom1", kCargoLeftColumnX, 0);
    lblMaxFuel1 = MakeFooterLabel(this, "lblMaxFuel1", kCargoLeftColumnX, 1);
    lblMaxCargo1 = MakeFooterLabel(this, "lblMaxCargo1", kCargoLeftColumnX, 2);
    lblCargoRoom2 = MakeFooterLabel(this, "lblCargoRoom2", kCargoRightColumnX, 0);
    lblMaxFuel2 = MakeFooterLabel(this, "lblMaxFuel2", kCargoRightColumnX, 1);
    lblMaxCargo2 = MakeFooterLabel(this, "lblMaxCargo2", kCargoRightColumnX, 2);

    // Never shown: ShowShipTransporter presses it from code to run the setup.
    cmdGrab = new CommandButton(this, "cmdGrab");
    cmdGrab->setVisible(false);
    cmdHelp = new CommandButton(this, "cmdHelp", QStringLiteral("?"));
    PlaceTwips(*cmdHelp, kCargoWindowWidth - 2900, kCargoWindowHeight - 500, 600, 400);

    connect(cmdGrab, &QPushButton::clicked, this, &frmSTrans::cmdGrab_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmSTrans::cmdHelp_Click);
}

// The window is set up for its target by the transporter's opener (its cmdGrab).
void frmSTrans::Form_Load() {}

void frmSTrans::cmdGrab_Click() { SetupShipTransfer(); }

// Repaints from Transfer without preparing it again, so moves already made stand when the window
// regains the focus.
void frmSTrans::Form_Activate() {
    ShowShipTransferAmounts();
    MoveBusy = 0;
    Shell().WindowActivatedFlag = 1;
}

void frmSTrans::SetupShipTransfer() {
    // Has to come first: the kind, the names, the rows shown and both columns are read from
    // Transfer below.
    Transfer.prepare(TargetId, TargetText);
    const TransferTarget kind = Transfer.kind();
    const bool ownShip = kind == TransferTarget::OwnShip;
    const bool shipTarget = kind != TransferTarget::Planet;
    SetCaption(shipTarget ? QStringLiteral("Ship to Ship Transporter") : QStringLiteral("Ship to Planet Transporter"));
    SetText(*lblShip1, Transfer.shipName());
    SetText(*lblShip2, Transfer.targetName());
    SetText(*lblFish, AmmoRowName(Transfer.ammo()));
    for (Label* label : {lblCargoRoom2, lblMaxFuel2, lblMaxCargo2}) label->setVisible(shipTarget);
    const bool ammoRow = Transfer.rowShown(kRowAmmunition);
    for (Label* label : {lblFish, rows.left[kRowAmmunition], rows.right[kRowAmmunition]}) label->setVisible(ammoRow);
    for (Label* label : {rows.left[kRowMegacredits], rows.right[kRowMegacredits]}) label->setVisible(ownShip);
    // The bottom picture moves up under the last row in use and covers the rest of the grid.
    PlaceUnder(*imgBott, *rows.left[Transfer.lastRow()]);
    CoverGridBelow(*imgBott, *ImgMain);

    const CargoColumn& ship = Transfer.ship();
    const CargoColumn& target = Transfer.target();
    SetText(*lblMaxFuel1, GroupedNumber(ship.maxFuel));
    SetText(*lblMaxCargo1, CargoCapacityText(ship.maxCargo, ship[kRowAmmunition]));
    SetText(*lblMaxCargo2, ownShip ? CargoCapacityText(target.maxCargo, target[kRowAmmunition]) : "???");
    SetText(*lblMaxFuel2, ownShip ? SpacedNumber(target.maxFuel) : "???");
    ShowShipTransferAmounts();
}

void frmSTrans::ShowShipTransferAmounts() {
    ShowColumns(rows, Transfer.ship(), Transfer.target(), kCargoRowCount);
    // Duranium stands for the rows that share the hold, so its room is shown as the room left.
    SetText(*lblCargoRoom1, GroupedNumber(RoomFor(Transfer.ship(), kRowDuranium)));
    SetText(*lblCargoRoom2, Transfer.kind() == TransferTarget::OwnShip
                                ? GroupedNumber(RoomFor(Transfer.target(), kRowDuranium))
                                : std::string("???"));
}

void frmSTrans::ShowRow(int row) {
    const CargoColumn& ship = Transfer.ship();
    SetText(*rows.left[static_cast<std::size_t>(row)], GroupedNumber(ship[row]));
    SetText(*rows.right[static_cast<std::size_t>(row)], GroupedNumber(Transfer.target()[row]));
    SetShipScreenLabel(ShipScreenLabelName(row), ShipScreenCargoText(row, ship[row], ship.maxFuel));
    // Rows that take no cargo room leave the two room figures as they were.
    if (!IsCargoRoomRow(row)) return;
    SetText(*lblCargoRoom1, GroupedNumber(RoomFor(ship, kRowDuranium)));
    if (Transfer.kind() == TransferTarget::OwnShip)
        SetText(*lblCargoRoom2, std::to_string(RoomFor(Transfer.target(), kRowDuranium)));
}

void frmSTrans::MoveRow(int row, std::int32_t step) {
    if (!Transfer.rowShown(row) || MoveBusy == 1) return;
    // PumpEvents below can deliver another click or key before this move ends; the flag makes such
    // a nested move return at once.
    MoveBusy = 1;
    Transfer.move(row, step);
    ShowRow(row);
    shell::FollowOrder();  // the windows behind show the ship as it is now
    PumpEvents();
    MoveBusy = 0;
}

bool frmSTrans::Form_KeyPress(int& keyAscii) {
    const int key = std::tolower(keyAscii);
    if (key == 'g') CommitShipTransfer();
    else if (key == 'h' || key == '?') ShowCargoHelp();
    else return false;
    return true;
}

void frmSTrans::cmdClose_Click() {
    RequestChartRedrawIfOpen();
    CommitShipTransfer();
}

void frmSTrans::cmdHelp_Click() { ShowCargoHelp(); }

// The window is hidden, not unloaded, so a later unload calls commit again for the same transfer.
void frmSTrans::CommitShipTransfer() {
    Transfer.commit();
    MoveBusy = 0;
    Hide();
}

void frmSTrans::Form_Unload(int&) {
    Transfer.commit();
    MoveBusy = 0;
}

namespace ships {

// The target must be stored before the press, because the setup reads it. Show returns when the
// window is closed, so callers can refresh their own screens right after this call.
void ShowShipTransporter(std::int16_t target, const std::string& targetText) {
    VK_OVERRIDABLE(ShowShipTransporter, target, targetText);
    frmSTrans& window = frmSTrans::Default();
    window.TargetId = target;
    window.TargetText = targetText;
    window.cmdGrab->Press();
    window.Show(ShowMode::Modal);
}

const operations::Registration kFrmSTransOperations{VK_OPERATION(ShowShipTransporter)};

}  // namespace ships

}  // namespace vk
