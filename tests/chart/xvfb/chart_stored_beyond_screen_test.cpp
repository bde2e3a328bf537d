// A race whose star chart was stored far wider than the screen (4000
// pixels), its chart opened by the program on an X display without a
// window manager, where nothing but the program itself keeps a window on
// the screen: the chart shows as wide as the screen and as high as stored,
// its whole frame on the screen.
#include <gtest/gtest.h>

#include <optional>

#include "store/preferences.h"
#include "support/ui/bare_display.h"

namespace vk {
namespace chart_stored_beyond_screen_test {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kShowMs = 10000;
constexpr std::int32_t kStoredWidth = 4000 * 15;
constexpr std::int32_t kStoredHeight = 600 * 15;

TEST(ChartStoredBeyondTheScreen, TheChartShowsFittedWithoutAWindowManager) {
    Preferences stored;
    stored.WindowPlacement[kSlotChart] = {0, 0, kStoredWidth, kStoredHeight, kWindowNormal};
    test::RaceOnBareDisplay race(kScreenWidth, kScreenHeight, stored);
    const auto run = race.RunToTheRaceWindow({"frmRace.cmdChart"});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(run->WaitForOutput("shown frmChart\n", 1, kShowMs)) << run->output();
    std::optional<test::WindowOnDisplay> shown;
    ASSERT_TRUE(run->WaitUntil(
        [&] { return (shown = test::ViewableWindow(race.DisplayName(), QStringLiteral("Starcharts"))).has_value(); },
        kShowMs))
        << "the chart never showed\n" << run->output();
    EXPECT_EQ(shown->width, kScreenWidth) << "a stored width beyond the screen takes the screen's";
    EXPECT_EQ(shown->height, kStoredHeight / 15) << "a stored height that fits is kept";
    EXPECT_GE(shown->x, 0);
    EXPECT_GE(shown->y, 0);
    EXPECT_LE(shown->x + shown->width, kScreenWidth);
    EXPECT_LE(shown->y + shown->height, kScreenHeight);
}

}  // namespace chart_stored_beyond_screen_test
}  // namespace vk
