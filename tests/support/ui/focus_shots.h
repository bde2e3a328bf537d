// Pictures of a control with and without the keyboard focus, and whether
// the difference is a mark a player sees: enough of its pixels change
// clearly in brightness (a faint tint of the frame is no mark).
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>

namespace vk::test {

// The control as the window shows it now, once the pending paints ran.
inline QImage ControlShot(QWidget& control) {
    QCoreApplication::processEvents();
    return control.grab().toImage();
}

// Pixels whose brightness differs by a quarter of the scale or more.
inline int ClearlyChangedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= 64) ++changed;
    return changed;
}

// A mark along the control's edge: at least half of one round of its edge
// changed clearly.
inline bool ShowsAFocusMark(const QImage& with, const QImage& without) {
    return ClearlyChangedPixels(with, without) >= (with.width() + with.height()) / 2;
}

}  // namespace vk::test
