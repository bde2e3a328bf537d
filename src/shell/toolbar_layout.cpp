/*
 * Picks the tool bar's geometry from two tables of offsets, both indexed in the order of
 * kToolBarButtons, and checks saved window positions against the screen.
 */
#include "shell/toolbar_layout.h"

namespace vk {
namespace {

constexpr std::array<int, kToolBarButtonCount> kHorizontalLeft{0,    510,  1035, 1545, 2055, 2580, 3090, 3600,
                                                                  4125, 4635, 5145, 5670, 6200, 6720, 7240};
constexpr std::array<int, kToolBarButtonCount> kVerticalTop{0,    460,  950,  1400, 1870, 2350, 2800, 3280,
                                                              3750, 4220, 4680, 5150, 5605, 6120, 6640};

}  // namespace

ToolBarLayout ToolBarLayoutFor(std::int16_t orientation) {
    ToolBarLayout layout;
    const bool horizontal = orientation == 0;
    for (int i = 0; i < kToolBarButtonCount; ++i) {
        layout.buttons[i] = horizontal ? TwipsRect{kHorizontalLeft[i], 0, 525, 495} : TwipsRect{0, kVerticalTop[i], 495, 480};
    }
    layout.width = horizontal ? 7885 : 500;
    layout.height = horizontal ? 900 : 7500;
    layout.caption = horizontal ? "Quorvane 3.5" : "KR";
    return layout;
}

int PullOntoScreen(int position, int screenExtent) {
    // Both limits are themselves kept: with an extent of 12000, positions -10 to 11990 stand,
    // while -11 and 11991 become 0. One call handles one axis.
    if (position < -10 || position > screenExtent - 10) return 0;
    return position;
}

}  // namespace vk
