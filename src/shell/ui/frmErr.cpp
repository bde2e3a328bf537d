#include "shell/ui/frmErr.h"

#include <QVBoxLayout>

#include "platform/ansi_text.h"

namespace vk {

using namespace platform;

frmErr::frmErr() : FormClass(QStringLiteral("frmErr")) {
    SetCaption(QStringLiteral("ERROR!"));
    SetBackColor(QColor(255, 0, 0));
    lblErr = new Label(this, QStringLiteral("lblErr"));
    lblErr->setWordWrap(true);
    lblErr->setAlignment(Qt::AlignCenter);
    lblErr->setMinimumSize(320, 96);
    platform::SetBackColor(*lblErr, QColor(255, 0, 0));
    SetForeColor(*lblErr, QColor(0, 0, 0));
    cmdBye = new CommandButton(this, QStringLiteral("cmdBye"), QStringLiteral("Bye"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblErr, 1);
    layout->addWidget(cmdBye, 0, Qt::AlignHCenter);
    connect(cmdBye, &QPushButton::clicked, this, &frmErr::cmdBye_Click);
}

void frmErr::Form_Load() { Move(2000, 2000); }

void frmErr::cmdBye_Click() {
    ending_ = true;
    Hide();
    Unload();
    EndProgram(kFatalExitCode);
}

void frmErr::Form_QueryUnload(int& cancel, UnloadMode mode) {
    // The close box (or any close not made by the Bye button) ends the
    // program too, so that no caller goes on after a fatal error.
    if (!ending_ && mode != UnloadMode::Code) {
        ending_ = true;
        Hide();
        EndProgram(kFatalExitCode);
    }
}

void ShowFatalError(const std::string& message) {
    frmErr& window = frmErr::Default();
    window.lblErr->SetCaption(PlainCaption(message));
    window.Show(ShowMode::Modal);
}

}  // namespace vk
