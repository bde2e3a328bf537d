// The key maps of the chart and its control panel pressed as a player
// presses them: the chart's letters reach it through its keyboard focus, the
// panel's whichever of its controls has the focus.
#include <gtest/gtest.h>

#include "chart/ui/chart_fixture.h"
#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "shell/shell_state.h"
#include "support/ui/window_helpers.h"

namespace vk::chart_key_map_test {

class ChartKeyMap : public test::ChartWindowTest {};

// The chart's "c" shows the panel and gives it the focus; Escape on the
// chart closes both.
TEST_F(ChartKeyMap, TheChartOpensAndClosesThePanel) {
    frmChart& chart = Open();
    test::TypeChar(chart, 'c');
    ASSERT_TRUE(frmChartPan::IsLoaded());
    EXPECT_TRUE(frmChartPan::Default().isVisible());
    test::PressKey(chart, Qt::Key_Escape);
    EXPECT_FALSE(chart.isVisible());
    EXPECT_FALSE(frmChartPan::Default().isVisible());
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Hidden);
}

TEST_F(ChartKeyMap, ThePanelsLettersToggleItsBoxesFromAnyControl) {
    frmChart& chart = Open();
    test::TypeChar(chart, 'c');
    ASSERT_TRUE(frmChartPan::IsLoaded());
    frmChartPan& panel = frmChartPan::Default();
    struct Toggle {
        char key;
        platform::CheckBox* box;
    };
    const Toggle toggles[] = {{'w', panel.chkWayPoint}, {'e', panel.chkMine}, {'I', panel.chkION},
                              {'x', panel.chkBoom},     {'r', panel.chkGrid}, {'l', panel.chkHYP},
                              {'u', panel.chkAutoScroll}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.key);
        t.box->setFocus();  // the key acts wherever the focus is, here in a box
        const int before = t.box->Value();
        test::TypeChar(panel, t.key);
        EXPECT_NE(t.box->Value(), before);
    }
    Shell().ChartRedrawPending = 0;
    test::TypeChar(panel, 'd');
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    test::TypeChar(panel, 'g');
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(chart.isVisible());
}

}  // namespace vk::chart_key_map_test
