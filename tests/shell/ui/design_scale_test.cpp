// The default size of a screen with a map beside its column of frames: the
// design size grown with the text factor, never a map narrower than at the
// design size.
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

}  // namespace design_scale_test
}  // namespace vk
