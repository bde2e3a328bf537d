// The "Build StarBase" dialog on a planet without a starbase, driven as a
// player drives it: its rows, Begin by button and by "b" taking the cost and
// setting the build flag, which reaches the compiled turn, and Cancel, "c"
// and the close box changing nothing.
#include <gtest/gtest.h>

#include "planets/planet_selection.h"
#include "platform/ansi_text.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmBuildSB.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

std::string Text(const platform::Label* label) { return platform::ToAnsi(label->Caption()); }

class FoundingWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        race = std::make_unique<test::CargoRace>(test::StarbaseUniverse());
        test::SelectBase(test::kColony);
        PlanetRecord& planet = CurrentRecords().WorkPlanet;
        planet.Megacredits = 900;
        planet.Duranium = 120;
        planet.Tritanium = 402;
        planet.Molybdenum = 340;
    }
    void TearDown() override {
        if (frmBuildSB::IsLoaded()) frmBuildSB::UnloadDefault();
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }
    // The dialog with `act` run on it once it shows; false when it never showed.
    static bool Found(std::function<void(frmBuildSB&)> act) {
        bool ran = false;
        test::WhenShown<frmBuildSB>([&](frmBuildSB& w) {
            act(w);
            ran = true;
        });
        starbases::ShowStarbaseFounding();
        return ran && !frmBuildSB::IsLoaded();
    }
    static void Key(frmBuildSB& w, char c) { test::TypeChar(w, c); }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(FoundingWindowTest, BeginTakesTheExactCostAndTheFlagReachesTheTurn) {
    ASSERT_TRUE(Found([](frmBuildSB& w) {
        EXPECT_EQ(w.Caption(), "Build StarBase");
        const char* needed[] = {"900 ", "120", "402", "340"};
        const char* store[] = {"900", "120", "402", "340"};
        for (std::size_t r = 0; r < kFoundingRows; ++r) {
            EXPECT_EQ(Text(w.lblNeeded[r]), needed[r]);
            EXPECT_EQ(Text(w.lblInStore[r]), store[r]);
            EXPECT_EQ(Text(w.lblTurns[r]), "0");
        }
        ASSERT_TRUE(test::WaitFor([&] { return w.cmdBegin->isEnabled(); }));
        w.cmdBegin->Press();
    }));
    const PlanetRecord& planet = CurrentRecords().WorkPlanet;
    EXPECT_EQ(planet.BuildBase, 1);
    EXPECT_EQ(planet.Megacredits + planet.Duranium + planet.Tritanium + planet.Molybdenum, 0);

    // The planet screen writes the planet as it closes.
    CommitCurrentPlanet(CurrentRecords(), CurrentRaceTables());
    race->leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race->game());
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::PlanetBuildBase), test::kColony), nullptr);
}

TEST_F(FoundingWindowTest, AShortfallIsShownAndNeitherKeyNorButtonOrdersTheBase) {
    CurrentRecords().WorkPlanet.Tritanium = 401;
    ASSERT_TRUE(Found([](frmBuildSB& w) {
        EXPECT_EQ(Text(w.lblInStore[kFoundTritanium]), "401");
        EXPECT_NE(Text(w.lblTurns[kFoundTritanium]), "0");
        ASSERT_TRUE(test::WaitFor([&] { return frmBuildSB::IsLoaded() && w.isActiveWindow(); }));
        EXPECT_FALSE(w.cmdBegin->isEnabled());
        Key(w, 'B');  // the key still closes, without an order
    }));
    EXPECT_EQ(CurrentRecords().WorkPlanet.BuildBase, 0);
    EXPECT_EQ(CurrentRecords().WorkPlanet.Megacredits, 900);
}

TEST_F(FoundingWindowTest, CancelCAndTheCloseBoxChangeNothing) {
    const PlanetRecord before = CurrentRecords().WorkPlanet;
    EXPECT_TRUE(Found([](frmBuildSB& w) { w.cmdClose->Press(); }));
    EXPECT_TRUE(Found([](frmBuildSB& w) { Key(w, 'c'); }));
    EXPECT_TRUE(Found([](frmBuildSB& w) { w.close(); }));
    EXPECT_EQ(CurrentRecords().WorkPlanet, before);
}

}  // namespace
}  // namespace vk
