// The key maps of the finder and the auto commands window pressed as a
// player presses them, from whichever control the window gave the focus.
#include <gtest/gtest.h>

#include "shell/ui/shell_ops.h"
#include "tools/ui/frmAuto.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"
#include "support/ui/key_table.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::tool_key_map_test {

using test::Char;
using test::CheckModelessKeys;
using test::Escape;
using test::Hidden;
using test::NamedKey;

class ToolKeyMap : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(ToolKeyMap, FindWindow) {
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    CheckModelessKeys<frmFind>(test::ShownBy<frmFind>(&tools::ShowFinder),
                               {
                                   {"Home brings the race windows forward", NamedKey(Qt::Key_Home),
                                    [&](frmFind& w) { return forward == 1 && w.isVisible(); }},
                                   {"g closes", Char('g'), Hidden<frmFind>},
                                   {"G closes", Char('G'), Hidden<frmFind>},
                                   {"Escape closes", Escape(), Hidden<frmFind>},
                               });
}

TEST_F(ToolKeyMap, AutoCommandsWindow) {
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    int before = 0;
    const auto remember = [&before](platform::CheckBox* frmAuto::*box) {
        return [&before, box](frmAuto& w) { before = (w.*box)->Value(); };
    };
    const auto switched = [&before](platform::CheckBox* frmAuto::*box) {
        return [&before, box](frmAuto& w) { return (w.*box)->Value() != before; };
    };
    CheckModelessKeys<frmAuto>(test::ShownBy<frmAuto>(&tools::ShowAutoCommands),
                               {
                                   {"w switches the ship box", Char('w'), switched(&frmAuto::chkShip),
                                    remember(&frmAuto::chkShip)},
                                   {"B switches the planet box", Char('B'), switched(&frmAuto::chkPlanet),
                                    remember(&frmAuto::chkPlanet)},
                                   {"Home brings the race windows forward", NamedKey(Qt::Key_Home),
                                    [&](frmAuto&) { return forward == 1; }},
                                   {"g closes", Char('g'), test::Closed<frmAuto>},
                                   {"Escape closes", Escape(), test::Closed<frmAuto>},
                               });
}

// The window's letters act whichever box has the focus and are their one
// action: a number box keeps what the player typed (a letter there would
// turn a goal into "0"). The keys that edit a number are the box's: digits
// are typed, Home, End and the arrows move in it (the window's Home, which
// brings the race windows forward, is for when no box has the focus).
TEST_F(ToolKeyMap, AutoCommandsNumberBoxesTakeTheirEditingKeysAndLeaveLettersToTheWindow) {
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    frmAuto& w = test::ShownBy<frmAuto>(&tools::ShowAutoCommands)();
    ASSERT_TRUE(test::ActivateWindow(w));
    for (platform::TextBox* frmAuto::*member :
         {&frmAuto::numMine, &frmAuto::numFactory, &frmAuto::numDefense, &frmAuto::numHappy, &frmAuto::numSet}) {
        platform::TextBox& box = *(w.*member);
        SCOPED_TRACE(box.objectName().toStdString());
        for (int page = 0; page < w.SSTab1->count() && !box.isVisibleTo(&w); ++page) w.SSTab1->setCurrentIndex(page);
        ASSERT_TRUE(box.isVisibleTo(&w));
        box.setFocus();
        box.SetText("7");
        box.end(false);
        const int ship = w.chkShip->Value(), planet = w.chkPlanet->Value();
        test::TypeChar(w, 'w');
        test::TypeChar(w, 'B');
        EXPECT_NE(w.chkShip->Value(), ship);
        EXPECT_NE(w.chkPlanet->Value(), planet);
        EXPECT_EQ(box.Text().toStdString(), "7");
        test::TypeChar(w, '8');
        EXPECT_EQ(box.Text().toStdString(), "78");
        test::PressKey(w, Qt::Key_Home);
        test::TypeChar(w, '1');
        test::PressKey(w, Qt::Key_End);
        test::TypeChar(w, '2');
        test::PressKey(w, Qt::Key_Left);
        test::PressKey(w, Qt::Key_Backspace);
        EXPECT_EQ(box.Text().toStdString(), "172");
        EXPECT_EQ(forward, 0);
        EXPECT_EQ(QApplication::focusWidget(), &box);
    }
}

}  // namespace vk::tool_key_map_test
