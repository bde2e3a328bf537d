/*
 * Shows the pending cargo transfer of the current ship as a status line, six amounts and a target.
 * cmdGrab_Click alone fills these labels, from the summary DescribeTransfer makes of the work
 * ship, so they keep the earlier transfer until it runs again. ShowTransferList opens the window
 * and triggers that handler through a button the player does not see.
 */
#include "ships/ui/frmINFO.h"

#include <cctype>

#include "platform/operations.h"
#include "platform/units.h"
#include "shell/ui/window_placement.h"
#include "ships/cargo_transfer.h"
#include "ships/ui/cargo_window.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"

namespace vk {

using namespace platform;

namespace {

// The order is shared with the label tables in the constructor and in cmdGrab_Click; a change in
// one puts amounts beside the wrong title.
constexpr const char* kTitles[] = {"Neutronium", "Duranium", "Tritanium", "Molybdenum", "Supplies", "Colonists"};
constexpr int kLineHeight = 300;
constexpr int kWindowWidth = 3600;
constexpr int kWindowHeight = 3600;

}  // namespace

frmINFO::frmINFO() : FormClass(QStringLiteral("frmINFO")) {
    KeyPreview = true;
    SetCaption(QStringLiteral("Cargo Transfers"));
    MakeFixedDialog(*this, kWindowWidth, kWindowHeight);
    lblStatus = new platform::Label(this, "lblStatus");
    PlaceTwips(*lblStatus, 120, 120, kWindowWidth - 240, kLineHeight);
    // These are the addresses of the member pointers, so the loop can create each label and store
    // it in its own field.
    platform::Label** amounts[] = {&lblN, &lblD, &lblT, &lblM, &lblS, &lblC};
    constexpr const char* kAmountNames[] = {"lblN", "lblD", "lblT", "lblM", "lblS", "lblC"};
    for (int i = 0; i < 6; ++i) {
        // Rows are 300 twips apart: the first starts at 540, the last at 2040, and the target line
        // follows at 2460.
        const int top = 540 + i * kLineHeight;
        auto* title = new platform::Label(this, "Label", kTitles[i]);
        Label.Add(i, title);
        PlaceTwips(*title, 240, top, 1500, kLineHeight);
        *amounts[i] = new platform::Label(this, kAmountNames[i]);
        PlaceTwips(**amounts[i], 1800, top, 1200, kLineHeight);
        (*amounts[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTarget = new platform::Label(this, "lblTarget");
    PlaceTwips(*lblTarget, 120, 540 + 6 * kLineHeight + 120, kWindowWidth - 240, kLineHeight);
    cmdGrab = new CommandButton(this, "cmdGrab", QStringLiteral("grab"));
    cmdGrab->setVisible(false);
    cmdClose = new CommandButton(this, "cmdClose", QStringLiteral("Close"));
    PlaceTwips(*cmdClose, (kWindowWidth - 1400) / 2, kWindowHeight - 520, 1400, 400);
    connect(cmdGrab, &QPushButton::clicked, this, &frmINFO::cmdGrab_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmINFO::cmdClose_Click);
}

void frmINFO::Form_Load() {
    // The window is placed beside the ship screen only while it loads; it does not follow later
    // moves of that screen.
    if (frmShip::IsLoaded()) Move(frmShip::Default().Left() + 3090, frmShip::Default().Top() + 300);
}

void frmINFO::cmdGrab_Click() {
    const TransferSummary summary = DescribeTransfer(CurrentRecords().WorkShip);
    SetText(*lblStatus, summary.status);
    SetText(*lblTarget, summary.target);
    platform::Label* amounts[] = {lblN, lblD, lblT, lblM, lblS, lblC};
    // The summary sets the number of passes, so it must not hold more than the six amounts that
    // have a label here.
    for (std::size_t i = 0; i < summary.amounts.size(); ++i) SetText(*amounts[i], summary.amounts[i]);
}

// Hiding keeps the form loaded, so its position and labels are still there at the next showing.
void frmINFO::cmdClose_Click() { Hide(); }

bool frmINFO::Form_KeyPress(int& keyAscii) {
    if (std::tolower(keyAscii) != 'g') return false;
    cmdClose->Press();
    return true;
}

namespace ships {

void ShowTransferList() {
    VK_OVERRIDABLE(ShowTransferList);
    frmINFO& window = frmINFO::Default();
    window.Show();
    // The press comes on every call, so a window that is already open also changes to the current
    // transfer.
    window.cmdGrab->Press();
}

const operations::Registration kFrmINFOOperations{VK_OPERATION(ShowTransferList)};

}  // namespace ships

}  // namespace vk
