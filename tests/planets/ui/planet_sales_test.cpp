// The planet screen's money orders, driven by its buttons, the "$" key and
// clicks on the captions of the structures frame: selling all but 100
// supplies, taking the sale back as far as the money covers it, one
// structure or ten supplies per click, each written to the planet file at
// once with its checksum; and the ship build order window, whose workspace
// holds the money while it is open, never pays back or charges twice.
#include <gtest/gtest.h>

#include "planets/planet_detail.h"
#include "planets/planet_screen.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/message_box.h"
#include "shell/screen_openers.h"
#include "starbases/base_orders.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/run_recorder.h"
#include "support/ui/override.h"
#include "support/ui/planet_screen_driver.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr int kSalesRace = 3;
constexpr std::int16_t kPlanetWithBase = 10;  // has a starbase
constexpr std::int16_t kColony = 30;

class PlanetSalesTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        if (frmMakeShip::IsLoaded()) frmMakeShip::UnloadDefault();
        frmPlanet::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    // The small universe with planet `id` holding these supplies and megacredits.
    frmPlanet& OpenWith(std::int16_t id, std::int32_t supplies, std::int32_t megacredits,
                        void (*more)(PlanetRecord&) = nullptr) {
        test::Universe universe = test::Universe::Small(kSalesRace);
        for (PlanetRecord& p : universe.planets) {
            if (p.Id != id) continue;
            p.Supplies = supplies;
            p.Megacredits = megacredits;
            if (more) more(p);
        }
        loaded = std::make_unique<test::LoadedUniverse>(universe);
        driver = std::make_unique<test::PlanetScreenDriver>(loaded->gameFolder(), kSalesRace);
        return driver->OpenOn(id);
    }

    static PlanetRecord& Work() { return CurrentRecords().WorkPlanet; }
    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }

    std::unique_ptr<test::LoadedUniverse> loaded;
    std::unique_ptr<test::PlanetScreenDriver> driver;
};

TEST_F(PlanetSalesTest, SellAllKeepsAHundredThenSellsTheRestAndEverySaleIsWritten) {
    frmPlanet& screen = OpenWith(kColony, 250, 0);
    ASSERT_EQ(CurrentRecords().CurrentPlanetId, kColony);
    EXPECT_TRUE(screen.cmdUNDOSELL->isHidden());
    EXPECT_EQ(screen.cmdSellAll->toolTip(), "Sell all supplies");

    screen.cmdSellAll->Press();
    EXPECT_EQ(Text(screen.lblMoney), " 150 MC");
    EXPECT_EQ(Text(screen.lblEleS), " 100");
    EXPECT_FALSE(screen.cmdUNDOSELL->isHidden());
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 150);
    test::StoredPlanetFields stored = driver->Stored(kColony);
    EXPECT_EQ(stored.supplies, 100);
    EXPECT_EQ(stored.megacredits, 150);
    EXPECT_TRUE(stored.checksumMatches);

    test::PlanetScreenDriver::Key('$');
    EXPECT_EQ(Text(screen.lblMoney), " 250 MC");
    EXPECT_EQ(Text(screen.lblEleS), " 0");
    stored = driver->Stored(kColony);
    EXPECT_EQ(stored.supplies, 0);
    EXPECT_EQ(stored.megacredits, 250);
    EXPECT_TRUE(stored.checksumMatches);
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 250);

    // Nothing left to sell: nothing changes.
    screen.cmdSellAll->Press();
    EXPECT_EQ(driver->Stored(kColony).megacredits, 250);
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 250);
}

TEST_F(PlanetSalesTest, UndoGivesBackWhatTheMoneyStillCoversAndHidesWhenAllIsBack) {
    frmPlanet& screen = OpenWith(kColony, 250, 0);
    screen.cmdSellAll->Press();  // 150 sold: 150 MC, 100 supplies
    // 13 defence posts bought by clicking their caption spend 130 MC.
    for (int i = 0; i < 13; ++i) test::PlanetScreenDriver::ClickCaption(2);
    ASSERT_EQ(Work().Megacredits, 20);
    ASSERT_EQ(Work().Supplies, 87);
    ASSERT_EQ(Work().DefensePosts, 13);

    screen.cmdUNDOSELL->Press();
    EXPECT_EQ(Work().Megacredits, 0);
    EXPECT_EQ(Work().Supplies, 107);
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 130);
    EXPECT_FALSE(screen.cmdUNDOSELL->isHidden());
    EXPECT_EQ(Text(screen.lblMoney), " 0 MC");
    EXPECT_EQ(Text(screen.lblEleS), " 107");
    test::StoredPlanetFields stored = driver->Stored(kColony);
    EXPECT_EQ(stored.megacredits, 0);
    EXPECT_EQ(stored.supplies, 107);
    EXPECT_EQ(stored.defense, 13);
    EXPECT_TRUE(stored.checksumMatches);

    // Ten supplies sold by the caption are not a sale that can be taken back.
    test::PlanetScreenDriver::ClickCaption(7);
    ASSERT_EQ(Work().Megacredits, 10);
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 130);
    screen.cmdUNDOSELL->Press();
    EXPECT_EQ(Work().Megacredits, 0);
    EXPECT_EQ(Work().Supplies, 107);
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 120);

    Work().Megacredits = 500;  // income arrives from elsewhere
    screen.cmdUNDOSELL->Press();
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kColony), 0);
    EXPECT_TRUE(screen.cmdUNDOSELL->isHidden());
    EXPECT_EQ(driver->Stored(kColony).supplies, 227);
    EXPECT_EQ(driver->Stored(kColony).megacredits, 380);
}

TEST_F(PlanetSalesTest, CaptionClicksBuyOneUnitAndStopAtTheFirstThatCannotBePaid) {
    // 1000 clans allow 228 mines: one below it with 4 MC and 2 supplies.
    frmPlanet& screen = OpenWith(kColony, 2, 4, [](PlanetRecord& p) { p.Mines = 227; });
    test::PlanetScreenDriver::ClickCaption(0);
    EXPECT_EQ(Work().Mines, 228);
    EXPECT_EQ(Text(screen.lblMoney), " 0 MC");
    test::StoredPlanetFields stored = driver->Stored(kColony);
    EXPECT_EQ(stored.mines, 228);
    EXPECT_EQ(stored.megacredits, 0);
    EXPECT_EQ(stored.supplies, 1);
    EXPECT_TRUE(stored.checksumMatches);

    // At the maximum, without money, or a caption that buys nothing: nothing is written.
    const Bytes before = driver->PlanetFile();
    for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) test::PlanetScreenDriver::ClickCaption(index);
    EXPECT_EQ(driver->PlanetFile(), before);
    EXPECT_EQ(Work().Mines, 228);
    EXPECT_EQ(Work().Factories, 20);
    EXPECT_EQ(Work().DefensePosts, 0);
}

TEST_F(PlanetSalesTest, FactoriesAndTheSmallSaleByCaption) {
    frmPlanet& screen = OpenWith(kColony, 19, 7);
    test::PlanetScreenDriver::ClickCaption(1);
    test::PlanetScreenDriver::ClickCaption(1);
    test::PlanetScreenDriver::ClickCaption(1);  // 1 MC left: not paid
    EXPECT_EQ(Work().Factories, 22);
    EXPECT_EQ(Work().Megacredits, 1);
    test::PlanetScreenDriver::ClickCaption(7);  // 17 supplies: ten sold
    EXPECT_EQ(Work().Supplies, 7);
    EXPECT_EQ(Work().Megacredits, 11);
    test::PlanetScreenDriver::ClickCaption(7);  // 7 supplies: nothing
    EXPECT_EQ(Work().Supplies, 7);
    PlanetScreenView view;
    DescribeStructures(Work(), view);
    EXPECT_EQ(Text(screen.lblFactories), view.lblFactories.caption.value());
    EXPECT_TRUE(screen.cmdUNDOSELL->isHidden());
    const test::StoredPlanetFields stored = driver->Stored(kColony);
    EXPECT_EQ(stored.factories, 22);
    EXPECT_EQ(stored.supplies, 7);
    EXPECT_EQ(stored.megacredits, 11);
    EXPECT_TRUE(stored.checksumMatches);
}

TEST_F(PlanetSalesTest, SellAllWhileAShipIsBeingBuiltPaysIntoTheOrderAndUndoWaitsForItsClose) {
    frmPlanet& screen = OpenWith(kPlanetWithBase, 300, 1000);
    starbases::ShowShipBuildOrder();
    ASSERT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    BuildWorkspace& workspace = CurrentShipBuildOrder().workspace();
    ASSERT_EQ(workspace.Megacredits, 1000);
    workspace.Megacredits -= 300;  // a part built meanwhile

    screen.cmdSellAll->Press();
    EXPECT_EQ(workspace.Megacredits, 900);
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    {
        test::ScriptedMsgBox box({platform::MsgAnswer::Ok});
        screen.cmdUNDOSELL->Press();
        ASSERT_EQ(box.requests().size(), 1u);
        EXPECT_EQ(box.requests()[0].title, "Can Not Undo Now");
        EXPECT_EQ(box.requests()[0].prompt, "Can not undo sell while you\rare building a ship");
        EXPECT_EQ(box.requests()[0].icon, platform::MsgIcon::Exclamation);
    }
    EXPECT_EQ(test::PlanetScreenDriver::SuppliesSold(kPlanetWithBase), 200);
    EXPECT_EQ(Work().Supplies, 100);

    starbases::CloseBuildOrderWindow();  // the order's commit keeps the sale
    EXPECT_EQ(driver->Stored(kPlanetWithBase).megacredits, 900);
    screen.cmdUNDOSELL->Press();
    const test::StoredPlanetFields stored = driver->Stored(kPlanetWithBase);
    EXPECT_EQ(stored.megacredits, 700);
    EXPECT_EQ(stored.supplies, 300);
    EXPECT_TRUE(stored.checksumMatches);
}

// While a ship is composed its order's workspace holds the planet's true
// money: after the screen's sale by "$", this screen, the mineral report and
// the starbase screen show what the workspace holds, not the planet record.
TEST_F(PlanetSalesTest, SellAllWhileAShipIsBeingBuiltShowsTheOrdersMoneyOnEveryWindow) {
    frmPlanet& screen = OpenWith(kPlanetWithBase, 300, 1000);
    planets::ShowMineralDetection(kPlanetWithBase);
    starbases::ShowBaseScreen();
    starbases::ShowShipBuildOrder();
    test::ProcessEvents();
    ASSERT_TRUE(IsOpen(Screen::MineralDetect));
    ASSERT_TRUE(IsOpen(Screen::Starbase));
    ASSERT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    BuildWorkspace& workspace = CurrentShipBuildOrder().workspace();
    workspace.Megacredits -= 300;  // a part built meanwhile

    test::TypeChar(screen, '$');
    ASSERT_EQ(workspace.Megacredits, 900);
    ASSERT_EQ(Work().Supplies, 100) << "the sale was made";
    PlanetRecord composing = Work();
    composing.Megacredits = workspace.Megacredits;
    EXPECT_EQ(Text(screen.lblMoney), MoneyText(900));
    EXPECT_EQ(Text(&frmMDetect::Default().Value(kDetailMegacredits)),
              DescribeDetectedPlanet(composing)[kDetailMegacredits]);
    EXPECT_EQ(Text(frmSbase::Default().lblMoney), BaseMoneyText(900));
    EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
    test::UnloadAllWindows();
}

TEST_F(PlanetSalesTest, APurchaseClosesTheShipBuildOrderFirstSoItIsPaidOnce) {
    OpenWith(kPlanetWithBase, 50, 1000);
    for (int caption : {0, 1, 2, 7}) {
        starbases::ShowShipBuildOrder();
        ASSERT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open) << caption;
        const std::int32_t before = Work().Megacredits;
        CurrentShipBuildOrder().workspace().Megacredits -= 100;  // a part built meanwhile
        test::PlanetScreenDriver::ClickCaption(caption);
        EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded) << caption;
        const std::int32_t change = caption == 0 ? -4 : caption == 1 ? -3 : caption == 2 ? -10 : 10;
        EXPECT_EQ(Work().Megacredits, before - 100 + change) << caption;
        EXPECT_EQ(driver->Stored(kPlanetWithBase).megacredits, before - 100 + change) << caption;
        starbases::CloseBuildOrderWindow();  // nothing left to commit
        EXPECT_EQ(driver->Stored(kPlanetWithBase).megacredits, before - 100 + change) << caption;
    }
    const test::StoredPlanetFields stored = driver->Stored(kPlanetWithBase);
    EXPECT_EQ(stored.mines, 11);
    EXPECT_EQ(stored.factories, 21);
    EXPECT_EQ(stored.defense, 1);
    EXPECT_EQ(stored.supplies, 37);
    EXPECT_TRUE(stored.checksumMatches);
}

TEST_F(PlanetSalesTest, TheSaleSoundPlaysWhenThereIsSomethingToSellOrMoneyToTakeBack) {
    frmPlanet& screen = OpenWith(kColony, 5, 0);
    test::RunRecorder recorder;
    screen.cmdSellAll->Press();  // 5 supplies: a sound
    screen.cmdSellAll->Press();  // none left: silence
    EXPECT_EQ(recorder.sounds, std::vector<int>{14});
    screen.cmdUNDOSELL->Press();  // 5 MC: a sound
    EXPECT_EQ(recorder.sounds, (std::vector<int>{14, 14}));
    CurrentRaceTables().planets[kColony].SuppliesSold = 9;
    screen.cmdUNDOSELL->Press();  // no money: silence, nothing back
    EXPECT_EQ(recorder.sounds, (std::vector<int>{14, 14}));
    EXPECT_EQ(Work().Supplies, 5);
}

TEST_F(PlanetSalesTest, TheStarbaseScreenFollowsEverySaleAndUndo) {
    frmPlanet& screen = OpenWith(kPlanetWithBase, 150, 0);
    int updates = 0;
    auto tech = test::Override(&starbases::UpdateBaseTech, [&] { ++updates; });
    screen.cmdSellAll->Press();
    EXPECT_EQ(updates, 0);  // the starbase screen is not open
    MarkOpen(Screen::Starbase);
    screen.cmdSellAll->Press();
    screen.cmdUNDOSELL->Press();
    EXPECT_EQ(updates, 2);
    MarkHidden(Screen::Starbase);
}

TEST_F(PlanetSalesTest, OtherWindowsShowTheUndoButtonAndTheNoteMarker) {
    frmPlanet& screen = OpenWith(kColony, 0, 0);
    CurrentRaceTables().planets[kColony].SuppliesSold = 40;  // the transporter sold
    planets::OfferUndoSale();
    EXPECT_FALSE(screen.cmdUNDOSELL->isHidden());
    CurrentRaceTables().planets[kColony].SuppliesSold = 0;
    planets::OfferUndoSale();
    EXPECT_TRUE(screen.cmdUNDOSELL->isHidden());

    planets::ShowPlanetNoteMarker(true);
    EXPECT_FALSE(screen.ledNOTE->isHidden());
    planets::ShowPlanetNoteMarker(false);
    EXPECT_TRUE(screen.ledNOTE->isHidden());
}

}  // namespace
}  // namespace vk
