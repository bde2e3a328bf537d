// The tool bar's two layouts in twips: where each of its fifteen buttons
// lies, how big the buttons are, the bar's size and caption, and where a
// saved position is pulled back onto the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vk {

inline constexpr int kToolBarButtonCount = 15;

// The buttons in layout order.
inline constexpr std::array<std::string_view, kToolBarButtonCount> kToolBarButtons{
    "cmdShip", "cmdPlanet", "cmdSBase", "cmdChart", "cmdRMess", "cmdWmess", "cmdScore", "cmdVCR",
    "cmdFind", "cmdRivlet", "cmdAuto",  "cmdHelp",  "cmdOPT",   "cmdFlip",  "cmdExit",
};

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct ToolBarLayout {
    std::array<TwipsRect, kToolBarButtonCount> buttons;
    int width = 0;
    int height = 0;
    std::string_view caption;
};

// Orientation 0 is the horizontal row; any other value the vertical column.
ToolBarLayout ToolBarLayoutFor(std::int16_t orientation);

// A saved Left or Top more than 10 twips off the screen (before it, or
// within 10 twips of its far edge or beyond) becomes 0.
int PullOntoScreen(int position, int screenExtent);

}  // namespace vk
