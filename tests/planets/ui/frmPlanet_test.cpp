// The planet screen over a loaded race: it opens on an own planet with its
// panels filled as the planet rules compute them, closes by Escape, "g" and
// the close box with the planet's records written, steps through the own
// planets with wrap, and carries its orders into the files and the turn.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "planets/picture_loaders.h"
#include "planets/planet_rules.h"
#include "planets/planet_screen.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/message_box.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "store/session.h"
#include "chart/ui/chart_ops.h"
#include "messages/ui/message_ops.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/ui/ship_screen_support.h"
#include "starbases/build_workspace.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmMakeShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/bytes.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "support/ui/help_recorder.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_snapshot.h"
#include "support/universe_builder.h"
#include "tools/ui/tool_ops.h"
#include "turns/maketurn.h"
#include "turns/turn_file.h"

namespace vk {
namespace {

constexpr int kPlanetRace = 3;

class PlanetScreenTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        frmPlanet::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    // The small universe: own planets 10 and 20 (with starbases, 20 with
    // natives) and 30; planet 40's record belongs to another race.
    void Load(const test::Universe& universe = test::Universe::Small(kPlanetRace)) {
        loaded = std::make_unique<test::LoadedUniverse>(universe);
    }

    // The small universe with some money on every planet.
    static test::Universe SmallWithMoney() {
        test::Universe universe = test::Universe::Small(kPlanetRace);
        for (PlanetRecord& p : universe.planets) p.Megacredits = static_cast<std::int32_t>(100 + p.Id);
        return universe;
    }

    // The name of race file `stem` in a folder snapshot of the program folder.
    std::string SnapshotName(std::string_view stem) const {
        return (loaded->gameFolder().filename() / test::DataFileName(stem, kPlanetRace)).string();
    }

    static frmPlanet& Open() {
        planets::ShowPlanetScreen();
        return frmPlanet::Default();
    }
    static void Key(char c) { test::TypeChar(frmPlanet::Default(), c); }
    static void KeyDown(Qt::Key key) { test::PressKey(frmPlanet::Default(), key); }

    // A left mouse button event at (x, y) of a control.
    static void Mouse(QWidget& target, QEvent::Type type, int x, int y) {
        const QPointF at(x, y);
        QMouseEvent event(type, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &event);
    }

    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }
    static const PlanetEntry& Entry(std::int16_t id) { return CurrentRaceTables().planets[static_cast<std::size_t>(id)]; }

    // Planet id's record as stored, and whether the checksum file holds its byte sum.
    PlanetRecord StoredPlanet(std::int16_t id, bool* sumMatches = nullptr) const {
        const Bytes file = test::ReadFile(loaded->gameFolder() / test::DataFileName(kPlanetFileStem, kPlanetRace));
        const int k = Entry(id).PlanetRecordIndex;
        const auto bytes = std::span(file).subspan(RecordPosition(kPlanetRecordSize, k) - 1, kPlanetRecordSize);
        if (sumMatches) {
            const Bytes sums = test::ReadFile(loaded->gameFolder() / test::DataFileName("CONTRL", kPlanetRace));
            const auto at = ChecksumPosition(RecordKind::Planet, id);
            *sumMatches = at && *at + 3 <= sums.size() && GetInt32(sums, *at) == static_cast<std::int32_t>(ByteSum(bytes));
        }
        return DecodePlanet(bytes);
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(PlanetScreenTest, OpensOnTheHighestOwnPlanetWithItsPanelsFilled) {
    test::Universe universe = test::Universe::Small(kPlanetRace);
    for (PlanetRecord& p : universe.planets) {
        if (p.Id != 30) continue;
        p.Temperature = 15;  // shown as 85: a red gauge
        p.Neutronium = 1234;
        p.Supplies = 56;
        p.Megacredits = 7890;
        p.ColonistTax = 7;
        p.ColonistHappiness = 90;
    }
    Load(universe);
    frmPlanet& screen = Open();

    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.Caption(), "Planets");
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);
    ASSERT_EQ(Current(), 30);
    EXPECT_EQ(CurrentPreferences().LastPlanetShown, 30);
    EXPECT_EQ(screen.vsbPlanet->Value(), 30);
    EXPECT_EQ(Text(screen.lblID), "#  30");
    EXPECT_EQ(Text(screen.lblFcode), " 30 ");
    EXPECT_EQ(Text(screen.lblTemp), "85");
    EXPECT_EQ(screen.GaugeTemp->Value(), 85);
    EXPECT_EQ(Text(screen.lblName), GetPlanetName(30));
    EXPECT_EQ(Text(screen.lblEleN), " 1,234");
    EXPECT_EQ(Text(screen.lblEleS), " 56");
    EXPECT_EQ(Text(screen.lblTaxRate), " 7 %");
    EXPECT_EQ(Text(screen.lblHappyPointsCol), " 90");
    EXPECT_EQ(Text(screen.lblNPop), "N.A.");

    // Every panel as the planet rules compute it for the loaded planet.
    PlanetScreenView view;
    const PlanetRecord& planet = CurrentRecords().WorkPlanet;
    DescribeStructures(planet, view);
    DescribeCash(planet, view);
    DescribeTaxes(planet, kPlanetRace, view);
    EXPECT_EQ(Text(screen.lblMines), *view.lblMines.caption);
    EXPECT_EQ(Text(screen.lblFactories), *view.lblFactories.caption);
    EXPECT_EQ(Text(screen.lblDefense), *view.lblDefense.caption);
    EXPECT_EQ(Text(screen.lblMoney), *view.lblMoney.caption);
    EXPECT_EQ(Text(screen.lblTaxAmountCol), *view.lblTaxAmountCol.caption);

    // No starbase here: the build button instead of the starbase button.
    EXPECT_TRUE(screen.cmdBase->isHidden());
    EXPECT_FALSE(screen.cmdSBase->isHidden());
    EXPECT_TRUE(screen.cmdUNDOSELL->isHidden());
    EXPECT_FALSE(screen.spnNTR->isEnabled());
}

// Without a configuration file the Resources caption turns red; the figures
// inside keep the window's text colour.
TEST_F(PlanetScreenTest, TheResourcesFrameColoursOnlyItsCaption) {
    Load();
    frmPlanet& screen = Open();
    ASSERT_EQ(screen.frResources->Caption(), "Resources - Calculated using default config settings");
    EXPECT_EQ(screen.frResources->CaptionColor(), QColor(255, 0, 0));
    const QColor text = screen.palette().color(QPalette::WindowText);
    EXPECT_EQ(screen.frResources->palette().color(QPalette::WindowText), text);
    for (const platform::Label* label : screen.frResources->findChildren<platform::Label*>())
        EXPECT_EQ(label->palette().color(QPalette::WindowText), text) << label->objectName().toStdString();
}

// What the screen's ship list shows: the ships in orbit, the show-all box
// with its count, and the transporter button they enable.
test::WindowSnapshot ShipListShown(const frmPlanet& screen) {
    const test::WindowSnapshot shown = test::SnapshotOf(screen);
    test::WindowSnapshot list;
    for (const char* control : {"cbShips", "checkShipRace", "cmdT"})
        if (const auto it = shown.find(control); it != shown.end()) list.insert(*it);
    return list;
}

// A ship in orbit renamed on the ship screen while the planet screen is open:
// the screen's ship list then shows what a fresh opening shows, its own
// ships only and all ships alike.
TEST_F(PlanetScreenTest, ItsShipListFollowsAShipRenamedOnTheShipScreen) {
    struct Rename {
        const char* name;
        void (*give)(frmShip&);
    };
    const Rename renames[] = {
        {"n on the ship screen", [](frmShip& ship) { test::TypeChar(ship, 'n'); }},
        {"a click on the ship's name", [](frmShip& ship) { QTest::mouseClick(ship.lblName, Qt::LeftButton); }},
    };
    for (const Rename& rename : renames) {
        for (const bool showAll : {false, true}) {
            SCOPED_TRACE(std::string(rename.name) + (showAll ? ", all ships shown" : ", own ships shown"));
            TearDown();
            SetUp();
            test::Universe universe = test::Universe::Small(kPlanetRace);
            const auto p10 = universe.planetPosition(10);
            universe.addContact(400, 6, p10.X, p10.Y).Name = "VISITOR             ";
            universe.setPosition(400, {p10.X, p10.Y, 6, 120});
            Load(universe);
            CurrentPreferences().LastPlanetShown = 10;
            frmPlanet& screen = Open();
            ASSERT_EQ(Current(), 10);
            if (showAll) QTest::mouseClick(screen.checkShipRace, Qt::LeftButton);
            ASSERT_EQ(screen.cbShips->ListCount(), showAll ? 2 : 1);
            const test::WindowSnapshot before = ShipListShown(screen);

            auto answer = test::Override(&shell::AskText, [](std::string_view, std::string_view, int) {
                return std::optional<std::string>("RENAMED IN ORBIT");
            });
            CurrentRecords().CurrentShipId = 5;  // in orbit of planet 10
            rename.give(test::OpenShipScreen());
            test::ProcessEvents();
            ASSERT_EQ(CurrentRecords().WorkShip.Name.substr(0, 16), "RENAMED IN ORBIT");
            const test::WindowSnapshot followed = ShipListShown(screen);
            EXPECT_NE(followed, before) << "the new name shows";

            screen.cmdClose->click();
            Open();
            EXPECT_EQ(test::SnapshotDifferences(ShipListShown(screen), followed), "")
                << "the ship list after the order, against a fresh opening";
            EXPECT_TRUE(frmShip::UnloadDefault());
        }
    }
}

// The player's pick of the first ship in the list of ships in orbit, by the
// arrow key to the focused list, or by keys in the list opened by a click.
void PickFirstShipByKey(frmPlanet& screen) {
    screen.cbShips->setFocus(Qt::TabFocusReason);
    test::PressKey(screen, Qt::Key_Down);
}
void PickFirstShipInOpenList(frmPlanet& screen) {
    ASSERT_TRUE(test::ActivateWindow(screen));
    QTest::mouseClick(screen.cbShips, Qt::LeftButton, Qt::NoModifier, screen.cbShips->rect().center());
    ASSERT_TRUE(test::WaitFor([&] { return screen.cbShips->view()->isVisible(); }));
    test::PressKey(screen, Qt::Key_Home);
    test::PressKey(screen, Qt::Key_Return);
}

// The ship the player picks in orbit opens the ship screen on it (or shows
// it on the open one), which computes its mass anew: the ship's line shows
// that mass at once and the ship stays picked, then and through the orders
// given afterwards in other windows.
TEST_F(PlanetScreenTest, TheShipPickedInOrbitStaysPickedThroughOrdersInOtherWindows) {
    struct Pick {
        const char* name;
        void (*pick)(frmPlanet&);
        bool shipScreenOnTheOther = false;  // the ship screen open on the second ship in orbit before
    };
    const Pick picks[] = {
        {"Down to the focused list", PickFirstShipByKey},
        {"Home and Return in the list opened by a click", PickFirstShipInOpenList},
        {"Down to the focused list, the ship screen open on the other ship", PickFirstShipByKey, true},
    };
    struct Order {
        const char* name;
        void (*give)();
    };
    const Order orders[] = {
        {"the ship screen's friendly code", [] { test::TypeChar(frmShip::Default(), 'f'); }},
        {"the starbase screen's friendly code",
         [] {
             starbases::ShowBaseScreen();
             QTest::mouseClick(frmSbase::Default().lblFcode, Qt::LeftButton);
         }},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        TearDown();
        SetUp();
        auto code = test::Override(&ships::AskFriendlyCode, [](ships::CodeFor, std::string_view, const platform::Form*) {
            return std::optional<std::string>("XYZ");
        });
        test::Universe universe = test::Universe::Small(kPlanetRace);
        const auto p10 = universe.planetPosition(10);
        universe.addShip(6, p10.X, p10.Y, 15);
        universe.setPosition(6, {p10.X, p10.Y, kPlanetRace, 150});
        Load(universe);
        CurrentPreferences().LastPlanetShown = 10;
        frmPlanet& screen = Open();
        ASSERT_EQ(Current(), 10);
        platform::ComboBox& list = *screen.cbShips;
        ASSERT_EQ(list.ListCount(), 2);
        if (pick.shipScreenOnTheOther) {
            CurrentRecords().CurrentShipId = 6;
            frmRace::Default().cmdShip->Press();
            test::ProcessEvents();
            ASSERT_TRUE(IsOpen(Screen::Ship));
        }
        ASSERT_EQ(list.ListIndex(), -1);
        const auto lines = [&list] { return std::vector<std::string>{list.List(0).toStdString(), list.List(1).toStdString()}; };
        const std::vector<std::string> listed = lines();

        pick.pick(screen);
        test::ProcessEvents();
        ASSERT_EQ(CurrentRecords().CurrentShipId, 5) << "the first ship in the list";
        ASSERT_TRUE(IsOpen(Screen::Ship));
        const std::vector<std::string> opened = lines();
        EXPECT_NE(opened[0], listed[0]) << "the ship's line shows the mass the ship screen computed";
        EXPECT_EQ(opened[1], listed[1]);
        EXPECT_EQ(list.ListIndex(), 0) << "the ship screen's opening";
        for (const Order& order : orders) {
            order.give();
            test::ProcessEvents();
            EXPECT_EQ(list.ListIndex(), 0) << order.name;
            EXPECT_EQ(list.ItemData(0), 5) << order.name;
            EXPECT_EQ(lines(), opened) << order.name << ": as shown since the opening";
        }
        EXPECT_EQ(CurrentRecords().WorkPlanet.FriendlyCode, "XYZ") << "the orders were given";
        EXPECT_EQ(CurrentRecords().WorkShip.FriendlyCode, "XYZ");
        frmSbase::UnloadDefault();
        frmShip::UnloadDefault();
    }
}

// The ship screen opened by the race window on a ship in orbit: the open
// planet screen lists the mass the opening computed for it at once, as its
// fresh opening lists it.
TEST_F(PlanetScreenTest, ItsShipListShowsTheMassTheShipScreenComputesAsItOpens) {
    Load();
    CurrentPreferences().LastPlanetShown = 10;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 10);
    ASSERT_EQ(screen.cbShips->ListCount(), 1);
    const test::WindowSnapshot before = ShipListShown(screen);
    CurrentRecords().CurrentShipId = 5;  // in orbit of planet 10
    frmRace::Default().cmdShip->Press();
    test::ProcessEvents();
    ASSERT_TRUE(IsOpen(Screen::Ship));
    const test::WindowSnapshot followed = ShipListShown(screen);
    EXPECT_NE(followed, before) << "the mass computed shows";
    screen.cmdClose->click();
    Open();
    EXPECT_EQ(test::SnapshotDifferences(ShipListShown(screen), followed), "")
        << "the ship list after the opening, against a fresh opening";
    EXPECT_TRUE(frmShip::UnloadDefault());
}

TEST_F(PlanetScreenTest, ShowsTheLastPlanetShownAndItsNativesAndShips) {
    Load();
    CurrentPreferences().LastPlanetShown = 10;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 10);
    EXPECT_FALSE(screen.cmdBase->isHidden());
    EXPECT_TRUE(screen.cmdSBase->isHidden());
    // Ship 5 stands at planet 10: listed with its id, and the transfer is possible.
    ASSERT_EQ(screen.cbShips->ListCount(), 1);
    EXPECT_EQ(screen.cbShips->ItemData(0), 5);
    EXPECT_TRUE(screen.cmdT->isEnabled());
    EXPECT_TRUE(screen.checkShipRace->Caption().endsWith(" 1"));

    screen.hide();
    MarkHidden(Screen::Planet);
    CurrentRecords().CurrentPlanetId = 0;
    CurrentPreferences().LastPlanetShown = 20;
    Open();
    ASSERT_EQ(Current(), 20);
    PlanetScreenView natives;
    DescribePopulation(CurrentRecords().WorkPlanet, kPlanetRace, false, natives);
    EXPECT_EQ(Text(screen.lblNPop), *natives.lblNPop.caption);
    EXPECT_NE(Text(screen.lblNPop), "N.A.");
    EXPECT_TRUE(screen.spnNTR->isEnabled());
    EXPECT_TRUE(screen.cbShips->ListCount() == 0);
    EXPECT_FALSE(screen.cmdT->isEnabled());
}

TEST_F(PlanetScreenTest, EscapeGAndTheCloseBoxWriteThePlanetAndClose) {
    Load();
    struct Closing {
        const char* how;
        std::function<void(frmPlanet&)> close;
        ScreenState after;
    };
    const std::vector<Closing> closings = {
        {"Escape", [](frmPlanet&) { KeyDown(Qt::Key_Escape); }, ScreenState::Hidden},
        {"g", [](frmPlanet&) { Key('G'); }, ScreenState::Hidden},
        {"close button", [](frmPlanet& s) { s.cmdClose->Press(); }, ScreenState::Hidden},
        {"close box", [](frmPlanet& s) { s.close(); }, ScreenState::Unloaded},
    };
    std::int16_t tax = 11;
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.how);
        frmPlanet& screen = Open();
        ASSERT_EQ(Current(), 30);
        CurrentRecords().WorkPlanet.ColonistTax = tax;
        CurrentRecords().WorkPlanet.FriendlyCode = "q" + std::to_string(tax);
        closing.close(screen);
        test::ProcessEvents();
        EXPECT_EQ(OpenState(Screen::Planet), closing.after);
        EXPECT_FALSE(frmPlanet::IsLoaded() && frmPlanet::Default().isVisible());
        bool sumMatches = false;
        const PlanetRecord stored = StoredPlanet(30, &sumMatches);
        EXPECT_EQ(stored.ColonistTax, tax);
        EXPECT_EQ(stored.FriendlyCode, "q" + std::to_string(tax));
        EXPECT_TRUE(sumMatches);
        ++tax;
    }
    EXPECT_FALSE(frmPlanet::IsLoaded());
}

TEST_F(PlanetScreenTest, BuildSbOrdersAStarbaseOnceAndWritesThePlanet) {
    Load();
    int shown = 0;
    auto founding = test::Override(&starbases::ShowStarbaseFounding, [&] {
        ++shown;
        CurrentRecords().WorkPlanet.BuildBase = 1;  // the player confirmed
    });
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 30);  // no starbase
    EXPECT_TRUE(screen.cmdSBase->isEnabled());
    screen.cmdSBase->Press();
    EXPECT_EQ(shown, 1);
    bool sumMatches = false;
    EXPECT_EQ(StoredPlanet(30, &sumMatches).BuildBase, 1);
    EXPECT_TRUE(sumMatches);
    EXPECT_EQ(screen.cmdSBase->Caption(), "Building SB");
    EXPECT_FALSE(screen.cmdSBase->isEnabled());
    Key('b');  // ordered already: no second dialog
    screen.cmdSBase->Press();
    EXPECT_EQ(shown, 1);
}

TEST_F(PlanetScreenTest, StepsThroughTheOwnPlanetsWithWrapWritingEachBeforeLeaving) {
    Load();
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 30);
    std::vector<std::int16_t> closedOn;
    auto buildOrder = test::Override(&starbases::CloseBuildOrderWindow, [&] { closedOn.push_back(Current()); });
    struct Step {
        char key;
        std::int16_t expected;
    };
    // Own planets 10, 20 and 30 (40's record is another race's).
    const Step steps[] = {{'+', 10}, {'+', 20}, {'-', 10}, {'-', 30}, {'-', 20}};
    std::int16_t tax = 30;
    for (const Step& step : steps) {
        const std::int16_t left = Current();
        CurrentRecords().WorkPlanet.ColonistTax = ++tax;
        Key(step.key);
        ASSERT_EQ(Current(), step.expected) << step.key << " from " << left;
        EXPECT_EQ(screen.vsbPlanet->Value(), step.expected);
        EXPECT_EQ(Text(screen.lblID), "#  " + std::to_string(step.expected));
        EXPECT_EQ(CurrentPreferences().LastPlanetShown, step.expected);
        bool sumMatches = false;
        EXPECT_EQ(StoredPlanet(left, &sumMatches).ColonistTax, tax) << "written before leaving " << left;
        EXPECT_TRUE(sumMatches);
        EXPECT_EQ(CurrentRecords().WorkPlanet.Id, step.expected);
        // The build order window closes while the planet left is still current.
        ASSERT_FALSE(closedOn.empty());
        EXPECT_EQ(closedOn.back(), left);
    }

    // Moving the bar from code under the no-loop tag only writes the planet.
    CurrentRecords().WorkPlanet.ColonistTax = 77;
    planets::SetPlanetScreenPlanet(30);
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(StoredPlanet(20).ColonistTax, 77);

    // The other windows step the screen through its bar.
    planets::SetPlanetScreenPlanet(20);
    planets::StepPlanetScreen(1);
    EXPECT_EQ(Current(), 30);
}

TEST_F(PlanetScreenTest, StepsOntoTheNeighbourRightBesideAndToBothEndsOfTheIds) {
    test::Universe universe(kPlanetRace);
    for (std::int16_t id : {1, 16, 17, 499, 500}) universe.addPlanet(id);
    Load(universe);
    CurrentPreferences().LastPlanetShown = 17;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 17);
    struct Step {
        char key;
        std::int16_t expected;
    };
    const Step steps[] = {
        {'-', 16}, {'-', 1},              // the one right below, then down to planet 1
        {'+', 16}, {'+', 17},             // up from planet 1, then the one right above
        {'+', 499}, {'+', 500}, {'-', 499},  // beside the top
        {'+', 500}, {'+', 500},           // at 500 "+" finds no planet above
    };
    for (const Step& step : steps) {
        const std::int16_t left = Current();
        Key(step.key);
        ASSERT_EQ(Current(), step.expected) << step.key << " from " << left;
        EXPECT_EQ(Text(screen.lblID), "#  " + std::to_string(step.expected));
        EXPECT_EQ(CurrentRecords().WorkPlanet.Id, step.expected);
    }
}

TEST_F(PlanetScreenTest, SteppingKeepsTheStarbaseScreenOnTheCurrentPlanetsBase) {
    Load();
    CurrentPreferences().LastPlanetShown = 10;
    Open();
    ASSERT_EQ(Current(), 10);
    int refreshed = 0;
    auto refresh = test::Override(&starbases::RefreshBaseScreen, [&] { ++refreshed; });
    auto draw = test::Override(&starbases::DrawBaseScanMap, [] {});
    auto point = test::Override(&starbases::DescribeBasePoint, [] {});
    MarkOpen(Screen::Starbase);
    Key('+');  // 20 has a starbase
    ASSERT_EQ(Current(), 20);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(CurrentRecords().WorkBase.Id, 20);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Open);
    Key('+');  // 30 has none: the starbase screen is hidden
    ASSERT_EQ(Current(), 30);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
}

TEST_F(PlanetScreenTest, TheMakeCurrentRoutineTakesOnlyPlanetsWithARecord) {
    Load();
    Open();
    ASSERT_EQ(Current(), 30);
    CurrentRecords().WorkPlanet.ColonistTax = 44;
    int closed = 0;
    auto buildOrder = test::Override(&starbases::CloseBuildOrderWindow, [&] { ++closed; });
    EXPECT_FALSE(planets::MakePlanetCurrent(0));
    EXPECT_FALSE(planets::MakePlanetCurrent(55));  // no record
    EXPECT_EQ(Current(), 30);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(planets::MakePlanetCurrent(30));  // the same planet: written once more
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(StoredPlanet(30).ColonistTax, 44);
    EXPECT_TRUE(planets::MakePlanetCurrent(20));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(CurrentRecords().WorkPlanet.Id, 20);
    EXPECT_EQ(CurrentRecords().WorkBase.Id, 20);
}

TEST_F(PlanetScreenTest, KeysAndButtonsReachTheOtherWindows) {
    Load();
    CurrentPreferences().LastPlanetShown = 10;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 10);
    std::vector<std::string> calls;
    const auto record = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    auto survey = test::Override(&planets::ShowSurvey, record("survey"));
    auto structures = test::Override(&planets::OpenStructures, record("structures"));
    auto finder = test::Override(&tools::ShowFinder, record("finder"));
    auto home = test::Override(&shell::BringRaceWindowsForward, record("home"));
    auto note = test::Override(&messages::ShowNoteWindow, [&](std::int16_t id) { calls.push_back("note " + std::to_string(id)); });
    auto chart = test::Override(&chart::FindOnChart, [&](std::int16_t kind, std::int32_t id) {
        calls.push_back("chart " + std::to_string(kind) + " " + std::to_string(id));
    });
    auto ship = test::Override(&ships::ShowShipScreen, record("ship"));
    auto waypoint = test::Override(&ships::SelectMainWaypoint, [] {});
    auto transporter = test::Override(&ships::ShowPlanetTransporter, record("transporter"));
    auto refreshShip = test::Override(&ships::RefreshShipScreen, [] {});
    auto drawShip = test::Override(&ships::DrawShipScanMap, [] {});
    auto navigation = test::Override(&ships::ShowShipNavigation, [] {});
    test::HelpTopicRecorder help;
    test::ScriptedMsgBox boxes({});

    const std::vector<std::pair<char, std::string>> keys = {
        {'Q', "survey"}, {'j', "structures"}, {'\'', "note 10"}, {'z', "chart 2 10"}, {'c', "chart 2 10"},
        {'S', "ship"},   {'t', "transporter"}, {'r', ""},          {'*', ""},
    };
    for (const auto& [key, expected] : keys) {
        calls.clear();
        Key(key);
        if (expected.empty()) {
            EXPECT_TRUE(calls.empty()) << key;
        } else {
            EXPECT_EQ(calls, std::vector<std::string>{expected}) << key;
        }
    }
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);

    calls.clear();
    screen.cmdFind->Press();
    KeyDown(Qt::Key_Home);
    EXPECT_EQ(calls, (std::vector<std::string>{"finder", "home"}));

    Key('h');
    Key('?');
    EXPECT_EQ(help.topics, (std::vector<std::int32_t>{12, 12}));
    Key('d');
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_TRUE(boxes.requests()[0].prompt.startsWith("The data that is normmaly displayed"));

    // The ships in orbit: the listed entry keeps its ship id.
    calls.clear();
    CurrentRecords().CurrentShipId = 0;
    screen.cbShips->SetListIndex(0);
    EXPECT_EQ(calls, std::vector<std::string>{"ship"});
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);

    // Planet 30 has no ship: "t" and "v" do nothing, the list says so.
    Key('+');
    Key('+');
    ASSERT_EQ(Current(), 30);
    calls.clear();
    Key('t');
    Key('v');
    EXPECT_TRUE(calls.empty());
    screen.cbShips_Click();
    ASSERT_EQ(boxes.requests().size(), 2u);
    EXPECT_EQ(boxes.requests()[1].prompt, "There are no ships in orbit.");

    // "a" gives the window its normal size again.
    screen.SetWidth(12000);
    Key('a');
    EXPECT_NEAR(screen.Width(), 8000, 15);
}

TEST_F(PlanetScreenTest, TaxesAndTheFriendlyCodeLandInThePlanetFileAndTheTurn) {
    Load();
    CurrentPreferences().LastPlanetShown = 20;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 20);
    auto askedCode = test::Override(&ships::AskFriendlyCode,
                                    [](ships::CodeFor, std::string_view, const platform::Form*) {
                                        return std::optional<std::string>("XYZ");
                                    });
    const std::int16_t colonistTax = CurrentRecords().WorkPlanet.ColonistTax;
    screen.spnCTR->PressUp();
    screen.spnCTR->PressUp();
    screen.spnCTR->PressDown();
    EXPECT_EQ(Text(screen.lblTaxRate), TaxRateText(static_cast<std::int16_t>(colonistTax + 1)));
    screen.spnNTR->PressUp();
    screen.spnNTR->PressUp();
    Key('f');
    EXPECT_EQ(Text(screen.lblFcode), " XYZ");
    // Closed without a choice: the code stays.
    {
        auto cancelled = test::Override(&ships::AskFriendlyCode,
                                        [](ships::CodeFor, std::string_view, const platform::Form*) { return std::optional<std::string>(); });
        Key('F');
        EXPECT_EQ(Text(screen.lblFcode), " XYZ");
    }

    bool sumMatches = false;
    const PlanetRecord stored = StoredPlanet(20, &sumMatches);
    EXPECT_TRUE(sumMatches);
    EXPECT_EQ(stored.ColonistTax, colonistTax + 1);
    EXPECT_EQ(stored.NativeTax, 2);
    EXPECT_EQ(stored.FriendlyCode, "XYZ");

    test::RaceFolderFixture fixture;
    fixture.race = kPlanetRace;
    test::WriteFile(loaded->gameFolder() / test::DataFileName("GEN", kPlanetRace), fixture.genFile());
    const auto turns = loaded->programFolder() / "turns";
    std::filesystem::create_directories(turns);
    MakeTurnRequest request;
    request.workFolder = loaded->gameFolder();
    request.turnFolder = turns;
    request.race = kPlanetRace;
    request.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
    request.random = [] { return 0.3; };
    MakeTurnState compiler;
    ASSERT_EQ(MakeTurnFile(request, compiler), MakeTurnOutcome::Written);
    std::string error;
    const auto turn = test::DecodeTurn(test::ReadFile(turns / test::DataFileName("PLAYER", kPlanetRace, ".TRN")), &error);
    ASSERT_TRUE(turn) << error;
    const auto payloadOf = [&](TurnCode code) {
        const auto commands = turn->withCode(static_cast<int>(code));
        EXPECT_EQ(commands.size(), 1u) << static_cast<int>(code);
        if (commands.empty()) return Bytes{};
        EXPECT_EQ(commands[0].id, 20);
        return commands[0].payload;
    };
    EXPECT_EQ(test::PayloadInt16(payloadOf(TurnCode::PlanetSetColonistTax), 0), colonistTax + 1);
    EXPECT_EQ(test::PayloadInt16(payloadOf(TurnCode::PlanetSetNativeTax), 0), 2);
    EXPECT_EQ(test::PayloadText(payloadOf(TurnCode::PlanetSetFriendlyCode), 0, 3), "XYZ");
}

TEST_F(PlanetScreenTest, TheScanMapSettlesAClickAndADoubleClickJumpsToThePointedPlanet) {
    test::Universe universe = test::Universe::Small(kPlanetRace);
    const auto p10 = universe.planetPosition(10);
    universe.spec.planetXY[20] = {static_cast<std::int16_t>(p10.X + 40), static_cast<std::int16_t>(p10.Y + 30)};
    Load(universe);
    CurrentPreferences().LastPlanetShown = 10;
    frmPlanet& screen = Open();
    ASSERT_EQ(Current(), 10);
    ASSERT_TRUE(screen.PicMap->Picture().width() > 100);
    EXPECT_TRUE(test::ShowsSomething(screen.PicMap->Picture())) << "the map is drawn on the box";
    const int hw = static_cast<int>(std::nearbyint(screen.PicMap->ScaleWidth() / 2.0));
    const int hh = static_cast<int>(std::nearbyint(screen.PicMap->ScaleHeight() / 2.0));

    // A left click a little off planet 20 settles on it.
    Mouse(*screen.PicMap, QEvent::MouseButtonPress, hw + 37, hh - 28);
    EXPECT_EQ(Openers().scan.ScanPointDx, 40);
    EXPECT_EQ(Openers().scan.ScanPointDy, 30);
    EXPECT_EQ(Openers().scan.ScanClickMode, 0);
    EXPECT_EQ(CurrentPlanetScreen().PointedPlanetId, 20);
    EXPECT_EQ(Text(screen.lblDist), "50.00 Light Years");
    EXPECT_NE(Text(screen.lblScan).find(GetPlanetName(20)), std::string::npos) << Text(screen.lblScan);

    // A double click jumps there, writing planet 10 first.
    CurrentRecords().WorkPlanet.ColonistTax = 66;
    Mouse(*screen.PicMap, QEvent::MouseButtonDblClick, hw, hh);
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(screen.vsbPlanet->Value(), 20);
    EXPECT_EQ(Openers().scan.ScanPointDx, 0);
    EXPECT_EQ(Openers().scan.ScanPointDy, 0);
    EXPECT_EQ(StoredPlanet(10).ColonistTax, 66);
    EXPECT_EQ(Text(screen.lblID), "#  20");
    EXPECT_EQ(CurrentPlanetScreen().PointedPlanetId, 0) << "the pointer is on the current planet";

    // With the pointer on the current planet a double click does nothing.
    Mouse(*screen.PicMap, QEvent::MouseButtonDblClick, hw, hh);
    EXPECT_EQ(Current(), 20);
}

TEST_F(PlanetScreenTest, ThePlanetPictureLoadsOnTheThirdTickAfterTheLastStep) {
    Load();
    const std::filesystem::path folder = loaded->programFolder() / "bmp";
    CurrentSession().pictureFolder = folder;
    std::filesystem::create_directories(folder);
    for (std::int16_t id : {10, 20, 30}) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        ASSERT_TRUE(picture.save(QString::fromStdString(PlanetPicturePath(folder, id).string()), "BMP"));
    }
    frmPlanet& screen = Open();
    const auto tick = [] { planets::UpdatePlanetPicture(kTickPath, kPictureTick); };
    EXPECT_FALSE(screen.imgPlanet->HasPicture());
    tick();
    tick();
    Key('+');  // another planet before the picture came: the count starts again
    tick();
    tick();
    EXPECT_FALSE(screen.imgPlanet->HasPicture());
    EXPECT_FALSE(screen.imgPlanet->isVisibleTo(&screen));
    tick();
    EXPECT_TRUE(screen.imgPlanet->HasPicture());
    EXPECT_TRUE(screen.imgPlanet->isVisibleTo(&screen));
    EXPECT_EQ(CurrentPictureLoaders().planet.ShownPath, PlanetPicturePath(folder, Current()).string());
}

// The ship screen's planet button ("p") from planet 30, and from a planet
// whose ship build order is open with a part paid from it: the order closes
// as its own Close closes it, committing what it paid (into the planet it was
// opened for), before the ship's planet 10 is shown.
TEST_F(PlanetScreenTest, TheShipScreensPlanetButtonShowsTheShipsPlanetAfterWritingTheShownOne) {
    struct Row {
        const char* name;
        std::int16_t shown;     // the planet screen's planet before the button
        std::int32_t paid;      // by the build order opened on it; 0: none opened
    };
    const Row rows[] = {
        {"from planet 30", 30, 0},
        {"from planet 20 with its build order open", 20, 38},
        {"on planet 10 with its build order open", 10, 38},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        Load(SmallWithMoney());
        CurrentPreferences().LastPlanetShown = row.shown;
        Open();
        ASSERT_EQ(Current(), row.shown);
        CurrentRecords().WorkPlanet.NativeTax = 9;
        const std::int32_t money = CurrentRecords().WorkPlanet.Megacredits;
        if (row.paid > 0) {
            starbases::ShowShipBuildOrder();
            ASSERT_EQ(OpenState(Screen::BuildOrder), ScreenState::Open);
            CurrentShipBuildOrder().workspace().Megacredits -= row.paid;  // a part built
        }
        CurrentRecords().CurrentShipId = 5;  // waits at planet 10
        frmShip& ship = test::OpenShipScreen();
        test::TypeChar(ship, 'p');
        frmPlanet& screen = frmPlanet::Default();
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(Current(), 10);
        EXPECT_EQ(Text(screen.lblID), "#  10");
        EXPECT_EQ(screen.vsbPlanet->Value(), 10);
        EXPECT_FALSE(frmMakeShip::IsLoaded()) << "the build order window is closed";
        EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded);
        bool sumMatches = false;
        const PlanetRecord left = StoredPlanet(row.shown, &sumMatches);
        EXPECT_EQ(left.NativeTax, 9);
        EXPECT_EQ(left.Megacredits, money - row.paid) << "what the order paid is committed";
        EXPECT_TRUE(sumMatches);
        if (row.shown == 10) {
            EXPECT_EQ(CurrentRecords().WorkPlanet.Megacredits, money - row.paid);
        }
        EXPECT_TRUE(frmShip::UnloadDefault());
    }
}

// A ship at a planet without a starbase: its planet button presses the open
// starbase screen's Close, so nothing of the base stays open: the screen is
// hidden (its place kept), its build order window closed with what it paid
// committed, and an open star chart asked to redraw. No file changes but for
// what the order paid.
TEST_F(PlanetScreenTest, TheShipScreensPlanetButtonClosesTheStarbaseScreenForAPlanetWithoutOne) {
    struct Row {
        const char* name;
        bool buildOrder;
        std::int32_t paid;  // by the open build order
        bool chart;
    };
    const Row rows[] = {
        {"the starbase screen alone", false, 0, false},
        {"with its build order open", true, 0, false},
        {"with its build order open and a part paid", true, 38, false},
        {"with the star chart open", true, 0, true},
    };
    constexpr std::int16_t kShipAtColony = 6;  // at planet 30, which has no starbase
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        test::Universe universe = SmallWithMoney();
        const auto p30 = universe.planetPosition(30);
        const ShipRecord& added = universe.addShip(kShipAtColony, p30.X, p30.Y);
        universe.setPosition(kShipAtColony, {added.X, added.Y, added.Owner, 150});
        Load(universe);
        // Each own planet and the ship written once: their checksums in
        // place, as in an unpacked game.
        for (std::int16_t id : {10, 20, 30, 10}) planets::MakePlanetCurrent(id);
        for (int twice = 0; twice < 2; ++twice) ships::MakeShipCurrent(kShipAtColony);
        CurrentPreferences().LastPlanetShown = 10;
        Open();
        starbases::ShowBaseScreen();
        ASSERT_TRUE(frmSbase::IsLoaded() && frmSbase::Default().isVisible());
        ASSERT_EQ(Current(), 10);
        const std::int32_t money = CurrentRecords().WorkPlanet.Megacredits;
        if (row.buildOrder) {
            starbases::ShowShipBuildOrder();
            ASSERT_TRUE(frmMakeShip::IsLoaded());
            CurrentShipBuildOrder().workspace().Megacredits -= row.paid;
        }
        if (row.chart) SetOpen(Screen::Chart, ScreenState::Open);
        Shell().ChartRedrawPending = 0;
        CurrentRecords().CurrentShipId = kShipAtColony;
        frmShip& ship = test::OpenShipScreen();
        ASSERT_FALSE(ship.cmdP->isHidden());
        frmSbase& base = frmSbase::Default();
        base.Move(base.Left() + 900, base.Top() + 600);  // the player moved it meanwhile
        const auto files = test::SnapshotFolder(loaded->programFolder());

        test::TypeChar(ship, 'p');
        EXPECT_EQ(Current(), 30);
        EXPECT_FALSE(base.isVisible());
        EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
        const WindowSlot& place = CurrentPreferences().WindowPlacement[kSlotSbase];
        EXPECT_EQ(place.Left, base.Left());
        EXPECT_EQ(place.Top, base.Top());
        EXPECT_FALSE(frmMakeShip::IsLoaded());
        EXPECT_EQ(OpenState(Screen::BuildOrder), ScreenState::Unloaded);
        EXPECT_EQ(StoredPlanet(10).Megacredits, money - row.paid);
        EXPECT_EQ(Shell().ChartRedrawPending, row.chart ? 1 : 0);
        const std::vector<std::string> written =
            row.paid == 0 ? std::vector<std::string>{} : std::vector{SnapshotName("CONTRL"), SnapshotName("PDATA")};
        EXPECT_EQ(test::ChangedFiles(files, test::SnapshotFolder(loaded->programFolder())), written);
        EXPECT_TRUE(frmShip::UnloadDefault());
    }
}

}  // namespace
}  // namespace vk
