#include "turns/ui/frmUnpack.h"

#include <QFont>
#include <QTextOption>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "shell/ui/centre_window.h"
#include "turns/ui/turn_ops.h"
#include "turns/unpack.h"

namespace vk {

using namespace platform;

frmUnpack::frmUnpack() : FormClass(QStringLiteral("frmUnpack")) {
    SetCaption(QStringLiteral("Unpacking"));
    txtUNPACK = new MultiLineTextBox(this, QStringLiteral("txtUNPACK"));
    txtUNPACK->setReadOnly(true);
    txtUNPACK->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    // A line wider than the box (a folder path) wraps, within a word where
    // it must, rather than run past the box's edge.
    txtUNPACK->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtUNPACK->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtUNPACK->setMinimumSize(480, 220);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtUNPACK);
}

void frmUnpack::Form_Load() { CentreOnScreen(*this); }

void frmUnpack::Form_Unload(int&) {}

void frmUnpack::ShowLog(const QString& text) {
    // The log keeps CR LF line ends; the text box takes plain line ends.
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    txtUNPACK->SetText(lines);
    txtUNPACK->repaint();
}

void InstallUnpackWindow() {
    SetUnpackWindowHooks(UnpackWindowHooks{
        [] { frmUnpack::Default().Show(); },
        [](const std::string& text) { frmUnpack::Default().ShowLog(FromAnsi(text)); },
    });
}

namespace turns {

void UnloadUnpackWindow() {
    VK_OVERRIDABLE(UnloadUnpackWindow);
    frmUnpack::UnloadDefault();
}

const operations::Registration kFrmUnpackOperations{VK_OPERATION(UnloadUnpackWindow)};

}  // namespace turns

}  // namespace vk
