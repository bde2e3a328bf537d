#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/game_slots.h"
#include "store/bytes.h"
#include "store/fatal.h"
#include "store/commit_record.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/gen_record.h"
#include "store/record_file.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "turns/maketurn.h"
#include "turns/snooker.h"
#include "turnkit.h"

namespace turnkit {
namespace {

namespace fs = std::filesystem;

// The slot's game name from GAMESTAT.DAT when the work folder is one of the
// program's slot folders (KRWORK1..KRWORK8); blanks otherwise. Nothing, with
// the reason in `problem`, when the slot table stands there but cannot be read.
std::optional<std::string> SlotGameName(const fs::path& program, const fs::path& game, std::string& problem) {
    fs::path normal = game.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();
    const std::string folder = normal.filename().string();
    std::string upper;
    for (char c : folder) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper.size() != 7 || upper.rfind("KRWORK", 0) != 0 || upper[6] < '1' || upper[6] > '8') return std::string(20, ' ');
    problem = vk::SlotTableProblem(program);
    if (!problem.empty()) return std::nullopt;
    return vk::ReadSlotRecord(program, upper[6] - '0').GameName;
}

const char* OutcomeText(vk::MakeTurnOutcome outcome) {
    switch (outcome) {
        case vk::MakeTurnOutcome::Written: return "turn file written";
        case vk::MakeTurnOutcome::DataFilesMissing: return "data files not found";
        case vk::MakeTurnOutcome::ShipFilesMissing: return "ship files missing";
        case vk::MakeTurnOutcome::DamagedData: return "damaged data file";
        case vk::MakeTurnOutcome::WriteFailed: return "turn file, checksums or lock could not be written";
        case vk::MakeTurnOutcome::UnreadableData: return "a data file cannot be read";
        case vk::MakeTurnOutcome::LogNotWritten: return "turn file written, but its log could not be";
        case vk::MakeTurnOutcome::Busy: return "another compile is running";
        case vk::MakeTurnOutcome::FolderBusy: return "a folder is in use by another run";
        case vk::MakeTurnOutcome::InvalidRace: return "no such race";
    }
    return "";
}

}  // namespace

// What the race list's Make turn does for one race: the race's status file
// must hold a turn of the current results; the authenticity values of those
// results are loaded (made when missing); then the race is compiled.
int MakeTurn(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {});
    const auto program = options.get("program");
    const auto game = options.get("game");
    const auto turns = options.get("turns");
    const auto raceText = options.get("race");
    if (!program || !game || !turns || !raceText) {
        std::fprintf(stderr, "usage: turnkit maketurn --program DIR --game DIR --turns DIR --race N\n");
        return 2;
    }
    const auto raceNumber = ParseNumber(*raceText, 1, 11);
    if (!raceNumber) {
        std::fprintf(stderr, "turnkit maketurn: race must be a number from 1 to 11\n");
        return 2;
    }
    const int race = *raceNumber;

    // The folders are locked and made whole before anything is read from
    // them: the status file, the authenticity entry it names and the data
    // compiled are then of one unpacked set.
    std::string problem;
    const auto locks = vk::FolderLocks::Take({*program, *game, *turns}, problem);
    if (!locks) {
        std::fprintf(stderr, "turnkit maketurn: %s Nothing compiled.\n", problem.c_str());
        return 1;
    }
    for (const std::string& folder : {*game, *turns}) vk::MakeWholeAfterEndedRuns(folder);

    vk::Session& session = vk::CurrentSession();
    session.programFolder = *program;
    session.gameFolder = *game;
    session.race = race;
    if (const std::string notice = vk::SettingsSpellingNotice(*program); !notice.empty())
        std::fprintf(stderr, "turnkit maketurn: %s\n", notice.c_str());
    vk::ProgramSettings() = vk::LoadSettings(*program, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "turnkit maketurn: %s\n", vk::UnreadableSettingsText(problem).c_str());
        return 1;
    }
    const auto gameName = SlotGameName(*program, *game, problem);
    if (!gameName) {
        std::fprintf(stderr, "turnkit maketurn: %s Nothing compiled.\n", problem.c_str());
        return 1;
    }

    const std::string genName = vk::RaceFileName(vk::kGenFileStem, race, ".DAT");
    const vk::FileRead genRead = vk::ReadFileChecked(vk::ResolveFile(*game, genName), vk::kDataFileReadLimit);
    if (!genRead.bytes && !genRead.missing) {
        std::fprintf(stderr, "turnkit maketurn: %s; nothing compiled\n", genRead.error.c_str());
        return 1;
    }
    const auto& gen = genRead.bytes;
    if (!gen || gen->size() < vk::kGenRecordSize || vk::DecodeGen(*gen).TurnNumber <= 0) {
        std::fprintf(stderr, "turnkit maketurn: %s holds no current turn; nothing compiled\n", genName.c_str());
        return 1;
    }
    session.resultTimestamp = vk::DecodeGen(*gen).Timestamp;

    try {
        vk::RaceName(1, 0);
        vk::LoadSnookerEntry();
        vk::MakeTurnState& state = vk::CurrentMakeTurn();
        state.gameName = *gameName;
        const auto outcome = vk::MakeTurnFile(vk::ProgramMakeTurnRequest(*game, *turns, race, state), state);
        std::printf("race %d: %s\n", race, OutcomeText(outcome));
        if (outcome == vk::MakeTurnOutcome::Written) return 0;
        if (outcome == vk::MakeTurnOutcome::FolderBusy) {
            std::fprintf(stderr, "turnkit maketurn: %s Nothing compiled.\n", state.problem.c_str());
            return 1;
        }
        // The log's last words say why.
        for (auto line = state.window.lines.rbegin(); line != state.window.lines.rend(); ++line) {
            const std::string text = vk::TrimRight(*line);
            if (text.empty()) continue;
            std::fprintf(stderr, "turnkit maketurn: %s\n", text.c_str());
            break;
        }
        return 1;
    } catch (const vk::FatalStop&) {
        return 4;
    }
}

}  // namespace turnkit
