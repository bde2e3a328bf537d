// Computed amounts into the signed 16-bit fields of a combat record: rounded
// to nearest with halves to even, and held within the 16-bit range.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vk {

// A value that is not a number gives 0.
inline std::int16_t RoundTo16(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::nearbyint(value);
    return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

// A 16-bit field plus a whole amount, held within the 16-bit range.
inline std::int16_t Add16(std::int16_t field, int amount) {
    return static_cast<std::int16_t>(std::clamp(field + amount, -32768, 32767));
}

}  // namespace vk
