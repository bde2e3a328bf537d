/*
 * Shows a fatal error on a red window and ends the program with the fatal exit code once the
 * player leaves it. ShowFatalError fills in the text and shows the window modally. The Bye button
 * and the close box each lead to EndProgram, and ending_ keeps one path from setting off the
 * other.
 */
#include "shell/ui/frmErr.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "shell/ui/message_text.h"

namespace vk {

using namespace platform;

frmErr::frmErr() : FormClass(QStringLiteral("frmErr")) {
    SetCaption(QStringLiteral("ERROR!"));
    SetBackColor(QColor(255, 0, 0));
    text_ = AddMessageText(*this, QStringLiteral("lblErr"), QSize(320, 96));
    lblErr = text_.label;
    platform::SetBackColor(*lblErr, QColor(255, 0, 0));
    SetForeColor(*lblErr, QColor(0, 0, 0));
    cmdBye = new CommandButton(this, QStringLiteral("cmdBye"), QStringLiteral("Bye"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_.area, 1);
    layout->addWidget(cmdBye, 0, Qt::AlignHCenter);
    connect(cmdBye, &QPushButton::clicked, this, &frmErr::cmdBye_Click);
}

void frmErr::Form_Load() { Move(2000, 2000); }

void frmErr::ShowMessage(const QString& message) {
    lblErr->SetCaption(message);
    // Fitted after the caption is set, since the size depends on the text.
    FitWindowToMessage(*this, text_);
}

void frmErr::cmdBye_Click() {
    // Set before Unload, so that Form_QueryUnload leaves the ending to this method.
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
    // The text goes in first, because the modal Show does not return while the window is up.
    window.ShowMessage(PlainCaption(message));
    window.Show(ShowMode::Modal);
}

}  // namespace vk
