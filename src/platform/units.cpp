#include "platform/units.h"

#include <QWidget>

namespace vk::platform {

void PlaceTwips(QWidget& control, double left, double top, double width, double height) {
    control.setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace vk::platform
