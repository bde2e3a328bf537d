// Moving between races as a player does: every window of a race is opened in
// race 1 and closed there with its own Close (or its close box), the player
// goes back to the race list and loads race 2. Nothing of race 1 may be left
// in a window then: no window of race 1 is still loaded, what race 2 types
// lands in race 2's files, and race 1's files stay as they were when it was
// left. The message editor's next turn (a new result unpacked for the same
// race) is the same case in time instead of between races.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/ui/frmChartPan.h"
#include "combat/ui/frmVCR.h"
#include "messages/message_directory.h"
#include "messages/message_editor.h"
#include "messages/outgoing_messages.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "planets/picture_loaders.h"
#include "planets/ui/frmBuild.h"
#include "planets/ui/frmPlanet.h"
#include "planets/ui/planet_screen_ops.h"
#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"
#include "store/gen_record.h"
#include "store/record_access.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/message_builder.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/race_list_shown.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"
#include "support/vcr_builder.h"
#include "tools/ui/frmFind.h"
#include "tools/ui/tool_ops.h"
#include "turns/message_text.h"
#include "turns/unpack.h"

namespace vk {
namespace race_change_test {

namespace fs = std::filesystem;

constexpr int kRaceA = 1;
constexpr int kRaceB = 2;

// The windows the program keeps loaded from one race to the next: the race
// list, the three screens the start-up window loads once for the run (they
// are filled afresh whenever they are shown) and the hidden tool bar (its
// buttons are set at every race load).
const std::set<std::string> kProgramWindows = {"frmRacePick", "frmShip", "frmPlanet", "frmSbase", "frmbutbar"};

// The loaded windows that are not the program's own.
std::vector<std::string> RaceWindowsStillLoaded() {
    std::set<std::string> names;
    for (const platform::Form* form : platform::LoadedForms()) names.insert(form->objectName().toStdString());
    std::vector<std::string> race;
    std::set_difference(names.begin(), names.end(), kProgramWindows.begin(), kProgramWindows.end(),
                        std::back_inserter(race));
    return race;
}

// Every regular file of a folder and its bytes.
std::map<std::string, Bytes> FolderBytes(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = test::ReadFile(entry.path());
    return files;
}

// A race's own files: the stem ends in its number ("SHIP1.DAT", "MESS351.DAT").
bool IsRaceFile(const std::string& name, int race) {
    const std::string stem = fs::path(name).stem().string();
    return !stem.empty() && stem.back() == static_cast<char>('0' + race);
}

std::map<std::string, Bytes> RaceFiles(const fs::path& folder, int race) {
    std::map<std::string, Bytes> files = FolderBytes(folder);
    std::erase_if(files, [race](const auto& file) { return !IsRaceFile(file.first, race); });
    return files;
}

// The names of the files that differ between two looks at a folder.
std::vector<std::string> ChangedFiles(const std::map<std::string, Bytes>& before,
                                      const std::map<std::string, Bytes>& after) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);
    std::vector<std::string> changed;
    for (const std::string& name : names) {
        const auto was = before.find(name), is = after.find(name);
        if (was == before.end() || is == after.end() || was->second != is->second) changed.push_back(name);
    }
    return changed;
}

// The player closes a window: its own Close button when it shows one, else
// its close box.
void CloseAsPlayer(platform::Form& window) {
    for (QPushButton* button : window.findChildren<QPushButton*>(QStringLiteral("cmdClose"))) {
        if (button->isVisibleTo(&window) && button->isEnabled()) {
            button->click();
            test::ProcessEvents();
            return;
        }
    }
    window.close();
    test::ProcessEvents();
}

// Types text into the focused box of a window, key by key.
void TypeText(QWidget& window, const std::string& text) {
    for (const char c : text) {
        const QString character(QChar::fromLatin1(c));
        test::TypeKey(window, static_cast<Qt::Key>(QChar::fromLatin1(c).toUpper().unicode()), character);
    }
}

// A window of the race: how the player opens it (the race is loaded, its
// race window shown, a ship and a planet with a starbase current).
struct RaceWindow {
    const char* form;
    std::function<void(frmRace&)> open;
};

std::vector<RaceWindow> RaceWindows() {
    const auto ship = [] { return CurrentRecords().CurrentShipId; };
    const auto planet = [] { return CurrentRecords().CurrentPlanetId; };
    return {
        {"frmShip", [](frmRace& race) { race.cmdShip->Press(); }},
        {"frmPlanet", [](frmRace& race) { race.cmdPlanet->Press(); }},
        {"frmSbase", [](frmRace& race) { race.cmdBase->Press(); }},
        {"frmChartPan", [](frmRace& race) { race.cmdChart->Press(); }},
        {"frmFind", [](frmRace& race) { race.cmdFind->Press(); }},
        {"frmAuto", [](frmRace& race) { race.cmdAuto->Press(); }},
        {"frmReadMess", [](frmRace& race) { race.cmdRead->Press(); }},
        {"frmSendMess", [](frmRace& race) { race.cmdWrite->Press(); }},
        {"frmVCR", [](frmRace& race) { race.cmdVCR->Press(); }},
        {"frmSIM",
         [](frmRace& race) {
             race.cmdVCR->Press();
             frmVCR::Default().cmdSIM->Press();
         }},
        {"frmOptions", [](frmRace& race) { race.cmdOptions->Press(); }},
        {"frmOptionMap", [](frmRace&) { shell::ShowMapOptions(); }},
        {"frmColor", [](frmRace&) { shell::ShowColourPalette(shell::PaletteFor::ChartPanel); }},
        {"frmVScan", [ship](frmRace&) { ships::ShowVisualScan(ship()); }},
        {"frmWayPoint",
         [](frmRace& race) {
             race.cmdShip->Press();
             frmShip::Default().cmdLongWP->Press();
         }},
        {"frmSurvey", [](frmRace&) { planets::ShowSurvey(); }},
        {"frmTask", [](frmRace&) { tools::ShowTaskWindow(); }},
        {"frmMDetect", [planet](frmRace&) { planets::ShowMineralDetection(planet()); }},
        {"frmNote", [planet](frmRace&) { messages::ShowNoteWindow(planet()); }},
        {"frmNoteS", [ship](frmRace&) { messages::ShowShipNoteWindow(ship()); }},
        {"frmMakeShip",
         [](frmRace& race) {
             race.cmdBase->Press();
             starbases::ShowShipBuildOrder();
         }},
        {"frmBuild",
         [](frmRace& race) {
             race.cmdPlanet->Press();
             planets::OpenStructures();
         }},
    };
}

class RaceChange : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        const test::SlotFolders folders = test::UseSlotFolders(dir_);
        program_ = folders.program;
        game_ = folders.game;
        results_ = dir_.makeDir("results");
        for (const int race : {kRaceA, kRaceB}) WriteRace(race);
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        test::ShowRaceListAsStarted();
    }

    void TearDown() override {
        test::UnloadAllWindows();
        test::ResetProgramState();
    }

    // A race unpacked in the game folder, with a message and two battles.
    void WriteRace(int race) {
        test::DemoUniverse(race).write(game_, program_);
        ASSERT_TRUE(WriteUnpackedFlag(game_, race, 1));
        const std::vector<std::string> messages = {
            test::HostMessage('h', '1', 0, "Race " + std::to_string(race) + " hears the host"),
        };
        test::WriteFile(game_ / IncomingMessageFileName(race), test::IncomingMessageFile(messages, MessageTextShift()));
        const std::vector<VcrRecord> battles = {
            test::ShipBattleRecord(7, test::VcrSideBuilder("Lancer").beams(6, 4).mass(150),
                                   test::VcrSideBuilder("Hauler").owner(2).beams(3, 2).mass(120)),
        };
        test::WriteVcrFile(game_ / ("VCR" + std::to_string(race) + ".DAT"), battles);
    }

    static frmRace& LoadRace(int race) {
        frmRacePick& list = frmRacePick::Default();
        list.cmdRace(race).Press();
        test::ProcessEvents();
        EXPECT_TRUE(frmRace::IsLoaded());
        EXPECT_EQ(CurrentSession().race, race);
        return frmRace::Default();
    }

    // Back to the race list, as the race window's Back button does it.
    static void LeaveRace() {
        frmRace::Default().cmdBack->Press();
        test::ProcessEvents();
        EXPECT_FALSE(frmRace::IsLoaded());
    }

    // The planet with the race's starbase and an own ship made current.
    static void SelectBaseAndShip(frmRace& race) {
        race.cmdBase->Press();
        race.cmdShip->Press();
        ASSERT_GT(CurrentRecords().CurrentShipId, 0);
        ASSERT_GT(CurrentRecords().CurrentPlanetId, 0);
    }

    // The editor's messages as its counter shows them, and a new one typed.
    static std::string EditorPosition() { return frmSendMess::Default().lblNumber->Caption().toStdString(); }
    static void WriteMessage(frmRace& race, const std::string& text) {
        race.cmdWrite->Press();
        frmSendMess& editor = frmSendMess::Default();
        editor.cmdNew->Press();
        editor.activateWindow();
        editor.txtMess->setFocus();
        TypeText(editor, text);
        CloseAsPlayer(editor);
    }

    fs::path OutgoingFile(int race) const { return game_ / OutgoingMessageFileName(race); }
    // Every message of the race's outgoing file, one after the other.
    std::string OutgoingText(int race) const {
        const OutgoingMessageFile file(OutgoingFile(race), MessageTextShift(), false);
        std::string texts;
        for (int k = 1; k <= file.count(); ++k) texts += file.read(k).text + "|";
        return texts;
    }

    platform::HandClock hand_;
    test::TempDir dir_;
    fs::path program_, game_, results_;
};

TEST_F(RaceChange, EveryWindowClosedInOneRaceLeavesWithIt) {
    for (const RaceWindow& window : RaceWindows()) {
        SCOPED_TRACE(window.form);
        frmRace& race = LoadRace(kRaceA);
        SelectBaseAndShip(race);
        window.open(race);
        test::ProcessEvents();
        platform::Form* shown = FindLoadedForm(window.form);
        ASSERT_NE(shown, nullptr) << "not opened";
        ASSERT_TRUE(shown->isVisible());
        CloseAsPlayer(*shown);
        LeaveRace();
        EXPECT_EQ(RaceWindowsStillLoaded(), std::vector<std::string>{}) << "still loaded after the race was left";
        for (int flag = 1; flag < kScreenOpenFlagCount; ++flag)
            EXPECT_GE(Shell().ScreenOpenFlags[static_cast<std::size_t>(flag)], 0) << "entry " << flag;

        const auto raceA = RaceFiles(game_, kRaceA);
        frmRace& next = LoadRace(kRaceB);
        window.open(next);
        test::ProcessEvents();
        LeaveRace();
        EXPECT_EQ(ChangedFiles(raceA, RaceFiles(game_, kRaceA)), std::vector<std::string>{})
            << "race 1's files changed while race 2 was played";
    }
}

// The player leaves with the windows still open: they go all the same (the
// structures window among them, which commits into race 1's planet first).
TEST_F(RaceChange, WindowsLeftOpenLeaveWithTheRace) {
    frmRace& race = LoadRace(kRaceA);
    SelectBaseAndShip(race);
    for (const RaceWindow& window : RaceWindows()) window.open(race);
    test::ProcessEvents();
    LeaveRace();
    EXPECT_EQ(RaceWindowsStillLoaded(), std::vector<std::string>{}) << "still loaded after the race was left";

    const auto raceA = RaceFiles(game_, kRaceA);
    frmRace& next = LoadRace(kRaceB);
    SelectBaseAndShip(next);
    for (const RaceWindow& window : RaceWindows()) window.open(next);
    LeaveRace();
    EXPECT_EQ(ChangedFiles(raceA, RaceFiles(game_, kRaceA)), std::vector<std::string>{});
}

TEST_F(RaceChange, TheNextRaceWritesItsOwnMessagesAndFindsItsOwnObjects) {
    frmRace& first = LoadRace(kRaceA);
    WriteMessage(first, "from one");
    first.cmdFind->Press();
    frmFind& finder = frmFind::Default();
    finder.optOBJ(6).click();  // explosions
    CloseAsPlayer(finder);
    LeaveRace();
    const auto raceA = RaceFiles(game_, kRaceA);
    ASSERT_NE(OutgoingText(kRaceA).find("from one"), std::string::npos);

    frmRace& second = LoadRace(kRaceB);
    second.cmdWrite->Press();
    EXPECT_EQ(EditorPosition(), MessagePositionText(0, 0)) << "race 2 has written nothing yet";
    CloseAsPlayer(frmSendMess::Default());
    WriteMessage(second, "from two");
    second.cmdFind->Press();
    EXPECT_EQ(frmFind::Default().Kind(), FindKind::Ships) << "the finder opens afresh on the ships";
    EXPECT_EQ(frmFind::Default().SelectedId(), 0);
    LeaveRace();

    EXPECT_NE(OutgoingText(kRaceB).find("from two"), std::string::npos) << "race 2's message is in race 2's file";
    EXPECT_EQ(OutgoingText(kRaceB).find("from one"), std::string::npos);
    EXPECT_EQ(ChangedFiles(raceA, RaceFiles(game_, kRaceA)), std::vector<std::string>{})
        << "race 1's files are as race 1 left them";
}

TEST_F(RaceChange, ANewTurnOfTheSameRaceStartsWithNoOldMessage) {
    test::WriteDemoResults(results_);
    frmRace& race = LoadRace(kRaceA);
    WriteMessage(race, "last turn");
    LeaveRace();
    ASSERT_NE(OutgoingText(kRaceA).find("last turn"), std::string::npos);

    ASSERT_TRUE(UnpackRace(UnpackRequest{results_, game_, kRaceA, true}, {}).ok());
    const Bytes unpacked = test::ReadFile(OutgoingFile(kRaceA));
    frmRace& again = LoadRace(kRaceA);
    again.cmdWrite->Press();
    EXPECT_EQ(EditorPosition(), MessagePositionText(0, 0)) << "the new turn has no message yet";
    CloseAsPlayer(frmSendMess::Default());
    LeaveRace();
    EXPECT_EQ(test::ReadFile(OutgoingFile(kRaceA)), unpacked) << "last turn's message is not written again";
}

void SavePicture(const std::string& path) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(path), "BMP"));
}

// The planet screen opened and its picture come: the timer is asleep again.
void OpenPlanetScreenUntilItsPictureCame(frmRace& race) {
    race.cmdPlanet->Press();
    SavePicture(CurrentPictureLoaders().planet.PendingPath);
    for (int tick = 1; tick <= 3; ++tick) Q_EMIT race.server->Tick();
    EXPECT_TRUE(frmPlanet::Default().imgPlanet->HasPicture());
    EXPECT_FALSE(race.server->Enabled()) << "asleep once the planet's picture came";
}

// The race window's picture timer sleeps while no picture waits: it starts
// when a screen announces its picture, the picture comes on the third tick
// after the announcement, as it always did, and the timer stops again. Race
// after race the timer comes up asleep. The structures window opened after
// the planet's picture came, the timer asleep, wakes it for its own picture.
TEST_F(RaceChange, ThePictureTimerRunsOnlyWhileAPictureWaits) {
    struct PictureScreen {
        const char* what;
        int race;
        void (*open)(frmRace&);
        platform::Image& (*image)();
        const std::string& (*pending)();
    };
    const PictureScreen screens[] = {
        {"ship screen", kRaceA, [](frmRace& race) { race.cmdShip->Press(); }, []() -> platform::Image& { return *frmShip::Default().imgShip; },
         []() -> const std::string& { return CurrentPictureLoaders().ship.PendingPath; }},
        {"planet screen", kRaceB, [](frmRace& race) { race.cmdPlanet->Press(); },
         []() -> platform::Image& { return *frmPlanet::Default().imgPlanet; },
         []() -> const std::string& { return CurrentPictureLoaders().planet.PendingPath; }},
        {"structures window", kRaceA,
         [](frmRace& race) {
             OpenPlanetScreenUntilItsPictureCame(race);
             frmPlanet::Default().cmdB->Press();
         },
         []() -> platform::Image& { return *frmBuild::Default().imgPlanet; },
         []() -> const std::string& { return Openers().structures.pendingPath; }},
    };
    InstallPreferenceWindowHooks();  // as the program does at start: the race load applies the options to windows
    for (const PictureScreen& screen : screens) {
        SCOPED_TRACE(screen.what);
        frmRace& race = LoadRace(screen.race);
        platform::Timer& timer = *race.server;
        EXPECT_FALSE(timer.Enabled()) << "asleep after the race load";
        EXPECT_EQ(timer.Interval(), CurrentPreferences().GraphicsServerSpeed);

        screen.open(race);
        ASSERT_TRUE(timer.Enabled()) << "a picture was announced";
        SavePicture(screen.pending());
        platform::Image& image = screen.image();
        EXPECT_FALSE(image.isVisible()) << "hidden until the picture comes";
        for (int tick = 1; tick <= 2; ++tick) {
            Q_EMIT timer.Tick();
            EXPECT_FALSE(image.isVisible()) << "tick " << tick;
            EXPECT_TRUE(timer.Enabled()) << "tick " << tick;
        }
        Q_EMIT timer.Tick();
        EXPECT_TRUE(image.isVisible()) << "the third tick brings the picture";
        EXPECT_TRUE(image.HasPicture());
        EXPECT_FALSE(timer.Enabled()) << "nothing waits any more";
        LeaveRace();
    }
}

}  // namespace race_change_test
}  // namespace vk
