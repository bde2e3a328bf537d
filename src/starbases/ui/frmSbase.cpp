// The starbase screen and its windows, and their operations. The starbase
// windows are still to be built: the refresh, the scan map and the point
// description are least forms that keep the current planet, its starbase
// record and the screen's open flag right for the windows that call them.
#include "starbases/ui/frmSbase.h"

#include <algorithm>

#include "planets/planet_selection.h"
#include "platform/operations.h"
#include "shell/race_summary.h"
#include "shell/shell_state.h"
#include "shell/ui/screen_openers_ui.h"
#include "shell/ui/window_placement.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {

frmSbase::frmSbase()
    : PlacedScreen({.name = "frmSbase", .slot = kSlotSbase, .screen = Screen::Starbase, .scaleIndex = 4,
                    .defaultWidth = 10200, .defaultHeight = 7650}) {
    SetCaption("Starbase");
    cmdV = new platform::CommandButton(this, "cmdV", "&V");
    cmdV->setEnabled(false);
}

frmMakeShip::frmMakeShip()
    : FlaggedWindow(
          {.name = "frmMakeShip", .caption = "Ship Build Order", .screen = Screen::BuildOrder, .slot = kSlotMakeShip}) {}

frmLoadTorp::frmLoadTorp() : FlaggedWindow({.name = "frmLoadTorp", .caption = "Load Torpedoes"}) {}

namespace starbases {
namespace {

bool IsOwnPlanet(int id) {
    if (!IsPlanetId(id)) return false;
    const PlanetEntry& p = CurrentRaceTables().planets[static_cast<std::size_t>(id)];
    return p.Owner == CurrentSession().race && p.PlanetRecordIndex > 0;
}

}  // namespace

void ShowBaseScreen() {
    VK_OVERRIDABLE(ShowBaseScreen);
    PlaySoundEffect(2);
    RecordState& records = CurrentRecords();
    const RaceTables& tables = CurrentRaceTables();
    const int current = records.CurrentPlanetId;
    if (IsPlanetId(current) && tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex > 0) {
        WriteStarbaseRecord(records, tables.planets[static_cast<std::size_t>(current)].BaseRecordIndex);
    }
    if (!HasOwnStarbase(tables, CurrentSession().race)) return;
    if (IsOpen(Screen::Starbase)) {
        frmSbase::Default().activateWindow();
        return;
    }
    auto& dialog = Shell().Dialog;
    MarkOpen(Screen::Starbase);
    dialog.PickedId = kPickedIdScreenOpening;
    frmSbase& base = frmSbase::Default();
    base.Show();
    base.activateWindow();
    dialog.PickedId = 0;
    DoEvents();
    RefreshBaseScreen();
    DescribeBasePoint();
    DrawBaseScanMap();
}

platform::Form& LoadBaseScreen() {
    VK_OVERRIDABLE(LoadBaseScreen);
    return frmSbase::Default();
}

// Least form: from the current planet onwards (500 wraps to 1), the first
// own planet with a starbase becomes current with its records; with none the
// screen is hidden and the build order window closed.
void RefreshBaseScreen() {
    VK_OVERRIDABLE(RefreshBaseScreen);
    const RaceTables& tables = CurrentRaceTables();
    RecordState& records = CurrentRecords();
    const int start = std::max<int>(1, records.CurrentPlanetId);
    for (int step = 0; step < kMaxPlanetId; ++step) {
        const int id = (start - 1 + step) % kMaxPlanetId + 1;
        const PlanetEntry& planet = tables.planets[static_cast<std::size_t>(id)];
        if (IsOwnPlanet(id) && planet.BaseRecordIndex > 0) {
            records.CurrentPlanetId = static_cast<std::int16_t>(id);
            ReadPlanet(records, planet.PlanetRecordIndex);
            ReadBase(records, planet.BaseRecordIndex);
            return;
        }
    }
    frmSbase::Default().Hide();
    MarkHidden(Screen::Starbase);
    CloseBuildOrderWindow();
}

// Least form: the screen has no scan map yet.
void DrawBaseScanMap() { VK_OVERRIDABLE(DrawBaseScanMap); }

// Least form: the screen has no point labels yet.
void DescribeBasePoint() { VK_OVERRIDABLE(DescribeBasePoint); }

// Least form: the build order window holds no order yet, so closing it commits nothing.
void CloseBuildOrderWindow() {
    VK_OVERRIDABLE(CloseBuildOrderWindow);
    if (!IsScreenLoaded(Screen::BuildOrder)) return;
    if (frmMakeShip::IsLoaded()) frmMakeShip::UnloadDefault();
    MarkUnloaded(Screen::BuildOrder);
}

// Least form: the screen writes its starbase, planet and automation record
// back, keeps its place, hides and closes the build order window.
void CloseBaseScreen() {
    VK_OVERRIDABLE(CloseBaseScreen);
    if (!IsOpen(Screen::Starbase)) return;
    MarkHidden(Screen::Starbase);
    CommitCurrentPlanet(CurrentRecords(), CurrentRaceTables());
    if (frmSbase::IsLoaded()) {
        frmSbase& base = frmSbase::Default();
        base.Hide();
        StoreWindowPlacement(base, CurrentPreferences().WindowPlacement[kSlotSbase]);
    }
    CloseBuildOrderWindow();
    RequestChartRedraw();
}

// Least form: the loading window, modal, loads nothing yet.
void ShowLoadTorpedoes() {
    VK_OVERRIDABLE(ShowLoadTorpedoes);
    frmLoadTorp::Default().Show(platform::ShowMode::Modal);
    frmLoadTorp::UnloadDefault();
}

// Least form: the screen shows no stock yet.
void UpdateBaseTech() { VK_OVERRIDABLE(UpdateBaseTech); }

const operations::Registration kOperations{
    VK_OPERATION(ShowBaseScreen),        VK_OPERATION(LoadBaseScreen),     VK_LEAST_FORM(RefreshBaseScreen),
    VK_LEAST_FORM(DrawBaseScanMap),      VK_LEAST_FORM(DescribeBasePoint), VK_LEAST_FORM(CloseBuildOrderWindow),
    VK_LEAST_FORM(ShowLoadTorpedoes),    VK_LEAST_FORM(UpdateBaseTech),    VK_LEAST_FORM(CloseBaseScreen),
};

}  // namespace starbases
}  // namespace vk
