// Screenshot tests' check that every caption fits its control: the buttons
// and labels below a widget whose text is wider or taller than the room the
// control leaves for it.
#pragma once

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <string>
#include <vector>

#include "platform/controls.h"

namespace vk::test {

// The room a button leaves for its caption.
inline QRect ButtonContents(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
}

// Captions below `root` that do not fit their control ("name: caption"),
// among the controls visible within `window`. A button's caption may take
// `buttonSlack` pixels more than the style's room in height.
inline std::vector<std::string> CutCaptions(const QWidget& root, const QWidget& window, int buttonSlack = 0) {
    std::vector<std::string> cut;
    for (const platform::CommandButton* button : root.findChildren<platform::CommandButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
        const QFontMetrics metrics(button->font());
        const QString caption = platform::StripAccessMarks(button->text());
        const QRect room = ButtonContents(*button);
        if (metrics.horizontalAdvance(caption) > room.width() || metrics.height() > room.height() + buttonSlack) {
            cut.push_back(button->objectName().toStdString() + ": " + caption.toStdString());
        }
    }
    for (const platform::Label* label : root.findChildren<platform::Label*>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty()) continue;
        const QFontMetrics metrics(label->font());
        if (metrics.horizontalAdvance(label->text()) > label->width() || metrics.height() > label->height()) {
            cut.push_back(label->objectName().toStdString() + ": " + label->text().toStdString());
        }
    }
    return cut;
}

}  // namespace vk::test
