// The sixteen classic console colours by index, and conversion of the
// program's stored colour values (0x00BBGGRR) to Qt colours.
#pragma once

#include <QColor>
#include <cstdint>

namespace vk::platform {

// Colour index 0..15 (black, blue, green, cyan, red, magenta, brown, light
// grey, dark grey, light blue, light green, light cyan, light red, light
// magenta, yellow, white). Indexes outside 0..15 wrap into that range.
QColor ConsoleColor(int index);
// The same as a plain red-green-blue value (no QColor made).
QRgb ConsoleRgb(int index);

// A stored colour value in the Windows layout 0x00BBGGRR, e.g. 4210752.
QColor ColorFromValue(std::int32_t value);
std::int32_t ValueFromColor(const QColor& color);

}  // namespace vk::platform
