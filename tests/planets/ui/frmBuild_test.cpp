// The structures window over a loaded race, reached from the planet screen:
// purchases that stop at the first unaffordable unit, the supply sale, taxes
// with the forecast, the goal boxes, Undo (which reaches only this window's
// own changes), stepping, keys, the commit that writes the planet,
// starbase and automation records with their checksums, and its planet's
// picture, which wakes the race window's picture timer.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QImage>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "planets/picture_loaders.h"
#include "planets/structures.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/message_box.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/bytes.h"
#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "support/ui/held_press.h"
#include "support/ui/help_recorder.h"
#include "support/ui/override.h"
#include "support/ui/planet_switches.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr int kBuildRace = 3;

class StructuresWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        frmBuild::UnloadDefault();
        frmPlanet::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    // The small universe's own planets 10 (starbase), 20 (starbase, natives)
    // and 30, each with 1000 clans, 10 mines and 20 factories.
    void Load(const std::function<void(PlanetRecord&)>& change = {}) {
        test::Universe universe = test::Universe::Small(kBuildRace);
        for (PlanetRecord& p : universe.planets) {
            p.Megacredits = 1000;
            p.Supplies = 1000;
            if (change) change(p);
        }
        loaded = std::make_unique<test::LoadedUniverse>(universe);
    }

    // The planet screen on `id`, then its structures button.
    static frmBuild& Open(std::int16_t id) {
        CurrentPreferences().LastPlanetShown = id;
        planets::ShowPlanetScreen();
        frmPlanet::Default().cmdB->Press();
        return frmBuild::Default();
    }

    static void Key(char c) { test::TypeChar(frmBuild::Default(), c); }
    static void KeyDown(Qt::Key key) { test::PressKey(frmBuild::Default(), key); }

    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }
    static PlanetRecord& Work() { return CurrentRecords().WorkPlanet; }
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }
    static PlanetEntry& Entry(std::int16_t id) { return CurrentRaceTables().planets[static_cast<std::size_t>(id)]; }

    Bytes File(std::string_view stem) const {
        return test::ReadFile(loaded->gameFolder() / test::DataFileName(stem, kBuildRace));
    }

    // A record as stored, and whether the checksum file holds its byte sum.
    template <class Decode>
    auto Stored(std::string_view stem, std::size_t size, int k, RecordKind kind, std::int16_t id, bool& sumMatches,
                Decode decode) const {
        const Bytes file = File(stem);
        const auto bytes = std::span(file).subspan(RecordPosition(size, k) - 1, size);
        const Bytes sums = File(kChecksumFileStem);
        const auto at = ChecksumPosition(kind, id);
        sumMatches = at && *at + 3 <= sums.size() && GetInt32(sums, *at) == static_cast<std::int32_t>(ByteSum(bytes));
        return decode(bytes);
    }
    PlanetRecord StoredPlanet(std::int16_t id, bool& sumMatches) const {
        return Stored(kPlanetFileStem, kPlanetRecordSize, Entry(id).PlanetRecordIndex, RecordKind::Planet, id,
                      sumMatches, [](auto bytes) { return DecodePlanet(bytes); });
    }
    StarbaseRecord StoredBase(std::int16_t id, bool& sumMatches) const {
        return Stored(kStarbaseFileStem, kStarbaseRecordSize, Entry(id).BaseRecordIndex, RecordKind::Starbase, id,
                      sumMatches, [](auto bytes) { return DecodeStarbase(bytes); });
    }
    AutoBuildRecord StoredGoals(std::int16_t id) const {
        const Bytes file = test::ReadFile(loaded->gameFolder() / AutoFileName(kBuildRace));
        return UnpackAutoBuild(std::span(file).subspan(*AutoBuildPosition(id) - 1, kAutoBuildSize));  // 1-based
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(StructuresWindowTest, OpensFromThePlanetScreenBuysAndWritesOnEscape) {
    Load([](PlanetRecord& p) {
        if (p.Id != 20) return;
        p.Colonists = 250;
        p.Mines = 205;
        p.Megacredits = 100;
        p.Supplies = 50;
    });
    frmBuild& window = Open(20);
    ASSERT_EQ(Current(), 20);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.Caption(), "Buildings");
    EXPECT_EQ(OpenState(Screen::Structures), ScreenState::Open);
    EXPECT_EQ(Text(window.lblID), "ID  20");
    EXPECT_EQ(Text(window.lblPlanet), GetPlanetName(20));
    EXPECT_EQ(Text(window.lblMoney), " 100 mc");
    EXPECT_EQ(Text(window.lblEleS), " 50 kt");
    EXPECT_EQ(Text(window.lblMine), " 205");
    EXPECT_EQ(Text(window.lblMaxMine), " 207");
    EXPECT_EQ(Text(window.lblMaxFactory), " 112");
    EXPECT_EQ(Text(window.lblMaxDefense), " 64");
    EXPECT_EQ(window.numMine->Text(), "0");
    EXPECT_TRUE(window.vsbNTR->isVisibleTo(&window));  // planet 20 has natives

    window.cmdMine10->Press();  // the maximum of 207 stops it at two
    EXPECT_EQ(Work().Mines, 207);
    EXPECT_EQ(Work().Megacredits, 92);
    EXPECT_EQ(Work().Supplies, 48);
    EXPECT_EQ(Text(window.lblMine), " 207");
    EXPECT_EQ(Text(window.lblMoney), " 92 mc");
    EXPECT_EQ(Text(window.lblEleS), " 48 kt");
    EXPECT_EQ(frmPlanet::Default().lblMoney->Caption(), " 92 MC");  // the planet screen follows at once

    bool sum = false;
    EXPECT_EQ(StoredPlanet(20, sum).Mines, 205);  // nothing written before the commit
    KeyDown(Qt::Key_Escape);
    test::ProcessEvents();
    EXPECT_FALSE(frmBuild::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Structures), ScreenState::Unloaded);
    const PlanetRecord stored = StoredPlanet(20, sum);
    EXPECT_TRUE(sum);
    EXPECT_EQ(stored.Mines, 207);
    EXPECT_EQ(stored.Megacredits, 92);
    EXPECT_EQ(stored.Supplies, 48);
    StoredBase(20, sum);
    EXPECT_TRUE(sum);
    EXPECT_TRUE(frmPlanet::Default().isVisible());  // Escape closed only this window
}

TEST_F(StructuresWindowTest, PurchasesStopAtTheFirstUnaffordableUnit) {
    struct Case {
        const char* what;
        std::int32_t money, supplies;
        platform::CommandButton* frmBuild::*button;
        std::int16_t PlanetRecord::*count;
        int bought;
        std::int32_t moneyLeft;
    };
    const Case cases[] = {
        {"10 defence with 9 mc", 9, 1000, &frmBuild::cmdDefense10, &PlanetRecord::DefensePosts, 0, 9},
        {"5 factories with 9 mc", 9, 1000, &frmBuild::cmdFactory5, &PlanetRecord::Factories, 3, 0},
        {"5 mines with 9 mc", 9, 1000, &frmBuild::cmdMine5, &PlanetRecord::Mines, 2, 1},
        {"mines without supplies", 1000, 0, &frmBuild::cmdMine10, &PlanetRecord::Mines, 0, 1000},
        {"factories without supplies", 1000, 0, &frmBuild::cmdFactory1, &PlanetRecord::Factories, 0, 1000},
        {"defence without supplies", 1000, 0, &frmBuild::cmdDefense5, &PlanetRecord::DefensePosts, 0, 1000},
        {"ten defence posts", 1000, 1000, &frmBuild::cmdDefense10, &PlanetRecord::DefensePosts, 10, 900},
    };
    Load();
    frmBuild& window = Open(30);
    for (const Case& c : cases) {
        Work().Megacredits = c.money;
        Work().Supplies = c.supplies;
        window.cmdRefresh->Press();
        const std::int16_t before = Work().*c.count;
        (window.*c.button)->Press();
        EXPECT_EQ(Work().*c.count - before, c.bought) << c.what;
        EXPECT_EQ(Work().Megacredits, c.moneyLeft) << c.what;
        EXPECT_EQ(Work().Supplies, c.supplies - c.bought) << c.what;
    }
}

TEST_F(StructuresWindowTest, SaleNeedsTheSuppliesAndTheStarbaseScreenFollows) {
    Load([](PlanetRecord& p) { p.Supplies = 99; p.Megacredits = 5; });
    frmBuild& window = Open(10);
    int baseUpdates = 0;
    auto base = test::Override(&starbases::UpdateBaseTech, [&] { ++baseUpdates; });
    SetOpen(Screen::Starbase, ScreenState::Open);
    test::ScriptedMsgBox boxes({});
    window.cmdSell100->Press();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].prompt, "There are not enough supplies to sell.");
    EXPECT_EQ(boxes.requests()[0].buttons, platform::MsgButtons::Ok);
    EXPECT_EQ(Work().Supplies, 99);
    EXPECT_EQ(Work().Megacredits, 5);
    EXPECT_EQ(baseUpdates, 0);

    window.cmdSell10->Press();
    window.cmdSell1->Press();
    EXPECT_EQ(Work().Supplies, 88);
    EXPECT_EQ(Work().Megacredits, 16);
    EXPECT_EQ(Text(window.lblMoney), " 16 mc");
    EXPECT_EQ(baseUpdates, 2);
    EXPECT_EQ(Entry(10).SuppliesSold, 0);  // the planet screen's undo sale does not reach it
    SetOpen(Screen::Starbase, ScreenState::Unloaded);
}

TEST_F(StructuresWindowTest, UndoPutsBackTheLastRefreshUntilAStepCommits) {
    Load([](PlanetRecord& p) { p.ColonistTax = 5; p.NativeTax = 6; });
    frmBuild& window = Open(20);
    const PlanetRecord before = Work();
    window.cmdMine5->Press();
    window.cmdFactory5->Press();
    window.cmdDefense1->Press();
    window.cmdSell10->Press();
    window.vsbCTR->SetValue(40);
    window.vsbNTR->SetValue(3);
    ASSERT_NE(Work(), before);
    window.numMine->SetText("55");
    window.cmdUndo->Press();
    EXPECT_EQ(Work(), before);
    EXPECT_EQ(window.vsbCTR->Value(), 5);
    EXPECT_EQ(Text(window.lblMoney), " 1,000 mc");
    EXPECT_EQ(window.numMine->Text(), "55");  // the goals typed stay, not the stored ones

    // A step commits: coming back, Undo no longer reaches those purchases.
    window.cmdMine1->Press();
    KeyDown(Qt::Key_PageUp);
    EXPECT_EQ(Current(), 30);
    EXPECT_EQ(Text(window.lblID), "ID  30");
    KeyDown(Qt::Key_PageDown);
    ASSERT_EQ(Current(), 20);
    window.cmdUndo->Press();
    EXPECT_EQ(Work().Mines, before.Mines + 1);
    bool sum = false;
    EXPECT_EQ(StoredPlanet(20, sum).Mines, before.Mines + 1);
    EXPECT_TRUE(sum);
}

TEST_F(StructuresWindowTest, UndoNeverTakesBackWhatAnotherWindowDid) {
    Load();
    frmBuild& window = Open(20);
    frmPlanet& screen = frmPlanet::Default();
    window.cmdMine1->Press();  // 996 mc, 999 supplies

    // The planet screen sells ten supplies and can undo that sale.
    Work().Megacredits += 10;
    Work().Supplies -= 10;
    Entry(20).SuppliesSold += 10;
    window.cmdUndo->Press();
    EXPECT_EQ(Work().Megacredits, 1006);
    EXPECT_EQ(Work().Supplies, 989);
    EXPECT_EQ(Work().Mines, 11);
    EXPECT_EQ(Entry(20).SuppliesSold, 10);

    // A tax spun on the planet screen after a purchase here stays, and so
    // does the purchase (the spin wrote it).
    window.cmdFactory1->Press();
    screen.spnCTR->PressUp();
    const std::int16_t tax = Work().ColonistTax;
    window.cmdUndo->Press();
    EXPECT_EQ(Work().ColonistTax, tax);
    EXPECT_EQ(Work().Factories, 21);

    // Money the ship build order window commits before a purchase here is
    // not undone either.
    bool buildOrderOpen = true;
    auto close = test::Override(&starbases::CloseBuildOrderWindow, [&] {
        if (buildOrderOpen) CurrentRecords().WorkPlanet.Megacredits = 500;
        buildOrderOpen = false;
    });
    window.cmdDefense1->Press();
    EXPECT_EQ(Work().Megacredits, 490);
    window.cmdUndo->Press();
    EXPECT_EQ(Work().Megacredits, 500);
    EXPECT_EQ(Work().DefensePosts, 0);
}

TEST_F(StructuresWindowTest, PurchasesAndSalesCloseTheShipBuildOrderWindowFirst) {
    Load();
    frmBuild& window = Open(10);
    std::vector<std::string> calls;
    auto close = test::Override(&starbases::CloseBuildOrderWindow, [&] {
        calls.push_back("close " + std::to_string(CurrentRecords().WorkPlanet.Megacredits));
        CurrentRecords().WorkPlanet.Megacredits = 200;  // its workspace's money comes back
    });
    window.cmdMine1->Press();
    window.cmdSell10->Press();
    window.cmdUndo->Press();
    EXPECT_EQ(calls, (std::vector<std::string>{"close 1000", "close 196", "close 210", "close 200"}));
}

TEST_F(StructuresWindowTest, TaxesAndGoalsReachTheFilesAtTheCommit) {
    Load();
    frmBuild& window = Open(20);
    window.vsbCTR->SetValue(33);
    window.vsbNTR->SetValue(12);
    EXPECT_EQ(Work().ColonistTax, 33);
    EXPECT_EQ(Text(window.lblCTR), " 33 %");
    EXPECT_EQ(Text(window.lblNTR), " 12 %");
    EXPECT_EQ(frmPlanet::Default().lblTaxRate->Caption(), " 33 %");
    const BuildForecastView forecast = DescribeBuildForecast(Work(), 33, 12, kBuildRace);
    EXPECT_EQ(Text(window.lblCEst), *forecast.lblCEst.caption);
    EXPECT_EQ(Text(window.lblNEst), *forecast.lblNEst.caption);
    EXPECT_EQ(Text(window.lblCLove), *forecast.lblCLove.caption);

    window.numMine->SetText("1e3");
    window.numFactory->SetText("12.5");
    window.numDefense->SetText("abc");
    EXPECT_EQ(window.numMine->Text(), "1e3");
    EXPECT_EQ(window.numDefense->Text(), "0");  // no number: "0" at once
    window.numDefense->SetText("13.5");
    Key('a');
    EXPECT_EQ(window.chkSell->Value(), 1);
    window.close();  // the close box
    test::ProcessEvents();
    EXPECT_FALSE(frmBuild::IsLoaded());
    bool sum = false;
    const PlanetRecord stored = StoredPlanet(20, sum);
    EXPECT_TRUE(sum);
    EXPECT_EQ(stored.ColonistTax, 33);
    EXPECT_EQ(stored.NativeTax, 12);
    EXPECT_EQ(StoredGoals(20), (AutoBuildRecord{1, 900, 12, 14}));
    EXPECT_EQ(StoredGoals(10), AutoBuildRecord{});
}

// Opened again on its planet (the planet screen's structures key), the window
// keeps the goals typed; they reach the file as it closes.
TEST_F(StructuresWindowTest, OpenedAgainTheWindowKeepsTheGoalsTyped) {
    Load();
    frmBuild& window = Open(20);
    window.numMine->SetText("55");
    test::TypeChar(frmPlanet::Default(), 'j');
    EXPECT_EQ(window.numMine->Text(), "55");
    window.cmdClose->Press();
    EXPECT_EQ(StoredGoals(20).MinesGoal, 55);
}

// The window's letters act while a goal box has the focus and are their one
// action: the goal stays as the player typed it (a letter in the box would
// turn it into "0"). A digit is still typed into the box.
TEST_F(StructuresWindowTest, TheWindowsLettersInAGoalBoxBuyAndLeaveTheGoalAsTyped) {
    Load();
    frmBuild& window = Open(20);
    for (platform::TextBox* box : {window.numMine, window.numFactory, window.numDefense}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->SetText("4");
        box->end(false);
        const PlanetRecord before = Work();
        for (const auto& [key, text] : {std::pair{Qt::Key_M, "m"}, std::pair{Qt::Key_F, "f"}, std::pair{Qt::Key_D, "d"},
                                        std::pair{Qt::Key_A, "a"}}) {
            test::TypeKey(window, key, QString::fromLatin1(text));
            EXPECT_EQ(box->Text(), "4") << text;
        }
        EXPECT_EQ(Work().Mines, before.Mines + 1);
        EXPECT_EQ(Work().Factories, before.Factories + 1);
        EXPECT_EQ(Work().DefensePosts, before.DefensePosts + 1);
        test::TypeKey(window, Qt::Key_5, QStringLiteral("5"));
        EXPECT_EQ(box->Text(), "45");
    }
}

// A goal typed key by key into the cleared mines box: every key shows as
// typed, a number half typed included ("-", "1e", "5-"), and only a letter
// makes the text "0". Page Up stores the goal the text stands for (a
// negative one 0, one above 900 900, however large) and steps; back on the
// planet the box shows the goal stored.
TEST_F(StructuresWindowTest, AGoalTypedKeyByKeyStandsAndPageUpStoresItsValue) {
    struct Case {
        const char* keys;
        std::vector<const char*> shown;  // after each key
        std::int16_t stored;
        const char* shownAgain;
    };
    const Case cases[] = {
        {"-4", {"-", "-4"}, 0, "0"},
        {"1e3", {"1", "1e", "1e3"}, 900, "900"},
        {"5-", {"5", "5-"}, 0, "0"},
        {"12.5", {"1", "12", "12.", "12.5"}, 12, "12"},
        {"13.5", {"1", "13", "13.", "13.5"}, 14, "14"},
        {"8x", {"8", "0"}, 0, "0"},
        {"1e10", {"1", "1e", "1e1", "1e10"}, 900, "900"},
        {"-1e10", {"-", "-1", "-1e", "-1e1", "-1e10"}, 0, "0"},
        {"1e999", {"1", "1e", "1e9", "1e99", "1e999"}, 900, "900"},
    };
    Load();
    frmBuild& window = Open(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        window.numMine->setFocus();
        window.numMine->selectAll();
        for (std::size_t k = 0; c.keys[k] != 0; ++k) {
            Key(c.keys[k]);
            EXPECT_EQ(window.numMine->Text().toStdString(), c.shown.at(k)) << "after " << c.keys[k];
        }
        KeyDown(Qt::Key_PageUp);
        EXPECT_EQ(Current(), 30);
        EXPECT_EQ(StoredGoals(20).MinesGoal, c.stored);
        KeyDown(Qt::Key_PageDown);
        ASSERT_EQ(Current(), 20);
        EXPECT_EQ(window.numMine->Text().toStdString(), c.shownAgain);
    }
}

// On a race's only planet the step comes back to the planet and the window
// stays on it: each goal box then shows the goal just stored, as an opening
// of the window shows it.
TEST_F(StructuresWindowTest, AfterTheCommitTheGoalBoxesShowTheGoalsStored) {
    Load([](PlanetRecord& p) {
        if (p.Id != 20) p.Owner = kBuildRace + 1;
    });
    frmBuild& window = Open(20);
    const std::pair<platform::TextBox*, const char*> typed[] = {
        {window.numMine, "-4"}, {window.numFactory, "12.5"}, {window.numDefense, "1e3"}};
    for (const auto& [box, text] : typed) {
        box->setFocus();
        box->selectAll();
        for (const char* key = text; *key != 0; ++key) Key(*key);
        EXPECT_EQ(box->Text().toStdString(), text);
    }
    KeyDown(Qt::Key_PageUp);
    ASSERT_EQ(Current(), 20);
    EXPECT_EQ(StoredGoals(20), (AutoBuildRecord{0, 0, 12, 900}));
    EXPECT_EQ(window.numMine->Text().toStdString(), "0");
    EXPECT_EQ(window.numFactory->Text().toStdString(), "12");
    EXPECT_EQ(window.numDefense->Text().toStdString(), "900");
}

namespace frmBuild_test {

// Every caption of the window's labels and the state of its tax bars, as
// the window shows them.
std::vector<std::string> ShownFigures(const frmBuild& window) {
    std::vector<std::string> shown;
    for (const platform::Label* label : window.findChildren<platform::Label*>())
        shown.push_back(label->objectName().toStdString() + " " + label->Caption().toStdString() +
                        (label->isVisibleTo(&window) ? "" : " (hidden)"));
    for (const platform::VScrollBar* bar : {window.vsbCTR, window.vsbNTR})
        shown.push_back(bar->objectName().toStdString() + " " + std::to_string(bar->Value()) +
                        (bar->isEnabled() ? "" : " (disabled)") + (bar->isVisibleTo(&window) ? "" : " (hidden)"));
    return shown;
}

// One arrow of a spin control, clicked as the player clicks it.
void ClickSpinArrow(platform::SpinButton& spin, bool up) {
    const QList<QToolButton*> arrows = spin.findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QTest::mouseClick(arrows[up ? 0 : 1], Qt::LeftButton);
}

// The upper arrow of a vertical scroll bar, clicked as the player clicks it.
void ClickUpperArrow(QScrollBar& bar) {
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, test::BarPartSpot(bar, test::BarPart::SubArrow));
}

}  // namespace frmBuild_test

// The planet screen's tax orders show at once in the open window, every
// figure as its refresh shows it; a step of the window's own tax bar then
// starts from the rate the planet holds, also when the rate was set where no
// window followed it.
TEST_F(StructuresWindowTest, TheWindowFollowsThePlanetScreensTaxesAndStepsFromThePlanetsRate) {
    using frmBuild_test::ClickSpinArrow;
    using frmBuild_test::ClickUpperArrow;
    using frmBuild_test::ShownFigures;
    Load([](PlanetRecord& p) { p.ColonistTax = 8; p.NativeTax = 6; });
    frmBuild& window = Open(20);  // natives live there
    frmPlanet& screen = frmPlanet::Default();
    const std::pair<const char*, std::function<void()>> orders[] = {
        {"colonist tax up", [&] { ClickSpinArrow(*screen.spnCTR, true); }},
        {"colonist tax down", [&] { ClickSpinArrow(*screen.spnCTR, false); }},
        {"native tax up", [&] { ClickSpinArrow(*screen.spnNTR, true); }},
        {"the pleasing native tax", [&] { QTest::mouseClick(screen.buttonSaveNativeTaxRate, Qt::LeftButton); }},
    };
    for (const auto& [name, give] : orders) {
        SCOPED_TRACE(name);
        const PlanetRecord before = Work();
        give();
        test::ProcessEvents();
        ASSERT_NE(Work(), before) << "the order was given";
        const std::vector<std::string> followed = ShownFigures(window);
        window.cmdRefresh->Press();
        EXPECT_EQ(followed, ShownFigures(window));
    }

    ClickSpinArrow(*screen.spnCTR, true);
    ASSERT_EQ(Work().ColonistTax, 9);
    EXPECT_EQ(Text(window.lblCTR), " 9 %");
    ClickUpperArrow(*window.vsbCTR);
    EXPECT_EQ(Work().ColonistTax, 10);
    EXPECT_EQ(window.vsbCTR->Value(), 10);
    EXPECT_EQ(frmPlanet::Default().lblTaxRate->Caption(), " 10 %");

    Work().ColonistTax = 20;  // as an order no window follows would set it
    ClickUpperArrow(*window.vsbCTR);
    EXPECT_EQ(Work().ColonistTax, 21);
    EXPECT_EQ(Text(window.lblCTR), " 21 %");
}

TEST_F(StructuresWindowTest, RatesOutOfRangeAreHeldAndNoNativesHideTheirPart) {
    Load([](PlanetRecord& p) { p.ColonistTax = 130; p.NativeTax = -4; });
    frmBuild& window = Open(10);  // no natives
    EXPECT_EQ(Work().ColonistTax, 100);
    EXPECT_EQ(Work().NativeTax, 0);
    EXPECT_EQ(window.vsbCTR->Value(), 100);
    EXPECT_FALSE(window.vsbNTR->isEnabled());
    for (QWidget* hidden : std::initializer_list<QWidget*>{window.vsbNTR, window.lblNTR, window.lblNEst, window.lblNLove,
                                                           window.lblNHappy, window.Label12})
        EXPECT_FALSE(hidden->isVisibleTo(&window)) << hidden->objectName().toStdString();
    EXPECT_TRUE(window.lblCLove->isVisibleTo(&window));
    window.cmdUndo->Press();
    EXPECT_EQ(Work().ColonistTax, 100);  // the snapshot holds the rate held within range
    window.cmdClose->Press();
    bool sum = false;
    EXPECT_EQ(StoredPlanet(10, sum).ColonistTax, 100);
    EXPECT_TRUE(sum);
}

TEST_F(StructuresWindowTest, KeysPressTheirButtons) {
    Load();
    frmBuild& window = Open(20);
    test::HelpTopicRecorder help;
    Key('M');
    Key('f');
    Key('d');
    EXPECT_EQ(Work().Mines, 11);
    EXPECT_EQ(Work().Factories, 21);
    EXPECT_EQ(Work().DefensePosts, 1);
    Key('u');
    EXPECT_EQ(Work().Mines, 10);
    Key('h');
    EXPECT_EQ(help.topics, std::vector<std::int32_t>{10});
    Key('a');
    Key('A');
    EXPECT_EQ(window.chkSell->Value(), 0);
    int survey = 0;
    auto show = test::Override(&planets::ShowSurvey, [&] { ++survey; });
    window.cmdSurvey->Press();
    EXPECT_EQ(survey, 1);
    Key('x');
    EXPECT_TRUE(frmBuild::IsLoaded());
    Key('g');
    test::ProcessEvents();
    EXPECT_FALSE(frmBuild::IsLoaded());
}

TEST_F(StructuresWindowTest, TheSpinStepsThroughTheOwnPlanetsAndTheSurveyFollows) {
    Load();
    frmBuild& window = Open(10);
    window.numMine->SetText("77");
    int survey = 0;
    auto show = test::Override(&planets::ShowSurvey, [&] { ++survey; });
    window.spnPlanet->PressUp();
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(Text(window.lblID), "ID  20");
    EXPECT_EQ(StoredGoals(10).MinesGoal, 77);  // committed before the step
    EXPECT_EQ(window.numMine->Text(), "0");
    EXPECT_EQ(survey, 0);
    SetOpen(Screen::Survey, ScreenState::Open);
    window.spnPlanet->PressDown();
    EXPECT_EQ(Current(), 10);
    EXPECT_EQ(window.numMine->Text(), "77");
    EXPECT_EQ(survey, 1);
    KeyDown(Qt::Key_PageDown);  // keys step without the survey; wraps to the highest
    EXPECT_EQ(Current(), 30);
    EXPECT_EQ(survey, 1);
    SetOpen(Screen::Survey, ScreenState::Unloaded);
}

TEST_F(StructuresWindowTest, AnotherPlanetMadeCurrentElsewhereTakesTheGoalsAlongAndRefreshes) {
    Load();
    frmBuild& window = Open(10);
    window.numFactory->SetText("44");
    window.cmdMine1->Press();
    ASSERT_TRUE(planets::MakePlanetCurrent(30));
    EXPECT_EQ(StoredGoals(10).FactoriesGoal, 44);
    EXPECT_EQ(StoredGoals(30).FactoriesGoal, 0);
    EXPECT_EQ(Text(window.lblID), "ID  30");
    window.cmdUndo->Press();  // planet 30's own snapshot: nothing of planet 10 lands on it
    EXPECT_EQ(Work().Id, 30);
    EXPECT_EQ(Work().Mines, 10);
    window.cmdClose->Press();
    EXPECT_EQ(StoredGoals(30).FactoriesGoal, 0);
    bool sum = false;
    EXPECT_EQ(StoredPlanet(10, sum).Mines, 11);
}

TEST_F(StructuresWindowTest, TheAutomationClosesItWithItsGoals) {
    Load();
    frmBuild& window = Open(20);
    window.numDefense->SetText("9");
    planets::CloseStructures();
    test::ProcessEvents();
    EXPECT_FALSE(frmBuild::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Structures), ScreenState::Unloaded);
    EXPECT_EQ(StoredGoals(20).DefenseGoal, 9);
}

TEST_F(StructuresWindowTest, OtherScreensShowItModally) {
    Load();
    CurrentPreferences().LastPlanetShown = 20;
    planets::ShowPlanetScreen();
    bool modal = false;
    test::WhenShown<frmBuild>([&](frmBuild& window) {
        modal = window.isModal();
        EXPECT_EQ(Text(window.lblID), "ID  20");
        window.cmdFactory1->Press();
        window.cmdClose->Press();
    });
    planets::ShowStructures();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frmBuild::IsLoaded());
    bool sum = false;
    EXPECT_EQ(StoredPlanet(20, sum).Factories, 21);
}

// The race window's picture timer sleeps while no picture waits, so the
// structures window asks for it when it announces its planet's picture. Opened
// after the planet screen's own picture came (nothing waits), it asks once,
// hides its picture until it comes, and shows it on the third tick.
TEST_F(StructuresWindowTest, ItsPictureWakesThePictureTimerAndComesOnTheThirdTick) {
    Load();
    const std::filesystem::path folder = loaded->programFolder() / "bmp";
    std::filesystem::create_directories(folder);
    CurrentSession().pictureFolder = folder;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(PlanetPicturePath(folder, 20).string()), "BMP"));
    int wakes = 0;
    const auto timer = test::Override(&shell::StartPictureTimer, [&] { ++wakes; });
    const auto waiting = [] { return PictureWaiting(CurrentPictureLoaders(), Openers().structures); };
    // What the race window's timer does on each tick for the windows open here.
    const auto tick = [] {
        if (IsOpen(Screen::Planet)) planets::UpdatePlanetPicture(kTickPath, kPictureTick);
        if (IsOpen(Screen::Structures)) planets::UpdateBuildPicture(kTickPath, kPictureTick);
    };

    CurrentPreferences().LastPlanetShown = 20;
    planets::ShowPlanetScreen();
    for (int ticks = 0; waiting() && ticks < 10; ++ticks) tick();
    ASSERT_TRUE(frmPlanet::Default().imgPlanet->HasPicture());
    ASSERT_FALSE(waiting());

    wakes = 0;
    frmPlanet::Default().cmdB->Press();
    frmBuild& window = frmBuild::Default();
    EXPECT_EQ(wakes, 1) << "the structures window's picture wakes the timer";
    EXPECT_TRUE(waiting());
    for (int ticks = 1; ticks <= 2; ++ticks) {
        tick();
        EXPECT_FALSE(window.imgPlanet->isVisibleTo(&window)) << "tick " << ticks;
    }
    tick();
    EXPECT_TRUE(window.imgPlanet->isVisibleTo(&window)) << "the third tick brings the picture";
    EXPECT_TRUE(window.imgPlanet->HasPicture());
    EXPECT_FALSE(waiting()) << "nothing waits any more";
}

// The structures' pictures are found whatever the case of their names.
TEST_F(StructuresWindowTest, StructurePicturesAreFoundWhateverTheCaseOfTheirNames) {
    Load();
    const std::filesystem::path folder = loaded->programFolder() / "bmp";
    std::filesystem::create_directories(folder);
    CurrentSession().pictureFolder = folder;
    for (const char* name : {"QRX37.bmp", "Qrx36.BMP", "qrx35.Bmp"}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(QString::fromStdString((folder / name).string()), "BMP"));
    }
    frmBuild& window = Open(20);
    EXPECT_TRUE(window.imgFactory->HasPicture());
    EXPECT_TRUE(window.imgMine->HasPicture());
    EXPECT_TRUE(window.imgDefense->HasPicture());
}

// The picture shows at every opening of the window: opened again for the
// planet whose picture it showed, it loads that picture afresh, as it does
// for another planet and when it comes back.
TEST_F(StructuresWindowTest, ItsPictureShowsAtEveryOpening) {
    Load();
    const std::filesystem::path folder = loaded->programFolder() / "bmp";
    std::filesystem::create_directories(folder);
    CurrentSession().pictureFolder = folder;
    const auto timer = test::Override(&shell::StartPictureTimer, [] {});
    const std::pair<std::int16_t, QColor> pictures[] = {{20, Qt::blue}, {30, Qt::green}};
    for (const auto& [id, colour] : pictures) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(PlanetPicturePath(folder, id).string()), "BMP"));
    }
    const auto colourOf = [&](std::int16_t id) {
        QImage shown;
        shown.load(QString::fromStdString(PlanetPicturePath(folder, id).string()));
        return shown.pixelColor(0, 0);
    };
    const auto waiting = [] { return PictureWaiting(CurrentPictureLoaders(), Openers().structures); };
    const auto tick = [] {
        if (IsOpen(Screen::Planet)) planets::UpdatePlanetPicture(kTickPath, kPictureTick);
        if (IsOpen(Screen::Structures)) planets::UpdateBuildPicture(kTickPath, kPictureTick);
    };

    CurrentPreferences().LastPlanetShown = 20;
    int opening = 0;
    for (const std::int16_t id : {20, 20, 30, 20, 20}) {
        ++opening;
        test::planet_switches::PlanetScreenSteps(id);
        ASSERT_EQ(Current(), id);
        frmPlanet::Default().cmdB->Press();
        frmBuild& window = frmBuild::Default();
        for (int ticks = 0; waiting() && ticks < 10; ++ticks) tick();
        EXPECT_TRUE(window.imgPlanet->isVisibleTo(&window)) << "opening " << opening << ", planet " << id;
        ASSERT_TRUE(window.imgPlanet->HasPicture()) << "opening " << opening << ", planet " << id;
        EXPECT_EQ(window.imgPlanet->pixmap().toImage().pixelColor(0, 0), colourOf(id)) << "opening " << opening;
        window.cmdClose->Press();
        test::ProcessEvents();
        ASSERT_FALSE(frmBuild::IsLoaded());
    }
}

}  // namespace
}  // namespace vk
