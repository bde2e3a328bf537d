/*
 * Asks for a friendly code in a modal dialog and hands the text back through a pointer to the
 * caller's optional. AskFriendlyCode sets the mode, the starting code, the window to stand beside
 * and the answer pointer before showing the form, because showEvent and the Enter handler read
 * them. Enter fills the answer and unloads; Cancel unloads without touching it, so the caller gets
 * an empty optional.
 */
#include "ships/ui/frmFcode.h"

#include "platform/ansi_text.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/typed_text.h"
#include "shell/ui/window_placement.h"
#include "ships/ship_dialogs.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/bytes.h"
#include "store/records.h"

namespace vk {
namespace {

constexpr int kHelpTopic = 30;
constexpr int kOwnerOffset = 2000;  // twips right of the owner window

// The result becomes the form's Tag, where "AutoX" makes Enter skip the padding.
QString ModeOf(ships::CodeFor target) {
    switch (target) {
        case ships::CodeFor::Ship: return QStringLiteral("ShipX");
        case ships::CodeFor::Planet: return QStringLiteral("PlanetX");
        case ships::CodeFor::Starbase: return QStringLiteral("SBaseX");
        case ships::CodeFor::AutoWaypoint: return QStringLiteral("AuxX");
        case ships::CodeFor::AutoCommands: return QStringLiteral("AutoX");
    }
    return {};
}

}  // namespace

frmFcode::frmFcode() : FormClass(QStringLiteral("frmFcode")) {
    KeyPreview = true;
    txtFcode = new platform::TextBox(this, "txtFcode");
    platform::TakeOnlyStorableText(*txtFcode, static_cast<int>(kFriendlyCodeLength));
    platform::PlaceTwips(*txtFcode, 802, 240, 1575, 600);
    platform::SetFontSize(*txtFcode, 20);
    QFont bold = txtFcode->font();
    bold.setBold(true);
    txtFcode->setFont(bold);
    platform::SetForeColor(*txtFcode, platform::ConsoleColor(10));
    platform::SetBackColor(*txtFcode, platform::ConsoleColor(0));
    // Each typed character passes through FriendlyCodeKey, which may replace it before the box
    // takes it.
    txtFcode->KeyPress = [](int& keyAscii) { keyAscii = FriendlyCodeKey(keyAscii); };

    cmdHelp = new platform::CommandButton(this, "cmdHelp", "&Help");
    cmdCancel = new platform::CommandButton(this, "cmdCancel", "&Cancel");
    cmdEnter = new platform::CommandButton(this, "cmdEnter", "&Enter");
    int left = 120;
    for (platform::CommandButton* b : {cmdHelp, cmdCancel, cmdEnter}) {
        platform::PlaceTwips(*b, left, 1200, 900, 495);
        // Buttons 900 wide at steps of 1020 stand at 120, 1140 and 2160, so the last ends at 3060,
        // 120 short of the 3180 used for the form's width.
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
    // Set at each showing, so a code left from an earlier question can't reappear; with all of it
    // selected, typing replaces it.
    txtFcode->SetText(platform::FromAnsi(Shown));
    txtFcode->SelectAll();
    Place();
    platform::GrowToHoldControls(*this);
}

void frmFcode::Form_Activate() {
    txtFcode->setFocus();
    Shell().WindowActivatedFlag = 1;
}

// Without an asking window the form stays where it is. A position off the screen falls back to 0:
// with the owner at 12000 on a screen 15360 wide, 14000 exceeds the limit of 13360, so the left
// edge becomes 0.
void frmFcode::Place() {
    const platform::Form* owner = Asker;
    if (!owner) return;
    int left = owner->Left() + kOwnerOffset;
    int top = owner->Top();
    const ScreenTwips screen = ScreenSizeTwips();
    if (left < 0 || left > screen.width - kOwnerOffset) left = 0;
    if (top < 0 || top > screen.height) top = 0;
    Move(left, top);
}

// Return is Enter in the code box; a button with the focus takes it itself.
bool frmFcode::Form_KeyPress(int& keyAscii) {
    if (keyAscii == 13 && !ReturnPressesFocusedButton()) {
        keyAscii = 0;
        cmdEnter->Press();
        return true;
    }
    return false;
}

// The automation window takes the text as typed; the other modes three
// characters, blank-padded. A pasted control character is refused.
void frmFcode::cmdEnter_Click() {
    const std::string typed = platform::ToAnsi(txtFcode->Text());
    // A refusal ends here with the dialog still open and the answer unset.
    if (RefuseControlCharacters(*txtFcode, typed)) return;
    // In the padded modes "ab" comes back as "ab" and one blank.
    if (Answer) *Answer = Tag == "AutoX" ? typed : PadText(typed, kFriendlyCodeLength);
    Unload();
}

void frmFcode::cmdCancel_Click() { Unload(); }

void frmFcode::cmdHelp_Click() { ShowHelpContents(kHelpTopic); }

namespace ships {

std::optional<std::string> AskFriendlyCode(CodeFor target, std::string_view code, const platform::Form* asker) {
    VK_OVERRIDABLE(AskFriendlyCode, target, code, asker);
    std::optional<std::string> answer;
    frmFcode& dialog = frmFcode::Default();
    dialog.Tag = ModeOf(target);
    dialog.Shown = std::string(code);
    dialog.Asker = asker;
    dialog.Answer = &answer;
    dialog.Show(platform::ShowMode::Modal);
    // A form still loaded at this point holds a pointer to the local answer, so the pointer is
    // cleared before this function returns and the optional is gone.
    if (frmFcode::IsLoaded()) {
        frmFcode::Default().Answer = nullptr;
        frmFcode::UnloadDefault();
    }
    return answer;
}

const operations::Registration kFrmFcodeOperations{VK_OPERATION(AskFriendlyCode)};

}  // namespace ships

}  // namespace vk
