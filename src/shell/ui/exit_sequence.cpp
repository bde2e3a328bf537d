#include "shell/ui/exit_sequence.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "chart/chart_view.h"
#include "shell/shell_state.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmOptionMap.h"
#include "shell/ui/frmOptions.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "tools/ui/tool_ops.h"
#include "store/gen_record.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {
namespace {

enum ExitStage : std::int16_t { kNotBegun = 0, kRunning = 1, kFinished = 2 };

// Windows of other subsystems are found by their screen, so that this works
// for every window however it is built (the chart window takes its panel along).
// The race's own windows, unloaded in this order whenever they are loaded:
// shown, or hidden by their own Close (a hidden window still holds the race's
// lines, messages and workspace, and would show them to the next race).
constexpr Screen kRaceWindows[] = {
    Screen::Chart,         Screen::VisualScan,    Screen::Survey,        Screen::Waypoint,     Screen::Task,
    Screen::MineralDetect, Screen::ShipNote,      Screen::BuildOrder,    Screen::Finder,       Screen::MessageReader,
    Screen::MessageEditor, Screen::CombatPlayer,  Screen::CombatSimulator,
};

template <class Window>
void UnloadIfLoaded() {
    if (Window::IsLoaded()) Window::UnloadDefault();
}

// Unloads a screen's window when it is loaded or its entry says so; the
// entry is cleared either way.
void UnloadScreenIfLoaded(Screen screen) {
    if (IsScreenLoaded(screen) || LoadedScreenWindow(screen)) UnloadScreenWindow(screen);
    MarkUnloaded(screen);
}

void ClearWaypointOffsets() {
    ShipTable& ships = CurrentRaceTables().ships;
    for (int id = 1; id <= kMaxShipId; ++id) {
        ships[static_cast<std::size_t>(id)].WaypointDx = 0;
        ships[static_cast<std::size_t>(id)].WaypointDy = 0;
    }
}

const PlanetEntry* CurrentPlanetEntry() {
    const int id = CurrentRecords().CurrentPlanetId;
    return IsPlanetId(id) ? &CurrentRaceTables().planets[static_cast<std::size_t>(id)] : nullptr;
}

void WriteBackPlanet() {
    const PlanetEntry* planet = CurrentPlanetEntry();
    if (!planet || planet->PlanetRecordIndex <= 0) return;
    WritePlanetRecord(planet->PlanetRecordIndex);
    WriteAutoBuildRecord(CurrentRecords().CurrentPlanetId);
}

void WriteBackShip() {
    const int id = CurrentRecords().CurrentShipId;
    if (!IsShipId(id)) return;
    const std::int16_t index = CurrentRaceTables().ships[static_cast<std::size_t>(id)].RecordIndex;
    if (index <= 0) return;
    WriteShipRecord(index);
    WriteShipAutoRecord(id);
}

void WriteBackStarbase() {
    const PlanetEntry* planet = CurrentPlanetEntry();
    if (planet && planet->BaseRecordIndex > 0) WriteStarbaseRecord(planet->BaseRecordIndex);
}

// A race whose orders and preferences have not been written yet.
bool RaceInPlay() {
    return frmRace::IsLoaded() && CurrentSession().race > 0 && CurrentRaceTables().raceLoaded == 1;
}

// Nobody is there to read a warning while the program ends on a signal.
void WarnOnStandardError() {
    NotifyHooks hooks = SetNotifyHooks({});
    hooks.warning = [](const std::string& text) { std::fprintf(stderr, "vorkand: %s\n", text.c_str()); };
    SetNotifyHooks(std::move(hooks));
}

}  // namespace

void UnloadRaceWindows() {
    ClearWaypointOffsets();
    // The structures window commits into the current planet as it unloads,
    // so it goes while that planet is still current, before the write-back.
    UnloadScreenIfLoaded(Screen::Structures);
    WriteBackPlanet();
    if (IsOpen(Screen::Planet)) HideScreenWindow(Screen::Planet);
    WriteBackShip();
    UnloadScreenIfLoaded(Screen::PlanetNote);
    UnloadScreenIfLoaded(Screen::PlanetTransfer);
    if (IsOpen(Screen::Ship)) HideScreenWindow(Screen::Ship);
    if (IsOpen(Screen::Starbase)) HideScreenWindow(Screen::Starbase);
    WriteBackStarbase();
    UnloadIfLoaded<frmColor>();
    UnloadIfLoaded<frmOptionMap>();
    UnloadScreenWindow(Screen::Fleet);
    for (const Screen screen : kRaceWindows) UnloadScreenIfLoaded(screen);
    UnloadIfLoaded<frmOptions>();
    tools::UnloadAutoCommands();
    for (int flag = 1; flag <= 20; ++flag) Shell().ScreenOpenFlags[static_cast<std::size_t>(flag)] = 0;
    CurrentRecords().CurrentShipId = 0;
    CurrentRecords().CurrentPlanetId = 0;
    ForgetRacePlot(CurrentChart());
}

void CloseRace() {
    std::int16_t& stage = Shell().ExitSequenceStage;
    if (stage != kNotBegun) return;
    stage = kRunning;
    UnloadRaceWindows();
    frmBye::Default().Show();
    WriteGenChecksums();
    UnloadScreenWindow(Screen::Ship);
    UnloadScreenWindow(Screen::Starbase);
    frmRacePick::UnloadDefault();
    frmRace::UnloadDefault();
    // The race window's unload saves the options and colours and closes the
    // race's files; this makes sure of it (it does nothing the second time).
    SavePrefsAndCloseFiles();
    frmMain::UnloadDefault();
    stage = kFinished;
    ExitHandshake();
}

bool ExitSequenceStarted() { return Shell().ExitSequenceStage != kNotBegun || Shell().EndOnSignalBegun; }

void ExitHandshake() {
    frmBye& bye = frmBye::Default();
    if (bye.Tag == kByeClosed || Shell().EndOnSignalBegun) {
        platform::EndProgram(0);
        return;
    }
    bye.Tag = kByeDone;
}

void EndOnTerminationSignal() {
    if (std::exchange(Shell().EndOnSignalBegun, true)) return;
    if (frmErr::IsLoaded() && frmErr::Default().isVisible()) {
        platform::EndProgram(kFatalExitCode);
        return;
    }
    // An exit under way ends the program through the handshake.
    if (Shell().ExitSequenceStage == kRunning) return;
    if (Shell().ExitSequenceStage == kNotBegun) {
        WarnOnStandardError();
        if (RaceInPlay()) frmRace::Default().LeaveRace();
        if (frmGLIST::IsLoaded()) frmGLIST::UnloadDefault();
        if (frmRacePick::IsLoaded()) {
            frmRacePick::Default().Hide();
            CloseRace();  // ends the program through the handshake
            return;
        }
    }
    platform::EndProgram(kExitCodeNormal);
}

}  // namespace vk
