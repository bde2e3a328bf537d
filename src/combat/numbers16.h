// Computed amounts into the signed 16-bit fields of a combat record.
#pragma once

#include <cstdint>

#include "store/number_text.h"

namespace vk {

// A 16-bit field plus a whole amount, held within the 16-bit range.
inline std::int16_t Add16(std::int16_t field, int amount) { return SaturateToInt16(std::int64_t{field} + amount); }

}  // namespace vk
