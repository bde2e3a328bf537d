// A player's text going into a box over what it held: typed key by key, or
// pasted whole through the clipboard with Ctrl+V.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QtTest/QTest>

#include "platform/clipboard.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// The box clicked into and its text selected, so that what comes replaces it.
inline void ChooseAllOf(QLineEdit& box) {
    box.setFocus(Qt::MouseFocusReason);
    box.selectAll();
}

// Each character of `text` typed where the keys go (one no key of the
// keyboard types, as an input method gives it).
inline void TypeOverBox(QLineEdit& box, const QString& text) {
    ChooseAllOf(box);
    QWidget* target = KeyTarget(*box.window());
    if (!target) return;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) QTest::keyClick(target, static_cast<char>(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// `text` put on the clipboard and pasted where the keys go.
inline void PasteOverBox(QLineEdit& box, const QString& text) {
    ChooseAllOf(box);
    platform::SetClipboardText(text);
    PressKey(*box.window(), Qt::Key_V, Qt::ControlModifier);
}

}  // namespace vk::test
