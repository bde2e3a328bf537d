/*
 * Checks the two shapes a tool bar can take, a row for orientation 0 and a column for the other
 * values tried, and the rule that brings a saved window position back to zero.
 */
#include <gtest/gtest.h>

#include "shell/toolbar_layout.h"

namespace vk {
namespace {

TEST(ToolBarLayout, HorizontalRowFitsTheBar) {
    const ToolBarLayout layout = ToolBarLayoutFor(0);
    EXPECT_EQ(layout.caption, "Quorvane 3.5");
    EXPECT_EQ(layout.width, 7885);
    EXPECT_EQ(layout.height, 900);
    EXPECT_EQ(layout.buttons[1], (TwipsRect{510, 0, 525, 495}));
    const TwipsRect& exit = layout.buttons[14];
    EXPECT_EQ(exit.left, 7240);
    // Button 14 ends at 7240 + 525 = 7765, which leaves 120 of the bar's 7885 free.
    EXPECT_EQ(exit.left + exit.width, 7765);
    for (const TwipsRect& b : layout.buttons) EXPECT_LE(b.left + b.width, layout.width);
}

TEST(ToolBarLayout, VerticalColumnFitsTheBarForAnyOtherOrientation) {
    for (std::int16_t orientation : {1, 2, -1}) {
        const ToolBarLayout layout = ToolBarLayoutFor(orientation);
        EXPECT_EQ(layout.caption, "KR");
        EXPECT_EQ(layout.width, 500);
        EXPECT_EQ(layout.height, 7500);
        EXPECT_EQ(layout.buttons[9], (TwipsRect{0, 4220, 495, 480}));  // the rivlet button keeps its place
        for (const TwipsRect& b : layout.buttons) {
            EXPECT_EQ(b.width, 495);
            EXPECT_LE(b.top + b.height, layout.height);
        }
    }
}

TEST(ToolBarLayout, SavedPositionsOffTheScreenComeBackToZero) {
    // The kept range runs from -10 to extent - 10, both ends included: with 15000, 14990 stays and
    // 14991 gives 0, not the nearest edge.
    const struct {
        int position, extent, expected;
    } cases[] = {{-11, 15000, 0}, {-10, 15000, -10}, {14990, 15000, 14990}, {14991, 15000, 0}, {300, 15000, 300}};
    for (const auto& c : cases) EXPECT_EQ(PullOntoScreen(c.position, c.extent), c.expected) << c.position;
}

}  // namespace
}  // namespace vk
