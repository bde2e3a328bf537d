// The combat windows' lists act on the player's choice only: the recording
// player's battle list and the simulator's hull and race lists take the
// keyboard focus (as the window opens, or by Tab) without acting, and a
// click on a line acts; after Stop a click on the battle's line sets that
// battle up again.
#include <gtest/gtest.h>

#include "combat/ui/combat_window_fixture.h"
#include "support/ui/list_clicks.h"

namespace vk {
namespace combat_list_clicks_test {

class CombatListClicks : public test::CombatWindowTest {
protected:
    static std::string BattleShown(frmVCR& w) {
        return w.side(Side::Left).lblName->text().toStdString() + "|" +
               (w.lstVCR->isHidden() ? "list hidden" : "list shown") + "|" +
               std::to_string(w.Player().State().StepCount);
    }
    static frmSIM& OpenSimulator() {
        OpenPlayer().cmdSIM->Press();
        return frmSIM::Default();
    }
    static std::string SideShown(frmSIM& w, int n) {
        const VcrSide& record = n == 1 ? w.Inputs().side.Left : w.Inputs().side.Right;
        return w.side(n).lblHull->Caption().toStdString() + "|" + std::to_string(record.Owner);
    }
};

TEST_F(CombatListClicks, EveryListActsOnAChoiceAndNotOnTheFocus) {
    std::vector<test::ListWithClick> rows{
        {"frmVCR.lstVCR", [] () -> platform::Form& { return OpenPlayer(); },
         [] () -> platform::ListBox& { return *frmVCR::Default().lstVCR; },
         [] { return BattleShown(frmVCR::Default()); }},
    };
    for (const int n : {1, 2}) {
        rows.push_back({n == 1 ? "frmSIM.lstShips1" : "frmSIM.lstShips2",
                        [] () -> platform::Form& { return OpenSimulator(); },
                        [n] () -> platform::ListBox& { return *frmSIM::Default().side(n).lstShips; },
                        [n] { return SideShown(frmSIM::Default(), n); }});
        rows.push_back({n == 1 ? "frmSIM.lstRace1" : "frmSIM.lstRace2",
                        [] () -> platform::Form& { return OpenSimulator(); },
                        [n] () -> platform::ListBox& { return *frmSIM::Default().side(n).lstRace; },
                        [n] { return SideShown(frmSIM::Default(), n); }, 4});
    }
    for (const test::ListWithClick& row : rows) {
        test::ExpectOnlyAChoiceActs(row);
        frmVCR::UnloadDefault();  // the simulator goes with it
        test::ProcessEvents();
    }
}

// A damaged first recording is named only once the player picks its line,
// never because the list got the focus as the window opened.
TEST_F(CombatListClicks, ADamagedFirstRecordingIsNamedWhenItsLineIsPicked) {
    std::vector<VcrRecord> battles = test::TurnBattles();
    battles[0].Seed = 500;
    test::WriteVcrFile(CurrentSession().gameFolder / "VCR3.DAT", battles);
    test::ScriptedMsgBox answers({platform::MsgAnswer::Ok});
    frmVCR& w = OpenPlayer();
    ASSERT_TRUE(test::ActivateWindow(w));
    test::ProcessEvents();
    EXPECT_TRUE(answers.requests().empty()) << "the window's opening";
    test::FocusByTab(w, *w.lstVCR);
    EXPECT_TRUE(answers.requests().empty()) << "Tab";
    w.cmdPlay->Press();
    EXPECT_FALSE(Tick(w)) << "Play with no battle chosen plays none";
    test::ClickListLine(*w.lstVCR, 0);
    EXPECT_EQ(answers.requests().size(), 1u);
    frmVCR::UnloadDefault();
}

// Play before any line is chosen plays nothing. After Stop the list shows
// again with the battle's line still chosen; a click on that line sets the
// battle up again from its start.
TEST_F(CombatListClicks, AClickOnTheChosenBattleSetsItUpAgain) {
    frmVCR& w = OpenPlayer();
    ASSERT_TRUE(test::ActivateWindow(w));
    test::ProcessEvents();
    w.cmdPlay->Press();
    EXPECT_FALSE(Tick(w)) << "Play with no battle chosen plays none";
    w.lstVCR->SetListIndex(1);
    w.cmdPlay->Press();
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tick(w));
    w.cmdStop->Press();
    ASSERT_FALSE(w.lstVCR->isHidden());
    ASSERT_EQ(w.lstVCR->ListIndex(), 1);
    ASSERT_EQ(w.Player().State().StepCount, 4);
    test::ClickListLine(*w.lstVCR, 1);
    EXPECT_TRUE(w.lstVCR->isHidden()) << "set up again";
    EXPECT_EQ(w.Player().State().StepCount, 0);
    frmVCR::UnloadDefault();
}

}  // namespace combat_list_clicks_test
}  // namespace vk
