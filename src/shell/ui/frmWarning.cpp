#include "shell/ui/frmWarning.h"

#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "platform/escape_close.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"

namespace vk {

using namespace platform;

frmWarning::frmWarning() : FormClass(QStringLiteral("frmWarning")) {
    SetCaption(QStringLiteral("Warning"));
    platform::CloseOnEscape(*this);
    SetBackColor(QColor(0, 0, 255));
    lblText = new Label(this, QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignCenter);
    lblText->setMinimumSize(320, 96);
    platform::SetBackColor(*lblText, QColor(192, 192, 192));
    cmdClose = new CommandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblText, 1);
    layout->addWidget(cmdClose, 0, Qt::AlignHCenter);
    connect(cmdClose, &QPushButton::clicked, this, &frmWarning::cmdClose_Click);
}

void frmWarning::Form_Activate() {
    lblText->SetCaption(PlainCaption(Shell().Dialog.DialogText));
    Shell().WindowActivatedFlag = 1;
}

void frmWarning::cmdClose_Click() { Unload(); }

namespace shell {

// The notice goes into DialogText, which the window shows.
void ShowWarningWindow(const std::string& notice) {
    VK_OVERRIDABLE(ShowWarningWindow, notice);
    Shell().Dialog.DialogText = notice;
    frmWarning::Default().Show(ShowMode::Modal);
    frmWarning::UnloadDefault();
}

const operations::Registration kFrmWarningOperations{VK_OPERATION(ShowWarningWindow)};

}  // namespace shell

}  // namespace vk
