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
    const auto shown = race.WaitForWindow(*run, QStringLiteral("Starcharts"));
    ASSERT_TRUE(shown.has_value()) << "the chart never showed";
    test::ExpectScreenWideAsStoredHigh(*shown, kScreenWidth, kScreenHeight, kStoredHeight / 15);
}

}  // namespace chart_stored_beyond_screen_test
}  // namespace vk
