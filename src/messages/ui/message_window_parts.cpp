#include "messages/ui/message_window_parts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QSizePolicy>

#include "platform/ansi_text.h"

namespace vk::messageui {

QFont FixedPitchFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

int TextColumnsWidth(const QWidget& widget, int columns) {
    const QFontMetrics metrics(widget.font());
    constexpr int kFrameAndScrollBar = 40;
    return metrics.horizontalAdvance(QString(columns, QLatin1Char('M'))) + kFrameAndScrollBar;
}

void KeepPlaceWhenHidden(QWidget& widget) {
    QSizePolicy policy = widget.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget.setSizePolicy(policy);
}

QString BoxText(const std::string& bytes) {
    QString text = platform::FromAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

}  // namespace vk::messageui
