// The race list's file work: unpacked races, result check, Make turn.
#include "shell/race_list.h"

#include <string_view>

#include "shell/game_list.h"
#include "shell/processes.h"
#include "shell/slot_results.h"
#include "store/commit_record.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/race_kinds.h"
#include "store/record_file.h"
#include "store/session.h"
#include "turns/maketurn.h"

namespace vk {

namespace fs = std::filesystem;

RaceButtons ReadRaceButtons(const fs::path& gameFolder) {
    // Eleven races' files are looked up in one folder that nothing changes
    // meanwhile: it is listed once.
    const FolderListingScope listings;
    RaceButtons buttons;
    const UnpackedFlags flags = ReadUnpackedFlags(gameFolder);
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        const bool unpacked = flags[static_cast<std::size_t>(race - 1)] == 1;
        buttons.unpacked[static_cast<std::size_t>(race - 1)] = unpacked;
        buttons.anyUnpacked = buttons.anyUnpacked || unpacked;
        std::string stamp;
        std::int16_t turn = 0;
        ReadSlotGenInfo(gameFolder, race, stamp, turn);
        buttons.highestTurn = std::max(buttons.highestTurn, turn);
    }
    CurrentRaceKinds() = ReadRaceKinds(gameFolder);
    return buttons;
}

bool FindResultFiles(const GameSlotRecord& record, const fs::path& workFolder, std::string& resultTimestamp) {
    // The same folder as the game list's check: blanks inside the name stay.
    const auto results = FolderFromText(record.ResultFolder);
    RaceFindingsTable findings{};
    const DateDecision newest = GatherResultDates(findings, record, results, workFolder, [&results](int race) {
        return FileExistsNoCase(*results, ResultFileName(race));
    });
    const int nr = newest.newestResult;
    const int ng = newest.newestWork;
    if (ng > 0 && nr > 0) {
        const std::string& rst = findings[static_cast<std::size_t>(nr - 1)].RstStamp;
        if (CompareTimestamps(rst, findings[static_cast<std::size_t>(ng - 1)].GenStamp) == 1) resultTimestamp = rst;
    }
    return nr > 0;
}

std::vector<int> MakeTurns(const MakeTurnsInput& input) {
    // The compile would replace the loaded race's checksum file under it
    // (and take the session's race for its own).
    if (WaitsForLoadedRace(SlotFileWork::MakeTurns)) return {};
    std::vector<int> compiled;
    std::vector<SkippedTurn> skipped;
    CurrentMakeTurn().gameName = PadText(input.gameName, kSlotNameLength);
    const bool external = FileExistsNoCase(input.programFolder, kTurnMakerName);
    RunHookIfPresent(input.workFolder, "PRETURN.BAT");
    // The races are chosen and compiled under the locks of the work and turn
    // folders, from a work folder made whole first: the status files read
    // here are those of the data compiled. Nothing is compiled from a folder
    // another run keeps busy.
    std::vector<fs::path> folders{input.workFolder};
    if (input.turnFolder) folders.push_back(*input.turnFolder);
    std::string busy;
    const auto locks = FolderLocks::Take(folders, busy);
    if (!locks) {
        ShowWarning(busy + " No turn file was written.");
        return {};
    }
    for (const fs::path& folder : folders) MakeWholeAfterEndedRuns(folder);
    for (int race = 1; race <= kSlotRaceCount; ++race) {
        std::string stamp;
        std::int16_t turn = 0;
        ReadSlotGenInfo(input.workFolder, race, stamp, turn);
        if (turn <= 0 || stamp != input.resultTimestamp) continue;
        if (!input.turnFolder) {
            ShowWarning(kNoTurnFolderText);
            break;
        }
        CurrentSession().race = race;
        const MakeTurnOutcome outcome = MakeTurnFile(input.workFolder, *input.turnFolder, race);
        if (outcome != MakeTurnOutcome::Written && outcome != MakeTurnOutcome::LogNotWritten) {
            skipped.push_back({race, CurrentMakeTurn().problem});
        }
        compiled.push_back(race);
        if (external) {
            RunHook(ResolveFile(input.programFolder, kTurnMakerName),
                    {FolderArgument(input.workFolder), FolderArgument(*input.turnFolder), "/" + std::to_string(race)});
        }
    }
    if (!skipped.empty()) ShowWarning(SkippedTurnsText(skipped));
    RunHookIfPresent(input.workFolder, "TURNPROC.BAT");
    return compiled;
}

std::string SkippedTurnsText(const std::vector<SkippedTurn>& skipped) {
    constexpr std::string_view kErrorMark = "Error:  ";
    std::string text;
    for (const SkippedTurn& s : skipped) {
        std::string_view why = s.problem;
        if (why.starts_with(kErrorMark)) why.remove_prefix(kErrorMark.size());
        while (!why.empty() && (why.back() == '!' || why.back() == '.' || why.back() == ' ')) why.remove_suffix(1);
        if (!text.empty()) text += '\r';
        text += "No turn file was written for race " + std::to_string(s.race) + (why.empty() ? "" : ": ");
        text += std::string(why) + ". Its log " + RaceFileName("MT", s.race, ".TXT") + " tells more.";
    }
    return text;
}

}  // namespace vk
