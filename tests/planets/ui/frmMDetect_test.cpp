// The mineral report over a loaded race, driven as a player drives it: the
// figures of its own planet, stepping with wrap by the spin button and the
// page keys without touching the current planet, its planet button handing
// the planet to the planet screen through the one switch routine, closing
// by Escape, "g" and the close box, its default size and text scale, the
// figures a transporter writes, and the windows that open it.
#include <gtest/gtest.h>

#include <span>

#include "chart/ui/chart_ops.h"
#include "chart/ui/frmChartPan.h"
#include "planets/planet_detail.h"
#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/shell_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/bytes.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// Used both to build the universes and to name the planet file StoredPlanet reads back, so the two
// must stay the same race.
constexpr int kDetectRace = 3;

// Own planets 3, 17 and 250; 17 with the figures of a settled planet.
test::Universe ThreePlanets() {
    test::Universe u(kDetectRace);
    u.addPlanet(3);
    PlanetRecord& p = u.addPlanet(17);
    // The values check conversions as well as plain copies: 123 colonists are expected on screen
    // as 12,300, 25000 natives as 2,500,000, and a temperature of 28 as 72, which is 100 - 28.
    // Change one here and the expected table in the first test must follow.
    p.Neutronium = 1234;
    p.GroundMolybdenum = 1234567;
    p.DensityDuranium = 100;
    p.Colonists = 123;
    p.ColonistHappiness = 95;
    p.ColonistTax = 12;
    p.Natives = 25000;
    p.NativeHappiness = 60;
    p.NativeGovernment = 6;
    p.NativeTax = 3;
    p.NativeRace = 4;
    p.Megacredits = 10500;
    p.Supplies = 333;
    p.Temperature = 28;
    p.Mines = 16;
    p.Factories = 120;
    p.DefensePosts = 7;
    PlanetRecord& far = u.addPlanet(250);
    // Zero natives select the "None" and "N/A" texts in the native rows, while the 40 colonists
    // still show as 4,000.
    far.Natives = 0;
    far.Colonists = 40;
    return u;
}

// Each test loads a universe, opens the report through the public planets:: calls and reads the
// result from the window's labels. The windows and the current records are program-wide state, so
// the fixture resets them on both sides of every test.
class MineralReportTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        // The windows go first, while the loaded universe still exists, and pending events are run
        // before it is released. The final reset then clears whatever the unloading itself wrote
        // into the shared state.
        frmMDetect::UnloadDefault();
        frmSbase::UnloadDefault();
        frmPlanet::UnloadDefault();
        frmChartPan::UnloadDefault();
        frmShip::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    void Load(const test::Universe& universe = ThreePlanets()) {
        loaded = std::make_unique<test::LoadedUniverse>(universe);
    }

    // Goes through the same entry call the other screens' requests can use, then hands back the
    // default window. The reference is good only until that window is unloaded, so tests that
    // close the report call Open again.
    static frmMDetect& Open(std::int16_t planet) {
        planets::ShowMineralDetection(planet);
        return frmMDetect::Default();
    }
    static void Key(char c) { test::TypeChar(frmMDetect::Default(), c); }
    static void KeyDown(Qt::Key key) { test::PressKey(frmMDetect::Default(), key); }
    static std::string Text(const platform::Label& label) { return label.Caption().toStdString(); }
    // Looks the label up by its object name. A missing label gives a marker text instead of a null
    // dereference, so the comparison fails and names the label.
    static std::string Named(const char* name) {
        const auto* label = frmMDetect::Default().findChild<platform::Label*>(QString::fromLatin1(name));
        return label ? Text(*label) : std::string("(no label ") + name + ")";
    }
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }

    // Decodes the planet from the data file on disk, not from the working copy in memory, so a
    // match proves the order was really written. The race tables turn the planet id into a record
    // index; RecordPosition counts from 1, hence the - 1 to get a byte offset (position 1 is
    // offset 0).
    PlanetRecord StoredPlanet(std::int16_t id) const {
        const Bytes file = test::ReadFile(loaded->gameFolder() / test::DataFileName(kPlanetFileStem, kDetectRace));
        const int k = CurrentRaceTables().planets[static_cast<std::size_t>(id)].PlanetRecordIndex;
        return DecodePlanet(std::span(file).subspan(RecordPosition(kPlanetRecordSize, k) - 1, kPlanetRecordSize));
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(MineralReportTest, ShowsItsPlanetsFiguresFromItsOwnBuffer) {
    Load();
    // The current planet differs from the one reported, so figures taken from the current working
    // copy by mistake would show up as wrong.
    ASSERT_TRUE(planets::MakePlanetCurrent(3));
    frmMDetect& window = Open(17);

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Caption(), "Mineral Report");
    EXPECT_EQ(OpenState(Screen::MineralDetect), ScreenState::Open);
    EXPECT_EQ(window.DetectPlanetId, 17);
    EXPECT_EQ(Text(*window.lblPlanet), GetPlanetName(17));
    EXPECT_EQ(Text(*window.lblPID), "ID  17");
    // Label names paired with exact captions, leading spaces included: most figures carry one
    // space, the government and race names two. Happiness 95 must read as happy and 60 as unhappy.
    const std::pair<const char*, const char*> shown[] = {
        {"lblN", " 1,234"},        {"lblMG", " 1,234,567"},       {"lblDGP", " 100"},   {"lblC", " 12,300"},
        {"lblCH", " happy ( 95 )"}, {"lblCTax", " 12 %"},          {"lblNative", " 2,500,000"},
        {"lblNH", " unhappy ( 60 )"}, {"lblNGov", "  Monarchy"},   {"lblNtax", " 3 %"},  {"lblNRace", "  Avian"},
        {"lblmc", " 10,500 mc"},   {"lblS", " 333 kt"},            {"lblClim", " 72"},   {"lblMine", " 16"},
        {"lblFactory", " 120"},    {"lblDefense", " 7"},
    };
    for (const auto& [name, text] : shown) EXPECT_EQ(Named(name), text) << name;
    for (int i = 0; i < kDetailCaptionCount; ++i)
        EXPECT_EQ(Text(window.Label(i)), kDetailRows[static_cast<std::size_t>(i)].caption) << i;
    EXPECT_EQ(Text(*window.Label1), "%");

    // The current planet's working copy is left alone.
    EXPECT_EQ(Current(), 3);
    // The report decodes into WorkPlanet2. WorkPlanet belongs to the current planet and may hold
    // unsaved orders, so it must still be planet 3 here.
    EXPECT_EQ(CurrentRecords().WorkPlanet.Id, 3);
    EXPECT_EQ(CurrentRecords().WorkPlanet2.Id, 17);

    // A planet without natives; opened again, the one window follows.
    Open(250);
    EXPECT_EQ(frmMDetect::Default().DetectPlanetId, 250);
    // std::pair deduces const char* for each literal whatever its length, which gives the entries
    // one common type and lets them form a single list.
    for (const auto& [name, text] : {std::pair{"lblNGov", "None"}, std::pair{"lblNative", "None"},
                                     std::pair{"lblNH", "N/A"}, std::pair{"lblNtax", "N/A"}, std::pair{"lblNRace", "None"},
                                     std::pair{"lblC", " 4,000"}})
        EXPECT_EQ(Named(name), text) << name;
}

TEST_F(MineralReportTest, StepsWrapThroughPlanetsWithARecordAndLeaveTheCurrentPlanetAlone) {
    Load();
    ASSERT_TRUE(planets::MakePlanetCurrent(17));
    CurrentRecords().WorkPlanet.Mines = 33;  // an unsaved order on the current planet
    int otherWindows = 0;
    // The routines that would touch the planet screen or switch the planet are replaced by
    // counters, and the count must stay 0 to the end. They are installed after the setup's own
    // MakePlanetCurrent call, which has to run for real.
    auto refresh = test::Override(&planets::RefreshPlanetScreen, [&] { ++otherWindows; });
    auto step = test::Override(&planets::StepPlanetScreen, [&](int) { ++otherWindows; });
    auto bar = test::Override(&planets::SetPlanetScreenPlanet, [&](std::int16_t) { ++otherWindows; });
    auto makeCurrent = test::Override(&planets::MakePlanetCurrent, [&](std::int16_t) {
        ++otherWindows;
        return false;
    });
    frmMDetect& window = Open(17);

    struct Move {
        const char* how;
        std::function<void()> act;
        std::int16_t shown;
    };
    // Each move starts where the previous one ended, so the order matters: 17, 250, wrap to 3, 17,
    // 3, wrap to 250, 17. Up and PageUp go to the next higher id that has a record, down and
    // PageDown to the next lower.
    const Move moves[] = {
        {"up arrow", [&] { window.spnPlanet->PressUp(); }, 250},
        {"up arrow past 500", [&] { window.spnPlanet->PressUp(); }, 3},
        {"PageUp", [] { KeyDown(Qt::Key_PageUp); }, 17},
        {"PageDown", [] { KeyDown(Qt::Key_PageDown); }, 3},
        {"down arrow below 1", [&] { window.spnPlanet->PressDown(); }, 250},
        {"PageDown", [] { KeyDown(Qt::Key_PageDown); }, 17},
    };
    for (const Move& move : moves) {
        move.act();
        EXPECT_EQ(window.DetectPlanetId, move.shown) << move.how;
        // The caption has two spaces before the number: 250 becomes " 250" and then "ID  250".
        EXPECT_EQ(Text(*window.lblPID), "ID " + std::to_string(move.shown).insert(0, " ")) << move.how;
        EXPECT_EQ(Text(*window.lblPlanet), GetPlanetName(move.shown)) << move.how;
    }
    // The last move came back to 17, so its neutronium must be showing again.
    EXPECT_EQ(Named("lblN"), " 1,234");
    EXPECT_EQ(Current(), 17);
    // The stored record says 16 mines; 33 shows that stepping across planet 17 neither reloaded
    // nor discarded the unsaved order.
    EXPECT_EQ(CurrentRecords().WorkPlanet.Mines, 33);
    EXPECT_EQ(otherWindows, 0);
}

TEST_F(MineralReportTest, AStepWithNoPlanetRecordLeavesTheWindowAsItIs) {
    // A universe without planets gives the wrapping search nothing to stop on, so it has to end by
    // itself and keep planet 5 in the window. The recorder shows that no step asked the program to
    // end.
    Load(test::Universe(kDetectRace));
    test::EndProgramRecorder ended;
    frmMDetect& window = Open(5);
    EXPECT_EQ(Text(*window.lblPID), "ID  5");
    EXPECT_EQ(Text(*window.lblPlanet), GetPlanetName(5));
    EXPECT_NO_THROW(window.spnPlanet->PressUp());
    EXPECT_NO_THROW(KeyDown(Qt::Key_PageDown));
    EXPECT_EQ(window.DetectPlanetId, 5);
    EXPECT_EQ(Text(*window.lblPID), "ID  5");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(OpenState(Screen::MineralDetect), ScreenState::Open);
    EXPECT_TRUE(ended.codes().empty());
}

TEST_F(MineralReportTest, PlanetButtonCommitsTheCurrentPlanetThenOpensThePlanetScreenOnItsPlanet) {
    Load();
    ASSERT_TRUE(planets::MakePlanetCurrent(17));
    CurrentRecords().WorkPlanet.Mines = 33;  // an order not written yet
    std::vector<std::int16_t> closedBuildOrderFor;
    // Notes which planet is current at the moment of the call. Getting 17 exactly once shows the
    // build order window is closed before the switch to 250.
    auto buildOrder = test::Override(&starbases::CloseBuildOrderWindow, [&] { closedBuildOrderFor.push_back(Current()); });
    frmMDetect& window = Open(250);
    ASSERT_FALSE(IsOpen(Screen::Planet));

    Key('P');
    EXPECT_EQ(closedBuildOrderFor, std::vector<std::int16_t>{17}) << "the build order window commits into the planet left";
    // Read from disk: the 33 mines replaced the 16 the universe was built with, so the planet
    // being left was committed.
    EXPECT_EQ(StoredPlanet(17).Mines, 33);
    EXPECT_EQ(Current(), 250);
    EXPECT_EQ(CurrentRecords().WorkPlanet.Id, 250);
    ASSERT_TRUE(frmPlanet::IsLoaded());
    frmPlanet& screen = frmPlanet::Default();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);
    EXPECT_EQ(screen.vsbPlanet->Value(), 250);
    EXPECT_EQ(screen.lblName->Caption().toStdString(), GetPlanetName(250));
    EXPECT_TRUE(window.isVisible()) << "the report stays open beside it";

    // The planet screen open already: the button on planet 17 moves it there.
    window.spnPlanet->PressDown();
    ASSERT_EQ(window.DetectPlanetId, 17);
    window.cmdPlanet->Press();
    EXPECT_EQ(Current(), 17);
    EXPECT_EQ(screen.vsbPlanet->Value(), 17);
}

TEST_F(MineralReportTest, EscapeGAndTheCloseBoxCloseItAndKeepItsPlace) {
    Load();
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    Open(17);
    // Home brings the race windows forward and 'x' does nothing, so the counter ends at 1 and the
    // report stays open after both.
    KeyDown(Qt::Key_Home);
    Key('x');  // no key of its own
    EXPECT_EQ(forward, 1);
    EXPECT_TRUE(frmMDetect::Default().isVisible());
    const std::function<void(frmMDetect&)> closers[] = {
        [](frmMDetect&) { KeyDown(Qt::Key_Escape); },
        [](frmMDetect&) { Key('g'); },
        [](frmMDetect& w) { w.close(); },
        [](frmMDetect& w) { w.cmdClose->Press(); },
        [](frmMDetect&) { planets::CloseMineralDetection(); },
    };
    int i = 0;
    for (const auto& close : closers) {
        SCOPED_TRACE(i);
        frmMDetect& window = Open(17);
        // Every pass uses its own left edge, 1500, 1650 and so on up to 2100, so a position saved
        // by an earlier pass cannot satisfy the check for a later one.
        window.Move(1500 + 150 * i, 900);
        Shell().ChartRedrawPending = 0;
        close(window);
        // Events are run before the checks so that an unload finished through the event queue is
        // counted.
        test::ProcessEvents();
        EXPECT_FALSE(frmMDetect::IsLoaded());
        EXPECT_EQ(OpenState(Screen::MineralDetect), ScreenState::Unloaded);
        const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotMDetect];
        EXPECT_EQ(slot.Left, 1500 + 150 * i);
        EXPECT_EQ(slot.Top, 900);
        EXPECT_EQ(slot.State, kWindowNormal);
        ++i;
    }
    // Opened again, it stands where it was left.
    EXPECT_EQ(Open(3).Left(), 1500 + 150 * 4);
    planets::CloseMineralDetection();
    planets::CloseMineralDetection();  // closed already: nothing
    EXPECT_FALSE(frmMDetect::IsLoaded());
}

TEST_F(MineralReportTest, DefaultSizeAndTheTextScaleOfItsLayout) {
    Load();
    frmMDetect& window = Open(17);
    // Moves the window off its default size so that 'a' has something to restore.
    window.resize(500, 600);
    Key('a');
    EXPECT_EQ(window.Width(), 4200);
    EXPECT_EQ(window.Height(), 6030);
    EXPECT_DOUBLE_EQ(window.TextScale(), 1.0);
    EXPECT_DOUBLE_EQ(window.Label(5).font().pointSizeF(), 8.25);
    EXPECT_DOUBLE_EQ(window.Value(kDetailDefense).font().pointSizeF(), 9.75);

    // The options change the text size: the report lays itself out again.
    CurrentPreferences().WindowScalePercents[6] = 50;
    planets::RelayoutMineralDetection();
    EXPECT_DOUBLE_EQ(window.TextScale(), 0.5);
    // With the flag set the scale is expected to be 1.0 although the preference still says 50
    // percent. It is cleared again below so that the later percentages count.
    Shell().WindowsVersionFlag = 1;
    planets::RelayoutMineralDetection();
    EXPECT_DOUBLE_EQ(window.TextScale(), 1.0);
    Shell().WindowsVersionFlag = 0;

    // At 100 percent the scale comes from the window size alone: 544 by 750 gives 2.0, which takes
    // 9.75 points to 19.5 and 8.25 to 16.5.
    CurrentPreferences().WindowScalePercents[6] = 100;
    window.resize(544, 750);
    EXPECT_DOUBLE_EQ(window.TextScale(), 2.0);
    EXPECT_DOUBLE_EQ(window.Value(kDetailNeutronium).font().pointSizeF(), 19.5);
    EXPECT_DOUBLE_EQ(window.Label(19).font().pointSizeF(), 16.5);
    EXPECT_EQ(window.lblPID->font().pointSizeF(), window.cmdClose->font().pointSizeF()) << "the title keeps its font";

    // Large text grows the window to fit, and the growth does not feed back.
    CurrentPreferences().WindowScalePercents[6] = 200;
    Key('a');
    EXPECT_DOUBLE_EQ(window.TextScale(), 2.0);
    const QSize grown = window.size();
    // Sizing again from the already enlarged window must give the same result; if the enlarged
    // size were counted on top of the 200 percent, the scale would climb past 2.0.
    window.cmdResize->Press();
    EXPECT_DOUBLE_EQ(window.TextScale(), 2.0);
    EXPECT_EQ(window.size(), grown);
}

TEST_F(MineralReportTest, TransporterMovesShowOnThePlanetScreenAndTheReport) {
    Load();
    ASSERT_TRUE(planets::MakePlanetCurrent(17));
    // Both windows are open because one ShowTransporterCargo call must update the two of them.
    planets::ShowPlanetScreen();
    frmMDetect& window = Open(17);
    frmPlanet& screen = frmPlanet::Default();
    // The first argument picks the row and the second is the stored amount: 6 is colonists, so 45
    // shows as 4,500; 7 is megacredits and 5 supplies, shown unscaled. The two windows format
    // differently, "mc" against "MC", and only the report adds "kt" to supplies.
    planets::ShowTransporterCargo(6, 45);
    planets::ShowTransporterCargo(7, 9876);
    planets::ShowTransporterCargo(5, 1200);
    planets::ShowTransporterCargo(2, 20);
    EXPECT_EQ(Named("lblC"), " 4,500");
    EXPECT_EQ(Named("lblmc"), " 9,876 mc");
    EXPECT_EQ(Named("lblS"), " 1,200 kt");
    EXPECT_EQ(Named("lblD"), " 20");
    EXPECT_EQ(screen.lblPop->Caption().toStdString(), " 4,500");
    EXPECT_EQ(screen.lblMoney->Caption().toStdString(), " 9,876 MC");
    EXPECT_EQ(screen.lblEleS->Caption().toStdString(), " 1,200");
    EXPECT_EQ(screen.lblEleD->Caption().toStdString(), " 20");
    EXPECT_EQ(Text(window.Value(kDetailNeutronium)), " 1,234") << "other rows stay";

    // Closed windows are not written.
    window.cmdClose->Press();
    test::ProcessEvents();
    EXPECT_NO_THROW(planets::ShowTransporterCargo(1, 5));
    // The write must not bring the closed report back by creating its default window.
    EXPECT_FALSE(frmMDetect::IsLoaded());
}

TEST_F(MineralReportTest, TheStarbaseShipAndChartScreensOpenIt) {
    Load(test::Universe::Small(kDetectRace));
    ASSERT_TRUE(planets::MakePlanetCurrent(10));
    starbases::ShowBaseScreen();
    ASSERT_TRUE(frmSbase::IsLoaded());
    frmSbase::Default().cmdMineral->Press();
    ASSERT_TRUE(frmMDetect::IsLoaded());
    EXPECT_EQ(frmMDetect::Default().DetectPlanetId, 10);
    EXPECT_EQ(Current(), 10);
    frmSbase::UnloadDefault();

    chart::ShowStarChart();
    frmChartPan& panel = frmChartPan::Default();
    // The pick is placed in the shared dialog state by hand, as though a dialog had returned
    // planet 20. The refresh button makes the panel take it up, so it must be pressed before the
    // scan button.
    Shell().Dialog.PickedId = 20;
    Shell().Dialog.DialogNumber = 2;
    panel.cmdFindRefresh->Press();
    panel.cmdScan->Press();
    EXPECT_EQ(frmMDetect::Default().DetectPlanetId, 20);
    EXPECT_EQ(Named("lblNative"), " 500,000");
    // Scanning 20 changes only what the report shows; planet 10 stays current.
    EXPECT_EQ(Current(), 10);

    // A planet of another race opens nothing new.
    Shell().Dialog.PickedId = 40;
    panel.cmdFindRefresh->Press();
    panel.cmdScan->Press();
    EXPECT_EQ(frmMDetect::Default().DetectPlanetId, 20);

    // The ship screen's detail button: the own planet where the ship stands.
    CurrentRecords().CurrentShipId = 5;  // at planet 10
    ships::ShowShipScreen();
    ASSERT_TRUE(frmShip::IsLoaded());
    // Confirms that opening the screen kept ship 5, since the expected planet 10 depends on where
    // that ship stands. The report was on 20 until now, so the button has to move it.
    ASSERT_EQ(CurrentRecords().CurrentShipId, 5);
    frmShip::Default().cmdD->Press();
    EXPECT_EQ(frmMDetect::Default().DetectPlanetId, 10);
    EXPECT_EQ(Named("lblPID"), "ID  10");
}

}  // namespace
}  // namespace vk
