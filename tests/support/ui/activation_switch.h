// Activation taken away from a window and given back, as the player does by
// clicking another program's window (or another window of the program) and
// then this one again: the window is deactivated, its focused control loses
// the focus for the other window, and both come back.
#pragma once

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "support/ui/window_helpers.h"

namespace vk::test {

// A plain top-level window standing for another program's window: a
// window of no window class of the program, with no key map of its own.
class OtherProgramWindow {
public:
    OtherProgramWindow() {
        window_.setObjectName(QStringLiteral("otherProgram"));
        window_.setWindowTitle(QStringLiteral("Another program"));
        window_.resize(200, 120);
    }
    QWidget& window() { return window_; }

private:
    QWidget window_;
};

// Makes `other` the active window and then `window` again, each time
// waiting until the system reports it active. False (with the test failed)
// when either never became active.
inline bool SwitchActivationAwayAndBack(QWidget& window, QWidget& other) {
    if (!other.isVisible()) other.show();
    if (!ActivateWindow(other)) return false;
    if (QApplication::activeWindow() == &window) {
        ADD_FAILURE() << window.objectName().toStdString() << " stayed active";
        return false;
    }
    return ActivateWindow(window);
}

}  // namespace vk::test
