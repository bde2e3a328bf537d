// The result files of a game slot: the two timestamp readers (a result
// file's and a work folder's GEN<n>.DAT), the timestamp comparison, the
// file removals of the game list, each confined to its own folder, and the
// wait of the work that would replace a loaded race's files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "store/files.h"

namespace vk {

// 3 identical, 1 a is later, 2 a is earlier, 0 undecided (different texts
// with equal dates and times).
int CompareTimestamps(std::string_view a, std::string_view b);

// Timestamp and turn of GEN<race>.DAT in the work folder; `stamp` keeps its
// value and `turn` is 0 when the file is missing or cannot be read. Returns
// why a file that stands there cannot be read (a folder, a FIFO, no
// permission, ...), naming it; empty when it was read or is missing.
std::string ReadSlotGenInfo(const std::filesystem::path& workFolder, int race, std::string& stamp,
                            std::int16_t& turn);

struct RstGenInfo {
    std::string stamp = "XXX";
    std::int16_t turn = 0;
    std::optional<std::int16_t> race;  // nothing when the file is missing
};

// Opens a result file for reading; false while it is locked or unreadable.
using RstOpener = std::function<bool(const std::filesystem::path& path, RandomAccessFile& file)>;

inline constexpr int kRstAccessRetries = 5000;
inline constexpr const char* kFileLockingText = "File Access (Locking) Error";

// Timestamp, turn and race number of a result file. A file that cannot be
// opened is tried again after a short wait with window events running; after
// 5000 failures the program ends with "File Access (Locking) Error". A file
// too short for its game-status block reads as turn 0.
// `wait` replaces the wait between tries (tests).
RstGenInfo ReadRstGenInfo(const std::filesystem::path& path, const RstOpener& open = {},
                          const std::function<void()>& wait = {});

// --- removals confined to a folder ------------------------------------------

// Removes the file `name` (no folder part; letter case ignored) of `folder`
// when it is an ordinary file lying in that folder. True when it is gone.
bool RemoveFileInFolder(const std::filesystem::path& folder, std::string_view name);

// Removes the race's work files (BDATA, PDATA, VCR, SHIP, GEN, MDATA, TARGET,
// SHIPXY and MESS with the race number and ".dat") and clears its INIT.TMP
// flag. False when INIT.TMP could not be written or a file stayed.
bool DeleteRaceWorkFiles(const std::filesystem::path& workFolder, int race);

struct ClearReport {
    bool keptFiles = false;   // a BAT, INI, PIF or EXE file stayed
    bool failed = false;      // a file could not be removed
};
// Clear: removes every ordinary file of the work folder except BAT, INI,
// PIF and EXE files, and every ordinary file of its "zev!" subfolder.
ClearReport ClearWorkFolder(const std::filesystem::path& workFolder);

// After a race's result was unpacked: its turn file of the last turn goes
// (turn folder set only); the authenticity table gets the entry of the
// timestamp the race now carries.
void DeleteOldTurnFile(const std::optional<std::filesystem::path>& turnFolder, int race);
// False only when SNOOKER.DAT could not be written.
bool AddUnpackedRaceEntry(const std::filesystem::path& programFolder, const std::filesystem::path& workFolder, int race);

// --- work that replaces a race's files -----------------------------------------

// The work on a slot's files that replaces race files whole: a loaded race
// keeps its data files open and writes each record, and the record's sum,
// into them as it goes.
enum class SlotFileWork { MakeTurns, Unpack };

// True while a race is loaded (its data files open): the work must wait,
// and a warning that names the race says so (RaceStillLoadedText).
bool WaitsForLoadedRace(SlotFileWork work);

// "No turn file was written: race 3 is still loaded. Leave it with Back, then
// make the turn files."; "Nothing was unpacked: race 3 is still loaded.
// Leave it with Back, then unpack the result files."
std::string RaceStillLoadedText(int race, SlotFileWork work);

// "PLAYER<n>.RST", "PLAYER<n>.TRN".
std::string ResultFileName(int race);
std::string TurnFileName(int race);

}  // namespace vk
