#include "turns/ui/frmUnpack.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "turns/unpack.h"

namespace vk {

using namespace platform;

frmUnpack::frmUnpack() : FormClass(QStringLiteral("frmUnpack")) {
    SetCaption(QStringLiteral("Unpacking"));
    txtUNPACK = new MultiLineTextBox(this, QStringLiteral("txtUNPACK"));
    txtUNPACK->setReadOnly(true);
    txtUNPACK->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    txtUNPACK->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtUNPACK->setMinimumSize(480, 220);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtUNPACK);
}

void frmUnpack::Form_Load() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2,
             area.top() + (area.height() - frameGeometry().height()) / 2);
    }
}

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

}  // namespace vk
