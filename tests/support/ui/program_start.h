// What a start of the program leaves for the player, for window tests that
// play sessions across starts: game slot 1's folders made the session's, the
// preference step's window hooks, the race name table, the screens the
// start-up window loads in advance, and the race list shown (framed, under a
// window manager). A start after another begins with ResetProgramState():
// memory as a new process has it, the files as the last session left them.
#pragma once

#include "shell/ui/frmMain.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_placement.h"
#include "store/gen_record.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/slot_folders.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

// Race `race` of the demo universe written into game slot 1's folders in
// `dir` as an unpack leaves it, to be loaded from the race list; true when
// written.
inline bool WriteUnpackedDemoRace(TempDir& dir, int race) {
    const SlotFolders folders = UseSlotFolders(dir);
    DemoUniverse(race).write(folders.game, folders.program);
    return WriteUnpackedFlag(folders.game, race, 1);
}

// Starts the program's windows on the slot folders in `dir`; true once the
// race list is framed.
inline bool StartProgramAtRaceList(TempDir& dir) {
    UseSlotFolders(dir);
    InstallPreferenceWindowHooks();
    ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
    frmMain::LoadScreensInAdvance();
    frmRacePick::Default().Show();
    return WaitForFrame(frmRacePick::Default());
}

}  // namespace vk::test
