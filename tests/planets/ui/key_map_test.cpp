// The key maps of the planet windows pressed as a player presses them, from
// where the focus stands (the structures window's keys also while a goal box
// has it): each window opened from the planet screen as the player opens it,
// and the key's effect checked.
#include <gtest/gtest.h>

#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/shell_ops.h"
#include "store/preferences.h"
#include "store/records.h"
#include "support/ui/help_recorder.h"
#include "support/ui/key_table.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk::planet_key_map_test {

using test::Char;
using test::CheckModelessKeys;
using test::Escape;
using test::HelpRow;
using test::Hidden;
using test::KeyRow;
using test::NamedKey;

// Runs tables of keys against three planet windows, each row pairing a key with a check of what it
// changed. A test supplies a function that opens its window or returns the open one, and the
// shared checker presses the keys. Rows of one table work on the same records, so a later row can
// build on what an earlier one left, and their order matters. The checks read the work record, the
// current planet or the window's own state.
constexpr int kKeyRace = 3;

PlanetRecord& Work() { return CurrentRecords().WorkPlanet; }
std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }

class PlanetKeyMap : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        // The small universe's own planets 10, 20 and 30, with money and supplies to build.
        test::Universe universe = test::Universe::Small(kKeyRace);
        for (PlanetRecord& p : universe.planets) {
            p.Megacredits = 1000;
            p.Supplies = 1000;
        }
        loaded = std::make_unique<test::LoadedUniverse>(universe);
    }
    // All windows are unloaded while the universe still exists, because they work on its records;
    // only then is it released.
    void TearDown() override {
        test::UnloadAllWindows();
        loaded.reset();
        test::ResetProgramState();
    }

    // The planet screen on planet 20.
    static frmPlanet& PlanetScreen() {
        // Has to be set before the screen is shown, as it selects the planet. Planet 20 is the
        // middle one of 10, 20 and 30, so one step either way needs no wrap.
        CurrentPreferences().LastPlanetShown = 20;
        planets::ShowPlanetScreen();
        return frmPlanet::Default();
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

// The structures window, the mines goal box holding the focus.
TEST_F(PlanetKeyMap, StructuresWindowFromAGoalBox) {
    test::HelpTopicRecorder help;
    const auto open = []() -> frmBuild& {
        // Closing with g or Escape only hides this window, so being loaded is not enough and
        // visibility is tested too. While it is showing it is left alone, which keeps its
        // purchases available to Undo.
        if (!frmBuild::IsLoaded() || !frmBuild::Default().isVisible()) PlanetScreen().cmdB->Press();
        frmBuild& window = frmBuild::Default();
        // The focus is put back into the goal box on each call, so the letters are tried where
        // typing would normally go.
        window.numMine->setFocus();
        return window;
    };
    open();
    // Read after the window opens and before any row buys. The undo row must return to this
    // number, which takes back both the mine from the m row and the one bought just before u.
    const std::int16_t minesAtOpen = Work().Mines;
    std::int16_t before = 0;
    // Builds the step that notes a field before the key is pressed, for oneMore to compare with
    // afterwards. The field is captured by value because the parameter ends with this call, while
    // before is shared by reference and must outlive the table.
    const auto count = [&before](std::int16_t PlanetRecord::*field) {
        return [&before, field](frmBuild&) { before = Work().*field; };
    };
    const auto oneMore = [&before](std::int16_t PlanetRecord::*field) {
        return [&before, field](frmBuild&) { return Work().*field == before + 1; };
    };
    // Page Up goes from 20 to 30, and Page Down is expected at 20 because it starts from that 30.
    // Swapping the two rows would give 10 and 20 instead. The closing keys come last.
    CheckModelessKeys<frmBuild>(
        open, {
                  {"m buys a mine", Char('m'), oneMore(&PlanetRecord::Mines), count(&PlanetRecord::Mines)},
                  {"F buys a factory", Char('F'), oneMore(&PlanetRecord::Factories), count(&PlanetRecord::Factories)},
                  {"d buys a defence post", Char('d'), oneMore(&PlanetRecord::DefensePosts),
                   count(&PlanetRecord::DefensePosts)},
                  {"u undoes what the window bought", Char('u'), [minesAtOpen](frmBuild&) { return Work().Mines == minesAtOpen; },
                   [](frmBuild& w) { w.cmdMine1->Press(); }},
                  {"a switches the supply sale", Char('a'), [](frmBuild& w) { return w.chkSell->Value() == 1; },
                   [](frmBuild& w) { w.chkSell->SetValue(0); }},
                  HelpRow<frmBuild>(help, Char('h'), 10),
                  {"Page Up steps up", NamedKey(Qt::Key_PageUp), [](frmBuild&) { return Current() == 30; }},
                  {"Page Down steps down", NamedKey(Qt::Key_PageDown), [](frmBuild&) { return Current() == 20; }},
                  {"g closes", Char('g'), Hidden<frmBuild>},
                  {"Escape closes", Escape(), Hidden<frmBuild>},
              });
}

TEST_F(PlanetKeyMap, SurveyWindow) {
    test::HelpTopicRecorder help;
    const auto open = []() -> frmSurvey& {
        PlanetScreen().cmdSurvey->Press();
        return frmSurvey::Default();
    };
    // Declared outside the table because the override and the Home row both refer to it. The row
    // expects exactly 1, so Home may reach the shell only once in this test.
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    CheckModelessKeys<frmSurvey>(
        open, {
                  HelpRow<frmSurvey>(help, Char('H'), 23),
                  {"Page Up steps up", NamedKey(Qt::Key_PageUp), [](frmSurvey&) { return Current() == 30; }},
                  {"Page Down steps down", NamedKey(Qt::Key_PageDown), [](frmSurvey&) { return Current() == 20; }},
                  {"Home brings the race windows forward", NamedKey(Qt::Key_Home), [&](frmSurvey&) { return forward == 1; }},
                  {"g closes", Char('g'), Hidden<frmSurvey>},
                  {"Escape closes", Escape(), Hidden<frmSurvey>},
              });
}

// The report is opened directly for planet 20, without the planet screen. Its keys are checked for
// Closed rather than Hidden, so the opener asks only whether it is loaded and shows it anew for
// the second key.
TEST_F(PlanetKeyMap, MineralReport) {
    const auto open = []() -> frmMDetect& {
        if (!frmMDetect::IsLoaded()) planets::ShowMineralDetection(20);
        return frmMDetect::Default();
    };
    CheckModelessKeys<frmMDetect>(open, {
                                            {"g closes", Char('g'), test::Closed<frmMDetect>},
                                            {"Escape closes", Escape(), test::Closed<frmMDetect>},
                                        });
}

}  // namespace vk::planet_key_map_test
