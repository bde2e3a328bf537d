// Number texts of the screens: the "Str" form (a blank, or the minus sign,
// before the digits), the plain form (no blank), the thousands form (the
// Str form with "," between groups of three digits), real numbers with up
// to fifteen significant digits and no zero before the point, the 16-bit
// rounding the screens use, distances in light years, and the reading of
// decimal numbers typed or stored as text, the same whatever the locale of
// the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A decimal number: an optional sign, digits with at most one point among
// them (at least one digit), then, where an exponent is read, "e" or "E"
// with an optional sign and digits. A point is a point and nothing else,
// whatever the locale of the process says.
enum class ExponentPart { Read, Stop };
// The value of `text` when it is one decimal number as a whole, rounded to
// the nearest double as the C library reads it in the "C" locale: a value
// too large to hold is an infinity of its sign, one too small a zero of its
// sign. Nothing for any other text: blanks, a hexadecimal number, "inf" and
// "nan" are none.
std::optional<double> DecimalValue(std::string_view text);
// The value of the longest decimal number at the start of `text` (an "e"
// without digits after it is not part of it); nothing when it starts with
// none.
std::optional<double> LeadingDecimalValue(std::string_view text, ExponentPart exponent);

// The number a box holds: its text between blanks (spaces, tabs, line
// ends) as one decimal number, one too large for a double infinite with its
// sign. Nothing when the box holds no number, an empty one included.
std::optional<double> NumberInBox(std::string_view text);

// The widest range a box's whole number is read in, for a box whose own
// check refuses what lies beyond its values (a planet number).
inline constexpr std::int64_t kWholeNumberBound = 1'000'000'000;
// The whole number a box that takes lowest..highest stands for: its number
// rounded to the nearest whole one (a tie to the even one); a number beyond
// the range, however many digits or however large its exponent, reads as the
// nearer end of the range. Nothing when the box holds no number. The ends
// lie within -2^53..2^53.
std::optional<std::int64_t> WholeNumberInBox(std::string_view text, std::int64_t lowest = -kWholeNumberBound,
                                             std::int64_t highest = kWholeNumberBound);

}  // namespace vk
