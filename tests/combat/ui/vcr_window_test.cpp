// The combat recording player window, driven as a player drives it: the
// list of the turn's battles, picking one, Play, Pause and Stop, the speeds
// and option boxes by their keys, and closing. The replay clock is ticked by
// hand, so nothing depends on timing.
#include <QImage>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/battle.h"
#include "combat/combat_rules.h"
#include "combat/ui/combat_window_fixture.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "shell/ui/shell_ops.h"
#include "shell/sound.h"
#include "support/odd_files.h"
#include "support/ui/override.h"
#include "store/picture_archive.h"
#include "store/preferences.h"
#include "store/race_kinds.h"
#include "store/session.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

class VcrWindowTest : public test::CombatWindowTest {
protected:
    static frmVCR& Open() { return OpenPlayer(); }
    static void Type(frmVCR& w, char c) { CombatWindowTest::Type(w, QString(QChar(c))); }
    static QString Caption(const platform::Label* label) { return label->text(); }
};

TEST_F(VcrWindowTest, ListsTheTurnsBattlesAndStepsThroughOneWithTheDisplayDrawn) {
    frmVCR& w = Open();
    EXPECT_EQ(w.Caption(), "Video Combat Recorder");
    EXPECT_EQ(OpenState(Screen::CombatPlayer), ScreenState::Open);
    ASSERT_EQ(w.lstVCR->ListCount(), 5);
    EXPECT_EQ(w.lstVCR->List(0), "Lancer               versus Hauler              ");
    EXPECT_EQ(w.lstVCR->List(3), "Raider               versus The Planet Homeworld           ");
    EXPECT_FALSE(w.lstVCR->isHidden());
    EXPECT_TRUE(w.optFast->Value());
    EXPECT_EQ(w.chkChatter->Value(), 1);
    EXPECT_EQ(w.chkHitsounds->Value(), 1);
    EXPECT_EQ(w.chkSilly->Value(), 0);
    EXPECT_EQ(w.chkCharge->Value(), 0);
    EXPECT_FALSE(w.timVCR->Enabled() && w.timVCR->Interval() > 0) << "nothing plays before a line is picked";

    w.lstVCR->SetListIndex(0);
    EXPECT_TRUE(w.lstVCR->isHidden()) << "set-up hides the list";
    EXPECT_EQ(Caption(w.side(Side::Left).lblName).trimmed(), "Lancer");
    EXPECT_EQ(Caption(w.side(Side::Right).lblName).trimmed(), "Hauler");
    EXPECT_EQ(Caption(w.side(Side::Left).lblS), " 100 %");
    EXPECT_TRUE(w.side(Side::Left).imgShip->HasPicture());
    EXPECT_TRUE(w.picBattle->side(Side::Left).icon->HasPicture());
    EXPECT_FALSE(Tick(w)) << "the player presses Play";

    w.cmdPlay->Press();
    EXPECT_TRUE(w.timVCR->Enabled());
    EXPECT_EQ(w.timVCR->Interval(), kReplayTickMilliseconds);
    EXPECT_FALSE(w.picBattle->side(Side::Left).icon->isHidden());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tick(w));
    EXPECT_EQ(Caption(w.lblClock), " [ 3 ]");
    EXPECT_FALSE(Caption(w.lblDist).isEmpty());
    EXPECT_EQ(w.Player().State().StepCount, 3);

    // The stars are drawn on the battle area.
    const QImage& surface = w.picBattle->Surface();
    int lit = 0;
    for (int y = 0; y < kBattleAreaHeight; ++y)
        for (int x = 0; x < kBattleAreaWidth; ++x) lit += surface.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_GT(lit, 20);
}

// The replay in the window ends as the headless engine ends the same record,
// at every speed, and shows the end's message.
// A recording file that stands there but cannot be read is named once as
// the player opens, over an empty list; nothing is written or created.
TEST_F(VcrWindowTest, AnUnreadableFileIsNamedOnce) {
    const std::filesystem::path file = CurrentSession().gameFolder / "VCR3.DAT";
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink, test::Odd::HugeSparse};
    test::ForEachOddForm(CurrentSession().gameFolder, file, kForms, [&](test::Odd) {
        const test::ScriptedMsgBox boxes({});
        frmVCR& w = Open();
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].prompt.toStdString().rfind("VCR3.DAT", 0), 0u);
        EXPECT_EQ(w.lstVCR->ListCount(), 0);
        frmVCR::UnloadDefault();
    });
}

TEST_F(VcrWindowTest, ReplayedOutcomeEqualsTheEngines) {
    const std::filesystem::path file = CurrentSession().gameFolder / "VCR3.DAT";
    const CombatRules rules = CombatRulesFromSpecs(CurrentSpecTables(), CurrentRaceKinds(), 3);
    frmVCR& w = Open();
    for (char speed : {'f', 's', 'v'})
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(testing::Message() << "battle " << k << " speed " << speed);
            CombatState headless;
            headless.record = *ReadTurnBattle(file, k + 1);  // as stored: names padded
            ASSERT_TRUE(SetUpBattle(headless, rules));
            PlayBattleToEnd(headless, rules);

            Type(w, 't');  // stop: the list shows again
            ASSERT_FALSE(w.lstVCR->isHidden());
            w.lstVCR->SetListIndex(-1);
            w.lstVCR->SetListIndex(k);
            Type(w, speed);
            Type(w, 'p');
            const int ticks = TickToTheEnd(w);
            const int perStep = speed == 'f' ? 1 : speed == 's' ? 4 : 7;
            EXPECT_EQ(ticks, headless.StepCount * perStep);
            EXPECT_EQ(w.Player().State().record, headless.record);
            EXPECT_EQ(w.Player().State().StepCount, headless.StepCount);
            EXPECT_EQ(w.Player().State().BattleRunning, 0);
            EXPECT_EQ(Caption(w.lblMessage).toStdString(), headless.message);
            EXPECT_FALSE(headless.message.empty());
            EXPECT_TRUE(w.lstVCR->isHidden()) << "the list stays hidden until Pause or Stop";
            w.cmdPlay->Press();
            EXPECT_FALSE(Tick(w)) << "Play after the end starts nothing";
        }
}

TEST_F(VcrWindowTest, PauseStopAndPlayContinueTheSameBattle) {
    frmVCR& w = Open();
    w.lstVCR->SetListIndex(2);
    w.cmdPlay->Press();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Tick(w));
    w.cmdPause->Press();
    EXPECT_FALSE(w.timVCR->Enabled());
    EXPECT_FALSE(w.lstVCR->isHidden());
    EXPECT_TRUE(w.picBattle->side(Side::Left).icon->isHidden());
    EXPECT_FALSE(w.side(Side::Right).lblRace->isHidden());
    w.cmdPlay->Press();
    EXPECT_TRUE(w.lstVCR->isHidden());
    ASSERT_TRUE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 6) << "Play continues where the battle stood";
    w.cmdStop->Press();
    EXPECT_FALSE(Tick(w));
    EXPECT_FALSE(w.lstVCR->isHidden());
    w.cmdPlay->Press();
    ASSERT_TRUE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 7);

    // A slower speed takes effect from the next tick, during the replay too.
    Type(w, 's');
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 7);
    ASSERT_TRUE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 8);
    EXPECT_TRUE(w.optSlow->Value());
    Type(w, 'v');
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 8);
    ASSERT_TRUE(Tick(w));
    EXPECT_EQ(Caption(w.lblClock), " [ 9 ]");
}

// Home brings the race windows forward and is nothing else: the battle list
// with the focus does not move to its first line (which would set that
// battle up in place of the one the player chose).
TEST_F(VcrWindowTest, HomeLeavesTheFocusedBattleListAlone) {
    frmVCR& w = Open();
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    ASSERT_TRUE(test::ActivateWindow(w));
    w.lstVCR->setFocus();
    const int line = w.lstVCR->ListIndex();
    test::PressKey(w, Qt::Key_Home);
    EXPECT_EQ(forward, 1);
    EXPECT_EQ(w.lstVCR->ListIndex(), line);
    EXPECT_FALSE(w.lstVCR->isHidden()) << "no battle was set up";
}

TEST_F(VcrWindowTest, KeysPressTheButtonsAndInvertTheBoxes) {
    CurrentPreferences().SoundSwitch = -1;
    frmVCR& w = Open();
    EXPECT_EQ(w.chkSound->Value(), 1) << "taken from the program's sound switch";
    EXPECT_EQ(w.chkChatter->Value(), 1);
    struct Case {
        char key;
        platform::CheckBox* box;
    };
    const Case cases[] = {{'h', w.chkHitsounds}, {'Y', w.chkSilly}, {'c', w.chkCharge}, {'o', w.chkSound}};
    for (const Case& c : cases) {
        const int before = c.box->Value();
        Type(w, c.key);
        EXPECT_EQ(c.box->Value(), 1 - before) << c.key;
    }
    EXPECT_EQ(CurrentPreferences().SoundSwitch, 0) << "the sound box switches the whole program's sound";
    EXPECT_FALSE(w.Player().HitSoundsChecked());
    EXPECT_TRUE(w.Player().SillyChecked());
    EXPECT_TRUE(w.Player().ShowChargeChecked());
    w.chkSound->click();
    EXPECT_EQ(CurrentPreferences().SoundSwitch, -1);
    w.chkChatter->click();
    EXPECT_FALSE(w.Player().ChatterChecked());
    Type(w, 'v');
    EXPECT_TRUE(w.optVSlow->Value());
    EXPECT_EQ(w.Player().SelectedSpeed(), ReplaySpeed::VerySlow);
    Type(w, 'F');
    EXPECT_EQ(w.Player().SelectedSpeed(), ReplaySpeed::Fast);

    // Return on the list picks the chosen line again.
    w.lstVCR->SetListIndex(1);
    w.cmdPlay->Press();
    ASSERT_TRUE(Tick(w));
    Type(w, 'a');
    EXPECT_FALSE(w.timVCR->Enabled());
    w.lstVCR->setFocus();
    test::TypeKey(w, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w.Player().State().StepCount, 0) << "set up afresh";
    EXPECT_TRUE(w.lstVCR->isHidden());

    Type(w, 'i');
    ASSERT_TRUE(frmSIM::IsLoaded());
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Open);
    Type(w, 'g');
    test::ProcessEvents();
    EXPECT_FALSE(frmVCR::IsLoaded());
    EXPECT_FALSE(frmSIM::IsLoaded()) << "the simulator goes with the player";
    EXPECT_EQ(OpenState(Screen::CombatPlayer), ScreenState::Unloaded);
    EXPECT_EQ(OpenState(Screen::CombatSimulator), ScreenState::Unloaded);
}

TEST_F(VcrWindowTest, EscapeAndTheCloseBoxCloseTheWindow) {
    for (int how = 0; how < 2; ++how) {
        frmVCR& w = Open();
        w.lstVCR->SetListIndex(0);
        w.cmdPlay->Press();
        if (how == 0) test::TypeKey(w, Qt::Key_Escape, QString(QChar(27)));
        else w.close();
        test::ProcessEvents();
        EXPECT_FALSE(frmVCR::IsLoaded()) << how;
        EXPECT_EQ(OpenState(Screen::CombatPlayer), ScreenState::Unloaded) << how;
    }
    frmVCR& again = Open();
    EXPECT_FALSE(again.lstVCR->isHidden()) << "loaded afresh";
    EXPECT_EQ(again.lstVCR->ListCount(), 5);
}

namespace vcr_window_test {

// The names in `folder` whose upper case is `upper`.
std::vector<std::string> NamesInFolder(const std::filesystem::path& folder, const std::string& upper) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::string up = name;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (up == upper) names.push_back(name);
    }
    return names;
}

}  // namespace vcr_window_test

// The picture archive and the picture file it is copied to are found
// whatever the case of their names: both sides' icons show, and the picture
// goes into the file that stands there (TEMP.BMP when none does).
TEST_F(VcrWindowTest, ArchivePicturesShowWhateverTheCaseOfTheNames) {
    const std::filesystem::path program = CurrentSession().programFolder;
    struct Case {
        const char* archive;
        const char* picture;  // a picture file already there, or none
    };
    const Case cases[] = {{"ztvcr.dll", nullptr}, {"ZtVcr.Dll", nullptr}, {"ztvcr.dll", "temp.bmp"},
                          {"ZTVCR.DLL", "Temp.Bmp"}};
    std::string archive = kPictureArchiveName;
    for (const Case& c : cases) {
        std::filesystem::rename(program / archive, program / c.archive);
        archive = c.archive;
        for (const std::string& name : vcr_window_test::NamesInFolder(program, kExtractedPictureName))
            std::filesystem::remove(program / name);
        if (c.picture) test::WriteFile(program / c.picture, Bytes(10, 0));

        frmVCR& w = Open();
        w.lstVCR->SetListIndex(0);
        for (Side s : {Side::Left, Side::Right})
            EXPECT_TRUE(w.picBattle->side(s).icon->HasPicture()) << c.archive << " side " << Index(s);
        const std::string written = c.picture ? c.picture : kExtractedPictureName;
        EXPECT_EQ(vcr_window_test::NamesInFolder(program, kExtractedPictureName), std::vector<std::string>{written})
            << c.archive;
        const Bytes picture = test::ReadFile(program / written);
        EXPECT_TRUE(picture.size() > 10 && picture[0] == 'B' && picture[1] == 'M') << c.archive;
        frmVCR::UnloadDefault();
    }
}

// A record the engine refuses says so and leaves nothing to play.
TEST_F(VcrWindowTest, RefusedRecordLeavesNothingToPlay) {
    std::vector<VcrRecord> battles = test::TurnBattles();
    battles[0].Seed = 500;
    test::WriteVcrFile(CurrentSession().gameFolder / "VCR3.DAT", battles);
    test::ScriptedMsgBox answers({platform::MsgAnswer::Ok});
    frmVCR& w = Open();
    w.lstVCR->SetListIndex(0);
    ASSERT_EQ(answers.requests().size(), 1u);
    w.cmdPlay->Press();
    EXPECT_FALSE(Tick(w));
    EXPECT_EQ(w.Player().State().StepCount, 0);
}

// A tick that arrives while a step runs (here: while a sound plays) is
// dropped: steps never overlap, and the battle ends as the engine ends it.
TEST_F(VcrWindowTest, TickDuringAStepIsDropped) {
    struct TickingAudio : AudioOutput {
        frmVCR* window = nullptr;
        int effects = 0;
        void PlayEffect(const std::string&, bool) override {
            ++effects;
            Q_EMIT window->timVCR->Tick();
        }
        void StartMusic(const std::string&) override {}
        void StopMusic() override {}
    } audio;
    const SoundState saved = Sound();
    for (SlotEntry& slot : Sound().Sounds) slot = {"effect.wav", 1};
    CurrentPreferences().SoundSwitch = -1;
    Sound().Audio = &audio;

    frmVCR& w = Open();
    audio.window = &w;
    w.lstVCR->SetListIndex(0);
    w.cmdPlay->Press();
    const int ticks = TickToTheEnd(w);
    Sound() = saved;

    CombatState headless;
    headless.record = *ReadTurnBattle(CurrentSession().gameFolder / "VCR3.DAT", 1);
    const CombatRules rules = CombatRulesFromSpecs(CurrentSpecTables(), CurrentRaceKinds(), 3);
    ASSERT_TRUE(SetUpBattle(headless, rules));
    PlayBattleToEnd(headless, rules);
    EXPECT_GT(audio.effects, 0);
    EXPECT_EQ(ticks, headless.StepCount) << "one step per tick given";
    EXPECT_EQ(w.Player().State().record, headless.record);
}

TEST_F(VcrWindowTest, HomeBringsTheRaceWindowsForwardAndActivationIsReported) {
    int calls = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++calls; });
    frmVCR& w = Open();
    test::TypeKey(w, Qt::Key_Home, QString());
    EXPECT_EQ(calls, 1);
    Shell().WindowActivatedFlag = 0;
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&w, &activate);
    EXPECT_EQ(Shell().WindowActivatedFlag, 1);
}

// The program reaches the player from the race window and the tool bar.
TEST_F(VcrWindowTest, RaceWindowAndToolBarOpenThePlayer) {
    for (platform::CommandButton* button : {frmRace::Default().cmdVCR, frmbutbar::Default().cmdVCR}) {
        button->Press();
        ASSERT_TRUE(frmVCR::IsLoaded());
        EXPECT_TRUE(frmVCR::Default().isVisible());
        EXPECT_EQ(frmVCR::Default().lstVCR->ListCount(), 5);
        EXPECT_EQ(OpenState(Screen::CombatPlayer), ScreenState::Open);
        frmVCR::Default().cmdClose->Press();
        test::ProcessEvents();
        EXPECT_FALSE(frmVCR::IsLoaded());
    }
}

TEST_F(VcrWindowTest, NoRaceLoadedGivesAnEmptyList) {
    CurrentSession().race = 0;
    frmVCR& w = Open();
    EXPECT_EQ(w.lstVCR->ListCount(), 0);
}

}  // namespace
}  // namespace vk
