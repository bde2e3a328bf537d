// Number texts of the screens: the "Str" form (a blank, or the minus sign,
// before the digits), the plain form (no blank), the thousands form (the
// Str form with "," between groups of three digits), real numbers with up
// to fifteen significant digits and no zero before the point, the 16-bit
// rounding the screens use, and distances in light years.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

std::string StrForm(std::int64_t value);
std::string PlainForm(std::int64_t value);
// FormatThousands of the Str form: 12345 gives " 12,345", 950 gives " 950".
std::string ThousandsForm(std::int64_t value);

// A real number with up to fifteen significant digits, no trailing zeros
// and no zero before the point: 2.25 gives " 2.25", 0.05 gives " .05",
// -0.5 gives "-.5", 7 gives " 7". The plain form drops the blank.
std::string RealStrForm(double value);
std::string RealPlainForm(double value);

// A real number as a 16-bit integer: saturated to -32768..32767 first, then
// rounded to the nearest whole number with halves to the even one (2.5
// gives 2, 3.5 gives 4); not-a-number gives 0.
std::int16_t RoundToInt16(double value);
// A wide whole number saturated to -32768..32767.
std::int16_t SaturateToInt16(std::int64_t value);

// A distance in light years, rounded to hundredths with halves to the even
// one: the hundredths, the whole light years and the text "12.05 Light Years".
struct LightYearDistance {
    std::int64_t hundredths = 0;
    std::int64_t whole = 0;
    std::string text;
};
LightYearDistance DistanceInLightYears(std::int64_t dx, std::int64_t dy);

}  // namespace vk
