#include "store/number_text.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <limits>
#include <system_error>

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

namespace {

bool IsSign(char c) { return c == '+' || c == '-'; }

std::size_t DigitsAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at;
}

// The exponent of a decimal number, held within a bound far beyond any
// text's length, so that adding the places of the digits cannot overflow.
std::int64_t BoundedExponent(std::string_view digits, bool down) {
    constexpr std::int64_t kBound = 1'000'000'000'000'000'000;
    std::int64_t shift = kBound;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), shift);
    if (error != std::errc() || shift > kBound) shift = kBound;
    return down ? -shift : shift;
}

// Whether an unsigned decimal number that a double cannot hold is too large
// rather than too small: its first significant digit stands left of the
// point, after the exponent has moved it.
bool TooLargeToHold(std::string_view number) {
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    std::int64_t place = first < point ? static_cast<std::int64_t>(point - first)
                                       : -static_cast<std::int64_t>(first - point - 1);
    if (e != std::string_view::npos) {
        std::string_view exponent = number.substr(e + 1);
        const bool down = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && IsSign(exponent.front())) exponent.remove_prefix(1);
        place += BoundedExponent(exponent, down);
    }
    return place > 0;
}

// The length of the longest decimal number at the start of `text`; 0 when
// it starts with none.
std::size_t LeadingDecimalLength(std::string_view text, ExponentPart exponent) {
    std::size_t at = !text.empty() && IsSign(text.front()) ? 1 : 0;
    const std::size_t whole = DigitsAt(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = DigitsAt(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return 0;
    if (exponent == ExponentPart::Read && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t e = at + 1;
        if (e < text.size() && IsSign(text[e])) ++e;
        const std::size_t digits = DigitsAt(text, e);
        if (digits > 0) at = e + digits;
    }
    return at;
}

}  // namespace

std::optional<double> DecimalValue(std::string_view text) {
    if (text.empty() || LeadingDecimalLength(text, ExponentPart::Read) != text.size()) return std::nullopt;
    const bool negative = text.front() == '-';
    if (IsSign(text.front())) text.remove_prefix(1);
    // from_chars reads the same whatever the locale of the process; it takes
    // no plus sign, so the sign is read above.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = TooLargeToHold(text) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::optional<double> LeadingDecimalValue(std::string_view text, ExponentPart exponent) {
    return DecimalValue(text.substr(0, LeadingDecimalLength(text, exponent)));
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view WithoutBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<double> NumberInBox(std::string_view text) { return DecimalValue(WithoutBlanks(text)); }

std::optional<std::int64_t> WholeNumberInBox(std::string_view text, std::int64_t lowest, std::int64_t highest) {
    const auto value = NumberInBox(text);
    if (!value) return std::nullopt;
    // Held first, so that an infinity or a number past what a whole number
    // holds has a value; the ends are whole, so rounding after holding gives
    // what holding after rounding would.
    const double held = std::clamp(*value, static_cast<double>(lowest), static_cast<double>(highest));
    return static_cast<std::int64_t>(std::nearbyint(held));  // the default rounding: halves to even
}

}  // namespace vk
