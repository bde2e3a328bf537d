#include "messages/ui/message_window_parts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QSizePolicy>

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

}  // namespace vk::messageui
