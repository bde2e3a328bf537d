// What a start of the program leaves for the player, for window tests that
// play sessions across starts: game slot 1's folders made the session's, the
// preference step's window hooks, the race name table, the planet, ship and
// starbase screens and the race window loaded hidden as the start-up window
// loads them, and the race list shown (framed, under a window manager). A
// start after another begins with ResetProgramState(): memory as a new
// process has it, the files as the last session left them.
#pragma once

#include "planets/ui/planet_screen_ops.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// Starts the program's windows on the slot folders in `dir`; true once the
// race list is framed.
inline bool StartProgramAtRaceList(TempDir& dir) {
    UseSlotFolders(dir);
    InstallPreferenceWindowHooks();
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    planets::LoadPlanetScreen();
    ships::LoadShipScreen();
    starbases::LoadBaseScreen();
    frmRace::Default();
    Shell().Dialog.PickedId = 0;
    frmRacePick::Default().Show();
    return WaitForFrame(frmRacePick::Default());
}

}  // namespace vk::test
