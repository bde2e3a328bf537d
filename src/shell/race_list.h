// What the race list does, without its window: which races of the slot
// are unpacked (with the race kinds and the current turn number), the race
// list's own result check, and Make turn for every race of the current turn
// between the PRETURN and TURNPROC hooks, with the external turn maker.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/game_slots.h"

namespace vk {

struct RaceButtons {
    std::array<bool, kSlotRaceCount> unpacked{};  // [race - 1]
    bool anyUnpacked = false;
    std::int16_t highestTurn = 0;  // highest turn of the slot's status files; 0 without one
};

// Reads INIT.TMP and the status files of the work folder, and fills
// CurrentRaceKinds() from FRIDAY.DAT.
RaceButtons ReadRaceButtons(const std::filesystem::path& gameFolder);

inline constexpr const char* kNoPlayerDataText = "NO PLAYER DATA FILES FOUND\ryou must UNPACK your .RST file";

// The race list's result check on the current slot: sets the result
// timestamp only when a usable result is newer than the work data. True when
// a usable result file is there (the Unpack button shows).
bool FindResultFiles(const GameSlotRecord& record, const std::filesystem::path& workFolder,
                     std::string& resultTimestamp);

inline constexpr const char* kTurnMakerName = "bxlturn.exe";

struct MakeTurnsInput {
    std::filesystem::path programFolder;
    std::filesystem::path workFolder;
    std::optional<std::filesystem::path> turnFolder;  // nothing: not set
    std::string resultTimestamp;
    std::string gameName;  // the slot's name, for the turn log
};

// Compiles the turn file of every race whose status file carries a turn
// above 0 and the result timestamp, running the external turn maker after
// each when it is present, between the hooks. When a race's compile wrote no
// turn file, a warning (SkippedTurnsText) says so before the last hook. The
// races compiled. While a race is loaded (its data files open) nothing runs
// and a warning says why (WaitsForLoadedRace).
std::vector<int> MakeTurns(const MakeTurnsInput& input);

// A race whose compile wrote no turn file, and the log line that says why.
struct SkippedTurn {
    int race = 0;
    std::string problem;  // "Error:  MESS353.DAT is damaged (count -1, holds 2)"; may be empty
};
// The warning that names them, one line each: "No turn file was written for
// race 3: MESS353.DAT is damaged (count -1, holds 2). Its log MT3.TXT tells more."
std::string SkippedTurnsText(const std::vector<SkippedTurn>& skipped);

inline constexpr const char* kNoTurnFolderText =
    "No turn folder is set for this game slot, so no turn file was written. Set the Trn Upload Path in the game list.";

}  // namespace vk
