// The key maps of the cargo windows pressed as a player presses them: each
// window opened for the freighter as the ship screen opens it, the key sent
// to whichever control the window gave the focus, and its effect checked.
#include <gtest/gtest.h>

#include "ships/cargo_fixture.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/ship_screen_ops.h"
#include "support/ui/help_recorder.h"
#include "support/ui/key_table.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk::ship_key_map_test {

using test::Char;
using test::CheckKeys;
using test::Closed;
using test::Escape;
using test::HelpRow;

// Each test gives CheckKeys a callback that opens one window and a table whose rows pair a key
// with the effect expected of it. The fixture supplies what the openers work on, a cargo race with
// the freighter selected. Help rows share one recorder per test and expect the topic kCargoHelp,
// while closing rows check Closed for jettison and Hidden for the two transporters.
constexpr std::int32_t kCargoHelp = 84;

class ShipKeyMap : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the race is built, so that nothing an earlier test left in the global
        // state mixes with it.
        test::ResetProgramState();
        race = std::make_unique<test::CargoRace>();
        race->selectShip(test::kFreighter);
    }
    void TearDown() override {
        // The windows are unloaded while the race they were opened on still exists; only then does
        // the race go, and the last reset clears what remains.
        test::UnloadAllWindows();
        race.reset();
        test::ResetProgramState();
    }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(ShipKeyMap, Jettison) {
    // Declared outside the table because both help rows are built on it; it lasts until the test
    // ends, past the last key pressed.
    test::HelpTopicRecorder help;
    CheckKeys<frmJettison>([] { ships::ShowJettison(); }, {
                                                              HelpRow<frmJettison>(help, Char('h'), kCargoHelp),
                                                              HelpRow<frmJettison>(help, Char('?'), kCargoHelp),
                                                              {"g closes", Char('g'), Closed<frmJettison>},
                                                              {"G closes", Char('G'), Closed<frmJettison>},
                                                              {"Escape closes", Escape(), Closed<frmJettison>},
                                                          });
}

TEST_F(ShipKeyMap, PlanetTransporter) {
    test::HelpTopicRecorder help;
    CheckKeys<frmPTrans>([] { ships::ShowPlanetTransporter(); }, {
                                                                      HelpRow<frmPTrans>(help, Char('H'), kCargoHelp),
                                                                      HelpRow<frmPTrans>(help, Char('?'), kCargoHelp),
                                                                      {"g closes", Char('g'), test::Hidden<frmPTrans>},
                                                                      {"Escape closes", Escape(), test::Hidden<frmPTrans>},
                                                                  });
}

TEST_F(ShipKeyMap, ShipTransporter) {
    test::HelpTopicRecorder help;
    // This opener alone takes a target: the freighter is the current ship, the carrier the other
    // side of the transfer.
    CheckKeys<frmSTrans>([] { ships::ShowShipTransporter(test::kCarrier, ""); },
                         {
                             HelpRow<frmSTrans>(help, Char('h'), kCargoHelp),
                             HelpRow<frmSTrans>(help, Char('?'), kCargoHelp),
                             {"g closes", Char('g'), test::Hidden<frmSTrans>},
                             {"Escape closes", Escape(), test::Hidden<frmSTrans>},
                         });
}

}  // namespace vk::ship_key_map_test
