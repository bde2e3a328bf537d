#include "shell/ui/exit_sequence.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "planets/ui/frmPlanet.h"
#include "shell/shell_state.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/gen_record.h"
#include "store/notes_auto.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk {
namespace {

enum ExitStage : std::int16_t { kNotBegun = 0, kRunning = 1, kFinished = 2 };

// Windows of the race are found by name, so that this works for every
// window however it is built.
void UnloadWindow(std::string_view name) {
    if (platform::Form* form = FindLoadedForm(name)) form->Unload();
}

void HideWindow(std::string_view name) {
    if (platform::Form* form = FindLoadedForm(name)) form->Hide();
}

// Windows unloaded when their open flag is 1, in this order.
constexpr std::pair<int, std::string_view> kFlaggedWindows[] = {
    {7, "frmChart"},      {7, "frmChartPan"}, {8, "frmVScan"},     {9, "frmSurvey"},   {10, "frmWayPoint"},
    {11, "frmTask"},      {12, "frmMDetect"}, {13, "frmNoteS"},    {14, "frmMakeShip"}, {15, "frmFind"},
    {16, "frmReadMess"},  {17, "frmSendMess"}, {18, "frmVCR"},     {20, "frmSIM"},
};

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

}  // namespace

void UnloadRaceWindows() {
    ClearWaypointOffsets();
    WriteBackPlanet();
    if (IsScreenOpen(1)) HideWindow("frmPlanet");
    WriteBackShip();
    if (IsScreenOpen(3)) UnloadWindow("frmNote");
    if (IsScreenOpen(4)) UnloadWindow("frmPTrans");
    if (IsScreenOpen(5)) HideWindow("frmShip");
    if (IsScreenOpen(6)) HideWindow("frmSbase");
    WriteBackStarbase();
    for (const char* name : {"frmColor", "frmOptionMap", "frmFleet"}) UnloadWindow(name);
    for (const auto& [flag, name] : kFlaggedWindows) {
        if (IsScreenOpen(flag)) UnloadWindow(name);
    }
    for (const char* name : {"frmOptions", "frmAuto"}) UnloadWindow(name);
    for (int flag = 1; flag <= 20; ++flag) Shell().ScreenOpenFlags[static_cast<std::size_t>(flag)] = kScreenNotLoaded;
    CurrentRecords().CurrentShipId = 0;
    CurrentRecords().CurrentPlanetId = 0;
}

void CloseRace() {
    std::int16_t& stage = Shell().ExitSequenceStage;
    if (stage != kNotBegun) return;
    stage = kRunning;
    UnloadRaceWindows();
    frmBye::Default().Show();
    WriteGenChecksums();
    frmShip::UnloadDefault();
    frmSbase::UnloadDefault();
    frmRacePick::UnloadDefault();
    frmRace::UnloadDefault();
    // The race window's unload saves the options and colours and closes the
    // race's files; this makes sure of it (it does nothing the second time).
    SavePrefsAndCloseFiles();
    frmMain::UnloadDefault();
    stage = kFinished;
    ExitHandshake();
}

bool ExitSequenceStarted() { return Shell().ExitSequenceStage != kNotBegun; }

void ExitHandshake() {
    frmBye& bye = frmBye::Default();
    if (bye.Tag == kByeClosed) {
        platform::EndProgram(0);
        return;
    }
    bye.Tag = kByeDone;
}

}  // namespace vk
