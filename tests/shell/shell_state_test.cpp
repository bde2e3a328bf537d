#include <gtest/gtest.h>

#include <type_traits>

#include "shell/shell_state.h"

namespace vk {
namespace {

TEST(ShellState, DialogBlockHoldsSixteenBitNumbersAndTexts) {
    static_assert(std::is_same_v<decltype(DialogParamBlock::PickedId), std::int16_t>);
    static_assert(std::is_same_v<decltype(DialogParamBlock::DialogNumber), std::int16_t>);
    static_assert(std::is_same_v<decltype(DialogParamBlock::DialogNumber2), std::int16_t>);
    const DialogParamBlock block;
    EXPECT_EQ(block.PickedId, 0);
    EXPECT_EQ(block.DialogNumber, 0);
    EXPECT_EQ(block.DialogNumber2, 0);
    EXPECT_TRUE(block.DialogText.empty());
    EXPECT_TRUE(block.DialogDefault.empty());
}

TEST(ShellState, ScreenFlagsCoverIndexesZeroToTwentySixAndStartClosed) {
    const ShellState state;
    ASSERT_EQ(state.ScreenOpenFlags.size(), 27u);
    for (std::int16_t flag : state.ScreenOpenFlags) EXPECT_EQ(flag, kScreenNotLoaded);
    EXPECT_EQ(state.WindowActivatedFlag, 0);
    EXPECT_EQ(state.ChartRedrawPending, 0);
}

TEST(ShellState, OneInstanceForTheProgram) {
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    Shell().ScreenOpenFlags[26] = kScreenHidden;
    EXPECT_EQ(&Shell(), &Shell());
    EXPECT_EQ(Shell().Dialog.PickedId, -999);
    EXPECT_EQ(Shell().ScreenOpenFlags[26], -1);
    Shell() = ShellState{};
}

}  // namespace
}  // namespace vk
