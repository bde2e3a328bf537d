#include "platform/units.h"
#include "platform/fit.h"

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
    window.resize(window.size().expandedTo({held.right() + 1 + margin, held.bottom() + 1 + margin}));
}

}  // namespace vk::platform
