// The ship windows' lists act on the player's choice only: the fleet list,
// the mission dialog's extended missions and the coordinate dialog's planet
// list take the keyboard focus (as the window opens, or by Tab) without
// acting, and a click on a line acts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ships/ui/frmFleet.h"
#include "ships/ui/frmMIssion.h"
#include "ships/ui/frmXY.h"
#include "shell/shell_state.h"
#include "store/record_access.h"
#include "store/race_tables.h"
#include "store/records.h"
#include "support/temp_dir.h"
#include "support/ui/list_clicks.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace ships_list_clicks_test {

// Runs a table of three lists through ExpectOnlyAChoiceActs. Each row holds a name and three
// callbacks: one opens the window, one finds its list, and one joins the values a choice may
// change into a single string, so that states can be compared as text. The fixture loads a
// universe for kRace and makes ship 21 current before a window opens, and it unloads the windows
// before the universe goes.
constexpr int kRace = 3;

class ShipListClicks : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        test::Universe universe = test::Universe::Small(kRace);
        // Three own ships at one place: a fleet.
        for (const std::int16_t id : {21, 22, 23}) {
            // The codes differ (f21, f22, f23), so the code box tells which ship the fleet window
            // shows.
            universe.addShip(id, 1500, 1500).FriendlyCode = "f" + std::to_string(id);
            universe.setPosition(id, {1500, 1500, kRace, 100});
        }
        loaded_ = std::make_unique<test::LoadedUniverse>(universe);
        // Written once LoadedUniverse has provided the game folder and before the mission dialog
        // opens; its lines carry the numbers 25, 31 and 40.
        test::WriteFile(loaded_->gameFolder() / "Mission.ini", std::string_view(" 25 Hunt*\r\n31 Escort#/3\r\n40 Spy/5\r\n"));
        CurrentRecords().CurrentShipId = 21;
        // ReadShip takes a record index, not a ship id, so the race table translates 21 first.
        ReadShip(CurrentRaceTables().ships[21].RecordIndex);
    }
    void TearDown() override {
        frmFleet::UnloadDefault();
        frmMIssion::UnloadDefault();
        frmXY::UnloadDefault();
        // Events still queued after the unloading run here, while the universe they may refer to
        // exists.
        test::ProcessEvents();
        loaded_.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(ShipListClicks, EveryListActsOnAChoiceAndNotOnTheFocus) {
    const test::ListWithClick rows[] = {
        {"frmFleet.lstShip",
         []() -> platform::Form& {
             ShowFleetScreen(21);
             return frmFleet::Default();
         },
         []() -> platform::ListBox& { return *frmFleet::Default().lstShip; },
         [] {
             const frmFleet& w = frmFleet::Default();
             return std::to_string(w.SelectedShip) + "|" + w.txtFcode->Text().toStdString();
         },
         2, true},
        {"frmMIssion.lstMissions",
         []() -> platform::Form& {
             frmMIssion& w = frmMIssion::Default();
             w.Show();
             w.cmdExt->Press();
             return w;
         },
         []() -> platform::ListBox& { return *frmMIssion::Default().lstMissions; },
         [] {
             // A change in either the mission number or the intercept light makes the text differ.
             const frmMIssion& w = frmMIssion::Default();
             return w.numMission1->Text().toStdString() + "|" + (w.ledIntercept->isVisible() ? "intercept" : "");
         }},
        {"frmXY.lstPlanet",
         []() -> platform::Form& {
             frmXY& w = frmXY::Default();
             w.Tag = QStringLiteral("FleetX");
             w.Show();
             return w;
         },
         []() -> platform::ListBox& { return *frmXY::Default().lstPlanet; },
         [] {
             const frmXY& w = frmXY::Default();
             return (w.numPlanet->Text() + "|" + w.numX->Text() + "|" + w.numY->Text()).toStdString();
         }},
    };
    // The rows share one loaded universe: SetUp is not repeated between them, so a later row
    // starts from what the earlier ones left.
    for (const test::ListWithClick& row : rows) test::ExpectOnlyAChoiceActs(row);
}

}  // namespace ships_list_clicks_test
}  // namespace vk
