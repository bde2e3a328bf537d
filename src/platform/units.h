// Window positions and sizes in twips, as the windows are laid out: 15 twips
// make one pixel.
#pragma once

#include <cmath>

class QWidget;

namespace vk::platform {

inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Places a control inside its parent, position and size given in twips.
void PlaceTwips(QWidget& control, double left, double top, double width, double height);

}  // namespace vk::platform
