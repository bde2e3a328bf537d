// The chart panel's object lines follow the orders given in other windows:
// after an order the lines of the selected object read as a fresh look at it
// (a click on it again) reads them, also when the panel was hidden while the
// order was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/ui/chart_fixture.h"
#include "chart/ui/chart_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "store/record_access.h"

namespace vk {
namespace chart_panel_follow_test {

using test::ChartWindowTest;

class ChartPanelFollows : public ChartWindowTest {
protected:
    // The chart and its panel open, ship 7 (alone at 1500, 1500) clicked.
    frmChartPan& PanelOnShipSeven() {
        Open();
        frmChartPan& panel = frmChartPan::Default();
        panel.Show();
        test::ProcessEvents();
        ClickAt(1500, 1500);
        EXPECT_EQ(CurrentChart().view.SelectedShipId, 7);
        return panel;
    }

    // The ship screen on ship 7, its warp chosen as the player chooses it.
    static void WarpOnTheShipScreen(int warp) {
        if (!IsOpen(Screen::Ship)) {
            ASSERT_TRUE(ships::MakeShipCurrent(7));
            ships::ShowShipScreen();
        }
        frmShip& ship = frmShip::Default();
        ASSERT_EQ(CurrentRecords().CurrentShipId, 7);
        ship.cbWarp->SetListIndex(ship.cbWarp->findData(warp));
        test::ProcessEvents();
        ASSERT_EQ(CurrentRecords().WorkShip.Warp, warp) << "the order was given";
    }

    // What a fresh look at the ship reads: the panel's lines after another click on it.
    static std::vector<std::string> Lines(const frmChartPan& panel) {
        std::vector<std::string> lines;
        for (const platform::Label* line : {panel.lblXY, panel.lblOBJ, panel.lblClass, panel.lblID, panel.lblSpeed,
                                            panel.lblInfo1, panel.lblInfo2, panel.lblInfo3})
            lines.push_back(line->Caption().toStdString());
        return lines;
    }
    std::vector<std::string> LinesOfAFreshLook(frmChartPan& panel) {
        ClickAt(1500, 1500);
        return Lines(panel);
    }
};

TEST_F(ChartPanelFollows, AWarpGivenOnTheShipScreenShowsOnTheLinesOfTheShipClicked) {
    frmChartPan& panel = PanelOnShipSeven();
    ASSERT_EQ(panel.lblSpeed->Caption().toStdString(), " Warp:  5");

    WarpOnTheShipScreen(2);
    EXPECT_EQ(panel.lblSpeed->Caption().toStdString(), " Warp:  2");
    const std::vector<std::string> followed = Lines(panel);
    EXPECT_EQ(followed, LinesOfAFreshLook(panel));
}

TEST_F(ChartPanelFollows, APanelHiddenWhileTheOrderWasGivenShowsItWhenShownAgain) {
    frmChartPan& panel = PanelOnShipSeven();
    panel.cmdClose->click();
    test::ProcessEvents();
    ASSERT_FALSE(panel.isVisible());

    WarpOnTheShipScreen(3);
    chart::ShowStarChart();
    test::ProcessEvents();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.lblSpeed->Caption().toStdString(), " Warp:  3");
}

// A panel that has described nothing yet stays empty after an order.
TEST_F(ChartPanelFollows, APanelThatDescribedNothingStaysEmpty) {
    Open();
    frmChartPan& panel = frmChartPan::Default();
    panel.Show();
    test::ProcessEvents();
    WarpOnTheShipScreen(2);
    for (const std::string& line : Lines(panel)) EXPECT_EQ(line, "");
}

}  // namespace chart_panel_follow_test
}  // namespace vk
