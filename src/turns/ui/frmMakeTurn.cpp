/*
 * Shows the turn compiler's log in a read-only text box. Text arrives two ways: Form_Load fetches
 * the log so far, and a hook on the current Make turn state passes on later text.
 * ShowMakeTurnWindow sets that hook before it shows the window; unloading leaves the hook in
 * place.
 */
#include "turns/ui/frmMakeTurn.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ansi_text.h"
#include "platform/operations.h"
#include "platform/units.h"
#include "turns/maketurn.h"
#include "turns/ui/turn_ops.h"

namespace vk {

using namespace platform;

frmMakeTurn::frmMakeTurn() : FormClass(QStringLiteral("frmMakeTurn")) {
    SetCaption(QStringLiteral("Make Turn"));
    txtMaketurn = new MultiLineTextBox(this, QStringLiteral("txtMaketurn"));
    txtMaketurn->setReadOnly(true);
    txtMaketurn->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Times New Roman"), 9);
    font.setBold(true);
    txtMaketurn->setFont(font);
    // Room for twelve lines of sixty characters.
    const QFontMetrics metrics(font);
    // An M is wider than most letters, so three quarters of sixty of them serves as the width; the
    // thirteenth line is spare height.
    txtMaketurn->setMinimumSize(metrics.horizontalAdvance(QString(60, QLatin1Char('M'))) * 3 / 4,
                                metrics.lineSpacing() * 13);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtMaketurn);
    // Applies the box's minimum size now, so that sizeHint below counts it.
    layout->activate();
    resize(sizeHint());
}

void frmMakeTurn::Form_Load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Everything here is in twips: a screen of 19200 and a window of 6000 give 9600 - 3000 =
        // 6600.
        Move(PixelsToTwips(area.width()) / 2 - Width() / 2, PixelsToTwips(area.height()) / 2 - Height() / 2);
    }
    ShowLog(TurnLogText());
}

void frmMakeTurn::ShowLog(const std::string& text) {
    // Lines end in CR LF; the box shows one line per pair.
    QString shown = FromAnsi(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops only the last line end, which would show as an empty line; blank lines within the log
    // stay.
    if (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
    txtMaketurn->SetText(shown);
    txtMaketurn->repaint();
}

void InstallMakeTurnLogWindow() {
    // Looks the window up at each call instead of capturing it, so no pointer outlives an unload.
    CurrentMakeTurn().showLog = [](const std::string& text) { frmMakeTurn::Default().ShowLog(text); };
}

namespace turns {

void ShowMakeTurnWindow() {
    VK_OVERRIDABLE(ShowMakeTurnWindow);
    InstallMakeTurnLogWindow();
    frmMakeTurn::Default().Show(ShowMode::Modeless);
}

void UnloadMakeTurnWindow() {
    VK_OVERRIDABLE(UnloadMakeTurnWindow);
    frmMakeTurn::UnloadDefault();
}

const operations::Registration kFrmMakeTurnOperations{VK_OPERATION(ShowMakeTurnWindow), VK_OPERATION(UnloadMakeTurnWindow)};

}  // namespace turns

}  // namespace vk
