// The default size of a screen with a map beside its column of frames: the
// design size grown with the text factor, never a map narrower than at the
// design size; and the least width its layout step gives the map.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/units.h"
#include "shell/ui/design_scale.h"

namespace vk {
namespace design_scale_test {

using platform::PixelsToTwips;

constexpr QSize kDesign{10800, 8000};  // twips: 720 x 533 pixels
constexpr int kColumn = 330;           // pixels
constexpr int kDesignMap = 720 - kColumn;

TEST(DefaultScreenSize, GrowsWithTheTextAndNeverNarrowsTheMap) {
    const struct {
        double factor;
        int widthPixels;
        int heightTwips;
    } rows[] = {
        {1.0, 720, 8000},    // the design size
        {1.5, 1080, 12000},  // grown as one
        {2.0, 1440, 16000},
        {0.6, 588, 4800},    // a smaller column, the map as wide as at the design size
        {0.5, 555, 4000},
    };
    for (const auto& row : rows) {
        const QSize size = DefaultScreenSize(kDesign, kColumn, row.factor);
        EXPECT_EQ(size.width(), PixelsToTwips(row.widthPixels)) << row.factor;
        EXPECT_EQ(size.height(), row.heightTwips) << row.factor;
        const int column = static_cast<int>(std::lround(kColumn * row.factor));
        EXPECT_GE(platform::TwipsToPixels(size.width()) - column, kDesignMap) << row.factor;
    }
}

TEST(LeastMapWidth, KeepsTheDesignMapWhereTheColumnGrewAndRoomForWhatStandsOverIt) {
    const struct {
        int column;
        int over;
        int least;
    } rows[] = {
        {kColumn, 0, 0},               // the design size: the screen's own least holds
        {kColumn - 60, 0, 0},          // a smaller text size
        {kColumn - 60, 300, 300},      // ... never narrower than the labels over the map
        {kColumn + 1, 0, kDesignMap},  // a larger text size keeps the design map
        {kColumn * 2, 200, kDesignMap},
        {kColumn * 2, kDesignMap + 80, kDesignMap + 80},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LeastMapWidth(kDesignMap, kColumn, row.column, row.over), row.least) << row.column << " " << row.over;
}

}  // namespace design_scale_test
}  // namespace vk
