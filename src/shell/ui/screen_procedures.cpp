/*
 * Supplies the one table of screen procedures that callers of Procedures() share. Its refresh
 * entries choose a ship, planet or base of the race, make it current and read its record into
 * CurrentRecords(). Several drawing and picture entries do nothing, while help, sound and pasted
 * commands go on to their own functions.
 */
#include "shell/ui/screen_procedures.h"

#include "platform/ansi_text.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "shell/ui/common_dialogs.h"
#include "shell/sound.h"
#include "shell/ui/pasted_command_view.h"
#include "shell/ui/screen_openers_ui.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {
namespace {

// --- the screens' own steps, as far as the openers need them -------------------------

bool IsOwnShip(int id) { return IsShipId(id) && CurrentRaceTables().ships[id].RecordIndex > 0; }

// The id is tested before it indexes the table, so callers may ask about 0 or an outdated id.
bool IsOwnPlanet(int id) {
    if (!IsPlanetId(id)) return false;
    const PlanetEntry& p = CurrentRaceTables().planets[id];
    return p.Owner == CurrentSession().race && p.PlanetRecordIndex > 0;
}

// Only a current id of 0 falls back to the last ship shown; the search from 1 up follows when the
// id is not an own ship. With 1 and 2 foreign and 3 own, it stops at 3. When none is found, the
// records, captions and preferences stay as they are.
void RefreshShipScreenStandIn() {
    RecordState& records = CurrentRecords();
    Preferences& prefs = CurrentPreferences();
    int id = records.CurrentShipId;
    if (id == 0) id = prefs.LastShipShown;
    for (int k = 1; !IsOwnShip(id) && k <= CurrentRaceTables().shipCount; ++k) id = k;
    if (!IsOwnShip(id)) return;
    records.CurrentShipId = static_cast<std::int16_t>(id);
    ReadShip(records, CurrentRaceTables().ships[id].RecordIndex);
    frmShip& ship = frmShip::Default();
    ship.lblID->SetCaption(QString::number(id));
    ship.lblName->SetCaption(platform::FromAnsi(GetShipDisplayName(static_cast<std::int16_t>(id))));
    prefs.LastShipShown = static_cast<std::int16_t>(id);
}

// The id must have passed IsOwnPlanet, which makes sure that it fits the table and that its record
// index is above 0.
void SelectPlanet(int id) {
    RecordState& records = CurrentRecords();
    records.CurrentPlanetId = static_cast<std::int16_t>(id);
    ReadPlanet(records, CurrentRaceTables().planets[id].PlanetRecordIndex);
}

void RefreshPlanetScreenStandIn() {
    Preferences& prefs = CurrentPreferences();
    int id = CurrentRecords().CurrentPlanetId;
    // Unlike the ship's refresh, any current planet that is not the race's own gives way to the
    // last one shown.
    if (!IsOwnPlanet(id)) id = prefs.LastPlanetShown;
    for (int k = 1; !IsOwnPlanet(id) && k <= kMaxPlanetId; ++k) id = k;
    if (!IsOwnPlanet(id)) return;
    SelectPlanet(id);
    // HandleScanMapClick writes its answers into these variables, and they are dropped here. It
    // measures from CurrentPlanetId, so SelectPlanet has to come first.
    float x = 100, y = 100;
    std::int16_t kind = 1;
    HandleScanMapClick(x, y, 0, 0, kind);
    prefs.LastPlanetShown = static_cast<std::int16_t>(id);
}

void RefreshBaseScreenStandIn() {
    const RaceTables& tables = CurrentRaceTables();
    const int start = std::max<int>(1, CurrentRecords().CurrentPlanetId);
    for (int step = 0; step < kMaxPlanetId; ++step) {
        // Goes once round the ids 1 to kMaxPlanetId, beginning at the current planet. From start
        // 5, step 0 gives 5 and the last step gives 4; the id after kMaxPlanetId is 1.
        const int id = (start - 1 + step) % kMaxPlanetId + 1;
        if (IsOwnPlanet(id) && tables.planets[id].BaseRecordIndex > 0) {
            SelectPlanet(id);
            ReadBase(CurrentRecords(), tables.planets[id].BaseRecordIndex);
            return;
        }
    }
    // No own planet has a base: the window hides, and the current planet and records are left
    // alone.
    frmSbase::Default().Hide();
}

// The new-password dialog, modal. Closed by its close box it answers 0: the
// password stays as it is.
void ShowNewPasswordDialog() {
    // Cleared first, so that an id picked in an earlier dialog is not taken for this one's answer.
    Shell().Dialog.PickedId = 0;
    frmNewPass::Default().Show(platform::ShowMode::Modal);
}

}  // namespace

ScreenProcedures StandInProcedures() {
    ScreenProcedures p;
    p.RefreshShipScreen = &RefreshShipScreenStandIn;
    // Callers can run the empty entries without testing for them; SelectedWaypoint answers 0.
    p.DrawShipScanMap = [] {};
    p.ShowShipNavigation = [] {};
    p.setButtonLoadTorps = [](std::int16_t) {};
    p.checkIfLoadButtonMaybeEnabled = [] {};
    p.UpdateShipPicture = [](const std::string&, std::int16_t) {};
    p.SelectedWaypoint = [] { return std::int16_t{0}; };
    p.PressWaypointUpdateScroll = [] {};
    p.RefreshPlanetScreen = &RefreshPlanetScreenStandIn;
    p.DrawPlanetScanMap = [] {};
    p.DescribePlanetPoint = [] {};
    p.UpdatePlanetPicture = [](const std::string&, std::int16_t) {};
    p.UpdateSurveyPicture = [](const std::string&, const std::string&, std::int16_t) {};
    p.RefreshBaseScreen = &RefreshBaseScreenStandIn;
    p.DescribeBasePoint = [] {};
    p.DrawBaseScanMap = [] {};
    p.ShowNewPassword = &ShowNewPasswordDialog;
    p.ShowHelpContents = [](int topic) { ShowHelpContents(topic); };
    p.PlaySoundEffectWait = [](int slot) { PlaySoundEffectWait(slot); };
    p.PlayMidi = [](int slot) { PlayMidi(slot); };
    p.ProcessPastedCommand = &ProcessPastedCommand;
    return p;
}

// Built at the first call and kept. The reference is writable, so an entry replaced through it is
// replaced for later callers too.
ScreenProcedures& Procedures() {
    static ScreenProcedures procedures = StandInProcedures();
    return procedures;
}

}  // namespace vk
