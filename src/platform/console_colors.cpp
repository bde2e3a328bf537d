/*
 * Looks console colours up in a fixed table and repacks colour values with red in the lowest byte.
 */
#include "platform/console_colors.h"

#include <array>

namespace vk::platform {

QRgb ConsoleRgb(int index) {
    static const std::array<QRgb, 16> table = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0),   qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),     qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255),
    };
    // In C++ -1 % 16 is -1; adding 16 and taking the remainder again gives 15, and 17 gives 1.
    return table[static_cast<std::size_t>(((index % 16) + 16) % 16)];
}

QColor ConsoleColor(int index) { return QColor(ConsoleRgb(index)); }

QColor ColorFromValue(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    // 4210752 is 0x404040, so each channel becomes 64. The top byte is ignored.
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

std::int32_t ValueFromColor(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

}  // namespace vk::platform
