#include "ships/ui/frmFcode.h"

#include "planets/ui/frmPlanet.h"
#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_dialogs.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_links.h"
#include "starbases/ui/frmSbase.h"
#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk {
namespace {

constexpr int kHelpTopic = 30;
constexpr int kOwnerOffset = 2000;  // twips right of the owner window

// The window whose place the dialog takes in each mode.
platform::Form* OwnerOf(const QString& mode) {
    if (mode == "ShipX") return &frmShip::Default();
    if (mode == "PlanetX") return &frmPlanet::Default();
    if (mode == "SBaseX") return &frmSbase::Default();
    if (mode == "AuxX") return FindLoadedForm("frmWayPoint");
    if (mode == "AutoX") return FindLoadedForm("frmAuto");
    return nullptr;
}

}  // namespace

frmFcode::frmFcode() : FormClass(QStringLiteral("frmFcode")) {
    KeyPreview = true;
    txtFcode = new platform::TextBox(this, "txtFcode");
    txtFcode->SetMaxLength(3);
    platform::PlaceTwips(*txtFcode, 802, 240, 1575, 600);
    platform::SetFontSize(*txtFcode, 20);
    QFont bold = txtFcode->font();
    bold.setBold(true);
    txtFcode->setFont(bold);
    platform::SetForeColor(*txtFcode, platform::ConsoleColor(10));
    platform::SetBackColor(*txtFcode, platform::ConsoleColor(0));
    txtFcode->KeyPress = [](int& keyAscii) { keyAscii = FriendlyCodeKey(keyAscii); };

    cmdHelp = new platform::CommandButton(this, "cmdHelp", "&Help");
    cmdCancel = new platform::CommandButton(this, "cmdCancel", "&Cancel");
    cmdEnter = new platform::CommandButton(this, "cmdEnter", "&Enter");
    int left = 120;
    for (platform::CommandButton* b : {cmdHelp, cmdCancel, cmdEnter}) {
        platform::PlaceTwips(*b, left, 1200, 900, 495);
        left += 1020;
    }
    connect(cmdEnter, &QPushButton::clicked, this, &frmFcode::cmdEnter_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFcode::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmFcode::cmdHelp_Click);
}

void frmFcode::Form_Load() {
    SetCaption("Friendly Code");
    SetWidth(3180 + 2 * platform::kTwipsPerPixel);
    SetHeight(1830 + 2 * platform::kTwipsPerPixel);
}

void frmFcode::showEvent(QShowEvent* event) {
    FormClass::showEvent(event);
    txtFcode->SetText(platform::FromAnsi(Shell().Dialog.DialogText));
    txtFcode->SelectAll();
    Place();
}

void frmFcode::Form_Activate() {
    txtFcode->setFocus();
    Shell().WindowActivatedFlag = 1;
}

void frmFcode::Place() {
    platform::Form* owner = OwnerOf(Tag);
    if (!owner) return;
    int left = owner->Left() + kOwnerOffset;
    int top = owner->Top();
    const ScreenTwips screen = ScreenSizeTwips();
    if (left < 0 || left > screen.width - kOwnerOffset) left = 0;
    if (top < 0 || top > screen.height) top = 0;
    Move(left, top);
}

void frmFcode::Form_KeyPress(int& keyAscii) {
    if (keyAscii == 13) {
        keyAscii = 0;
        cmdEnter->Press();
    }
}

void frmFcode::cmdEnter_Click() {
    const std::string text = PadText(platform::ToAnsi(txtFcode->Text()), kFriendlyCodeLength);
    const auto& flags = Shell().ScreenOpenFlags;
    RecordState& records = CurrentRecords();
    if (Tag == "PlanetX" && flags[1] == kScreenOpen) records.WorkPlanet.FriendlyCode = text;
    if (Tag == "ShipX" && flags[5] == kScreenOpen) {
        records.WorkShip.FriendlyCode = ShipFriendlyCode(text);
        const std::int16_t id = records.WorkShip.Id;
        if (IsShipId(id)) {
            CurrentRaceTables().ships[static_cast<std::size_t>(id)].HyperjumpMark =
                records.WorkShip.FriendlyCode == "HYP" ? kHyperjumpMark : 0;
        }
    }
    if (Tag == "AuxX" && AuxIndex >= 1 && AuxIndex <= kAutoWaypoints)
        CurrentNotesAuto().WorkShipAuto.FriendlyCode[static_cast<std::size_t>(AuxIndex - 1)] = text;
    if (Tag == "AutoX") Shell().Dialog.DialogText = platform::ToAnsi(txtFcode->Text());
    if (Tag == "SBaseX") records.WorkPlanet.FriendlyCode = text;
    Unload();
}

void frmFcode::cmdCancel_Click() {
    if (Tag == "AutoX") Shell().Dialog.PickedId = 13;
    Unload();
}

void frmFcode::cmdHelp_Click() {
    if (ShipLinksInUse().showHelp) ShipLinksInUse().showHelp(kHelpTopic);
}

void ShowFriendlyCodeDialog(const QString& mode) {
    frmFcode& dialog = frmFcode::Default();
    dialog.Tag = mode;
    dialog.Show(platform::ShowMode::Modal);
}

}  // namespace vk
