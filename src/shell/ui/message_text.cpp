#include "shell/ui/message_text.h"

#include <QFontMetrics>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

namespace {

// Lines of about this many characters read well; longer ones wrap.
constexpr int kReadableCharacters = 72;

int WidestOf(const QFontMetrics& metrics, const QStringList& parts) {
    int widest = 0;
    for (const QString& part : parts) widest = std::max(widest, metrics.horizontalAdvance(part));
    return widest;
}

// The room the window's frame may take on its screen, less the frame.
QSize RoomOnScreen(const platform::Form& window) {
    const QScreen* on = window.screen();
    if (!on) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = window.FrameMargins();
    return on->availableGeometry().size().shrunkBy(frame);
}

}  // namespace

int MessageTextWidth(const QFontMetrics& metrics, const QString& text, int least, int readable) {
    const int lines = WidestOf(metrics, text.split(QLatin1Char('\n')));
    const int words = WidestOf(metrics, text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
    return std::max(std::clamp(lines, least, std::max(least, readable)), words);
}

MessageText AddMessageText(QWidget& window, const QString& name, QSize least) {
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("scr") + name);
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);  // the window's button keeps the focus, and Return presses it
    area->setWidgetResizable(true);
    area->setMinimumSize(least.grownBy(QMargins(1, 1, 1, 1) * area->frameWidth()));
    auto* label = new platform::Label(area, name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    area->setWidget(label);
    return {area, label};
}

void FitWindowToMessage(platform::Form& window, const MessageText& text) {
    platform::Label& label = *text.label;
    QScrollArea& area = *text.area;
    const QFontMetrics metrics(label.font());
    const int labelExtra = label.width() - label.contentsRect().width() + 2 * label.margin();
    const int least = area.minimumWidth() - 2 * area.frameWidth() - labelExtra;
    const int readable = kReadableCharacters * metrics.averageCharWidth();
    const int labelWidth = MessageTextWidth(metrics, label.text(), least, readable) + labelExtra;
    const QSize wanted(labelWidth + 2 * area.frameWidth(), label.heightForWidth(labelWidth) + 2 * area.frameWidth());

    // What the window's layout sets around the text area (margins, the
    // buttons below): the text area takes up whatever the layout gives more.
    const QSize around = window.layout() ? window.layout()->minimumSize() - area.minimumSize() : QSize();
    const QSize size = (wanted + around).boundedTo(RoomOnScreen(window)).expandedTo(window.minimumSizeHint());
    window.resize(size);
    if (window.isVisible()) window.MoveFrameOntoScreen();
}

}  // namespace vk
