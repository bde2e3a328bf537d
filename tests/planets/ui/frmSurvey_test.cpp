// The planet survey window over a loaded race: the planet screen's Survey
// button opens it on the current planet with the report's texts and drawn
// gauges; its spinner and page keys step the planet screen, which refreshes
// it; Escape, "g" and its Close button hide it, the close box unloads it
// and keeps its place; "h" asks for its help topic; its pictures arrive on
// the race window's ticks.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QImage>

#include "planets/picture_loaders.h"
#include "planets/survey_report.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmSurvey.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/console_colors.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/shell_ops.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "support/ui/override.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/ui/help_recorder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

// Drives the real survey window through its buttons and keys, then reads back captions, pixels,
// window states and the saved placement. Each test calls Load() first, saves the pictures it needs
// into the still empty folder, and only then opens the window. Tests and windows share the
// program-wide records, preferences and shell state, so an edit to the work record reaches the
// survey with the next refresh. A step travels from the survey to the planet screen, which changes
// the current planet and refreshes the survey in turn. The fixture resets the shared state around
// each test.
constexpr int kSurveyRace = 3;

// Holds the loaded universe for one test. The windows are program-wide defaults rather than
// members, so TearDown has to unload them by name.
class SurveyWindowTest : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    // The windows go before the universe, and pending events run in between, so nothing still
    // queued for a window finds its records gone. The last reset keeps this test's preferences and
    // open states from the next one.
    void TearDown() override {
        frmSurvey::UnloadDefault();
        frmPlanet::UnloadDefault();
        frmShip::UnloadDefault();
        test::ProcessEvents();
        loaded.reset();
        test::ResetProgramState();
    }

    // The small universe (own planets 10, 20 with natives, and 30; planet
    // 40 belongs to another race) with planet 30 as the fixture planet.
    void Load() {
        test::Universe universe = test::Universe::Small(kSurveyRace);
        for (PlanetRecord& p : universe.planets) {
            if (p.Id != 30) continue;
            // Counted in hundreds: 1234 is expected on the survey as 123,400.
            p.Colonists = 1234;
            p.Mines = 83;
            p.Natives = 0;
            p.NativeRace = 0;
            // The climate label is expected to read 100 minus this value: 100 - 120 gives -20 deg.
            p.Temperature = 120;
            p.FriendlyCode = "x7Q";
            // The four minerals cover different cases: neutronium split evenly between surface and
            // ground, duranium with less in the ground than the mines could dig, tritanium with
            // nothing, and molybdenum with enough digits for two thousands separators.
            p.Neutronium = 2500;
            p.GroundNeutronium = 2500;
            p.DensityNeutronium = 37;
            p.Duranium = 12000;
            p.GroundDuranium = 5;
            p.DensityDuranium = 9;
            p.Tritanium = 0;
            p.GroundTritanium = 0;
            p.DensityTritanium = 0;
            p.Molybdenum = 1234567;
            p.GroundMolybdenum = 1234;
            p.DensityMolybdenum = 70;
        }
        // Planet 30 has to be edited before this line, because the universe is loaded as it stands
        // here.
        loaded = std::make_unique<test::LoadedUniverse>(universe);
        folder = loaded->programFolder() / "bmp";
        std::filesystem::create_directories(folder);
        // The folder starts without any file, so a test that saves no picture runs the window
        // without pictures.
        CurrentSession().pictureFolder = folder;
    }

    // The planet screen and, from its Survey button, the survey.
    static frmSurvey& Open() {
        // The planet screen comes first because it settles the current planet, which the survey
        // then reports: 30 in these tests unless LastPlanetShown names another.
        planets::ShowPlanetScreen();
        frmPlanet::Default().cmdSurvey->Press();
        return frmSurvey::Default();
    }
    static void KeyDown(Qt::Key key) { test::PressKey(frmSurvey::Default(), key); }
    static void Key(char c) { test::TypeChar(frmSurvey::Default(), c); }
    static std::string Text(const platform::Label* label) { return label->Caption().toStdString(); }
    static std::int16_t Current() { return CurrentRecords().CurrentPlanetId; }

    // A failed ASSERT leaves only this helper, not the calling test, which carries on without the
    // picture and with the failure recorded. The flat colour lets a single pixel identify the
    // picture.
    void SavePicture(const std::filesystem::path& path, QColor colour, int width = 8, int height = 8) const {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(QString::fromStdString(path.string()), "BMP"));
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
    std::filesystem::path folder;
};

TEST_F(SurveyWindowTest, TheSurveyButtonShowsTheCurrentPlanetsReport) {
    Load();
    frmSurvey& survey = Open();
    ASSERT_EQ(Current(), 30);
    EXPECT_TRUE(survey.isVisible());
    EXPECT_EQ(survey.Caption(), "Planetary Survey");
    EXPECT_EQ(OpenState(Screen::Survey), ScreenState::Open);

    EXPECT_EQ(Text(survey.lblPlanet), GetPlanetName(30));
    EXPECT_EQ(Text(survey.lblID), "ID  30");
    EXPECT_EQ(Text(survey.lblNativeLife), "No Native Life");
    // isVisibleTo asks whether the control itself would show in the survey, whatever the state of
    // the window. The casts give the list one element type, as labels and images differ.
    for (QWidget* w : {static_cast<QWidget*>(survey.lblNPop), static_cast<QWidget*>(survey.lblNRace),
                       static_cast<QWidget*>(survey.lblNGov), static_cast<QWidget*>(survey.Label3),
                       static_cast<QWidget*>(survey.Label4), static_cast<QWidget*>(survey.Label5),
                       static_cast<QWidget*>(survey.imgRace)})
        EXPECT_FALSE(w->isVisibleTo(&survey)) << w->objectName().toStdString();
    EXPECT_EQ(Text(survey.lblCPop), " 123,400");
    EXPECT_EQ(Text(survey.lblMine), " 83");
    EXPECT_EQ(Text(survey.lblClimate), "-20 deg");
    EXPECT_EQ(Text(survey.lblFcode), "x7Q");
    EXPECT_TRUE(survey.Spin1->isVisibleTo(&survey));

    struct Row {
        const char *name, *surface, *yield, *residual, *formation, *density;
    };
    // With 83 mines, neutronium at 37% yields 30.71, shown as 31, and molybdenum at 70% yields
    // 58.1, shown as 58. Duranium at 9% would yield 7.47, but only 5 kt are in the ground, so 5 is
    // the limit. The formation figures are the density times 0.05: 37 gives 1.85, 9 gives .45 and
    // 70 gives 3.5.
    const Row rows[] = {
        {"lblEleN", " 2,500 kt", " 31 kt to be mined", "Residual=2500", " 1.85 kt to be formed", "Dispersed     ( 37% )"},
        {"lblEleD", " 12,000 kt", " 5 kt to be mined", "Residual=5", " .45 kt to be formed", "Very Scattered( 9% )"},
        {"lblEleT", " 0 kt", " 0 kt to be mined", "Residual=0", " 0 kt to be formed", "( 0% )"},
        {"lblEleM", " 1,234,567 kt", " 58 kt to be mined", "Residual=1234", " 3.5 kt to be formed",
         "Large Masses  ( 70% )"},
    };
    for (std::size_t i = 0; i < kSurveyMinerals; ++i) {
        const frmSurvey::MineralControls& m = survey.minerals[i];
        // Pins the order of the minerals array, so that each row is compared with its own mineral.
        EXPECT_EQ(m.surface->objectName().toStdString(), rows[i].name);
        EXPECT_EQ(Text(m.surface), rows[i].surface);
        EXPECT_EQ(Text(m.yield), rows[i].yield);
        EXPECT_EQ(Text(m.residual), rows[i].residual);
        EXPECT_EQ(Text(m.formation), rows[i].formation);
        EXPECT_EQ(Text(m.density), rows[i].density);
    }
}

TEST_F(SurveyWindowTest, TheGaugesAreDrawnOnTheBackgroundPicture) {
    Load();
    // Must be saved before Open(), since the first drawing already needs the background.
    SavePicture(folder / "qrx38.bmp", QColor(0, 0, 128), 105, 97);
    frmSurvey& survey = Open();
    const QColor back(0, 0, 128);
    // Neutronium: 5000 kt in all, 2500 on the surface, density 37.
    platform::PictureBox& n = *survey.picN;
    EXPECT_EQ(n.Point(2, 2), back);                                   // the background in a corner
    // The gauge's centre is at (55, 47) and y grows downwards, so this point lies 18 right of it
    // and 30 above, about 31 degrees clockwise from 12 o'clock.
    EXPECT_EQ(n.Point(55 + 18, 47 - 30), platform::ConsoleColor(12));  // solid, between 12 and 3 o'clock
    EXPECT_EQ(n.Point(55 + 4, 47 - 10), platform::ConsoleColor(8));   // the density sector near the top
    EXPECT_EQ(n.Point(55 - 30, 47), back);                            // nothing on the left half
    // Duranium beyond full scale: the whole right half is solid.
    platform::PictureBox& d = *survey.picD;
    // Just below 3 o'clock; the next point is just short of 6 o'clock. Together they show that the
    // solid sector sweeps the full right half.
    EXPECT_EQ(d.Point(55 + 35, 47 + 5), platform::ConsoleColor(14));
    EXPECT_EQ(d.Point(55 + 5, 47 + 35), platform::ConsoleColor(14));
    // Tritanium: nothing at all, only slivers at the top.
    platform::PictureBox& t = *survey.picT;
    EXPECT_EQ(t.Point(55 + 30, 47), back);
    EXPECT_EQ(t.Point(55, 47 + 30), back);

    // A refresh restores the background before drawing again.
    CurrentRecords().WorkPlanet.Duranium = 0;
    // The surface and the ground amount both have to be zero, as the gauge measures their sum.
    CurrentRecords().WorkPlanet.GroundDuranium = 0;
    survey.cmdRefresh->Press();
    // This same point was solid above; without restoring the background, the old sector would
    // still be there.
    EXPECT_EQ(d.Point(55 + 35, 47 + 5), back);
}

TEST_F(SurveyWindowTest, WithoutTheBackgroundPictureTheGaugesAreDrawnOnAnEmptyOne) {
    Load();
    frmSurvey& survey = Open();
    // No file was saved, so the gauges start from console colour 0 and the duranium sector still
    // has to appear on it.
    EXPECT_FALSE(survey.imgSUR->HasPicture());
    EXPECT_EQ(survey.picD->Point(2, 2), platform::ConsoleColor(0));
    EXPECT_EQ(survey.picD->Point(55 + 35, 47 + 5), platform::ConsoleColor(14));
}

TEST_F(SurveyWindowTest, PageKeysAndTheSpinnerStepThePlanetScreenWhichRefreshesTheSurvey) {
    Load();
    frmSurvey& survey = Open();
    ASSERT_EQ(Current(), 30);
    // The own planets form a ring of 10, 20 and 30, and planet 40 is passed over. Down from 30
    // gives 20, then 10, then 30 again; up from 30 wraps to 10.
    KeyDown(Qt::Key_PageDown);
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(Text(survey.lblID), "ID  20");
    EXPECT_EQ(Text(survey.lblNativeLife), "Native Life");
    EXPECT_TRUE(survey.lblNPop->isVisibleTo(&survey));
    EXPECT_TRUE(survey.imgRace->isVisibleTo(&survey));
    // The expected text is computed from the current work record, so this checks that the label
    // carries the report's text for planet 20, not one left from planet 30.
    EXPECT_EQ(Text(survey.lblNPop), DescribeSurvey(CurrentRecords().WorkPlanet, SurveySources{20, kSurveyRace, "", {}, 5, 100}).nativePopulation);
    // The planet screen's bar has to move too, as the step is made there.
    EXPECT_EQ(frmPlanet::Default().vsbPlanet->Value(), 20);

    Q_EMIT survey.Spin1->SpinDown();
    EXPECT_EQ(Current(), 10);
    EXPECT_EQ(Text(survey.lblID), "ID  10");
    KeyDown(Qt::Key_PageDown);  // wraps to the highest own planet
    EXPECT_EQ(Current(), 30);
    EXPECT_EQ(Text(survey.lblID), "ID  30");
    KeyDown(Qt::Key_PageUp);
    EXPECT_EQ(Current(), 10);
    Q_EMIT survey.Spin1->SpinUp();
    EXPECT_EQ(Current(), 20);
    EXPECT_EQ(Text(survey.lblID), "ID  20");
}

TEST_F(SurveyWindowTest, TheSpinnerHidesForAnotherRacesPlanetAndWhenDisabled) {
    Load();
    frmSurvey& survey = Open();
    planets::DisableSurveySpin();
    EXPECT_FALSE(survey.Spin1->isVisibleTo(&survey));
    KeyDown(Qt::Key_PageDown);  // the page keys still step; the refresh shows it again
    EXPECT_EQ(Current(), 20);
    EXPECT_TRUE(survey.Spin1->isVisibleTo(&survey));

    ASSERT_TRUE(planets::MakePlanetCurrent(40));  // another race's planet
    // Refreshing on a planet of another race hides the spinner that the previous step had brought
    // back.
    survey.cmdRefresh->Press();
    EXPECT_EQ(Text(survey.lblID), "ID  40");
    EXPECT_FALSE(survey.Spin1->isVisibleTo(&survey));
    // Enabling shows the spinner even though planet 40 is still current: ownership is weighed by
    // the refresh, not by this call.
    planets::EnableSurveySpin();
    EXPECT_TRUE(survey.Spin1->isVisibleTo(&survey));
}

TEST_F(SurveyWindowTest, TheShipScreensSurveyShowsTheShipsPlanetWithoutTheSpinner) {
    Load();
    ships::ShowShipScreen();
    frmShip& ship = frmShip::Default();
    // Steps through the ships until ship 5 is current. The limit of five keeps a changed fixture
    // from looping forever, and the assertion below then reports it.
    for (int i = 0; i < 5 && CurrentRecords().CurrentShipId != 5; ++i) test::TypeChar(ship, '-');
    ASSERT_EQ(CurrentRecords().CurrentShipId, 5) << "the fixture's ship at planet 10";
    ship.cmdSurvey->Press();
    frmSurvey& survey = frmSurvey::Default();
    EXPECT_TRUE(survey.isVisible());
    EXPECT_EQ(OpenState(Screen::Survey), ScreenState::Open);
    EXPECT_EQ(Text(survey.lblID), "ID  10");
    EXPECT_FALSE(survey.Spin1->isVisibleTo(&survey));
    survey.cmdRefresh->Press();  // the next refresh shows it again for an own planet
    EXPECT_TRUE(survey.Spin1->isVisibleTo(&survey));
}

// The ship screen's Survey makes the ship's planet current while the planet
// screen's bar stays where it was left: the page keys step from the planet
// the survey shows (10), neither staying on it nor skipping one.
TEST_F(SurveyWindowTest, PageKeysAfterTheShipScreensSurveyStepFromThePlanetShown) {
    Load();
    struct Row {
        Qt::Key key;
        std::int16_t next;
    };
    // With the bar left at 30, stepping from it would give 10 for Page Up and 20 for Page Down.
    // Stepping from the shown planet 10 gives 20, and 30 by wrapping, so the two rows tell the
    // cases apart.
    for (const Row row : {Row{Qt::Key_PageUp, 20}, Row{Qt::Key_PageDown, 30}}) {
        SCOPED_TRACE(row.next);
        // The first row leaves planet 20 current, so each pass has to start again from 30.
        ASSERT_TRUE(planets::MakePlanetCurrent(30));
        Open();
        ASSERT_EQ(frmPlanet::Default().vsbPlanet->Value(), 30);
        ships::ShowShipScreen();
        frmShip& ship = frmShip::Default();
        for (int i = 0; i < 5 && CurrentRecords().CurrentShipId != 5; ++i) test::TypeChar(ship, '-');
        ASSERT_EQ(CurrentRecords().CurrentShipId, 5) << "the fixture's ship at planet 10";
        ship.cmdSurvey->Press();
        ASSERT_EQ(Current(), 10);
        KeyDown(row.key);
        EXPECT_EQ(Current(), row.next);
        EXPECT_EQ(Text(frmSurvey::Default().lblID), "ID  " + std::to_string(row.next));
    }
}

TEST_F(SurveyWindowTest, HomeBringsTheRaceWindowsForward) {
    Load();
    Open();
    int forward = 0;
    // Counts the calls in place of bringing windows forward, so the test needs no race window.
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    KeyDown(Qt::Key_Home);
    EXPECT_EQ(forward, 1);
    EXPECT_TRUE(frmSurvey::Default().isVisible());
}

TEST_F(SurveyWindowTest, EscapeGAndCloseHideItUntilTheSurveyButtonShowsItAgain) {
    Load();
    for (const auto& close : std::vector<std::function<void()>>{
             [] { KeyDown(Qt::Key_Escape); }, [] { Key('g'); }, [] { Key('G'); },
             [] { frmSurvey::Default().cmdClose->Press(); }, [] { planets::CloseSurvey(); }}) {
        frmSurvey& survey = Open();
        ASSERT_TRUE(survey.isVisible());
        // Only the chart's state is set, with no chart window behind it. The pending flag is
        // cleared first so that the 1 below must come from this closing.
        SetOpen(Screen::Chart, ScreenState::Open);
        Shell().ChartRedrawPending = 0;
        close();
        EXPECT_FALSE(survey.isVisible());
        EXPECT_TRUE(frmSurvey::IsLoaded());
        EXPECT_EQ(OpenState(Screen::Survey), ScreenState::Hidden);
        EXPECT_EQ(Shell().ChartRedrawPending, 1);  // the chart redraws on its next check
        // Put back before the planet screen steps, so the rest of the pass does not run with a
        // chart marked open.
        SetOpen(Screen::Chart, ScreenState::Unloaded);

        // Hidden, it does not follow the planet screen.
        const std::string shown = Text(survey.lblID);
        const std::int16_t before = Current();
        // Moves the current planet while the survey is hidden; its label must keep the old number
        // until the button shows it again.
        planets::StepPlanetScreen(-1);
        EXPECT_NE(Current(), before);
        EXPECT_EQ(Text(survey.lblID), shown);

        frmPlanet::Default().cmdSurvey->Press();
        EXPECT_TRUE(survey.isVisible());
        EXPECT_EQ(OpenState(Screen::Survey), ScreenState::Open);
        EXPECT_EQ(Text(survey.lblID), "ID  " + std::to_string(Current()));
    }
}

TEST_F(SurveyWindowTest, TheCloseBoxUnloadsItAndItReopensWhereItWas) {
    Load();
    frmSurvey& survey = Open();
    survey.Move(1500, 1200);
    // Read back after the move, so the checks do not depend on Move keeping 1500 and 1200 exactly.
    // They are copied because the window is gone after the close, and the survey reference with
    // it.
    const int left = survey.Left(), top = survey.Top();
    survey.close();  // the window frame's close box
    test::ProcessEvents();
    EXPECT_FALSE(frmSurvey::IsLoaded());
    EXPECT_EQ(OpenState(Screen::Survey), ScreenState::Unloaded);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotSurvey].Left, left);
    EXPECT_EQ(CurrentPreferences().WindowPlacement[kSlotSurvey].Top, top);

    frmSurvey& again = Open();
    EXPECT_EQ(again.Left(), left);
    EXPECT_EQ(again.Top(), top);
}

TEST_F(SurveyWindowTest, HAsksForTheSurveyHelpTopic) {
    Load();
    test::HelpTopicRecorder help;
    Open();
    Key('h');
    Key('H');
    frmSurvey::Default().cmdHelp->Press();
    Key('x');  // other keys do nothing
    KeyDown(Qt::Key_End);
    // One entry each for h, H and the button; x and End must add none.
    EXPECT_EQ(help.topics, (std::vector<std::int32_t>{23, 23, 23}));
    EXPECT_TRUE(frmSurvey::Default().isVisible());
}

TEST_F(SurveyWindowTest, ThePicturesArriveOnTheFourthTickAfterTheRefresh) {
    Load();
    SavePicture(PlanetPicturePath(folder, 20), Qt::green);
    SavePicture(folder / "nrav.bmp", Qt::red);
    // Planet 20 has natives. On planet 30 the fixture removes them, and there would be no race
    // picture to wait for.
    CurrentPreferences().LastPlanetShown = 20;
    frmSurvey& survey = Open();
    ASSERT_EQ(Current(), 20);
    ASSERT_EQ(CurrentRecords().WorkPlanet.NativeRace, 4) << "the fixture's natives";
    // Calls the update directly instead of waiting for a timer, so the count is exact: after two
    // calls the race picture is still absent, and the third brings both pictures.
    const auto tick = [] { planets::UpdateSurveyPicture(kTickPath, kTickPath, kPictureTick); };
    tick();
    tick();
    EXPECT_FALSE(survey.imgRace->HasPicture());
    tick();
    EXPECT_TRUE(survey.imgPlanet->HasPicture());
    EXPECT_TRUE(survey.imgRace->HasPicture());
    EXPECT_TRUE(survey.imgRace->isVisibleTo(&survey));
}

}  // namespace
}  // namespace vk
