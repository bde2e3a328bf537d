// The number texts of the screens: Str, plain and thousands forms, real
// numbers, the 16-bit rounding and distances in light years.
#include <gtest/gtest.h>

#include <limits>

#include "store/number_text.h"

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

}  // namespace
}  // namespace vk
