/*
 * Drives the options window, the map options window and the colour palette as a user would, by
 * clicks, keys, bar moves and typed text, and checks what arrives in the program-wide state. That
 * state (preferences, race tables, race colours, session, shell and sound) is shared by the
 * windows and the tests, so the fixture sets it up afresh before each test and clears it
 * afterwards. Most tests set preferences first, then open a window, then change a control and read
 * the stored value or the look of another window. Effects that reach beyond the preferences are
 * checked through the RN.DAT file, the recorded sound files and the open states of the screens.
 */
#include <gtest/gtest.h>

#include "chart/ui/chart_ops.h"

#include <QLabel>
#include <QMouseEvent>

#include "planets/ui/frmMDetect.h"
#include "planets/ui/frmPlanet.h"
#include "platform/console_colors.h"
#include "platform/fit.h"
#include "platform/units.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/race_link.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using platform::CheckBox;
using test::ProcessEvents;
using test::WaitFor;

// Keeps only the file name of each effect, without its folder, so a test can compare with a plain
// "s12.wav". Music calls do nothing.
struct OptionsAudio : AudioOutput {
    std::vector<std::string> played;
    void PlayEffect(const std::string& file, bool) override { played.push_back(fs::path(file).filename().string()); }
    void StartMusic(const std::string&) override {}
    void StopMusic() override {}
};

// A window of another part of the program with a button of its own.
class OptionsWindow : public platform::Form {
public:
    explicit OptionsWindow(const QString& name) : Form(name) { Load(); }
};

// Gives each test a game folder of its own and sounds that are recorded instead of played. The
// global sound state holds a plain pointer to the audio member, so TearDown must replace that
// state before the fixture goes.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the values set below are not reset again.
        test::ResetProgramState();
        CurrentRaceTables().raceNamesSwitch = -1;
        // RN.DAT is written to the game folder, so the tests can look for it in the temporary
        // folder.
        CurrentSession().gameFolder = dir.path();
        // The race window's link socket of this test's own.
        qputenv(kLinkPathVariable, QByteArray::fromStdString((dir.path() / "link").string()));
        // The fresh state has to come before the audio pointer and the sound names, which it would
        // otherwise wipe out.
        Sound() = SoundState{};
        Sound().Audio = &audio;
        // The slot number is part of the file name, so a recorded name tells which slot was
        // played: slot 12 gives "s12.wav".
        for (int slot = 1; slot <= 20; ++slot) Sound().Sounds[slot] = {"s" + std::to_string(slot) + ".wav", 1};
        InstallSoundHook();
    }
    void TearDown() override {
        // Windows unload first, while the session, preferences and sound they may use are still in
        // place; pending events then run before that state is replaced.
        for (platform::Form* form : platform::LoadedForms()) form->Unload();
        ProcessEvents();
        SetNotifyHooks({});
        Sound() = SoundState{};
        CurrentSession() = Session{};
        CurrentPreferences() = Preferences{};
    }

    // Shows the window and waits for its activation flag, so callers start with an activated
    // window. A timeout is recorded as a failure but does not stop the test.
    frmOptions& OpenOptions() {
        frmOptions& window = frmOptions::Default();
        window.Show();
        EXPECT_TRUE(WaitFor([] { return Shell().WindowActivatedFlag == 1; }));
        return window;
    }

    test::TempDir dir;
    OptionsAudio audio;
};

TEST_F(Options, OpeningFillsTheControlsFromTheOptions) {
    Preferences& prefs = CurrentPreferences();
    prefs.SoundSwitch = -1;
    prefs.NoBitmapsOption = -1;
    prefs.AutoExitOption = 5;  // not a switch value: turned into 0
    // Neither of the two values the check box itself stores (0 checked, 13 unchecked), yet the box
    // is expected to come up checked.
    prefs.PopupHelpOption = 7;
    prefs.GraphicsServerSpeed = 250;
    prefs.ToolBarOrientation = 1;
    // Entry 0 has no bar: bar i shows entry i + 1. Bar 2, for example, shows entry 3, which is
    // 140, or 100 + 20 * 2.
    prefs.WindowScalePercents = {0, 100, 120, 140, 160, 180, 200};
    // Not the -1 that a click stores, but it still shows as checked. Unlike AutoExitOption, it
    // must keep its odd value when the window opens.
    prefs.DarkWindowsOption = 3;
    prefs.TransportSafetyOption = 1;
    CurrentRaceTables().raceNamesSwitch = 0;
    frmOptions& window = OpenOptions();
    EXPECT_EQ(window.Caption(), "Options and Settings");
    EXPECT_EQ(window.chkWAV->Value(), 1);
    EXPECT_EQ(window.chkMIDI->Value(), 0);
    EXPECT_EQ(window.chkNOBmps->Value(), 1);
    EXPECT_EQ(prefs.AutoExitOption, 0);
    EXPECT_EQ(window.chkAutoExit->Value(), 0);
    EXPECT_EQ(window.chkBHelp->Value(), 1);
    EXPECT_EQ(window.hsbSpeed->Value(), 250);
    EXPECT_TRUE(window.optV->Value());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window.hsbText(i).Value(), 100 + 20 * i);
    EXPECT_EQ(window.chkDarkWin->Value(), 1);
    EXPECT_TRUE(window.optRN2->Value());
    EXPECT_EQ(window.chkSafe->Value(), 1);
    EXPECT_TRUE(window.chkWAV->isVisible());
    // Filling changed nothing.
    EXPECT_EQ(prefs.DarkWindowsOption, 3);
    EXPECT_EQ(prefs.WindowScalePercents[1], 100);
    // A click on either race name button writes this file at once, so its absence shows that
    // selecting optRN2 while filling did not count as a click.
    EXPECT_FALSE(fs::exists(dir / "RN.DAT"));
}

TEST_F(Options, EachCheckBoxStoresItsSwitch) {
    frmOptions& window = OpenOptions();
    Preferences& prefs = CurrentPreferences();
    // Holds the stored value for each state of a box, since they differ: popup help is 0 when
    // checked and 13 when not, and transport safety uses 1 where the others use -1.
    struct Case {
        CheckBox* box;
        std::int16_t* variable;
        std::int16_t checked;
        std::int16_t unchecked;
    };
    const Case cases[] = {
        {window.chkWAV, &prefs.SoundSwitch, -1, 0},
        {window.chkMIDI, &prefs.MidiSwitch, -1, 0},
        {window.chkNOBmps, &prefs.NoBitmapsOption, -1, 0},
        {window.chkDarkWin, &prefs.DarkWindowsOption, -1, 0},
        {window.chkBHelp, &prefs.PopupHelpOption, 0, 13},
        {window.chkTranslate, &prefs.TranslateLettersOption, -1, 0},
        {window.chkAutoExit, &prefs.AutoExitOption, -1, 0},
        {window.chkSafe, &prefs.TransportSafetyOption, 1, 0},
        {window.chkBarTop, &prefs.ToolBarOnTopOption, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        c.box->click();
        // The state is read after the first click instead of being assumed, so the check holds
        // whichever way the box started. The second click then has to store the other value.
        const bool nowChecked = c.box->Value() == 1;
        EXPECT_EQ(*c.variable, nowChecked ? c.checked : c.unchecked);
        c.box->click();
        EXPECT_EQ(*c.variable, nowChecked ? c.unchecked : c.checked);
    }
}

TEST_F(Options, DarkWindowsPopupHelpAndToolBarReachTheirWindows) {
    // The ship window and tool bar are loaded before the options window, because the test is about
    // changes reaching windows that already exist.
    frmShip& ship = frmShip::Default();
    frmbutbar& bar = frmbutbar::Default();
    frmOptions& window = OpenOptions();
    window.chkDarkWin->SetValue(1);
    EXPECT_EQ(ship.palette().color(QPalette::Window), platform::ColorFromValue(0));
    window.chkDarkWin->SetValue(0);
    EXPECT_EQ(ship.palette().color(QPalette::Window), platform::ColorFromValue(4210752));
    window.chkBHelp->SetValue(0);
    EXPECT_FALSE(ship.Tips1->isEnabled());
    window.chkBHelp->SetValue(1);
    EXPECT_TRUE(ship.Tips1->isEnabled());
    window.optV->click();
    EXPECT_EQ(CurrentPreferences().ToolBarOrientation, 1);
    EXPECT_EQ(bar.Caption(), "KR") << "the tool bar is laid out again";
    window.optH->click();
    EXPECT_EQ(CurrentPreferences().ToolBarOrientation, 0);
    EXPECT_EQ(bar.Caption(), "Quorvane 3.5");
    const int width = bar.Width();
    // Widened by hand so that a new layout can be seen: only laying the bar out again brings back
    // the width measured before.
    bar.SetWidth(width + 3000);
    window.chkBarTop->click();
    EXPECT_EQ(bar.Width(), width) << "the tool bar is laid out again";
}

// Set while the screens are closed, the text sizes are only stored; each
// screen comes up laid out at its own when shown (the starbase screen keeps
// its fonts at every size).
TEST_F(Options, ScreensClosedWhileTheirTextSizeChangedComeUpAtItWhenShown) {
    frmShip& ship = frmShip::Default();
    frmPlanet& planet = frmPlanet::Default();
    frmSbase& base = frmSbase::Default();
    // Measured before any size changes, as the value the font must still have at the end.
    const double baseFont = base.font().pointSizeF();
    for (Screen screen : {Screen::Ship, Screen::Planet, Screen::Starbase}) SetOpen(screen, ScreenState::Hidden);
    frmOptions& window = OpenOptions();
    // Bar 1 belongs to the ship screen, bar 2 to the planet screen, bar 3 to the starbase screen
    // and bar 5 to the frmMDetect report, which is first loaded after the change.
    window.hsbText(1).SetValue(150);
    window.hsbText(2).SetValue(170);
    window.hsbText(3).SetValue(200);
    window.hsbText(5).SetValue(180);
    EXPECT_NE(ship.LayoutPercent, 150);  // closed: only stored
    EXPECT_NE(planet.LayoutPercent, 170);
    // The list type is spelled out because the three pointers have different types, from which
    // none could be deduced.
    for (platform::Form* screen : std::initializer_list<platform::Form*>{&ship, &planet, &base}) screen->Show();
    EXPECT_EQ(ship.LayoutPercent, 150);
    EXPECT_EQ(planet.LayoutPercent, 170);
    EXPECT_EQ(base.font().pointSizeF(), baseFont);
    frmMDetect& report = frmMDetect::Default();
    report.Show();
    EXPECT_DOUBLE_EQ(report.TextScale(), 1.8);  // 180 % of the default size's scale 1
}

// SetUp leaves the switch at -1, so optRN2 goes first and each click is a real change.
TEST_F(Options, RaceNameSourceIsWrittenAtOnce) {
    frmOptions& window = OpenOptions();
    window.optRN2->click();
    EXPECT_EQ(CurrentRaceTables().raceNamesSwitch, 0);
    EXPECT_EQ(test::ReadFile(dir / "RN.DAT"), (Bytes{0, 0}));
    window.optRN1->click();
    EXPECT_EQ(CurrentRaceTables().raceNamesSwitch, -1);
    // The switch is stored as two bytes: -1 in 16 bits is 0xFFFF, hence FF FF.
    EXPECT_EQ(test::ReadFile(dir / "RN.DAT"), (Bytes{0xFF, 0xFF}));
}

TEST_F(Options, TextSizesReLayOutOnlyShownWindowsAndSpeedSetsTheTimer) {
    frmShip& ship = frmShip::Default();
    const platform::Timer* server = frmRace::Default().server;
    frmOptions& window = OpenOptions();
    // A marker that no bar move here produces, so any new layout shows up as a different value.
    ship.LayoutPercent = 1;
    SetOpen(Screen::Ship, ScreenState::Hidden);
    window.hsbText(1).SetValue(150);
    EXPECT_EQ(CurrentPreferences().WindowScalePercents[2], 150);
    EXPECT_EQ(ship.LayoutPercent, 1);  // closed: only stored
    // The recorded open state decides whether a bar move lays the ship screen out again, so the
    // test sets it directly.
    SetOpen(Screen::Ship, ScreenState::Open);
    window.hsbText(1).SetValue(170);
    EXPECT_EQ(ship.LayoutPercent, 170);  // re-laid out at the new size
    window.hsbText(0).SetValue(90);
    EXPECT_EQ(CurrentPreferences().WindowScalePercents[1], 90);
    // The bars take the focus by Tab and click, so the arrow keys reach them.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window.hsbText(i).focusPolicy(), Qt::StrongFocus);
    // Right goes towards "Large", Left towards "Small".
    window.hsbText(0).setFocus();
    // One key press moves the bar by 10: from the 90 set above, Right gives 100 and two Lefts then
    // give 80.
    test::PressKey(window, Qt::Key_Right);
    EXPECT_EQ(CurrentPreferences().WindowScalePercents[1], 100);
    test::PressKey(window, Qt::Key_Left);
    test::PressKey(window, Qt::Key_Left);
    EXPECT_EQ(CurrentPreferences().WindowScalePercents[1], 80);

    window.hsbSpeed->SetValue(400);
    EXPECT_EQ(CurrentPreferences().GraphicsServerSpeed, 400);
    EXPECT_EQ(server->Interval(), 400);
}

TEST_F(Options, KeysToggleSoundAndMusicAndClose) {
    frmOptions& window = OpenOptions();
    // One lower-case and one upper-case letter, so that both forms are tried. Both switches start
    // off and end at -1.
    for (char key : {'u', 'M'}) test::TypeChar(window, key);
    EXPECT_EQ(CurrentPreferences().SoundSwitch, -1);
    EXPECT_EQ(CurrentPreferences().MidiSwitch, -1);
    SetOpen(Screen::Chart, ScreenState::Open);
    test::TypeChar(window, 'g');
    EXPECT_FALSE(frmOptions::IsLoaded());
    EXPECT_EQ(Shell().ChartRedrawPending, 1);

    // The first window is unloaded by now, so its reference must not be used again; this loads a
    // new one.
    frmOptions& again = OpenOptions();
    test::PressKey(again, Qt::Key_Escape);
    EXPECT_FALSE(frmOptions::IsLoaded());
}

TEST_F(Options, MapOptionsStoreTheirValuesAndRaceColoursFromThePalette) {
    CurrentPreferences().FillMinefieldsOption = -1;
    CurrentPreferences().MapSizeAdjustX = -30;
    CurrentRaceColors().RaceColorTable[4] = 12;
    frmOptionMap& map = frmOptionMap::Default();
    map.Show();
    EXPECT_EQ(map.Caption(), "Map Options");
    EXPECT_EQ(OpenState(Screen::MapOptions), ScreenState::Open);
    EXPECT_EQ(map.chkFillMines->Value(), 1);
    EXPECT_EQ(map.chkShowMines->Value(), 0);
    EXPECT_EQ(map.txtX->text(), "-30");
    EXPECT_EQ(map.lblRace(4).palette().color(QPalette::WindowText), platform::ConsoleColor(12));

    map.chkShowMines->click();
    EXPECT_EQ(CurrentPreferences().ShipMapMinesOption, -1);
    SetOpen(Screen::Chart, ScreenState::Open);
    map.txtX->SetText("125");
    EXPECT_EQ(CurrentPreferences().MapSizeAdjustX, 125);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    map.txtX->SetText("x");  // no number: stays a whole number
    EXPECT_EQ(CurrentPreferences().MapSizeAdjustX, 125);
    map.txtX->SetText("");  // emptied: the value the window opened with
    // Still no number, so it leaves what emptying the field brought back: the opening value -30,
    // not the 125 typed later.
    map.txtX->SetText("x");
    EXPECT_EQ(CurrentPreferences().MapSizeAdjustX, -30);

    // Without a race label clicked a delivery is ignored.
    Shell().Dialog.PickedId = 3;
    map.cmdSetColor->Press();
    EXPECT_EQ(CurrentRaceColors().RaceColorTable[4], 12);

    CurrentPreferences().SoundSwitch = -1;
    Q_EMIT map.lblRace(4).Click();
    // Asked before Default(), which would load a palette itself and hide that the click had opened
    // none.
    ASSERT_TRUE(frmColor::IsLoaded());
    frmColor& palette = frmColor::Default();
    EXPECT_EQ(palette.Tag, kPaletteForMapOptions);
    EXPECT_EQ(OpenState(Screen::Palette), ScreenState::Open);
    // Boxes are 16 high and start at 8, so y = 161 falls in box 9, which covers 152 to 167.
    palette.Form_MouseDown(100, 8 + 16 * 9 + 9);  // inside box 9
    EXPECT_EQ(CurrentRaceColors().RaceColorTable[4], 9);
    EXPECT_EQ(map.lblRace(4).palette().color(QPalette::WindowText), platform::ConsoleColor(9));
    EXPECT_EQ(audio.played, std::vector<std::string>{"s12.wav"});
    // Goes to race 4 again without a new click on its label: the chosen label outlasts a delivery.
    palette.Form_MouseDown(100, 2);  // colour 0: no sound
    EXPECT_EQ(CurrentRaceColors().RaceColorTable[4], 0);
    EXPECT_EQ(audio.played.size(), 1u);
    Shell().Dialog.PickedId = 16;  // outside 0..15: ignored
    map.cmdSetColor->Press();
    EXPECT_EQ(CurrentRaceColors().RaceColorTable[4], 0);

    map.cmdClose->Press();
    EXPECT_FALSE(frmOptionMap::IsLoaded());
    EXPECT_EQ(OpenState(Screen::MapOptions), ScreenState::Unloaded);
}

TEST_F(Options, PaletteDeliversToTheChartPanelOnlyWhileTheChartIsOpen) {
    std::vector<int> delivered;
    // The replacement records into the vector, which is declared first and therefore outlives the
    // object held here.
    auto chartColour = test::Override(&chart::SetPlanetColour, [&](std::int16_t colour) { delivered.push_back(colour); });
    CurrentPreferences().SoundSwitch = -1;

    frmColor& palette = frmColor::Default();
    palette.Tag = kPaletteForChartPanel;
    palette.Form_MouseDown(100, 8 + 16 * 3 + 3);  // chart closed: nothing delivered
    EXPECT_TRUE(delivered.empty());
    SetOpen(Screen::Chart, ScreenState::Open);
    palette.Form_MouseDown(5, 8 + 16 * 3 + 3);  // on the left limit: nothing
    palette.Form_MouseDown(100, 8 + 16 * 3 + 3);
    EXPECT_EQ(delivered, std::vector<int>{3});
    // Three presses but one sound: the press with the chart closed and the one on the limit stay
    // silent. The chart panel uses slot 13, where map options use slot 12.
    EXPECT_EQ(audio.played, std::vector<std::string>{"s13.wav"});

    // With "Close after pick" the palette unloads, keeping the typed names.
    palette.chkClose->SetValue(1);
    palette.txtColor(2).SetText("Deep green");
    const std::string name3 = CurrentRaceColors().ColorNameTable[3];
    palette.txtColor(3).SetText("Sky\tblue");  // a pasted control character: refused, the old name stays
    // With the chart closed the next pick delivers nothing, but it must still close the palette.
    SetOpen(Screen::Chart, ScreenState::Unloaded);
    palette.Form_MouseDown(100, 8 + 16 * 3 + 3);
    EXPECT_FALSE(frmColor::IsLoaded());
    EXPECT_EQ(delivered.size(), 1u);
    // Names are padded with spaces to 40 characters: 10 typed and 30 added.
    EXPECT_EQ(CurrentRaceColors().ColorNameTable[2], "Deep green" + std::string(30, ' '));
    EXPECT_EQ(CurrentRaceColors().ColorNameTable[3], name3);
    EXPECT_EQ(Shell().ClosePaletteAfterPick, 1);
    EXPECT_EQ(OpenState(Screen::Palette), ScreenState::Unloaded);
    EXPECT_EQ(frmColor::Default().chkClose->Value(), 1);  // remembered while the program runs
}

TEST_F(Options, EveryTextSizeCaptionFitsBesideItsBar) {
    frmOptions& options = frmOptions::Default();
    options.Show();
    // The six labels share one object name, and the loop relies on their order matching that of
    // the bars.
    const QList<QLabel*> labels = options.findChildren<QLabel*>(QStringLiteral("lblText"));
    ASSERT_EQ(labels.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const QLabel& label = *labels[i];
        SCOPED_TRACE(label.text().toStdString());
        EXPECT_TRUE(platform::CaptionFits(label));
        const QRect bar = options.hsbText(i).geometry();
        EXPECT_LT(label.geometry().right(), bar.left());
        // QRect::right() is the last pixel inside the bar, so one is added to get its edge.
        EXPECT_EQ(bar.right() + 1, platform::TwipsToPixels(1560 + 2500));  // the bars keep their right end
    }
}

TEST_F(Options, PaletteLooksAsLaidOutAndItsCloseOnlyHides) {
    CurrentRaceColors().ColorNameTable[5] = "Magenta" + std::string(33, ' ');
    frmColor& palette = frmColor::Default();
    // No Show() was called: loading the palette through Default() already makes it visible.
    EXPECT_TRUE(palette.isVisible());
    EXPECT_EQ(palette.Caption(), "Colors");
    for (int c : {0, 5, 15}) {
        EXPECT_EQ(palette.txtColor(c).geometry(), QRect(264, 8 + 16 * c, 200, 19));
    }
    EXPECT_EQ(palette.txtColor(5).text(), QString::fromStdString(CurrentRaceColors().ColorNameTable[5]));
    const QImage image = palette.grab().toImage();
    EXPECT_EQ(QColor(image.pixel(100, 8 + 16 * 9 + 10)), platform::ConsoleColor(9));
    EXPECT_EQ(QColor(image.pixel(5, 8 + 16 * 9 + 10)), platform::ConsoleColor(15));  // outline

    palette.txtColor(1).SetText("Navy");
    palette.cmdClose->Press();
    EXPECT_TRUE(frmColor::IsLoaded());
    EXPECT_FALSE(palette.isVisible());
    // A palette hidden by its close button still counts as open, and stays loaded with the typed
    // names.
    EXPECT_EQ(OpenState(Screen::Palette), ScreenState::Open);
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
    EXPECT_EQ(palette.txtColor(1).text(), "Navy");
}

}  // namespace
}  // namespace vk
