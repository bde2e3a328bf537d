/*
 * Shows a notice in a blue window and waits until the player closes it. ShowWarningWindow puts the
 * notice into the shared Dialog.DialogText, opens the default form modally and unloads it
 * afterwards; the form itself takes its text from that shared field, so the field must be set
 * before the form is shown.
 */
#include "shell/ui/frmWarning.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "shell/ui/message_text.h"
#include "shell/ui/shell_ops.h"

namespace vk {

using namespace platform;

frmWarning::frmWarning() : FormClass(QStringLiteral("frmWarning")) {
    SetCaption(QStringLiteral("Warning"));
    platform::CloseOnEscape(*this);
    SetBackColor(QColor(0, 0, 255));
    text_ = AddMessageText(*this, QStringLiteral("lblText"), QSize(320, 96));
    lblText = text_.label;
    platform::SetBackColor(*lblText, QColor(192, 192, 192));
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_.area, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignHCenter);
    connect(cmdClose, &QPushButton::clicked, this, &frmWarning::cmdClose_Click);
}

// The text is shown as the window loads, for the window to open at its
// size, and again at every activation.
void frmWarning::Form_Load() { ShowDialogText(); }

void frmWarning::Form_Activate() {
    ShowDialogText();
    Shell().WindowActivatedFlag = 1;
}

void frmWarning::ShowDialogText() {
    const QString text = PlainCaption(Shell().Dialog.DialogText);
    // Activation repeats the call made at load, so an unchanged text is skipped. Without fitted_,
    // a first text equal to the label's initial caption would leave the window unfitted.
    if (text == lblText->Caption() && fitted_) return;
    lblText->SetCaption(text);
    FitWindowToMessage(*this, text_);
    fitted_ = true;
}

void frmWarning::cmdClose_Click() { Unload(); }

namespace shell {

// The notice goes into DialogText, which the window shows.
void ShowWarningWindow(const std::string& notice) {
    VK_OVERRIDABLE(ShowWarningWindow, notice);
    Shell().Dialog.DialogText = notice;
    frmWarning::Default().Show(ShowMode::Modal);
    // The modal Show returns once the window is closed.
    frmWarning::UnloadDefault();
}

const operations::Registration kFrmWarningOperations{VK_OPERATION(ShowWarningWindow)};

}  // namespace shell

}  // namespace vk
