// The torpedo and fighter building window, opened from the starbase screen
// and driven as a player drives it: the buttons build on the copy, Undo
// fills it again, and the close button, "g" and the close box commit it into
// the base and planet records, which reach the compiled turn.
#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "shell/shell_state.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmMakeTorp.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/help_recorder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

std::string MakeTorpText(const platform::Label* label) { return platform::ToAnsi(label->Caption()); }

class AmmunitionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        race = std::make_unique<test::CargoRace>(test::StarbaseUniverse());
        test::SelectBase(test::kHome);
        starbases::ShowBaseScreen();
        // Torpedo tech 3 and duranium for torpedoes; torpedo type k costs k.
        CurrentRecords().WorkBase.TorpedoTech = 3;
        CurrentRecords().WorkPlanet.Duranium = 50;
    }
    void TearDown() override {
        if (frmMakeTorp::IsLoaded()) frmMakeTorp::UnloadDefault();
        if (frmSbase::IsLoaded()) {
            EXPECT_TRUE(frmSbase::UnloadDefault());
        }
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }

    // The starbase screen's "b" with `act` run on the window once it shows.
    static void Build(std::function<void(frmMakeTorp&)> act) {
        bool ran = false;
        test::WhenShown<frmMakeTorp>([&](frmMakeTorp& w) {
            act(w);
            ran = true;
        });
        test::TypeChar(frmSbase::Default(), 'b');
        EXPECT_TRUE(ran);
        EXPECT_FALSE(frmMakeTorp::IsLoaded());
    }
    static void Key(frmMakeTorp& w, char c) { test::TypeChar(w, c); }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(AmmunitionWindowTest, OpensOnFightersWithTheRowsOfTheBase) {
    Build([](frmMakeTorp& w) {
        EXPECT_EQ(w.Caption(), "Build Torpedoes and Fighters");
        EXPECT_TRUE(w.optTorp(0)->Value());
        EXPECT_EQ(MakeTorpText(w.lblFighter), "12");
        EXPECT_EQ(MakeTorpText(w.lblMoney), "5000");
        EXPECT_EQ(MakeTorpText(w.lblEleT), "600");
        EXPECT_EQ(MakeTorpText(w.lblNeedEleT), "3 kt");
        EXPECT_EQ(MakeTorpText(w.lblNeedMoney), "100 mc");
        EXPECT_EQ(MakeTorpText(w.lblTorp(2)), "7");
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(w.optTorp(k)->isEnabled(), k <= 3) << k;
        // A type above the base's tech cannot be chosen through its labels.
        Q_EMIT w.lblT(5)->Click();
        EXPECT_TRUE(w.optTorp(0)->Value());
        Key(w, 'g');
    });
}

TEST_F(AmmunitionWindowTest, ButtonsBuildAndTheCloseButtonCommitsToTheFilesAndTheTurn) {
    Build([](frmMakeTorp& w) {
        w.cmdB10->Press();  // ten fighters
        EXPECT_EQ(MakeTorpText(w.lblFighter), "22");
        EXPECT_EQ(MakeTorpText(w.lblMoney), "4000");
        EXPECT_EQ(MakeTorpText(frmSbase::Default().lblMoney), "MC:  4,000");
        Q_EMIT w.lblTorp(2)->Click();  // torpedo type 2, cost 2
        ASSERT_TRUE(w.optTorp(2)->Value());
        EXPECT_EQ(MakeTorpText(w.lblNeedMoney), "2 mc");
        EXPECT_EQ(MakeTorpText(w.lblNeedEleD), "1 kt");
        w.cmdB100->Press();  // duranium for 50
        EXPECT_EQ(MakeTorpText(w.lblTorp(2)), "57");
        EXPECT_EQ(MakeTorpText(w.lblEleD), "0");
        w.cmdB1->Press();  // nothing left to pay with
        EXPECT_EQ(MakeTorpText(w.lblTorp(2)), "57");
        // Nothing reached the records yet.
        EXPECT_EQ(CurrentRecords().WorkBase.Fighters, 12);
        w.cmdClose->Press();
    });
    const auto& records = CurrentRecords();
    EXPECT_EQ(records.WorkBase.Fighters, 22);
    EXPECT_EQ(records.WorkBase.TorpedoStock[1], 57);
    EXPECT_EQ(records.WorkPlanet.Megacredits, 5000 - 1000 - 100);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kHome).Fighters, 22);
    EXPECT_EQ(test::PlanetOnDisk(race->game(), test::kHome).Duranium, 0);
    EXPECT_EQ(MakeTorpText(frmSbase::Default().lblFighters), " 22");

    ASSERT_TRUE(frmSbase::UnloadDefault());
    race->leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race->game());
    for (TurnCode code : {TurnCode::BaseSetFighters, TurnCode::BaseSetTorpedoStock, TurnCode::PlanetSetMegacredits,
                          TurnCode::PlanetSetDuranium}) {
        EXPECT_NE(test::FindCommand(turn, static_cast<int>(code), test::kHome), nullptr) << static_cast<int>(code);
    }
}

TEST_F(AmmunitionWindowTest, UndoRefillsTheCopyAndTheCloseBoxCommits) {
    Build([](frmMakeTorp& w) {
        w.cmdB100->Press();  // 48 fighters reach the 60
        EXPECT_EQ(MakeTorpText(w.lblFighter), "60");
        Key(w, 'U');
        EXPECT_EQ(MakeTorpText(w.lblFighter), "12");
        EXPECT_EQ(MakeTorpText(w.lblMoney), "5000");
        EXPECT_EQ(MakeTorpText(frmSbase::Default().lblMoney), "MC:  5,000");
        w.cmdB1->Press();
        w.close();
    });
    EXPECT_EQ(CurrentRecords().WorkBase.Fighters, 13);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kHome).Fighters, 13);
    EXPECT_EQ(test::PlanetOnDisk(race->game(), test::kHome).Megacredits, 4900);
}

// The selection marker frames the row chosen: fighters on opening, then the
// torpedo type clicked.
TEST_F(AmmunitionWindowTest, TheSelectionMarkerFramesTheChosenRow) {
    Build([](frmMakeTorp& w) {
        const auto framed = [&w](int kind) {
            test::ProcessEvents();  // the layout places the marker
            return w.Shape1->isVisible() && w.Shape1->geometry().contains(w.optTorp(kind)->geometry().center());
        };
        EXPECT_TRUE(framed(0));
        w.optTorp(3)->click();
        EXPECT_TRUE(framed(3));
        EXPECT_FALSE(framed(0));
        Q_EMIT w.lblF->Click();
        EXPECT_TRUE(framed(0));
        w.close();
    });
}

TEST_F(AmmunitionWindowTest, HelpFollowsTheSelection) {
    test::HelpTopicRecorder help;
    Build([](frmMakeTorp& w) {
        Key(w, 'h');
        w.optTorp(1)->SetValue(true);
        w.cmdHelp->Press();
        w.cmdClose->Press();
    });
    EXPECT_EQ(help.topics, (std::vector<std::int32_t>{123, 9}));
}

}  // namespace
}  // namespace vk
