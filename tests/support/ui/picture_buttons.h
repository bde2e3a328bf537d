// Picture buttons (buttons that show a picture instead of a caption) as the
// player meets them: the picture a shown one draws is not one flat colour,
// and the button says what it does in the name a screen reader reads and in
// the tool tip that comes up when the pointer rests on it.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <QWidget>

#include <string>

#include "platform/controls.h"
#include "support/ui/layout_checks.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// A button without caption text: what it shows is its picture.
inline bool IsPictureButton(const QAbstractButton& button) {
    return platform::StripAccessMarks(button.text()).trimmed().isEmpty();
}

// The picture as the button draws it: at its icon size and the screen's
// scale, greyed while the button is disabled. Null when it has none.
inline QImage DrawnPicture(const QAbstractButton& button) {
    const QIcon::Mode mode = button.isEnabled() ? QIcon::Normal : QIcon::Disabled;
    return button.icon().pixmap(button.iconSize(), button.devicePixelRatioF(), mode).toImage();
}

// What a screen reader reads as the control's name.
inline QString ScreenReaderName(QWidget& control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The tool tip that comes up when the pointer rests on the control (empty
// when none does); it is taken down again.
inline QString ShownToolTip(QWidget& control) {
    const QPoint at = control.rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, control.mapToGlobal(at));
    QApplication::sendEvent(&control, &rest);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
}

// Every shown picture button of the window that draws no picture or one of a
// single flat colour, or that a screen reader would read as nameless.
inline Faults PictureButtonFaults(const QWidget& window) {
    Faults faults;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!IsShownControl(*button, window) || !IsPictureButton(*button)) continue;
        const std::string name = Name(window) + " " + Name(*button);
        const QImage picture = DrawnPicture(*button);
        if (picture.isNull()) faults.push_back(name + ": a button without caption or picture");
        else if (!ShowsSomething(picture)) faults.push_back(name + ": its picture is blank");
        if (ScreenReaderName(*button).isEmpty())
            faults.push_back(name + ": a picture button a screen reader reads without a name");
    }
    return faults;
}

// What is wrong with a close button as the player meets it: it must show the
// platform's close mark and say "Close" in its tool tip and to a screen
// reader. Empty when all is well.
inline std::string CloseButtonFaults(QAbstractButton& button) {
    std::string faults;
    if (!IsPictureButton(button)) faults += "has the caption '" + button.text().toStdString() + "'; ";
    const QIcon closeMark = QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton);
    const QImage mark = closeMark.pixmap(button.iconSize(), button.devicePixelRatioF()).toImage();
    if (DrawnPicture(button) != mark) faults += "does not show the close mark; ";
    if (ShownToolTip(button) != QLatin1String("Close")) faults += "tool tip '" + ShownToolTip(button).toStdString() + "'; ";
    if (ScreenReaderName(button) != QLatin1String("Close"))
        faults += "read as '" + ScreenReaderName(button).toStdString() + "'; ";
    return faults;
}

}  // namespace vk::test
