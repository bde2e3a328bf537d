// The torpedo and fighter loading window, opened from the starbase screen
// and from the ship screen and driven as a player drives it: the six
// buttons and the arrow keys move within the limits, the base of the current
// planet is brought in first, and every way of closing writes the ship and
// the base, which reach the compiled turn. A ship of an unknown torpedo type
// is told so and the window stays closed.
#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "shell/shell_state.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/base_fixture.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmLoadTorp.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

std::string LoadTorpText(const platform::Label* label) { return platform::ToAnsi(label->Caption()); }

// The freighter at the home base also has launchers of torpedo type 2.
test::Universe ArmedFreighterUniverse() {
    test::Universe u = test::StarbaseUniverse();
    for (ShipRecord& ship : u.ships) {
        if (ship.Id != test::kFreighter) continue;
        ship.TorpedoLaunchers = 2;
        ship.TorpedoType = 2;
    }
    return u;
}

class LoadingWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        if (frmLoadTorp::IsLoaded()) frmLoadTorp::UnloadDefault();
        if (frmShip::IsLoaded()) frmShip::UnloadDefault();
        if (frmSbase::IsLoaded()) {
            EXPECT_TRUE(frmSbase::UnloadDefault());
        }
        test::ProcessEvents();
        race.reset();
        test::ResetProgramState();
    }
    void Load(const test::Universe& universe = test::StarbaseUniverse()) {
        race = std::make_unique<test::CargoRace>(universe);
    }

    // Runs `act` on the window once it shows and has filled itself; true
    // when it ran.
    static std::shared_ptr<bool> WhenFilled(std::function<void(frmLoadTorp&)> act) {
        auto ran = std::make_shared<bool>(false);
        test::WhenShown<frmLoadTorp>([ran, act](frmLoadTorp& w) {
            EXPECT_TRUE(test::WaitFor([&] { return !w.lblType->Caption().isEmpty(); }));
            act(w);
            *ran = true;
        });
        return ran;
    }
    static void KeyDown(frmLoadTorp& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        test::PressKey(w, key, modifiers);
    }
    static void Key(frmLoadTorp& w, char c) { test::TypeChar(w, c); }
    static int Room(const frmLoadTorp& w) { return std::stoi(LoadTorpText(w.lblCargoRoom)); }

    std::unique_ptr<test::CargoRace> race;
};

TEST_F(LoadingWindowTest, FightersMoveWithinTheLimitsFromTheStarbaseScreen) {
    Load();
    test::SelectBase(test::kHome);
    starbases::ShowBaseScreen();
    auto pick = test::Override(&ships::PickShip,
                               [](std::string_view, std::int16_t) { return ships::ShipPick{test::kFreighter}; });
    auto ran = WhenFilled([](frmLoadTorp& w) {
        EXPECT_EQ(w.Caption(), "Load Fighters/Torps");
        EXPECT_EQ(LoadTorpText(w.lblType), "Fighters");
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "12");
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "10");
        const int room = Room(w);
        w.cmdShip10->Press();
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "2");
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "20");
        EXPECT_EQ(Room(w), room - 10);
        w.cmdShip10->Press();  // only 2 left at the base
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "22");
        w.cmdBase100->Press();  // all 22 go back
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "22");
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "0");
        KeyDown(w, Qt::Key_Right, Qt::ShiftModifier);  // 100, as many as there are
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "22");
        KeyDown(w, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);  // one
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "21");
        w.cmdBase1->Press();
        w.cmdBase10->Press();
        w.cmdShip1->Press();
        KeyDown(w, Qt::Key_Up);  // any other key moves nothing
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "11");
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "11");
        Key(w, 'G');
    });
    test::TypeChar(frmSbase::Default(), 'l');
    EXPECT_TRUE(*ran);
    EXPECT_FALSE(frmLoadTorp::IsLoaded());
    EXPECT_EQ(LoadTorpText(frmSbase::Default().lblFighters), " 11");  // as the screen's refresh shows it
    EXPECT_EQ(test::ShipOnDisk(race->game(), test::kFreighter).Ammunition, 11);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kHome).Fighters, 11);

    ASSERT_TRUE(frmSbase::UnloadDefault());
    race->leave();
    const test::DecodedTurn turn = test::CompileCargoTurn(race->game());
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::ShipSetAmmunition), test::kFreighter), nullptr);
    EXPECT_NE(test::FindCommand(turn, static_cast<int>(TurnCode::BaseSetFighters), test::kHome), nullptr);
}

TEST_F(LoadingWindowTest, TorpedoesFromTheShipScreenAfterTheHeldBaseIsWrittenBack) {
    Load(ArmedFreighterUniverse());
    test::SelectBase(test::kHome);
    ReadShipIntoWorking(test::kFreighter);
    ships::ShowShipScreen();
    frmShip& ship = frmShip::Default();
    ASSERT_TRUE(ship.cmdLoadTorp->isEnabled());
    // Since then the program came to hold the outpost's base, changed, while
    // the home planet stays current.
    ReadBase(CurrentRecords(), CurrentRaceTables().planets[test::kOutpost].BaseRecordIndex);
    CurrentRecords().WorkBase.Defense = 33;
    auto ran = WhenFilled([](frmLoadTorp& w) {
        EXPECT_EQ(LoadTorpText(w.lblType), TorpedoSpecOf(CurrentSpecTables(), 2).Name);  // launchers win over bays
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "7");
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "10");
        w.cmdShip100->Press();
        EXPECT_EQ(LoadTorpText(w.lblShipTorp), "17");
        EXPECT_EQ(LoadTorpText(frmShip::Default().lblFish), " 17");
        w.cmdBase1->Press();
        EXPECT_EQ(LoadTorpText(w.lblBaseTorp), "1");
        w.close();
    });
    ship.cmdLoadTorp->Press();
    EXPECT_TRUE(*ran);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kOutpost).Defense, 33);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kHome).TorpedoStock[1], 1);
    EXPECT_EQ(test::BaseOnDisk(race->game(), test::kHome).Fighters, 12);
    EXPECT_EQ(test::ShipOnDisk(race->game(), test::kFreighter).Ammunition, 16);
}

TEST_F(LoadingWindowTest, AnUnknownTorpedoTypeIsToldAndTheWindowStaysClosed) {
    Load(ArmedFreighterUniverse());
    test::SelectBase(test::kHome);
    ReadShipIntoWorking(test::kFreighter);
    CurrentRecords().WorkShip.TorpedoType = 11;
    test::ScriptedMsgBox answers({platform::MsgAnswer::Ok});
    starbases::ShowLoadTorpedoes();
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(platform::ToAnsi(answers.requests()[0].prompt), UnknownTorpedoTypeText(CurrentRecords().WorkShip));
    EXPECT_FALSE(frmLoadTorp::IsLoaded());

    // A ship that carries neither opens nothing.
    CurrentRecords().WorkShip.TorpedoLaunchers = 0;
    CurrentRecords().WorkShip.FighterBays = 0;
    starbases::ShowLoadTorpedoes();
    EXPECT_EQ(answers.requests().size(), 1u);
    EXPECT_FALSE(frmLoadTorp::IsLoaded());
}

}  // namespace
}  // namespace vk
