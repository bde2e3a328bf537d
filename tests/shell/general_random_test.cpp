/*
 * Checks that GeneralRandom stays from 0 up to but not including 1, repeats a list given by a test
 * from its start, and varies again once an empty list is set.
 */
#include <gtest/gtest.h>

#include "shell/general_random.h"

namespace vk {
namespace {

TEST(GeneralRandom, UniformBelowOneOrTheNumbersATestGives) {
    for (int i = 0; i < 1000; ++i) {
        const double r = GeneralRandom();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    SetGeneralRandomNumbers({0.25, 0.75});
    EXPECT_EQ(GeneralRandom(), 0.25);
    EXPECT_EQ(GeneralRandom(), 0.75);
    EXPECT_EQ(GeneralRandom(), 0.25);
    SetGeneralRandomNumbers({});
    bool varied = false;
    const double first = GeneralRandom();
    for (int i = 0; i < 10 && !varied; ++i) varied = GeneralRandom() != first;
    EXPECT_TRUE(varied);
}

}  // namespace
}  // namespace vk
