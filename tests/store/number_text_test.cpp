// The number texts of the screens: Str, plain and thousands forms, real
// numbers, the 16-bit rounding, distances in light years, and decimal
// numbers read the same whatever the locale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include "store/config.h"
#include "store/number_text.h"
#include "support/comma_locale.h"

namespace vk {
namespace {

TEST(NumberText, WholeNumbers) {
    EXPECT_EQ(StrForm(12), " 12");
    EXPECT_EQ(StrForm(0), " 0");
    EXPECT_EQ(StrForm(-12), "-12");
    EXPECT_EQ(PlainForm(12), "12");
    EXPECT_EQ(PlainForm(-12), "-12");
    EXPECT_EQ(ThousandsForm(12345), " 12,345");
    EXPECT_EQ(ThousandsForm(950), " 950");
    EXPECT_EQ(ThousandsForm(1234567), " 1,234,567");
    EXPECT_EQ(ThousandsForm(999), " 999");
    EXPECT_EQ(ThousandsForm(-1234), " -1,234");
}

TEST(NumberText, RealNumbers) {
    const std::pair<double, const char*> cases[] = {
        {2.25, " 2.25"}, {0.05, " .05"}, {0.5, " .5"},  {-0.5, "-.5"},  {7, " 7"},       {0, " 0"},
        {-0.0, " 0"},    {100, " 100"},  {0.1 + 0.2, " .3"}, {1234567, " 1234567"}, {1e15, " 1E+15"},
        {10736762.89, " 10736762.89"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(RealStrForm(value), text) << value;
    EXPECT_EQ(RealPlainForm(0.05), ".05");
    EXPECT_EQ(RealPlainForm(-2.5), "-2.5");
}

TEST(NumberText, SixteenBitRounding) {
    EXPECT_EQ(RoundToInt16(2.5), 2);
    EXPECT_EQ(RoundToInt16(3.5), 4);
    EXPECT_EQ(RoundToInt16(-2.5), -2);
    EXPECT_EQ(RoundToInt16(30.71), 31);
    EXPECT_EQ(RoundToInt16(1e12), 32767);
    EXPECT_EQ(RoundToInt16(-1e12), -32768);
    EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(SaturateToInt16(40000), 32767);
    EXPECT_EQ(SaturateToInt16(-40000), -32768);
    EXPECT_EQ(SaturateToInt16(-7), -7);
}

TEST(NumberText, DistancesInLightYears) {
    EXPECT_EQ(DistanceInLightYears(3, 4).text, "5.00 Light Years");
    EXPECT_EQ(DistanceInLightYears(1, 1).text, "1.41 Light Years");
    EXPECT_EQ(DistanceInLightYears(0, 0).text, "0.00 Light Years");
    EXPECT_EQ(DistanceInLightYears(-30, 40).text, "50.00 Light Years");
    EXPECT_EQ(DistanceInLightYears(0, 7).text, "7.00 Light Years");
    const auto far = DistanceInLightYears(100000, 0);  // offsets wider than 16 bits
    EXPECT_EQ(far.whole, 100000);
    EXPECT_EQ(far.text, "100000.00 Light Years");
    EXPECT_EQ(DistanceInLightYears(2, 3).hundredths, 361);  // 3.6056
}

// As strtod reads them in the "C" locale, but hexadecimal numbers,
// infinities and not-a-number are none, and a leading blank ends the number.
TEST(NumberText, DecimalNumbers) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::string tooLarge = "1" + std::string(400, '0');
    const std::string tooSmall = "0." + std::string(400, '0') + "1";
    struct Row {
        std::string text;
        std::optional<double> whole;    // DecimalValue
        std::optional<double> leading;  // LeadingDecimalValue, exponent read
        std::optional<double> noExponent;
    };
    const Row rows[] = {
        {"12.5", 12.5, 12.5, 12.5},
        {"+7", 7, 7, 7},
        {"-2.25", -2.25, -2.25, -2.25},
        {".5", 0.5, 0.5, 0.5},
        {"5.", 5, 5, 5},
        {"0.1", 0.1, 0.1, 0.1},
        {"1e3", 1000, 1000, 1},
        {"1.5E-2", 0.015, 0.015, 1.5},
        {"2e+2", 200, 200, 2},
        {"1e", std::nullopt, 1, 1},
        {"1e+", std::nullopt, 1, 1},
        {"1.2.3", std::nullopt, 1.2, 1.2},
        {"12,5", std::nullopt, 12, 12},
        {"0x10", std::nullopt, 0, 0},
        {"0x1p3", std::nullopt, 0, 0},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
        {"infinity", std::nullopt, std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt, std::nullopt},
        {"1 ", std::nullopt, 1, 1},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt, std::nullopt},
        {"+.", std::nullopt, std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt, std::nullopt},
        {"1e999", kInfinity, kInfinity, 1},
        {"-1e999", -kInfinity, -kInfinity, -1},
        {"1e99999999999999999999999", kInfinity, kInfinity, 1},
        {"1e-999", 0, 0, 1},
        {"1e-99999999999999999999999", 0, 0, 1},
        {tooLarge, kInfinity, kInfinity, kInfinity},
        {"-" + tooLarge, -kInfinity, -kInfinity, -kInfinity},
        {tooSmall, 0, 0, 0},
        {tooLarge + "e-500", 1e-100, 1e-100, kInfinity},    // the digits too many, the exponent takes them back
        {tooSmall + "e500", 1e99, 1e99, 0},
        {"1" + std::string(400, '0') + "e-800", 0, 0, kInfinity},
        {tooLarge + "e-50", kInfinity, kInfinity, kInfinity},
        {"4e-324", 4.9406564584124654e-324, 4.9406564584124654e-324, 4},  // the smallest double there is
        {"1.7976931348623159e308", kInfinity, kInfinity, 1.7976931348623159},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("the text \"" + row.text.substr(0, 40) + "\"");
        EXPECT_EQ(DecimalValue(row.text), row.whole);
        EXPECT_EQ(LeadingDecimalValue(row.text, ExponentPart::Read), row.leading);
        EXPECT_EQ(LeadingDecimalValue(row.text, ExponentPart::Stop), row.noExponent);
    }
    EXPECT_TRUE(std::signbit(*DecimalValue("-0")));
    EXPECT_TRUE(std::signbit(*DecimalValue("-1e-999")));
}

// The number a box holds, and the whole number a box that takes a range
// stands for: blanks around are the box's, a number beyond the range reads
// as its nearer end however large (digits or exponent), a fraction rounds
// half to even within the range; a box holding no number has none.
TEST(NumberText, NumbersInBoxes) {
    constexpr std::int64_t kBound = kWholeNumberBound;
    const std::string nines40(40, '9');
    const std::string tooLarge = "1" + std::string(400, '0');
    struct Row {
        std::string text;
        std::optional<std::int64_t> goal;   // a box of 0..1000
        std::optional<std::int64_t> happy;  // a box of -300..100
        std::optional<std::int64_t> any;    // a box of -10^9..10^9
    };
    const Row rows[] = {
        {"5000", 1000, 100, 5000},
        {"1000", 1000, 100, 1000},
        {"12", 12, 12, 12},
        {"12.5", 12, 12, 12},
        {"13.5", 14, 14, 14},
        {"-.5", 0, 0, 0},
        {"+7", 7, 7, 7},
        {"-7", 0, -7, -7},
        {"-299.5", 0, -300, -300},
        {"100.5", 100, 100, 100},
        {"1e3", 1000, 100, 1000},
        {"1E+3", 1000, 100, 1000},
        {"2.5e2", 250, 100, 250},
        {"1e9", 1000, 100, kBound},
        {"1000000000.4", 1000, 100, kBound},
        {"1e10", 1000, 100, kBound},
        {"1E10", 1000, 100, kBound},
        {"99999999999", 1000, 100, kBound},
        {"-99999999999", 0, -300, -kBound},
        {"-1e10", 0, -300, -kBound},
        {"+" + nines40, 1000, 100, kBound},
        {"1e999", 1000, 100, kBound},
        {"-1e999", 0, -300, -kBound},
        {"1e99999999999999999999", 1000, 100, kBound},
        {"1e-999", 0, 0, 0},
        {tooLarge, 1000, 100, kBound},
        {"-" + tooLarge, 0, -300, -kBound},
        {" 42 ", 42, 42, 42},
        {"\t1e10 ", 1000, 100, kBound},
        {"  -99999999999\t", 0, -300, -kBound},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt, std::nullopt},
        {"1e", std::nullopt, std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt, std::nullopt},
        {"+-5", std::nullopt, std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt, std::nullopt},
        {"12,5", std::nullopt, std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("the text \"" + row.text.substr(0, 45) + "\"");
        EXPECT_EQ(WholeNumberInBox(row.text, 0, 1000), row.goal);
        EXPECT_EQ(WholeNumberInBox(row.text, -300, 100), row.happy);
        EXPECT_EQ(WholeNumberInBox(row.text), row.any);
        EXPECT_EQ(NumberInBox(row.text).has_value(), row.any.has_value());
    }
}

// A player whose locale writes a decimal comma reads and sees numbers as
// everybody else: a point is the point and "12,5" is no 12.5.
TEST(NumberText, ReadAndWrittenAlikeUnderADecimalCommaLocale) {
    test::ExpectReadAlikeUnderCommaLocale([](const std::string& text) {
        const auto value = DecimalValue(text);
        return std::tuple{value, LeadingDecimalValue(text, ExponentPart::Stop), LeadingReal(text),
                          ConfigNumber16(text), RealStrForm(value.value_or(0.25)), WholeNumberInBox(text, -300, 100)};
    });
}

}  // namespace
}  // namespace vk
