// The key maps of the ship building windows pressed as a player presses
// them: each window opened from the starbase screen as the player opens it,
// the key sent to whichever control the window gave the focus, and its
// effect checked (a button pressed, a value changed, the window closed).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "starbases/base_fixture.h"
#include "starbases/build_windows.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/build_parts_windows.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/help_recorder.h"
#include "support/ui/key_table.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk::starbase_key_map_test {

using test::Char;
using test::CheckKeys;
using test::Closed;
using test::Escape;
using test::HelpRow;
using test::KeyRow;

// Looks the workspace up again at each call, so a count taken before a key and one taken after it
// both read the build order current at that moment.
const BuildWorkspace& Workspace() { return CurrentShipBuildOrder().workspace(); }

// Adds up the stock of all types, so a row need not know which slot a build lands in: {3, 0, 2}
// gives 5, and one more unit of any type gives 6. The sum is an int, so several large 16-bit
// stocks do not overflow it.
template <std::size_t N>
int Total(const std::array<std::int16_t, N>& stock) {
    int total = 0;
    for (std::int16_t n : stock) total += n;
    return total;
}

// A factory's build key: one unit more in stock, of the type `choose` picks
// first where the window asks for one.
template <class Factory, std::size_t N>
KeyRow<Factory> BuildKeyRow(char key, std::array<std::int16_t, N> BuildWorkspace::*stock,
                            std::function<void(Factory&)> choose = nullptr) {
    // Shared by the two lambdas below: the preparing one writes the count and the checking one
    // reads it. A plain int captured by value would leave the check with its own copy, still 0,
    // and a captured reference would dangle once this function returns.
    auto before = std::make_shared<int>(0);
    return {std::string(1, key) + " builds one", Char(key),
            [before, stock](Factory&) { return Total(Workspace().*stock) == *before + 1; },
            [before, stock, choose](Factory& f) {
                // Choosing comes before counting, so the difference measured is the key's alone.
                // Without a chooser the std::function is empty and must not be called.
                if (choose) choose(f);
                *before = Total(Workspace().*stock);
            }};
}

// Starts and ends each test with reset program state. A test calls LoadBase itself, because one of
// them needs a universe of its own.
class StarbaseKeyMap : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    // The windows go first, while the race they were opened on still exists. The race is dropped
    // by hand because the member would otherwise outlive the final reset: the fixture is destroyed
    // only after TearDown.
    void TearDown() override {
        test::UnloadAllWindows();
        race.reset();
        test::ResetProgramState();
    }

    // The race must exist before a base is selected, and the base must be selected before its
    // screen is shown. The default universe has no order that would bring up the keep-or-replace
    // warning.
    void LoadBase(const test::Universe& universe = test::ShipBuildingUniverse()) {
        race = std::make_unique<test::CargoRace>(universe);
        test::SelectBase(test::kHome);
        starbases::ShowBaseScreen();
    }
    // The starbase screen's "Build Ship", with hull slot 2 chosen.
    static frmMakeShip& BuildOrderOnHull2() {
        // Needs LoadBase first, and a base with no order under construction; with one, the same
        // button brings up frmCancelShip instead.
        frmSbase::Default().cbBuildNew->Press();
        frmMakeShip& w = frmMakeShip::Default();
        // Emits the label's signal directly, without a mouse event.
        Q_EMIT w.lblHull(2)->Click();
        return w;
    }

    // Empty until LoadBase fills it.
    std::unique_ptr<test::CargoRace> race;
};

TEST_F(StarbaseKeyMap, StarbaseScreen) {
    LoadBase();
    test::HelpTopicRecorder help;
    // Shows the screen again on each call, since the closing keys hide it and leave the next row
    // nothing to type into.
    const auto open = []() -> frmSbase& {
        starbases::ShowBaseScreen();
        return frmSbase::Default();
    };
    test::CheckModelessKeys<frmSbase>(open, {
                                                {"g closes", Char('g'), test::Hidden<frmSbase>},
                                                {"G closes", Char('G'), test::Hidden<frmSbase>},
                                                {"Escape closes", Escape(), test::Hidden<frmSbase>},
                                                HelpRow<frmSbase>(help, Char('?'), 66),
                                            });
}

TEST_F(StarbaseKeyMap, ComponentPickers) {
    LoadBase();
    frmMakeShip& order = BuildOrderOnHull2();
    const std::vector<KeyRow<frmPickEngine>> engine = {
        {"g closes", Char('g'), Closed<frmPickEngine>},
        {"G closes", Char('G'), Closed<frmPickEngine>},
        {"Escape closes", Escape(), Closed<frmPickEngine>},
    };
    CheckKeys<frmPickEngine>([&] { order.cmdEngine->Press(); }, engine);

    // The Add Max row clicks Add One first, so the option is known to be off and only the key can
    // turn it on.
    const std::vector<KeyRow<frmPickBeam>> beam = {
        {"o sets Add One", Char('o'), [](frmPickBeam& p) { return p.optOne->Value(); }},
        {"M sets Add Max", Char('M'), [](frmPickBeam& p) { return p.optMax->Value(); },
         [](frmPickBeam& p) { p.optOne->click(); }},
        {"g closes", Char('g'), Closed<frmPickBeam>},
        {"Escape closes", Escape(), Closed<frmPickBeam>},
    };
    CheckKeys<frmPickBeam>([&] { order.cmdBeam->Press(); }, beam);

    // Stops the test here if the tube button cannot be used, before the picker is asked for.
    ASSERT_TRUE(order.cmdTorp->isVisible() && order.cmdTorp->isEnabled()) << "hull 2 carries tubes";
    const std::vector<KeyRow<frmPickTorp>> tube = {
        {"O sets Add One", Char('O'), [](frmPickTorp& p) { return p.optOne->Value(); }},
        {"m sets Add Max", Char('m'), [](frmPickTorp& p) { return p.optMax->Value(); },
         [](frmPickTorp& p) { p.optOne->click(); }},
        {"g closes", Char('g'), Closed<frmPickTorp>},
    };
    CheckKeys<frmPickTorp>([&] { order.cmdTorp->Press(); }, tube);
}

TEST_F(StarbaseKeyMap, ComponentFactories) {
    LoadBase();
    frmMakeShip& order = BuildOrderOnHull2();
    test::HelpTopicRecorder help;

    // Serves both the beam and the launcher factory, which share one window class.
    const auto chooseWeapon1 = [](frmMakeWeap& f) { f.optW(1)->click(); };
    CheckKeys<frmMakeHull>([&] { order.cmdMakeHull->Press(); },
                           {BuildKeyRow<frmMakeHull>('b', &BuildWorkspace::HullStock),
                            HelpRow<frmMakeHull>(help, Char('h'), 2),
                            {"g closes", Char('g'), Closed<frmMakeHull>},
                            {"Escape closes", Escape(), Closed<frmMakeHull>}});
    CheckKeys<frmMakeEng>([&] { order.cmdMakeEngine->Press(); },
                          {BuildKeyRow<frmMakeEng>('B', &BuildWorkspace::EngineStock,
                                                   [](frmMakeEng& f) { f.optE(1)->click(); }),
                           HelpRow<frmMakeEng>(help, Char('H'), 4),
                           {"g closes", Char('g'), Closed<frmMakeEng>}});
    CheckKeys<frmMakeWeap>([&] { order.cmdMakeBeam->Press(); },
                           {BuildKeyRow<frmMakeWeap>('b', &BuildWorkspace::BeamStock, chooseWeapon1),
                            HelpRow<frmMakeWeap>(help, Char('h'), 27),
                            {"G closes", Char('G'), Closed<frmMakeWeap>}});
    // Same window class as for beams, opened from the other button, so the launcher stock is the
    // one that must grow.
    CheckKeys<frmMakeWeap>([&] { order.cmdMakeTorp->Press(); },
                           {BuildKeyRow<frmMakeWeap>('b', &BuildWorkspace::LauncherStock, chooseWeapon1),
                            {"Escape closes", Escape(), Closed<frmMakeWeap>}});
}

// An order under construction: "c" keeps it (the build order window goes),
// "b" composes another (the window stays open on no hull).
TEST_F(StarbaseKeyMap, KeepOrReplaceWarning) {
    // The first value is the hull slot, 1 here, which the checks below read back as HullSlot.
    test::Universe universe = test::ShipBuildingUniverse();
    universe.starbases[0].BuildOrder = {1, 2, 0, 0, 0, 0, 0};
    LoadBase(universe);
    const auto open = [] { frmSbase::Default().cbBuildNew->Press(); };
    // Keeping comes first because it leaves the order in place, so the next press of the build
    // button warns again. Replacing sets the hull slot to 0 and would leave nothing to warn about.
    CheckKeys<frmCancelShip>(open, {{"c keeps the order", Char('c'), Closed<frmCancelShip>}});
    EXPECT_FALSE(frmMakeShip::IsLoaded());
    EXPECT_EQ(CurrentRecords().WorkBase.BuildOrder.HullSlot, 1);
    CheckKeys<frmCancelShip>(open, {{"B builds another", Char('B'), Closed<frmCancelShip>}});
    ASSERT_TRUE(frmMakeShip::IsLoaded());
    EXPECT_EQ(CurrentRecords().WorkBase.BuildOrder.HullSlot, 0);
}

TEST_F(StarbaseKeyMap, TorpedoAndFighterBuilding) {
    LoadBase();
    test::HelpTopicRecorder help;
    // Opens the window by key as well, so the starbase screen's own "b" is exercised with every
    // row.
    const auto open = [] { test::TypeChar(frmSbase::Default(), 'b'); };
    // Kept as a copy of the text, to compare once the window has been opened and closed several
    // times.
    const std::string fighters = platform::ToAnsi(frmSbase::Default().lblFighters->Caption());
    // The undo row presses cmdB1 first, then expects the window's working fighter count to equal
    // the base record's again.
    CheckKeys<frmMakeTorp>(
        open, {
                  HelpRow<frmMakeTorp>(help, Char('h'), 123),
                  {"U undoes", Char('U'),
                   [](frmMakeTorp& w) { return w.workspace().Fighters == CurrentRecords().WorkBase.Fighters; },
                   [](frmMakeTorp& w) { w.cmdB1->Press(); }},
                  {"g closes", Char('g'), Closed<frmMakeTorp>},
                  {"Escape closes", Escape(), Closed<frmMakeTorp>},
              });
    EXPECT_EQ(platform::ToAnsi(frmSbase::Default().lblFighters->Caption()), fighters) << "nothing was built";
}

}  // namespace vk::starbase_key_map_test
