// A fresh program state for window tests: every window unloaded, every
// operation its owner's again, and every subsystem's state as a fresh start
// leaves it (no race loaded, the core's reporting hooks at their defaults).
// Every window fixture calls ResetProgramState() first in SetUp, so that a
// test never depends on the ones before it and all tests of a program run
// in one process in any order. Recorders a fixture holds (EndProgramRecorder,
// ScriptedMsgBox, RunRecorder) keep their own scope and are left alone.
#pragma once

#include "chart/chart_view.h"
#include "chart/ui/chart_pointer.h"
#include "platform/auto_press.h"
#include "platform/detached_start.h"
#include "platform/form.h"
#include "planets/picture_loaders.h"
#include "planets/planet_screen.h"
#include "platform/operations.h"
#include "shell/game_slots.h"
#include "shell/screen_openers.h"
#include "shell/shell_state.h"
#include "ships/ship_map.h"
#include "ships/waypoint_map.h"
#include "starbases/base_map.h"
#include "starbases/build_workspace.h"
#include "store/config.h"
#include "store/contacts.h"
#include "store/fatal.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/notify.h"
#include "store/planet_layer.h"
#include "store/preferences.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/ui/window_helpers.h"
#include "turns/maketurn.h"
#include "turns/unpack.h"

namespace vk::test {

// Unloads every window. Nothing is selected meanwhile, so that no window
// writes a record back into the files of a race a test has already left.
inline void UnloadAllWindows() {
    platform::CancelAutoPress();
    CurrentRecords().CurrentShipId = 0;
    CurrentRecords().CurrentPlanetId = 0;
    // A window that an unload shows (the race list, when the race window
    // goes) is unloaded in the same round, before it is ever painted.
    for (int round = 0; round < 3 && !platform::LoadedForms().empty(); ++round) {
        for (int pass = 0; pass < 3 && !platform::LoadedForms().empty(); ++pass) {
            for (platform::Form* form : platform::LoadedForms()) {
                try {
                    form->Unload();
                } catch (const FatalStop&) {
                    // reported by the fatal handler; the window is gone all the same
                }
            }
        }
        ProcessEvents();
    }
}

inline void ResetProgramState() {
    UnloadAllWindows();
    operations::RemoveAllReplacements();

    CurrentRecords().slots.closeAll();
    CurrentRecords() = RecordState{};
    CurrentSession() = Session{};
    Shell() = ShellState{};
    CurrentPreferences() = Preferences{};
    CurrentRaceColors() = RaceColors{};
    CurrentUnreadPreferenceFiles() = UnreadPreferenceFiles{};
    CurrentRaceTables() = RaceTables{};
    CurrentContacts() = ContactTable{};
    CurrentMapObjects() = MapObjects{};
    CurrentNotesAuto() = NotesAutoState{};
    CurrentSpecTables() = SpecTables{};
    CurrentSlotRecord() = GameSlotRecord{};
    CurrentDataManager().reset();
    CurrentChart() = ChartState{};
    CurrentWaypointState() = WaypointWindowState{};
    CurrentShipMap() = ShipMapState{};
    CurrentStarbaseScreen() = StarbaseScreenState{};
    CurrentShipBuildOrder() = ShipBuildOrder{};
    Openers() = OpenerState{};
    CurrentPlanetScreen() = PlanetScreenState{};
    CurrentPictureLoaders() = PictureLoaders{};
    CurrentMakeTurn() = MakeTurnState{};
    CurrentUnpackState() = UnpackState{};

    SetRaceKindLookup({});
    SetFatalHandler({});
    SetNotifyHooks({});
    SetPreferenceWindowHooks({});
    SetUnpackWindowHooks({});
    SetRaceLoadView(nullptr);
    platform::SetDetachedStarter({});
    SetChartPointer(nullptr);
}

}  // namespace vk::test
