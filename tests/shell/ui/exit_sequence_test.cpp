#include <gtest/gtest.h>

#include <optional>

#include "chart/chart_view.h"
#include "planets/ui/frmPlanet.h"
#include "platform/auto_press.h"
#include "shell/shell_state.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_hooks.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/fatal.h"
#include "store/files.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"
#include "support/ui/override.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "tools/ui/tool_ops.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ProcessEvents;

// A window of another part of the program, known here only by its name and
// the screen it owns.
class NamedWindow : public platform::Form {
public:
    NamedWindow(const QString& name, std::optional<Screen> screen = std::nullopt, std::function<void()> onUnload = {})
        : Form(name), onUnload_(std::move(onUnload)) {
        if (screen) SetScreenOf(*this, *screen);
        Load();
    }

protected:
    void Form_Unload(int&) override {
        if (onUnload_) onUnload_();
    }

private:
    std::function<void()> onUnload_;
};

void UnloadAll() {
    for (platform::Form* form : platform::LoadedForms()) form->Unload();
    ProcessEvents();
}

class ExitSequence : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        loaded = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
        CurrentPreferences() = Preferences{};
        ASSERT_TRUE(WriteUnpackedFlag(loaded->gameFolder(), 3, 1));
        // The start-up window loads the four main windows; it wants its pictures.
        const fs::path program = loaded->programFolder();
        fs::create_directories(program / "bmp");
        test::WriteFile(program / "bmp" / "QRX14.BMP", "BM");
        ProgramSettings().set(kSpecFileSumKey, std::to_string(SpecFileCheckSum(program)));
        frmMain::Default();
    }
    void TearDown() override {
        platform::CancelAutoPress();
        UnloadAll();
        Shell() = ShellState{};
        CurrentPreferences() = Preferences{};
        SetNotifyHooks({});
        SetFatalHandler({});
        ProgramSettings() = Settings{};
        loaded.reset();
    }

    fs::path Game(const std::string& name) const { return loaded->gameFolder() / name; }

    // Selects planet 10 (with its starbase) and ship 5 and changes their
    // working records as the screens would.
    void SelectAndEdit(std::int16_t mines, std::int16_t warp) {
        RecordState& records = CurrentRecords();
        records.CurrentPlanetId = 10;
        ReadPlanet(1);
        records.WorkPlanet.Mines = mines;
        records.CurrentShipId = 5;
        ReadShip(1);
        records.WorkShip.Warp = warp;
        ReadBase(1);
    }

    PlanetRecord PlanetOnFile() const {
        return ReadRecordFile<PlanetRecord>(loaded->gameFolder() / "PDATA3.DAT")->records.at(0);
    }

    std::unique_ptr<test::LoadedUniverse> loaded;
};

TEST_F(ExitSequence, LeavingWritesTheSelectionPreferencesAndSumsOnceThenWaitsForClose) {
    test::EndProgramRecorder ends;
    SelectAndEdit(77, 6);
    CurrentRecords().WorkBase.Defense = 55;
    CurrentRaceTables().ships[5].WaypointDx = 12;
    SetOpen(Screen::Planet, ScreenState::Open);
    frmPlanet::Default().Show();

    CloseRace();

    EXPECT_EQ(PlanetOnFile().Mines, 77);
    EXPECT_EQ(ReadRecordFile<ShipRecord>(Game("SHIP3.DAT"))->records.at(0).Warp, 6);
    EXPECT_EQ(ReadRecordFile<StarbaseRecord>(Game("BDATA3.DAT"))->records.at(0).Defense, 55);
    EXPECT_EQ(CurrentRaceTables().ships[5].WaypointDx, 0);
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), kPreferencesFileSize);
    EXPECT_EQ(fs::file_size(Game("Color3.DAT")), kColorFileSize);
    RandomAccessFile gen;
    ASSERT_TRUE(gen.open(Game("GEN3.DAT")));
    EXPECT_EQ(ReadGenFields(gen, {GenField::PlanetFileSum}).PlanetFileSum, *SumDataFilePair(loaded->gameFolder() / "PDATA3"));
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 0);
    EXPECT_EQ(CurrentRecords().CurrentShipId, 0);
    EXPECT_FALSE(CurrentRecords().slots[DataSlot::Planet].isOpen());

    // The main windows are gone; the planet screen only hidden.
    EXPECT_FALSE(frmMain::IsLoaded() || frmRace::IsLoaded() || frmShip::IsLoaded() || frmSbase::IsLoaded());
    EXPECT_FALSE(frmRacePick::IsLoaded());  // the race window's unload does not bring the race list back
    EXPECT_TRUE(frmPlanet::IsLoaded());
    EXPECT_FALSE(frmPlanet::Default().isVisible());

    // The goodbye window waits for its button.
    ASSERT_TRUE(frmBye::IsLoaded());
    frmBye& bye = frmBye::Default();
    EXPECT_EQ(bye.Caption(), "Bye Bye");
    EXPECT_EQ(bye.lblJunk(1).Caption(), "Quorvane Version 3.6.63 for Windows 32 Bit");
    EXPECT_EQ(bye.Label3->Caption(), "Unloading");
    EXPECT_EQ(bye.cmdBye->Caption(), "&Close");
    EXPECT_EQ(bye.Tag, "Done");
    EXPECT_TRUE(ends.codes().empty());

    // Entering again (the race list's unload) changes nothing and writes nothing.
    CurrentRecords().CurrentPlanetId = 10;
    CurrentRecords().WorkPlanet.Mines = 5;
    CloseRace();
    EXPECT_EQ(PlanetOnFile().Mines, 77);
    EXPECT_TRUE(ends.codes().empty());

    bye.cmdBye->Press();
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

TEST_F(ExitSequence, LeavingTheRaceWindowWritesThePreferencesOnce) {
    test::EndProgramRecorder ends;
    SelectAndEdit(77, 6);
    CurrentPreferences().GraphicsServerSpeed = 250;
    frmRace::Default().cmdBack->Press();  // back to the race list: the race window unloads
    EXPECT_FALSE(frmRace::IsLoaded());
    EXPECT_TRUE(frmRacePick::Default().isVisible());
    EXPECT_EQ(PlanetOnFile().Mines, 77);
    EXPECT_FALSE(CurrentRecords().slots[DataSlot::Planet].isOpen());
    const Bytes written = test::ReadFile(Game("PREF3.DAT"));
    ASSERT_EQ(written.size(), kPreferencesFileSize);
    EXPECT_EQ(written, PackPreferences(CurrentPreferences()));

    CurrentPreferences().GraphicsServerSpeed = 777;  // changed after the race was left
    CloseRace();                                      // the race list's Exit
    EXPECT_EQ(test::ReadFile(Game("PREF3.DAT")), written);
    EXPECT_EQ(frmBye::Default().Tag, "Done");
}

TEST_F(ExitSequence, CloseDuringTheWorkEndsTheProgramWhenTheWorkIsDone) {
    test::EndProgramRecorder ends;
    int pumps = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&] {
        if (pumps++ == 0) frmBye::Default().cmdBye->Press();  // the player presses Close meanwhile
    };
    SetNotifyHooks(hooks);
    CloseRace();
    ASSERT_GT(pumps, 0);
    frmBye& bye = frmBye::Default();
    EXPECT_EQ(bye.Tag, "X");
    EXPECT_EQ(bye.Caption(), "Unloading Vorkand");
    EXPECT_FALSE(bye.isEnabled());
    EXPECT_NEAR(bye.Left(), 0, 15);
    EXPECT_NEAR(bye.Width(), 4500, 15) << "a strip, wide and low";
    EXPECT_NEAR(bye.Height(), 100, 15);
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

// --- a termination signal (log-out, shut-down) ------------------------------------

TEST_F(ExitSequence, ATerminationSignalLeavesTheRaceAsBackAndEndsWithoutWaitingForClose) {
    test::EndProgramRecorder ends;
    SelectAndEdit(77, 6);
    CurrentPreferences().GraphicsServerSpeed = 250;
    frmRacePick::Default();
    ASSERT_TRUE(frmRace::IsLoaded());

    EndOnTerminationSignal();
    EndOnTerminationSignal();  // a second signal changes nothing

    EXPECT_EQ(PlanetOnFile().Mines, 77);
    EXPECT_EQ(ReadRecordFile<ShipRecord>(Game("SHIP3.DAT"))->records.at(0).Warp, 6);
    Preferences onFile;
    EXPECT_EQ(LoadPreferences(onFile, loaded->gameFolder(), 3, ScreenTwips{15360, 11520}), "");
    EXPECT_EQ(onFile.GraphicsServerSpeed, 250);
    RandomAccessFile gen;
    ASSERT_TRUE(gen.open(Game("GEN3.DAT")));
    EXPECT_EQ(ReadGenFields(gen, {GenField::PlanetFileSum}).PlanetFileSum, *SumDataFilePair(loaded->gameFolder() / "PDATA3"));
    EXPECT_FALSE(frmRace::IsLoaded() || frmRacePick::IsLoaded() || frmMain::IsLoaded());
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

// The race window's place and size from this session go into the race's
// preference file, as Back stores them.
TEST_F(ExitSequence, ATerminationSignalStoresTheRaceWindowsPlaceAsBackDoes) {
    test::EndProgramRecorder ends;
    frmRace& race = frmRace::Default();
    race.Show();
    race.Move(1500, 1200, 9000, 7000);
    ProcessEvents();
    const int width = race.Width(), height = race.Height();

    EndOnTerminationSignal();

    Preferences onFile;
    EXPECT_EQ(LoadPreferences(onFile, loaded->gameFolder(), 3, ScreenTwips{15360, 11520}), "");
    EXPECT_EQ(onFile.WindowPlacement[kSlotRace], (WindowSlot{1500, 1200, width, height, kWindowNormal}));
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

// Nobody answers a window at log-out: a file that cannot be written is
// named on standard error instead of in the warning window.
TEST_F(ExitSequence, ATerminationSignalSaysItsWarningsOnStandardError) {
    test::EndProgramRecorder ends;
    InstallWindowHooks();
    std::vector<std::string> warningWindows;
    auto warnings = test::Override(&shell::ShowWarningWindow, [&](const std::string& text) { warningWindows.push_back(text); });
    fs::create_directory(Game("Color3.DAT"));  // cannot be written

    ::testing::internal::CaptureStderr();
    EndOnTerminationSignal();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(warningWindows, std::vector<std::string>{});
    EXPECT_NE(said.find("vorkand: Color3.DAT cannot be written."), std::string::npos) << said;
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), kPreferencesFileSize);
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

TEST_F(ExitSequence, ATerminationSignalDuringTheExitEndsTheProgramWhenTheWorkIsDone) {
    test::EndProgramRecorder ends;
    int pumps = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&] {
        if (pumps++ == 0) EndOnTerminationSignal();
    };
    SetNotifyHooks(hooks);
    CloseRace();
    ASSERT_GT(pumps, 0);
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), kPreferencesFileSize);
    EXPECT_EQ(frmBye::Default().Tag, "") << "Close was not pressed";
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

TEST_F(ExitSequence, ATerminationSignalWithTheFatalErrorWindowUpEndsAtOnceWritingNothing) {
    test::EndProgramRecorder ends;
    frmErr::Default().Show();
    EndOnTerminationSignal();
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), 0u);
    EXPECT_EQ(ends.codes(), std::vector<int>{kFatalExitCode});
}

TEST_F(ExitSequence, AutoExitDoesNotWaitForTheButton) {
    test::EndProgramRecorder ends;
    CurrentPreferences().AutoExitOption = -1;
    CloseRace();
    frmBye& bye = frmBye::Default();
    EXPECT_EQ(bye.Tag, "X");
    EXPECT_EQ(bye.Caption(), "Bye Bye");  // set after the strip's caption
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

TEST_F(ExitSequence, TheCloseKeyAndTheCloseBoxAreTheButton) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        Shell().ExitSequenceStage = 0;
        frmBye::UnloadDefault();
        ProcessEvents();
        test::EndProgramRecorder ends;
        CloseRace();
        frmBye& bye = frmBye::Default();
        if (way == 0) {
            test::TypeChar(bye, 'C');
        } else {
            bye.close();
        }
        EXPECT_EQ(ends.codes(), std::vector<int>{0});
    }
}

TEST_F(ExitSequence, WithoutALoadedRaceNoPreferenceFileIsWritten) {
    test::EndProgramRecorder ends;
    CurrentRaceTables().raceLoaded = 0;
    CloseRace();
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), 0u);  // as the race load left it
    EXPECT_FALSE(fs::exists(Game("Color3.DAT")));
    EXPECT_EQ(frmBye::Default().Tag, "Done");
    EXPECT_TRUE(ends.codes().empty());
}

TEST_F(ExitSequence, EnteredAgainFromAnUnloadHandlerEveryStepRunsOnce) {
    test::EndProgramRecorder ends;
    CurrentPreferences().AutoExitOption = -1;
    int inner = 0;
    new NamedWindow(QStringLiteral("frmFleet"), Screen::Fleet, [&] {
        ++inner;
        CloseRace();  // as the race list's unload does
    });
    int pumps = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&] { ++pumps; };
    SetNotifyHooks(hooks);
    WriteGenChecksums();
    const int pumpsOfOneRun = pumps;
    pumps = 0;
    CloseRace();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(pumps, pumpsOfOneRun);  // the sums are written by one run only
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
}

// Every window of the race goes, shown or hidden by its own Close: a hidden
// window still holds the race's figures. A window still loaded with its
// entry at 0 goes as well.
TEST_F(ExitSequence, UnloadRaceWindowsClosesEveryLoadedRaceWindow) {
    new NamedWindow(QStringLiteral("frmChart"), Screen::Chart);
    new NamedWindow(QStringLiteral("frmVScan"), Screen::VisualScan);
    new NamedWindow(QStringLiteral("frmNote"), Screen::PlanetNote);
    new NamedWindow(QStringLiteral("frmSIM"), Screen::CombatSimulator);
    new NamedWindow(QStringLiteral("frmTask"), Screen::Task);
    frmColor::Default();
    frmOptionMap::Default();
    tools::ShowAutoCommands();
    SetOpen(Screen::Chart, ScreenState::Open);   // chart and its panel
    SetOpen(Screen::VisualScan, ScreenState::Hidden); // visual scan hidden by its Close
    SetOpen(Screen::PlanetNote, ScreenState::Open);   // note
    SetOpen(Screen::CombatSimulator, ScreenState::Open);  // simulator
    SetOpen(Screen::Fleet, ScreenState::Open);  // not reset
    UnloadRaceWindows();
    QStringList left;
    for (platform::Form* form : platform::LoadedForms()) left << form->objectName();
    for (const char* gone :
         {"frmChart", "frmColor", "frmOptionMap", "frmNote", "frmAuto", "frmSIM", "frmVScan", "frmTask"}) {
        EXPECT_FALSE(left.contains(QString::fromLatin1(gone))) << gone;
    }
    for (int flag = 1; flag <= 20; ++flag) EXPECT_EQ(Shell().ScreenOpenFlags[flag], 0);
    EXPECT_EQ(OpenState(Screen::Fleet), ScreenState::Open);
}

// The resource plot's rings and data plot were computed from the race left:
// they go with its windows. The plot choice, the selection, the hyperjump
// rings and the measuring marks stay for the run.
TEST_F(ExitSequence, UnloadRaceWindowsForgetsTheRacesPlotAndNothingElseOfTheChart) {
    ChartState& chart = CurrentChart();
    chart.plot.PlotMode = 2;
    chart.plot.PlotThresholds[1] = 100;
    chart.plot.PlotValue[1] = 40;
    chart.plot.PlotValue[500] = 7;
    chart.plot.dataPlot = {{1500, 1600, 12}};
    chart.view.SelectedPlanetId = 30;
    chart.rings.Add(1500, 1600);
    chart.marks.MarkAX = 1700;
    const ChartState before = chart;
    UnloadRaceWindows();
    EXPECT_EQ(chart.plot.PlotValue, decltype(chart.plot.PlotValue){});
    EXPECT_TRUE(chart.plot.dataPlot.empty());
    EXPECT_EQ(chart.plot.PlotMode, before.plot.PlotMode);
    EXPECT_EQ(chart.plot.PlotThresholds, before.plot.PlotThresholds);
    EXPECT_EQ(chart.view.SelectedPlanetId, 30);
    EXPECT_EQ(chart.rings.HyperCircleX, before.rings.HyperCircleX);
    EXPECT_EQ(chart.marks.MarkAX, 1700);
}

TEST_F(ExitSequence, AFatalStopRunsNoFurtherStepAndWritesNothing) {
    test::EndProgramRecorder ends;
    InstallWindowHooks();
    platform::PressWhenShown("frmErr", "cmdBye");
    SelectAndEdit(77, 6);
    CurrentRecords().WorkPlanet.Id = 20;  // not the selection: ghosting
    int unloads = 0;
    new NamedWindow(QStringLiteral("frmFleet"), Screen::Fleet, [&] { ++unloads; });
    EXPECT_THROW(CloseRace(), FatalStop);
    ASSERT_FALSE(ends.codes().empty());
    EXPECT_EQ(ends.codes().front(), kFatalExitCode);
    EXPECT_EQ(PlanetOnFile().Mines, test::Universe::Small(3).planets.at(0).Mines);
    EXPECT_EQ(unloads, 0);
    EXPECT_FALSE(frmBye::IsLoaded());
    EXPECT_TRUE(frmRace::IsLoaded());
    EXPECT_EQ(fs::file_size(Game("PREF3.DAT")), 0u);
    EXPECT_FALSE(fs::exists(Game("Color3.DAT")));
    // The real program has ended at the fatal stop; here the process goes on into the
    // teardown, whose unloading of the race window would meet the ghosting record again
    // with nobody to answer the fatal window. Nothing is selected any more.
    CurrentRecords().CurrentPlanetId = 0;
    CurrentRecords().CurrentShipId = 0;
}

}  // namespace
}  // namespace vk
