/*
 * Asks the player for a number, a text or a new password in modal dialogs and hands the answer
 * back as a return value. The Ask functions at the end set up the default instance, show it and
 * collect the answer once the modal call returns. The number and password dialogs only hide
 * themselves, so their answer is read from the instance afterwards. The text dialog unloads
 * itself, so it writes its answer through a pointer into the asking function's own variable before
 * it goes.
 */
#include "shell/ui/common_dialogs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "platform/storable_text.h"
#include "platform/escape_close.h"
#include "shell/ui/centre_window.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/typed_text.h"
#include "shell/dialog_values.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "store/notify.h"
#include "store/session.h"

namespace vk {

using namespace platform;

namespace {

constexpr int kEnterKey = 13;
constexpr int kEscapeKey = 27;
constexpr int kBackspaceKey = 8;

void SetNumberText(TextBox& box, const std::string& text) {
    // number_Change runs on every change of the text and comes back here, so writing only a
    // differing text ends that recursion. An equal text also leaves the cursor and selection
    // alone.
    if (ToAnsi(box.Text()) != text) box.SetText(FromAnsi(text));
}

QVBoxLayout* DialogLayout(QWidget* form, QWidget* label, QWidget* box, std::initializer_list<QWidget*> buttons) {
    // The form owns this layout, and addLayout hands it the button row, so nothing has to be
    // deleted here.
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(label);
    layout->addWidget(box);
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons) row->addWidget(b);
    layout->addLayout(row);
    return layout;
}

}  // namespace

// --- frmGetInt ------------------------------------------------------------------

frmGetInt::frmGetInt() : FormClass(QStringLiteral("frmGetInt")) {
    lblText = new Label(this, QStringLiteral("lblText"));
    number = new TextBox(this, QStringLiteral("number"), QStringLiteral("0"));
    cmdEnter = new CommandButton(this, QStringLiteral("cmdEnter"), QStringLiteral("&Enter"));
    DialogLayout(this, lblText, number, {cmdEnter});
    connect(number, &QLineEdit::textChanged, this, &frmGetInt::number_Change);
    number->KeyPress = [this](int& k) { number_KeyPress(k); };
    connect(cmdEnter, &QPushButton::clicked, this, &frmGetInt::cmdEnter_Click);
}

void frmGetInt::Form_Load() { SetCaption(QStringLiteral("Enter Data")); }

// Each question starts from the number shown (mostly "0"), selected in the
// box, which has the focus: typing replaces it. Only as the dialog opens:
// what the player typed stands while another window is active.
void frmGetInt::StartQuestion() {
    lblText->SetCaption(PlainCaption(Prompt));
    number->SetText(QString::number(Shown));
    number->setFocus();
    number->SelectAll();
}

void frmGetInt::number_Change() { SetNumberText(*number, NumberBoxText(ToAnsi(number->Text()))); }

void frmGetInt::number_KeyPress(int& keyAscii) {
    // Runs on each key press, before the key itself has changed the text, and so limits what
    // earlier keys left in the box.
    SetNumberText(*number, LimitNumberText(ToAnsi(number->Text())));
    if (keyAscii != kEnterKey && keyAscii != kEscapeKey) return;
    SetNumberText(*number, LimitNumberText(ToAnsi(number->Text())));
    // The answer must be in place before Hide, because AskNumber reads it as soon as the modal
    // call returns.
    Answer = DialogNumberOf(ToAnsi(number->Text()));
    keyAscii = 0;
    Hide();
}

void frmGetInt::cmdEnter_Click() {
    SetNumberText(*number, NumberBoxText(ToAnsi(number->Text())));
    Answer = DialogNumberOf(ToAnsi(number->Text()));
    Hide();
}

// --- frmGetStr ------------------------------------------------------------------

frmGetStr::frmGetStr() : FormClass(QStringLiteral("frmGetStr")) {
    platform::CloseOnEscape(*this);  // as Cancel
    lblText = new Label(this, QStringLiteral("lblText"));
    txtText = new TextBox(this, QStringLiteral("txtText"));
    txtText->setMinimumWidth(240);
    TakeOnlyStorableText(*txtText, 0);
    cmdEnter = new CommandButton(this, QStringLiteral("cmdEnter"), QStringLiteral("&Enter"));
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    DialogLayout(this, lblText, txtText, {cmdEnter, cmdCancel});
    txtText->KeyPress = [this](int& k) { txtText_KeyPress(k); };
    connect(cmdEnter, &QPushButton::clicked, this, &frmGetStr::cmdEnter_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmGetStr::cmdCancel_Click);
}

void frmGetStr::Form_Load() {
    CentreOnScreen(*this);
    SetCaption(QStringLiteral("Enter Data"));
}

// The text shown first, selected, in the box with the focus. Only as the
// dialog opens: what the player typed stands while another window is active.
// A paste is cut to the maximum length (a longer default's own length).
void frmGetStr::StartQuestion() {
    lblText->SetCaption(PlainCaption(Prompt));
    // The limit is lifted before the text goes in, since one still set could cut a longer default.
    txtText->SetMaxLength(0);
    txtText->SetText(FromAnsi(Shown));
    // With MaxLength 10, a default of 14 characters sets the box's limit to 14 and a default of 4
    // sets it to 10.
    if (MaxLength > 0) txtText->SetMaxLength(std::max(MaxLength, static_cast<int>(txtText->Text().size())));
    txtText->setFocus();
    txtText->SelectAll();
}

void frmGetStr::txtText_KeyPress(int& keyAscii) {
    if (keyAscii == kEnterKey) {
        keyAscii = 0;
        // Return goes through the button, so the text meets the same check as a click on Enter.
        cmdEnter->Press();
        return;
    }
    // The maximum length applies to typing only: a longer default shows in full.
    const int limit = MaxLength;
    // Selected characters do not count, as the typed one replaces them: at a limit of 10, a full
    // box with 3 selected counts as 7 and takes the key, while one with nothing selected drops it.
    // Codes below 32, such as Backspace, are let through at any length.
    if (keyAscii >= 32 && limit > 0 && txtText->Text().size() - txtText->SelLength() >= limit) keyAscii = 0;
}

void frmGetStr::cmdEnter_Click() {
    const std::string typed = ToAnsi(txtText->Text());
    // A refused text leaves the dialog open and the answer unset, so the player can correct it.
    if (RefuseControlCharacters(*txtText, typed)) return;
    // Answer points into AskText's stack frame and is null outside a question. It has to be
    // written before Unload.
    if (Answer) *Answer = typed;
    Unload();
}

void frmGetStr::cmdCancel_Click() { Unload(); }

// --- frmNewPass -----------------------------------------------------------------

frmNewPass::frmNewPass() : FormClass(QStringLiteral("frmNewPass")) {
    SetCaption(QStringLiteral("New Password"));
    platform::CloseOnEscape(*this);
    lblPassword = new Label(this, QStringLiteral("lblPassword"));
    txtPassword = new TextBox(this, QStringLiteral("txtPassword"));
    txtPassword->SetMaxLength(10);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    cmdNoPassword = new CommandButton(this, QStringLiteral("cmdNoPassword"), QStringLiteral("&No Password"));
    cmdCancel = new CommandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    DialogLayout(this, lblPassword, txtPassword, {cmdOK, cmdNoPassword, cmdCancel});
    txtPassword->KeyPress = [this](int& k) { txtPassword_KeyPress(k); };
    connect(cmdOK, &QPushButton::clicked, this, &frmNewPass::cmdOK_Click);
    connect(cmdNoPassword, &QPushButton::clicked, this, &frmNewPass::cmdNoPassword_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewPass::cmdCancel_Click);
}

void frmNewPass::Form_Load() {
    lblPassword->SetCaption(QStringLiteral("Enter New Password"));
    step_ = 1;
    if (frmRace::IsLoaded()) {
        // Opens at the race window's top left corner; a negative coordinate, say -120, is raised
        // to 0.
        Move(std::max(0, frmRace::Default().Left()), std::max(0, frmRace::Default().Top()));
    }
}

void frmNewPass::txtPassword_KeyPress(int& keyAscii) {
    if (keyAscii == kEnterKey) {
        keyAscii = 0;
        cmdOK->Press();
        return;
    }
    // Backspace arrives here as a key code too and is exempt from the character test, so that
    // typing can be corrected.
    if (keyAscii != kBackspaceKey && !StorablePasswordCharacter(keyAscii)) keyAscii = 0;
}

// Goes back to the first entry after a failed confirmation. The remembered text may stay, as the
// next first entry overwrites it.
void frmNewPass::Restart() {
    lblPassword->SetCaption(QStringLiteral("Enter New Password"));
    step_ = 1;
    txtPassword->clear();
}

// One button serves both steps: the first press remembers the text and asks for it again, the
// second compares the two. Only a match reaches the file; a mismatch starts over with the dialog
// still open.
void frmNewPass::cmdOK_Click() {
    const std::string typed = ToAnsi(txtPassword->Text());
    if (step_ == 1) {
        remembered_ = typed;
        lblPassword->SetCaption(QStringLiteral("Confirm NEW Password"));
        step_ = 2;
        txtPassword->clear();
        txtPassword->setFocus();
        return;
    }
    if (typed != remembered_) {
        Restart();
        return;
    }
    // A failed write counts as unchanged; WriteNewPassword has already warned the player, and the
    // dialog closes either way.
    Result = WriteNewPassword() ? 1 : 0;
    Hide();
}

void frmNewPass::cmdNoPassword_Click() {
    // The marker text takes the place of a typed password, because WriteNewPassword stores
    // whatever remembered_ holds. No confirmation is asked.
    remembered_ = kNoPasswordText;
    Result = WriteNewPassword() ? 2 : 0;
    Hide();
}

void frmNewPass::cmdCancel_Click() {
    Result = 0;
    Hide();
}

bool frmNewPass::WriteNewPassword() {
    const Session& session = CurrentSession();
    // The vk:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    if (vk::WriteNewPassword(session.gameFolder, session.race, remembered_)) return true;
    ShowWarning("The new password could not be stored: GEN" + std::to_string(session.race) + ".DAT cannot be written.");
    return false;
}

namespace shell {

std::optional<std::int16_t> AskNumber(std::string_view prompt, std::int16_t shown) {
    VK_OVERRIDABLE(AskNumber, prompt, shown);
    frmGetInt& dialog = frmGetInt::Default();
    dialog.Prompt = std::string(prompt);
    dialog.Shown = shown;
    // The dialog may still exist, hidden, with the answer to an earlier question; without the
    // reset, its close box would return that old number.
    dialog.Answer.reset();
    dialog.StartQuestion();
    dialog.Show(ShowMode::Modal);
    return frmGetInt::IsLoaded() ? frmGetInt::Default().Answer : std::nullopt;
}

// The dialog unloads itself; its answer is taken as it goes.
std::optional<std::string> AskText(std::string_view prompt, std::string_view shown, int maxLength) {
    VK_OVERRIDABLE(AskText, prompt, shown, maxLength);
    frmGetStr& dialog = frmGetStr::Default();
    dialog.Prompt = std::string(prompt);
    dialog.Shown = std::string(shown);
    dialog.MaxLength = maxLength;
    std::optional<std::string> answer;
    dialog.Answer = &answer;
    dialog.StartQuestion();
    dialog.Show(ShowMode::Modal);
    if (frmGetStr::IsLoaded()) {
        // The pointer refers to the local variable above, so it is cleared before this function
        // returns and the variable is gone.
        frmGetStr::Default().Answer = nullptr;
        frmGetStr::UnloadDefault();
    }
    return answer;
}

// Closed by its close box it answers "unchanged".
PasswordChange AskNewPassword() {
    VK_OVERRIDABLE(AskNewPassword);
    frmNewPass& dialog = frmNewPass::Default();
    dialog.Result = 0;
    dialog.Show(ShowMode::Modal);
    const std::int16_t result = frmNewPass::IsLoaded() ? frmNewPass::Default().Result : 0;
    // The dialog's 0, 1 and 2 are cast straight to PasswordChange, so the enumerators' values must
    // stay in step with what the buttons set.
    return static_cast<PasswordChange>(result);
}

// Lists the same three functions that open with VK_OVERRIDABLE.
const operations::Registration kCommonDialogsOperations{VK_OPERATION(AskNumber), VK_OPERATION(AskText),
                                           VK_OPERATION(AskNewPassword)};

}  // namespace shell

}  // namespace vk
