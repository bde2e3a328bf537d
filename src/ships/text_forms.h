// The number and column forms of the fleet list and the scan window: the
// decimal text led by a blank (or the minus sign), the plain decimal text,
// and a text padded with blanks or cut to a width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vk::text {

std::string BlankLed(std::int64_t value);  // " 12", "-3"
std::string Plain(std::int64_t value);     // "12", "-3"
std::string Fit(std::string_view text, std::size_t width);

}  // namespace vk::text
