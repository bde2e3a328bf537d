#include "platform/units.h"
#include "platform/fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

}  // namespace vk::platform
