#include <QApplication>
#include <QImage>
#include <QLocalSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "chart/ui/frmChart.h"
#include "chart/ui/frmChartPan.h"
#include "combat/ui/combat_windows.h"
#include "messages/ui/frmReadMess.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmSurvey.h"
#include "shell/race_summary.h"
#include "support/ui/layout_checks.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/sound.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/race_link.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/frmbutbar.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/gen_record.h"
#include "store/host_settings.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "support/temp_dir.h"
#include "support/ui/help_recorder.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/universe_builder.h"
#include "tools/ui/search_windows.h"

namespace vk {
namespace {

// The stream is a temporary, so it is flushed and closed before the function returns and the file
// can be read back at once. An existing file of that name is replaced.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

// A race of the small universe, loaded, with its status, message and combat
// files and the race pictures, and the race window shown and filled.
class RaceWindowTest : public ::testing::Test {
protected:
    // The names carry markup on purpose: a label that took them as rich text would lose the tags,
    // and the tests expect them letter for letter. The arrays here are indexed by race number,
    // unlike the scores in SetUp, which start at 0.
    static test::Universe MakeUniverse() {
        test::Universe u = test::Universe::Small(3);
        u.spec.raceFull[3] = "The <b>Solar</b> Federation";
        u.spec.raceAdjective[3] = "Fed<i>";
        u.spec.raceAdjective[7] = "Borg";
        return u;
    }

    // The order matters: program state is cleared first, the universe is loaded, the files are
    // written, and only then is the race window opened, because it shows what it finds in them.
    // The screens are loaded before the shell state is reset, so a test starts with those forms in
    // memory but with the shell counting them as not open.
    void SetUp() override {
        test::ResetProgramState();
        loaded_ = std::make_unique<test::LoadedUniverse>(MakeUniverse());
        // Gives each race the same kind, 1, so the results do not depend on a real lookup. The one
        // in force before is kept for TearDown.
        previousKinds_ = SetRaceKindLookup([](std::int16_t) -> std::int16_t { return 1; });
        Session& session = CurrentSession();
        session.pictureFolder = loaded_->programFolder() / "bmp";
        std::filesystem::create_directories(session.pictureFolder);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Only this one picture is written. That leaves one image of the window with a file to
        // load and the other without, and the first test checks both cases.
        picture.save(QString::fromStdString((session.pictureFolder / "qrx22.bmp").string()), "BMP");
        session.currentTurnNumber = 42;

        GenRecord gen;
        // Entry 2 is race 3, as the scores count from 0. The expected figures fit 10 points for a
        // planet or a warship, 1 for a freighter and 120 for a starbase: 120 + 30 + 5 + 240 = 395,
        // and for race 7, 3000 + 30000 = 33000.
        gen.Scores[2] = {.Planets = 12, .WarShips = 3, .Freighters = 5, .Starbases = 2};   // race 3: 395
        gen.Scores[6] = {.Planets = 300, .WarShips = 0, .Freighters = 0, .Starbases = 250}; // race 7: 33000
        Bytes bytes(kGenRecordSize);
        EncodeGen(gen, bytes);
        WriteFile(loaded_->gameFolder() / "GEN3.DAT", bytes);
        // Each of these two files holds just a 16-bit count, low byte first: 2 recordings here and
        // 1 message below. The window's labels are checked against these numbers.
        WriteFile(loaded_->gameFolder() / "VCR3.DAT", Bytes{2, 0});
        WriteFile(loaded_->gameFolder() / "MDATA3.DAT", Bytes{1, 0});
        // The start-up window loads the three screens once for the run.
        Shell().Dialog.PickedId = kPickedIdScreenOpening;
        frmShip::Default();
        frmPlanet::Default();
        frmSbase::Default();
        // Drops the opening mark set above together with whatever loading the screens left in the
        // shell, so that open flags and dialog fields start from their defaults.
        Shell() = ShellState{};
        // A socket of this test's own, so that test programs running side by side do not meet.
        qputenv(kLinkPathVariable, QByteArray::fromStdString((loaded_->programFolder() / "link" / "race").string()));

        race_ = &frmRace::Default();
        race_->Show();
        shell::ShowRaceSummary();
        test::ProcessEvents();
    }

    // The windows go before the universe, because unloading the race window writes the preferences
    // into the game folder that belongs to it. The default instances are unloaded by class and not
    // through race_, which no longer points to a window in tests that closed it.
    void TearDown() override {
        UnloadRaceWindows();
        frmRace::UnloadDefault();
        frmbutbar::UnloadDefault();
        frmRacePick::UnloadDefault();
        // Forms that are still loaded are hidden, not destroyed, so they may live on into the next
        // test; hiding them keeps a later visibility check from seeing a leftover window.
        for (platform::Form* form : platform::LoadedForms()) form->Hide();
        test::ProcessEvents();
        SetRaceKindLookup(previousKinds_);
        loaded_.reset();
    }

    // No timer ticks by itself during a test (the race window's and the
    // chart's included): the tests give the ticks they need.
    platform::HandClock hand_;
    // Owns the loaded game and its folders. It is held by pointer so that TearDown can choose the
    // moment it goes.
    std::unique_ptr<test::LoadedUniverse> loaded_;
    // Not owned: it is the default instance of the form, and it dangles once a test has left the
    // window by Escape or by a pasted BOO.
    frmRace* race_ = nullptr;
    RaceKindLookup previousKinds_;
};

// The board is sorted by score, so race 7 with 33000 stands in row 1 above race 3 with 395. The
// totals add both rows: 33395 points, 312 planets, 252 bases, and 3 warships with 5 freighters
// make 8 ships.
TEST_F(RaceWindowTest, ShowsTheRaceItsPicturesScoreBoardAndCounts) {
    frmRace& w = *race_;
    EXPECT_EQ(w.Caption(), "Version 3.6.63");
    EXPECT_EQ(w.lblName(0).text(), "The <b>Solar</b> Federation");
    EXPECT_EQ(w.lblName(0).textFormat(), Qt::PlainText);
    EXPECT_TRUE(w.imgLeader->HasPicture());
    EXPECT_FALSE(w.imgSim->HasPicture());  // qrx21.bmp is missing: the image keeps what it shows

    EXPECT_EQ(w.lblName(1).text(), "Borg");
    EXPECT_EQ(w.lblScore(1).text(), "33000");  // beyond 16 bits
    EXPECT_EQ(w.lblPlan(1).text(), "300");
    EXPECT_EQ(w.lblBase(1).text(), "250");
    EXPECT_EQ(w.lblName(2).text(), "Fed<i>");
    EXPECT_EQ(w.lblScore(2).text(), "395");
    EXPECT_EQ(w.lblWar(2).text(), "3");
    EXPECT_EQ(w.lblFre(2).text(), "5");
    EXPECT_EQ(w.lblTScore->text(), " 33395");
    EXPECT_EQ(w.lblTPlanets->text(), " 312");
    EXPECT_EQ(w.lblTBases->text(), " 252");
    EXPECT_EQ(w.lblTWAR->text(), " 3");
    EXPECT_EQ(w.lblTFreighters->text(), " 5");
    EXPECT_EQ(w.lblTShips->text(), " 8");
    EXPECT_EQ(w.lblTurnNumber->text(), "42");

    EXPECT_TRUE(w.lblMess->isVisible());
    EXPECT_EQ(w.lblMess->text(), " 1 message for you ");
    EXPECT_EQ(w.lblVCR->text(), " 2 Visual Combat Recordings ");
    EXPECT_TRUE(w.cmdRead->isEnabled());
    EXPECT_TRUE(w.cmdShip->isEnabled());
    EXPECT_TRUE(w.cmdPlanet->isEnabled());
    EXPECT_TRUE(w.cmdBase->isEnabled());
    EXPECT_TRUE(frmbutbar::Default().cmdSBase->isEnabled());
    // isVisibleTo asks whether the button would show if the window did, so the check looks at the
    // button's own state and not at whether the window is on screen.
    for (auto* tool : {w.cmdRivlet, w.cmdTALLYX, w.cmdRAW}) EXPECT_FALSE(tool->isVisibleTo(&w));
}

// The presses share one run without closing anything in between, so the order of the table counts:
// the starbase button comes after the planet button, and the checks after the loop rely on that.
TEST_F(RaceWindowTest, EveryButtonOpensItsWindow) {
    // One row: the button as a member pointer, the form it must load, and the entry of
    // ScreenOpenFlags with the value expected there. The rows for frmAuto and frmOptions name
    // entry 0 and expect it to stay 0.
    struct Case {
        platform::CommandButton* frmRace::*button;
        const char* window;
        int flag;
        std::int16_t flagValue;
    };
    const Case cases[] = {
        {&frmRace::cmdShip, "frmShip", 5, 1},        {&frmRace::cmdPlanet, "frmPlanet", 1, 1},
        {&frmRace::cmdBase, "frmSbase", 6, 1},       {&frmRace::cmdChart, "frmChartPan", 7, 1},
        {&frmRace::cmdFind, "frmFind", 15, 1},       {&frmRace::cmdAuto, "frmAuto", 0, 0},
        {&frmRace::cmdRead, "frmReadMess", 16, 1},   {&frmRace::cmdWrite, "frmSendMess", 17, 1},
        {&frmRace::cmdVCR, "frmVCR", 18, 1},         {&frmRace::cmdOptions, "frmOptions", 0, 0},
    };
    std::int16_t planetShown = 0;
    for (const Case& c : cases) {
        (race_->*c.button)->Press();
        test::ProcessEvents();
        // The planet has to be noted right here, while the planet screen has just opened, because
        // the starbase press in the next round makes another planet current.
        if (c.button == &frmRace::cmdPlanet) {
            EXPECT_EQ(frmPlanet::Default().vsbPlanet->Value(), CurrentRecords().CurrentPlanetId);
            planetShown = CurrentRecords().CurrentPlanetId;
        }
        const platform::Form* window = FindLoadedForm(c.window);
        ASSERT_NE(window, nullptr) << c.window;
        EXPECT_TRUE(window->isVisible()) << c.window;
        EXPECT_EQ(Shell().ScreenOpenFlags[c.flag], c.flagValue) << c.window;
    }
    EXPECT_TRUE(frmChart::Default().isVisible());
    EXPECT_EQ(Shell().ChartRedrawPending, 1);  // a redraw was asked for
    EXPECT_EQ(frmReadMess::Default().ReaderMode, 1);  // its cmdRefresh was pressed: the category list
    EXPECT_TRUE(frmReadMess::Default().lstMess->isVisible());
    EXPECT_GT(CurrentRecords().CurrentPlanetId, 0);
    // The starbase screen has made its base's planet current since, and the
    // open planet screen has followed it.
    EXPECT_NE(CurrentRecords().CurrentPlanetId, planetShown);
    EXPECT_EQ(frmPlanet::Default().vsbPlanet->Value(), CurrentRecords().CurrentPlanetId);
}

// The screen procedures are replaced by recorders, so the test sees the exact sequence of calls
// each button makes and none of their drawing. The returned objects are kept in named locals so
// that the replacements stay in force through the presses.
TEST_F(RaceWindowTest, ScreenOpenersKeepTheirOrderAndFlags) {
    std::vector<std::string> calls;
    // Makes a recorder for procedures whose arguments do not matter. The list is captured by
    // reference, the text by value, since the inner function outlives the call that made it.
    const auto record = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    // Notes the picked id at the moment of the refresh. The expected 0 shows that no opening mark
    // is left in the dialog state by then.
    auto refreshShip = test::Override(&ships::RefreshShipScreen, [&] {
        calls.push_back("RefreshShipScreen:" + std::to_string(Shell().Dialog.PickedId));
    });
    auto drawShip = test::Override(&ships::DrawShipScanMap, record("DrawShipScanMap"));
    auto navigation = test::Override(&ships::ShowShipNavigation, record("ShowShipNavigation"));
    // Two entries come from one call: the first is the visibility of cmdLoadTorp as found on
    // entry, which proves that the button was set before this procedure ran. The expected 0 means
    // that it was hidden.
    auto loadButton = test::Override(&ships::checkIfLoadButtonMaybeEnabled, [&] {
        calls.push_back(frmShip::Default().cmdLoadTorp->isHidden() ? "setButtonLoadTorps:0" : "setButtonLoadTorps:1");
        calls.push_back("checkIfLoadButtonMaybeEnabled");
    });
    auto refreshPlanet = test::Override(&planets::RefreshPlanetScreen, record("RefreshPlanetScreen"));
    auto drawPlanet = test::Override(&planets::DrawPlanetScanMap, record("DrawPlanetScanMap"));
    auto describe = test::Override(&planets::DescribePlanetPoint, record("DescribePlanetPoint"));

    race_->cmdShip->Press();
    race_->cmdShip->Press();  // refreshed every time
    race_->cmdPlanet->Press();
    race_->cmdPlanet->Press();  // the second only gives the focus
    const std::vector<std::string> ship = {"setButtonLoadTorps:0", "checkIfLoadButtonMaybeEnabled", "RefreshShipScreen:0",
                                           "DrawShipScanMap", "ShowShipNavigation"};
    // The ship sequence of five is expected twice and the planet sequence of three once, 13
    // entries in all, because a second press refreshes the ship screen but leaves an open planet
    // screen alone.
    std::vector<std::string> expected = ship;
    expected.insert(expected.end(), ship.begin(), ship.end());
    expected.insert(expected.end(), {"RefreshPlanetScreen", "DrawPlanetScanMap", "DescribePlanetPoint"});
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Open);
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);

    race_->cmdChart->Press();
    // The first press has already asked for a redraw, so the mark is cleared; only then does a 1
    // afterwards prove that the second press asked again.
    Shell().ChartRedrawPending = 0;
    race_->cmdChart->Press();  // open already: the panel comes forward and the chart redraws
    EXPECT_EQ(Shell().ChartRedrawPending, 1);
}

// Takes the planet records away from the race's own bases, so that no starbase is left to show.
// The press must then leave the screen closed and its state untouched.
TEST_F(RaceWindowTest, StarbaseButtonWritesTheCurrentStarbaseAndStopsWithoutOne) {
    RaceTables& tables = CurrentRaceTables();
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        if (tables.planets[id].BaseRecordIndex > 0 && tables.planets[id].Owner == 3) tables.planets[id].PlanetRecordIndex = 0;
    }
    race_->cmdBase->Press();
    // IsLoaded is asked first because Default() loads the form when there is none, and the check
    // itself must not create the window.
    EXPECT_FALSE(frmSbase::IsLoaded() && frmSbase::Default().isVisible());
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Unloaded);
}

// The keys go to the race window one after another, with the screens they open left standing. The
// L key comes last because it hides the race window in favour of the button bar.
TEST_F(RaceWindowTest, KeysPressTheirButtonsAndDisabledScreensIgnoreTheirKey) {
    // The key has to respect the button's enabled state: with cmdShip disabled, S must not open
    // the screen by a way round the button.
    race_->cmdShip->setEnabled(false);
    test::TypeKey(*race_, Qt::Key_S, "s");
    EXPECT_EQ(OpenState(Screen::Ship), ScreenState::Unloaded);
    test::TypeKey(*race_, Qt::Key_W, "W");  // upper case counts as lower case
    EXPECT_EQ(OpenState(Screen::MessageEditor), ScreenState::Open);
    test::TypeKey(*race_, Qt::Key_Asterisk, "*");
    EXPECT_EQ(OpenState(Screen::Finder), ScreenState::Open);
    test::TypeKey(*race_, Qt::Key_V, "v");
    EXPECT_EQ(OpenState(Screen::CombatPlayer), ScreenState::Open);
    test::TypeKey(*race_, Qt::Key_Z, "z");
    EXPECT_EQ(OpenState(Screen::Chart), ScreenState::Open);
    test::TypeKey(*race_, Qt::Key_P, "p");
    EXPECT_EQ(OpenState(Screen::Planet), ScreenState::Open);
    test::HelpTopicRecorder help;
    test::TypeKey(*race_, Qt::Key_H, "h");
    EXPECT_EQ(help.topics, std::vector<std::int32_t>{60});
    test::TypeKey(*race_, Qt::Key_L, "l");
    test::ProcessEvents();
    EXPECT_TRUE(frmbutbar::Default().isVisible());
    EXPECT_FALSE(race_->isVisible());
}

TEST_F(RaceWindowTest, EscapeGoesBackToTheRaceListAndSavesThePlace) {
    race_->Move(1500, 1200, 9000, 7000);
    test::ProcessEvents();
    // The width is read back after the move and compared with the saved one, so the test does not
    // assume that the window got exactly the 9000 it asked for.
    const int width = race_->Width();
    test::TypeKey(*race_, Qt::Key_Escape, QString(QChar(27)));
    test::ProcessEvents();
    EXPECT_FALSE(frmRace::IsLoaded());
    EXPECT_TRUE(frmRacePick::Default().isVisible());
    // Leaving the window stores its place in the preferences, and the file written from them is
    // checked below by its size.
    const WindowSlot& slot = CurrentPreferences().WindowPlacement[kSlotRace];
    EXPECT_EQ(slot.Left, 1500);
    EXPECT_EQ(slot.Top, 1200);
    EXPECT_EQ(slot.Width, width);
    EXPECT_EQ(slot.State, kWindowNormal);
    EXPECT_EQ(frmShip::Default().lblName->text(), "Unknown");
    // The preferences were written as the window unloaded.
    EXPECT_EQ(std::filesystem::file_size(loaded_->gameFolder() / "PREF3.DAT"), kPreferencesFileSize);
}

// The dialog is replaced by a function that just returns the result under test, so only the
// handling of the result runs. Result 5 stands for a value without a notice.
TEST_F(RaceWindowTest, PasswordResultsShowTheirNoticeAtTheWindowsCorner) {
    struct Case {
        std::int16_t result;
        const char* notice;  // nullptr: no warning
    };
    const Case cases[] = {
        {0, "Password remains the same"},
        {1, "Password has been changed\rIt will take effect next turn"},
        {2, "Password has been removed\rThere will be no password next turn"},
        {5, nullptr},
    };
    for (const Case& c : cases) {
        auto dialog = test::Override(&shell::AskNewPassword, [&] { return static_cast<shell::PasswordChange>(c.result); });
        // A marker text: if it is still there after the press, no notice was written.
        Shell().Dialog.DialogText = "none";
        bool shown = false;
        // Queued before the press, so that it can run from an event loop while the notice is up
        // and close it. For result 5 no notice comes, the wait runs out and shown stays false.
        QMetaObject::invokeMethod(qApp, [&] {
            test::WaitFor([] { return frmWarning::IsLoaded() && frmWarning::Default().isVisible(); }, 500);
            shown = frmWarning::IsLoaded() && frmWarning::Default().isVisible();
            if (shown) {
                EXPECT_EQ(frmWarning::Default().Left(), race_->Left());
                frmWarning::Default().cmdClose->Press();
            }
        }, Qt::QueuedConnection);
        race_->cmdPassword->Press();
        // Runs the queued function if the press itself did not run any events; it writes to the
        // local variable shown, so it must be finished before this round ends.
        test::ProcessEvents();
        EXPECT_EQ(shown, c.notice != nullptr) << c.result;
        EXPECT_EQ(Shell().Dialog.DialogText, c.notice ? c.notice : "none") << c.result;
    }
}

// One use of the race window's password command: the entries typed into the
// dialog, each followed by Return, and then Cancel when `cancel` is set; the
// notice that follows is closed. Gives the prompt shown before each entry.
std::vector<std::string> UsePasswordCommand(frmRace& race, const std::vector<std::string>& entries, bool cancel) {
    std::vector<std::string> prompts;
    // Both this and the handler for the notice are set up before the button is pressed, because
    // the press may not return until the dialog is closed.
    test::WhenModal<frmNewPass>([](frmNewPass& dialog) { return dialog.isVisible(); }, [&](frmNewPass& dialog) {
        for (const std::string& entry : entries) {
            // The prompt is read before typing, as Return moves the dialog on to its next prompt.
            // Two entries therefore give two prompts, and one entry followed by Cancel gives one.
            prompts.push_back(dialog.lblPassword->Caption().toStdString());
            for (const char c : entry) test::TypeChar(dialog, c);
            test::PressKey(dialog, Qt::Key_Return);
            test::ProcessEvents();
        }
        if (cancel) {
            dialog.cmdCancel->Press();
        } else if (dialog.isVisible()) {
            // Reports the failure and still closes the dialog, so that a dialog asking for too
            // many entries fails the test instead of holding it up.
            ADD_FAILURE() << "the dialog still asks after " << entries.size() << " entries";
            dialog.cmdCancel->Press();
        }
    });
    test::WhenShown<frmWarning>([](frmWarning& warning) { warning.cmdClose->Press(); });
    race.cmdPassword->Press();
    test::ProcessEvents();
    return prompts;
}

// Every use of the password command starts at the first prompt and takes
// two entries, also after a use that was cancelled at the confirmation.
TEST_F(RaceWindowTest, EveryUseOfThePasswordDialogStartsAtTheFirstPrompt) {
    const std::filesystem::path gen = loaded_->gameFolder() / "GEN3.DAT";
    const std::vector<std::string> twoPrompts{"Enter New Password", "Confirm NEW Password"};
    EXPECT_EQ(UsePasswordCommand(*race_, {"Abc", "Abc"}, false), twoPrompts);
    EXPECT_EQ(Shell().Dialog.DialogText, "Password has been changed\rIt will take effect next turn");
    // The password is read back from the file and compared in its stored form, so the check covers
    // both the dialog's result and the writing of the record.
    EXPECT_EQ(DecodeGen(test::ReadFile(gen)).NewPassword, StoredPasswordForm("Abc"));

    EXPECT_EQ(UsePasswordCommand(*race_, {"Xyz", "Xyz"}, false), twoPrompts) << "used again";
    EXPECT_EQ(DecodeGen(test::ReadFile(gen)).NewPassword, StoredPasswordForm("Xyz"));

    // The whole file is kept, so the next check finds any byte that a cancelled use changed, not
    // just a changed password.
    const Bytes stored = test::ReadFile(gen);
    EXPECT_EQ(UsePasswordCommand(*race_, {"Half"}, true), std::vector<std::string>{"Enter New Password"});
    EXPECT_EQ(Shell().Dialog.DialogText, "Password remains the same");
    EXPECT_EQ(test::ReadFile(gen), stored) << "cancelled half-way";

    // The use before this one stopped between the two prompts. If the dialog remembered that first
    // entry, this use would open at the confirmation and the list of prompts would differ.
    EXPECT_EQ(UsePasswordCommand(*race_, {"Qrs", "Qrs"}, false), twoPrompts) << "after a cancelled use";
    const GenRecord after = DecodeGen(test::ReadFile(gen));
    EXPECT_EQ(after.NewPasswordFlag, 13);
    EXPECT_EQ(after.NewPassword, StoredPasswordForm("Qrs"));
}

// At a text size of 100 the normal size is the design's, 10890 by 8820. The buttons' font is
// compared with the function that computes it from the inner size, while the score board's labels
// stay at 8.25 points.
TEST_F(RaceWindowTest, NormalSizeAndRelayoutScaleTheButtonsText) {
    CurrentPreferences().WindowScalePercents[1] = 100;
    race_->cmdResize->Press();  // the first press in a run may only arm the re-layout
    race_->cmdNorm->Press();
    test::ProcessEvents();
    EXPECT_EQ(race_->Width(), 10890);
    EXPECT_EQ(race_->Height(), 8820);
    const double expected = RaceWindowFontPoints(race_->ScaleWidth(), race_->ScaleHeight(), 100, false);
    EXPECT_DOUBLE_EQ(race_->cmdShip->font().pointSizeF(), expected);
    EXPECT_DOUBLE_EQ(race_->Label58->font().pointSizeF(), 8.25);  // the board keeps its size
}

TEST_F(RaceWindowTest, LargeTextGrowsTheWindowAndTheBoardWithNoCaptionCut) {
    race_->cmdResize->Press();  // the first press in a run may only arm the re-layout
    CurrentPreferences().WindowScalePercents[1] = 100;
    race_->cmdNorm->Press();
    test::ProcessEvents();
    // Taken at text size 100 as the base for the comparison below, where the text at 200 must be
    // more than one and a half times as large.
    const double normalPoints = race_->cmdShip->font().pointSizeF();
    CurrentPreferences().WindowScalePercents[1] = 200;
    race_->cmdNorm->Press();  // the normal size at this text size
    test::ProcessEvents();
    // The window does not double with the text: its normal size is scaled by 200/150, which gives
    // 14520 by 11760.
    EXPECT_EQ(race_->Width(), static_cast<int>(10890 * 200 / 150.0));
    EXPECT_EQ(race_->Height(), static_cast<int>(8820 * 200 / 150.0));
    EXPECT_GT(race_->cmdShip->font().pointSizeF(), normalPoints * 1.5);
    EXPECT_GT(race_->Label58->font().pointSizeF(), 8.25);  // the score board grew with the window
    // Gathers layout faults over the window's controls, and the message lists them, so a failure
    // names what does not fit.
    const test::Faults faults = test::ControlFaults(*race_);
    EXPECT_TRUE(faults.empty()) << test::Lines(faults);
    // Back to the normal text size, the normal size is the design's again.
    CurrentPreferences().WindowScalePercents[1] = 100;
    race_->cmdNorm->Press();
    test::ProcessEvents();
    EXPECT_EQ(race_->Width(), 10890);
    EXPECT_DOUBLE_EQ(race_->Label58->font().pointSizeF(), 8.25);
}

// Goes from a small size to a large one and back. If each layout started from the places of the
// one before, rounding would pile up and the third round would not match the first.
TEST_F(RaceWindowTest, RelayoutScalesTheControlsFromTheirDesignSizeWithoutDrift) {
    CurrentPreferences().WindowScalePercents[1] = 100;
    race_->cmdResize->Press();  // the first press in a run may only arm the re-layout
    struct Size {
        int width, height;
    };
    std::vector<QRect> placed;
    for (const Size size : {Size{900, 700}, Size{1300, 950}, Size{900, 700}}) {
        race_->resize(size.width, size.height);  // the resize event presses cmdResize
        test::ProcessEvents();
        // The design's inner size is 718 by 561, and places follow from the ratio to it. An inner
        // width of 900 gives a factor of about 1.253, so cmdShip starts near 15 and is about 283
        // wide. The tolerance of 1 allows for rounding to whole pixels.
        const double fx = race_->ScaleWidth() / 718.0;
        const double fy = race_->ScaleHeight() / 561.0;
        EXPECT_EQ(race_->VSElastic1->size(), QSize(race_->ScaleWidth(), race_->ScaleHeight()));
        EXPECT_NEAR(race_->cmdShip->x(), 12 * fx, 1.0);
        EXPECT_NEAR(race_->cmdShip->width(), 226 * fx, 1.0);
        EXPECT_NEAR(race_->cmdHelp->y(), 244 * fy, 1.0);
        placed.push_back(race_->cmdHelp->geometry());
    }
    EXPECT_EQ(placed[2], placed[0]);  // back at the first size: the same places
}

TEST_F(RaceWindowTest, HelpMusicAndOptionsReachTheirProcedures) {
    // Records the help requests and the music the program asks for.
    struct Recorder : AudioOutput, HelpViewer {
        std::vector<std::string> calls;
        void PlayEffect(const std::string&, bool) override {}
        void StartMusic(const std::string& file) override { calls.push_back("music " + file); }
        void StopMusic() override { calls.push_back("stop music"); }
        void Sync(const std::filesystem::path&) override {}
        void Command(const std::filesystem::path& file, std::int32_t command, std::int32_t data) override {
            calls.push_back(file.filename().string() + " " + std::to_string(command) + " " + std::to_string(data));
        }
        void ReportMissing(const std::filesystem::path&) override { calls.push_back("missing"); }
    } recorder;
    // The sound state is program-wide and is about to point at a local object; the copy is put
    // back at the end so that no pointer to the recorder remains.
    const SoundState saved = Sound();
    Sound().Audio = &recorder;
    Sound().Help = &recorder;
    Sound().HelpFile = loaded_->programFolder() / kHelpFileName;
    // The content does not matter, but the file has to exist, so that the request reaches Command
    // and is not reported as missing.
    WriteFile(Sound().HelpFile, Bytes{1});

    race_->cmdHelp->Press();
    race_->cmdVCR->Press();
    frmVCR::Default().cmdClose->Press();  // leaving the combat player stops the music
    // Help arrives as command 1 with topic 60. The list is compared whole, so it also shows that
    // opening the combat player started no music here.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"qrxhelp.chm 1 60", "stop music"}));

    race_->cmdOptions->Press();
    ASSERT_TRUE(frmOptions::IsLoaded());
    EXPECT_TRUE(frmOptions::Default().isVisible());
    frmOptions& options = frmOptions::Default();
    options.hsbSpeed->SetValue(250);
    // The speed bar acts on the race window's timer at once, without the options window being
    // closed.
    EXPECT_EQ(race_->server->Interval(), 250);
    race_->cmdResize->Press();  // the first press in a run may only arm the re-layout
    options.hsbText(0).SetValue(150);  // the race window's text size: laid out again at once
    EXPECT_DOUBLE_EQ(race_->cmdShip->font().pointSizeF(),
                     RaceWindowFontPoints(race_->ScaleWidth(), race_->ScaleHeight(), 150, false));
    Sound() = saved;
}

// The states are set directly and no screen is opened, so the test covers only the timer's choice:
// a screen marked open gets its tick, a hidden one gets none.
TEST_F(RaceWindowTest, TimerTicksTheOpenScreensPictureLoaders) {
    std::vector<std::string> ticks;
    auto ship = test::Override(&ships::UpdateShipPicture, [&](const std::string& path, std::int16_t action) {
        ticks.push_back("ship " + path + std::to_string(action));
    });
    auto planet = test::Override(&planets::UpdatePlanetPicture, [&](const std::string& path, std::int16_t action) {
        ticks.push_back("planet " + path + std::to_string(action));
    });
    auto survey = test::Override(&planets::UpdateSurveyPicture,
                                 [&](const std::string& path, const std::string& name, std::int16_t action) {
                                     ticks.push_back("survey " + path + name + std::to_string(action));
                                 });
    SetOpen(Screen::Ship, ScreenState::Open);
    SetOpen(Screen::Planet, ScreenState::Hidden);
    SetOpen(Screen::Survey, ScreenState::Open);
    // The signal is sent by hand because the test clock lets no timer run by itself.
    Q_EMIT race_->server->Tick();
    // Path, name and action are joined without a gap, so XX2 is a path and name that together read
    // XX, followed by action 2.
    EXPECT_EQ(ticks, (std::vector<std::string>{"ship X2", "survey XX2"}));
}

TEST_F(RaceWindowTest, ALineFromAnotherProcessReachesTheLinkBox) {
    std::vector<QString> lines;
    // Takes the text from the link box at the moment a command would be carried out, and keeps the
    // command itself from running.
    auto pasted = test::Override(&shell::ProcessPastedCommand, [&] { lines.push_back(race_->txtLINK->Text()); });
    const std::string path = race_->LinkServerPath().toStdString();
    ASSERT_FALSE(path.empty());

    // A real second process is used so that the line travels through the socket as it would from
    // another program. The path is fetched beforehand, so the child needs nothing from the window.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was filled with zeros and one byte is held back, so the path stays
        // terminated even when it fills the field.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // The child leaves by _exit in every case, which skips the exit handlers and buffered
        // output it shares with the test program. Code 2 means no connection, 3 an incomplete
        // write.
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(2);
        const char text[] = "NOT 12 first\r\nBOO\n";
        // One is taken off the size to leave out the closing zero byte. The text holds two lines
        // with different endings, CR LF and LF, and neither may show up in the result.
        const bool sent = write(fd, text, sizeof text - 1) == static_cast<ssize_t>(sizeof text - 1);
        close(fd);
        _exit(sent ? 0 : 3);
    }
    int status = 0;
    // The parent handles no events while it waits, yet the child can finish: the system completes
    // the connection and keeps the written bytes until the window's server reads them in the wait
    // below.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(test::WaitFor([&] { return lines.size() == 2; }));
    EXPECT_EQ(lines[0], "NOT 12 first");
    EXPECT_EQ(lines[1], "BOO");

    // Only the user may reach the socket: no rights for the group or others,
    // on the socket and on the folder it lies in.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_uid, getuid());
    // The mask picks out the rights of group and others, so the check passes with whatever rights
    // the owner has.
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

TEST_F(RaceWindowTest, PastedLinesActOnTheShipScreenMessagesAndBack) {
    race_->cmdShip->Press();
    const int current = CurrentRecords().CurrentShipId;
    ASSERT_GT(current, 0);
    char line[80];
    // Fields have fixed widths and no separators: two of 5 for the waypoint offset, six of 3 for
    // ship id, mission, two more numbers, warp and primary enemy, then 3 for the code and 20 for
    // the name. With the 3 letters in front that is 54 characters, which fits the buffer.
    std::snprintf(line, sizeof line, "SS1%5d%5d%3d%3d%3d%3d%3d%3d%-3s%-20s", 10, -20, current, 1, 0, 0, 7, 2, "xyz",
                  "RENAMED");
    race_->txtLINK->SetText(QString::fromLatin1(line));
    // Setting the text carries out the command at once and empties the box, so the results can be
    // checked without running events, and the next line starts from an empty box.
    EXPECT_TRUE(race_->txtLINK->Text().isEmpty());
    frmShip& ship = frmShip::Default();
    // As the screen's refresh shows them; the code as the record, read back, holds it.
    EXPECT_EQ(ship.lblName->text(), "RENAMED             ");
    EXPECT_EQ(ship.lblFcode->text(), " xyz");
    EXPECT_EQ(ship.lblMIssion->text(), QString::fromStdString(" " + ShipMissionName(1)));
    EXPECT_EQ(CurrentRaceTables().ships[current].WaypointDx, 10);

    {
        test::ScriptedMsgBox boxes({platform::MsgAnswer::Ok});
        race_->txtLINK->SetText(QStringLiteral("ORM <b>hello</b>"));
        ASSERT_EQ(boxes.requests().size(), 1u);
        // The prompt must hold the text as sent, tags included.
        EXPECT_EQ(boxes.requests()[0].prompt, "ORM <b>hello</b>");
        race_->txtLINK->SetText(QStringLiteral("SS1 \u4e2d"));  // not single-byte text: refused
        EXPECT_TRUE(race_->txtLINK->Text().isEmpty());
    }
    // Comes last because it closes the race window, after which race_ may not be used.
    race_->txtLINK->SetText(QStringLiteral("BOO"));
    test::ProcessEvents();
    EXPECT_FALSE(frmRace::IsLoaded());
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// A companion program that writes blank and fractional fields: the line is
// read (halves to the even neighbour, a blank field as 0), not dropped.
TEST_F(RaceWindowTest, APastedLineWithBlankAndFractionalFieldsReachesTheShipScreen) {
    race_->cmdShip->Press();
    const int current = CurrentRecords().CurrentShipId;
    ASSERT_GT(current, 0);
    char id[8];
    std::snprintf(id, sizeof id, "%3d", current);
    // The fields have the same widths as in a full line, so the blanks count: five spaces are the
    // vertical offset and three the primary enemy. The name is sent without its padding and still
    // shows filled up to 20 characters.
    const std::string line = std::string("SS1") + "  2.5" + "     " + id + "1.5" + "  0" + "  0" + "6.6" + "   " +
                             "xyz" + "HALVES";
    race_->txtLINK->SetText(QString::fromLatin1(line));
    EXPECT_TRUE(race_->txtLINK->Text().isEmpty());
    frmShip& ship = frmShip::Default();
    EXPECT_EQ(ship.lblName->text(), "HALVES              ");
    EXPECT_EQ(ship.lblMIssion->text(), QString::fromStdString(" " + ShipMissionName(2))) << "1.5 gives 2";
    EXPECT_EQ(CurrentRaceTables().ships[current].WaypointDx, 2) << "2.5 gives 2";
    EXPECT_EQ(CurrentRaceTables().ships[current].WaypointDy, 0) << "a blank field gives 0";
    // Not a half, so 6.6 simply goes to the nearest whole number, 7.
    EXPECT_EQ(CurrentRecords().WorkShip.Warp, 7);
    EXPECT_EQ(CurrentRecords().WorkShip.PrimaryEnemy, 0);
}

TEST_F(RaceWindowTest, StructuresPictureLoadsOnTheThirdTickAndReachesTheSurvey) {
    const auto path = loaded_->programFolder() / "bmp" / "qrx22.bmp";
    frmBuild& build = frmBuild::Default();
    build.Show();
    frmSurvey::Default().Show();
    // The window's timer passes its ticks only to screens marked open, and showing the forms
    // directly does not go through the openers, so both are marked here.
    SetOpen(Screen::Structures, ScreenState::Open);
    SetOpen(Screen::Survey, ScreenState::Open);
    // Announcing a new picture hides the image and starts the count. Two ticks leave it empty, and
    // the third loads the file and shows it here and on the survey screen.
    planets::UpdateBuildPicture(path.string(), kPictureAnnounce);
    EXPECT_FALSE(build.imgPlanet->isVisible());
    Q_EMIT race_->server->Tick();
    Q_EMIT race_->server->Tick();
    EXPECT_FALSE(build.imgPlanet->HasPicture());
    Q_EMIT race_->server->Tick();
    EXPECT_TRUE(build.imgPlanet->HasPicture());
    EXPECT_TRUE(build.imgPlanet->isVisible());
    EXPECT_TRUE(frmSurvey::Default().imgPlanet->HasPicture());
    build.imgPlanet->setVisible(false);
    // The same path again needs no ticks, since that picture is already in the image; it only has
    // to be made visible.
    planets::UpdateBuildPicture(path.string(), kPictureAnnounce);  // already shown: visible at once
    EXPECT_TRUE(build.imgPlanet->isVisible());
}

TEST_F(RaceWindowTest, ScanMapClickFindsTheOwnShipAtThePlanet) {
    CurrentPreferences().LastPlanetShown = 10;  // the screen opens on it
    race_->cmdPlanet->Press();
    frmPlanet& planet = frmPlanet::Default();
    // Gives the map a known size, so that the point 100, 100 used below is its centre, where the
    // shown planet lies.
    planet.PicMap->resize(200, 200);
    const int current = CurrentRecords().CurrentPlanetId;
    const PlanetEntry at = CurrentRaceTables().planets[current];
    bool shipThere = false;
    for (int id = 1; id <= CurrentRaceTables().shipCount; ++id) {
        const ShipEntry& s = CurrentRaceTables().ships[id];
        shipThere = shipThere || (s.X == at.X && s.Y == at.Y && s.Owner == 3);
    }
    // Guards the test's own data: without an own ship at the planet, the checks below would say
    // nothing about the click.
    ASSERT_TRUE(shipThere);  // ship 5 waits at planet 10
    float x = 100, y = 100;
    std::int16_t kind = 1;
    // The coordinates and the kind are passed by reference and come back changed: a point on the
    // map goes in, the position in the universe comes out. The centre must give the planet's own
    // place.
    shell::HandleScanMapClick(x, y, 1, 0, kind);
    EXPECT_EQ(x, at.X);
    EXPECT_EQ(y, at.Y);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(planet.cmdV->isEnabled());
    x = 110;
    y = 100;
    kind = 1;
    // Ten light years east: the planet screen's map settles the right click
    // on the nearest eligible ship, ship 5 at the planet.
    shell::HandleScanMapClick(x, y, 0, 1, kind);
    EXPECT_EQ(x, at.X);
    EXPECT_EQ(y, at.Y);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(planet.cmdV->isEnabled());
    // A pending click mode would mean that the right click still waits for something; 0 shows that
    // it was dealt with inside the call.
    EXPECT_EQ(Openers().scan.ScanClickMode, 0) << "settled";
}

}  // namespace
}  // namespace vk
