// The text of the message windows (the warning and the fatal error): a
// word-wrapped label in a scroll area, the window sized to the whole text as
// far as the screen holds it, the text scrolling beyond that.
#pragma once

#include <QSize>

class QFontMetrics;
class QScrollArea;
class QString;
class QWidget;

namespace vk {

namespace platform {
class Form;
class Label;
}  // namespace platform

// The width a message's text is laid out in: its longest line unwrapped,
// between `least` and `readable` (longer lines wrap), widened to its
// longest word, which is never broken.
int MessageTextWidth(const QFontMetrics& metrics, const QString& text, int least, int readable);

// A message window's text area: the label and the scroll area holding it.
struct MessageText {
    QScrollArea* area = nullptr;
    platform::Label* label = nullptr;
};

// Makes the word-wrapped, centred label `name` inside a scroll area of
// `window` that shows at least `least` pixels of text.
MessageText AddMessageText(QWidget& window, const QString& name, QSize least);

// Sizes the window so that its label's whole text shows without scrolling,
// as far as the screen (less the window's frame) holds it; beyond that the
// text scrolls. A shown window is then moved for its frame to lie on the
// screen.
void FitWindowToMessage(platform::Form& window, const MessageText& text);

}  // namespace vk
