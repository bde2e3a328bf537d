// A change made in one window shows at once in every other open window that
// shows the changed value, and only there: the planet screen, the structures
// window, the mineral report and the starbase screen follow a sale, a
// purchase or a planet switch made in one of the others; a report on another
// planet keeps that planet's figures.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <functional>
#include <string>

#include "planets/planet_detail.h"
#include "planets/planet_screen.h"
#include "planets/structures.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/number_text.h"
#include "store/record_access.h"
#include "support/ui/planet_screen_driver.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace windows_follow_test {

constexpr int kRace = 3;
constexpr std::int16_t kBasePlanet = 10;   // with a starbase
constexpr std::int16_t kOtherBase = 20;    // with a starbase too
constexpr std::int16_t kPlainPlanet = 30;  // no starbase

test::Universe FollowUniverse() {
    test::Universe u = test::Universe::Small(kRace);
    for (PlanetRecord& p : u.planets) {
        p.Colonists = 2000;
        p.Megacredits = 1234;
        p.Supplies = 99;
        p.Duranium = 400;
        p.GroundDuranium = 5000;
        p.DensityDuranium = 60;
        p.GroundTritanium = 3000;
        p.DensityTritanium = 40;
        p.Mines = 10;
    }
    u.planets[0].Natives = 300;  // planet 10
    u.planets[0].NativeRace = 2;
    u.planets[0].NativeGovernment = 5;
    u.planets[0].NativeHappiness = 70;
    u.planets[0].NativeTax = 20;  // room both ways for the pleasing rate
    u.planets[2].Megacredits = 777;  // planet 30
    u.planets[2].Duranium = 55;
    return u;
}

std::string Text(const platform::Label& label) { return label.Caption().toStdString(); }

const PlanetRecord& Work() { return CurrentRecords().WorkPlanet; }

// The mineral report's label of a cargo row as a move of that row writes it.
std::string ReportText(int row) {
    const auto written = DescribeDetailCargo(row, 0);
    return Text(frmMDetect::Default().Value(written->label));
}
std::string ExpectedReportText(int row, std::int32_t amount) { return DescribeDetailCargo(row, amount)->text; }

class WindowsFollow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(FollowUniverse());
        ASSERT_TRUE(planets::MakePlanetCurrent(kBasePlanet));
    }
    void TearDown() override {
        test::UnloadAllWindows();
        loaded_.reset();
        test::ResetProgramState();
    }

    // The planet screen, the structures window, the report and the starbase
    // screen, all open on the current planet.
    static void OpenAllOnCurrentPlanet() {
        planets::ShowPlanetScreen();
        planets::OpenStructures();
        planets::ShowMineralDetection(CurrentRecords().CurrentPlanetId);
        starbases::ShowBaseScreen();
        test::ProcessEvents();
    }

    // What every open window shows of the current planet's money and supplies.
    static void ExpectCashEverywhere(const std::string& after) {
        const PlanetRecord& p = Work();
        frmPlanet& planet = frmPlanet::Default();
        EXPECT_EQ(Text(*planet.lblMoney), MoneyText(p.Megacredits)) << after;
        EXPECT_EQ(Text(*planet.lblEleS), ThousandsForm(p.Supplies)) << after;
        frmBuild& structures = frmBuild::Default();
        EXPECT_EQ(Text(*structures.lblMoney), StructuresMoneyText(p.Megacredits)) << after;
        EXPECT_EQ(Text(*structures.lblEleS), StructuresSuppliesText(p.Supplies)) << after;
        EXPECT_EQ(ReportText(kCargoRowMegacredits), ExpectedReportText(kCargoRowMegacredits, p.Megacredits)) << after;
        EXPECT_EQ(ReportText(kCargoRowSupplies), ExpectedReportText(kCargoRowSupplies, p.Supplies)) << after;
        EXPECT_NE(Text(*frmSbase::Default().lblMoney).find(ThousandsForm(p.Megacredits)), std::string::npos) << after;
    }

    // The label already shows what a fresh refresh of its window shows.
    static void ExpectAsRefreshed(const platform::Label& label, const std::function<void()>& refresh,
                                  const std::string& before, const char* what) {
        const std::string shown = Text(label);
        EXPECT_NE(shown, before) << what << ": the change shows";
        refresh();
        EXPECT_EQ(shown, Text(label)) << what << ": as a refresh shows it";
    }

    std::unique_ptr<test::LoadedUniverse> loaded_;
};

TEST_F(WindowsFollow, ASaleOnEitherScreenShowsInEveryOpenWindow) {
    struct Sale {
        const char* name;
        std::function<void()> sell;
    };
    const Sale sales[] = {
        {"the planet screen's $", [] { frmPlanet::Default().cmdSellAll->Press(); }},
        {"the planet screen's ten supplies", [] { test::PlanetScreenDriver::ClickCaption(7); }},
        {"the starbase screen's $", [] { frmSbase::Default().cmdSellAll->Press(); }},
        {"the planet screen's undo", [] { frmPlanet::Default().cmdUNDOSELL->Press(); }},
    };
    for (const Sale& sale : sales) {
        SCOPED_TRACE(sale.name);
        CurrentRecords().WorkPlanet.Supplies = 350;
        OpenAllOnCurrentPlanet();
        const std::int32_t money = Work().Megacredits;
        sale.sell();
        test::ProcessEvents();
        EXPECT_NE(Work().Megacredits, money) << "the sale took place";
        ExpectCashEverywhere(sale.name);
    }
}

// One arrow of a spin control, clicked as the player clicks it (0 up, 1 down).
void ClickArrow(platform::SpinButton& spin, int arrow) {
    const QList<QToolButton*> arrows = spin.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QTest::mouseClick(arrows[arrow], Qt::LeftButton);
}

// Every order of the planet screen shows at once in the open mineral report
// on the planet: its taxes, its structures and its money.
TEST_F(WindowsFollow, TheReportFollowsEveryOrderOfThePlanetScreen) {
    struct Order {
        const char* name;
        std::function<void(frmPlanet&)> give;
    };
    const Order orders[] = {
        {"the colonist tax's up arrow", [](frmPlanet& s) { ClickArrow(*s.spnCTR, 0); }},
        {"the colonist tax's down arrow", [](frmPlanet& s) { ClickArrow(*s.spnCTR, 1); }},
        {"the native tax's up arrow", [](frmPlanet& s) { ClickArrow(*s.spnNTR, 0); }},
        {"the native tax's down arrow", [](frmPlanet& s) { ClickArrow(*s.spnNTR, 1); }},
        {"the native tax's pleasing rate", [](frmPlanet& s) { s.buttonSaveNativeTaxRate->click(); }},
        {"a mine by its caption", [](frmPlanet&) { test::PlanetScreenDriver::ClickCaption(0); }},
        {"a factory by its caption", [](frmPlanet&) { test::PlanetScreenDriver::ClickCaption(1); }},
        {"ten supplies by their caption", [](frmPlanet&) { test::PlanetScreenDriver::ClickCaption(7); }},
    };
    planets::ShowPlanetScreen();
    planets::ShowMineralDetection(kBasePlanet);
    test::ProcessEvents();
    frmPlanet& screen = frmPlanet::Default();
    frmMDetect& report = frmMDetect::Default();
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const PlanetRecord before = Work();
        order.give(screen);
        test::ProcessEvents();
        EXPECT_NE(DescribeDetectedPlanet(Work()), DescribeDetectedPlanet(before)) << "the order changed the planet";
        const DetailTexts expected = DescribeDetectedPlanet(Work());
        for (std::size_t v = 0; v < kDetailValueCount; ++v)
            EXPECT_EQ(Text(report.Value(static_cast<DetailValue>(v))), expected[v]) << kDetailValueNames[v];
    }
}

TEST_F(WindowsFollow, AReportOnAnotherPlanetKeepsThatPlanetsFigures) {
    planets::ShowMineralDetection(kPlainPlanet);
    starbases::ShowBaseScreen();
    ASSERT_EQ(CurrentRecords().CurrentPlanetId, kBasePlanet);
    const std::string money = ReportText(kCargoRowMegacredits);
    const std::string duranium = ReportText(2);
    ASSERT_EQ(money, ExpectedReportText(kCargoRowMegacredits, 777));

    frmSbase::Default().cmdDefense->Press();  // a defence post on planet 10's base
    frmSbase::Default().cmdSellAll->Press();
    EXPECT_LT(Work().Duranium, 400) << "the post was bought";
    EXPECT_EQ(ReportText(kCargoRowMegacredits), money) << "planet 30's money stays under planet 30's name";
    EXPECT_EQ(ReportText(2), duranium);

    // The report on the current planet follows the next one.
    planets::ShowMineralDetection(kBasePlanet);
    frmSbase::Default().cmdDefense->Press();
    EXPECT_EQ(ReportText(kCargoRowMegacredits), ExpectedReportText(kCargoRowMegacredits, Work().Megacredits));
    EXPECT_EQ(ReportText(2), ExpectedReportText(2, Work().Duranium));
}

// The starbase screen shows the sale as its own refresh shows money and
// supplies.
TEST_F(WindowsFollow, ASaleInTheStructuresWindowShowsOnTheStarbaseScreen) {
    starbases::ShowBaseScreen();
    planets::OpenStructures();
    frmBuild::Default().cmdSell10->Press();
    EXPECT_EQ(Text(*frmSbase::Default().lblMoney), "MC:  1,244");
    EXPECT_EQ(Text(*frmSbase::Default().lblEleS), "Sup:  89");
}

TEST_F(WindowsFollow, MinesBoughtInTheStructuresWindowShowInTheMinableColumn) {
    planets::ShowPlanetScreen();
    planets::OpenStructures();
    const platform::Label& minable = *frmPlanet::Default().lblEleTbmD;
    const std::string before = Text(minable);
    frmBuild::Default().cmdMine10->Press();
    // The structures window commits as it closes; the refresh reads the file.
    ExpectAsRefreshed(
        minable,
        [] {
            frmBuild::Default().cmdClose->Press();
            planets::RefreshPlanetScreen();
        },
        before, "duranium mined");
}

TEST_F(WindowsFollow, TheStarbaseScreenFollowsTheFindersPlanetButton) {
    starbases::ShowBaseScreen();
    const platform::Label& id = *frmSbase::Default().lblID;
    const std::string before = Text(id);
    tools::ShowFinder();
    frmFind& finder = frmFind::Default();
    finder.optOBJ(2).click();
    platform::ListBox& list = finder.lstObject->isVisibleTo(&finder) ? *finder.lstObject : *finder.lstObjSort;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.ItemData(row) == kOtherBase) list.SetListIndex(row);
    finder.cmdPlanet->Press();
    ASSERT_EQ(CurrentRecords().CurrentPlanetId, kOtherBase);
    ExpectAsRefreshed(id, [] { starbases::RefreshBaseScreen(); }, before, "the base shown");
}

// The structures window's orders wait in the working record for its commit;
// the planet screen opened or refreshed meanwhile reads the record again and
// must find them there.
TEST_F(WindowsFollow, ThePlanetScreenOpenedLaterKeepsTheStructuresWindowsOrders) {
    planets::OpenStructures();
    const PlanetRecord before = Work();
    frmBuild::Default().cmdMine1->Press();
    frmBuild::Default().cmdSell10->Press();
    planets::ShowPlanetScreen();
    EXPECT_EQ(Work().Mines, before.Mines + 1);
    EXPECT_EQ(Work().Supplies, before.Supplies - 11);
    EXPECT_EQ(Text(*frmPlanet::Default().lblEleS), ThousandsForm(before.Supplies - 11));
    frmBuild::Default().cmdUndo->Press();
    EXPECT_EQ(Work().Mines, before.Mines) << "the structures window's undo still reaches them";
}

}  // namespace windows_follow_test
}  // namespace vk
