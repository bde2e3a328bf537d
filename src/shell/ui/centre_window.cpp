/*
 * Fits the form to its contents, then centres its frame, borders included, on the primary screen;
 * without a screen it is only resized.
 */
#include "shell/ui/centre_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace vk {

void CentreOnScreen(platform::Form& form) {
    form.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    form.move(area.left() + (area.width() - form.frameGeometry().width()) / 2,
              area.top() + (area.height() - form.frameGeometry().height()) / 2);
}

}  // namespace vk
