#include "store/number_text.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>

#include "store/config.h"

namespace vk {

std::string StrForm(std::int64_t value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }
std::string PlainForm(std::int64_t value) { return std::to_string(value); }
std::string ThousandsForm(std::int64_t value) { return FormatThousands(std::string_view(StrForm(value))); }

std::string RealPlainForm(double value) {
    if (std::isnan(value)) return "0";
    // to_chars writes the same whatever the locale of the process.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15).ptr;
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    if (text.rfind("0.", 0) == 0) text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
    if (text == "-0") text = "0";
    return text;
}

std::string RealStrForm(double value) {
    std::string text = RealPlainForm(value);
    return text[0] == '-' ? text : " " + text;
}

std::int16_t RoundToInt16(double value) {
    if (std::isnan(value)) return 0;
    const double clamped = std::clamp(value, double(std::numeric_limits<std::int16_t>::min()),
                                      double(std::numeric_limits<std::int16_t>::max()));
    return static_cast<std::int16_t>(std::nearbyint(clamped));
}

std::int16_t SaturateToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

LightYearDistance DistanceInLightYears(std::int64_t dx, std::int64_t dy) {
    const double x = static_cast<double>(dx), y = static_cast<double>(dy);
    const double length = std::sqrt(x * x + y * y);
    LightYearDistance d;
    d.hundredths = static_cast<std::int64_t>(std::nearbyint(length * 100.0));
    d.whole = d.hundredths / 100;
    const std::string cents = "0" + PlainForm(d.hundredths - d.whole * 100);
    d.text = PlainForm(d.whole) + "." + cents.substr(cents.size() - 2) + " Light Years";
    return d;
}

}  // namespace vk
