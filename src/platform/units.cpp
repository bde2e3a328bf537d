/*
 * Lays out controls given in twips and sizes windows around what they hold. The growing functions
 * only enlarge a window or its minimum, so they can be repeated.
 */
#include "platform/units.h"
#include "platform/fit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vk::platform {

void PlaceTwips(QWidget& control, double left, double top, double width, double height) {
    control.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

std::optional<QRect> ScreenRoom(const QWidget& window) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return std::nullopt;
    const QScreen* on = window.screen();
    if (!on) return std::nullopt;
    return on->availableGeometry();
}

void GrowToHoldControls(QWidget& window) {
    const QRect held = window.childrenRect();  // of the shown controls
    if (held.isEmpty()) return;
    const int margin = std::max(0, held.left());
    // QRect's right() is the last pixel inside, hence the 1. A lone control at x 8, 100 wide, ends
    // at 107, and the window becomes at least 107 + 1 + 8 = 116 wide.
    window.resize(window.size().expandedTo({held.right() + 1 + margin, held.bottom() + 1 + margin}));
}

void WidenForCaption(QWidget& window) {
    QFont bold = window.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kDecorationLines = 8;  // the icon, three buttons and their gaps, in text heights
    const int needed = metrics.horizontalAdvance(window.windowTitle()) + kDecorationLines * metrics.height();
    // A larger minimum set earlier stays.
    window.setMinimumWidth(std::max(window.minimumWidth(), needed));
}

}  // namespace vk::platform
