#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/slot_results.h"
#include "store/files.h"
#include "store/folder_locks.h"
#include "store/settings.h"
#include "turnkit.h"
#include "turns/staged_files.h"
#include "turns/unpack.h"

namespace turnkit {
namespace {

// How long a run stopped in its commit waits to be killed before it ends itself.
constexpr auto kStoppedRunBound = std::chrono::seconds(60);

int Refuse(const std::string& reason) {
    std::fprintf(stderr, "turnkit unpack: %s\n", reason.c_str());
    return 1;
}

void PrintLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// For the tests that kill a run in the middle of its commit from outside (a
// run that is the first process of a namespace of its own cannot be ended
// by a signal it sends itself): after step `step` of the commit the run says
// so and waits, doing nothing, to be killed; it ends itself after a while.
void StopAfterStep(std::size_t step) {
    vk::SetCommitStepObserver([step](std::size_t done) {
        if (done != step) return;
        PrintLine("stopped after step " + std::to_string(step));
        std::this_thread::sleep_for(kStoppedRunBound);
        std::_Exit(3);
    });
}

}  // namespace

// turnkit unpack --program DIR --results DIR --game DIR --race N: what the
// game list's unpack does for one race, the authenticity-table entry of the
// result's timestamp included. The log lines go to standard output. The run
// holds the locks of the three folders throughout, so that RN.DAT, the
// unpacked set and the status file the entry is made from are all of one
// moment. For tests, --stop-after-step K stops the run after step K of its
// commit (see StopAfterStep).
int Unpack(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {});
    for (const char* name : {"program", "results", "game", "race"}) {
        if (!options.has(name)) return Refuse(std::string("missing --") + name);
    }
    const auto race = ParseNumber(*options.get("race"), 1, 11);
    if (!race) return Refuse("--race must be a number from 1 to 11");
    if (const auto stop = options.get("stop-after-step")) {
        const auto step = ParseNumber(*stop, 1, 10000);
        if (!step) return Refuse("--stop-after-step must be a number from 1 to 10000");
        StopAfterStep(static_cast<std::size_t>(*step));
    }
    const std::filesystem::path program = *options.get("program");
    const std::filesystem::path results = *options.get("results");
    const std::filesystem::path game = *options.get("game");
    for (const auto& folder : {program, results, game}) {
        if (!std::filesystem::is_directory(folder)) return Refuse("no folder " + folder.string());
    }

    const bool resultSeen = vk::FileExistsNoCase(results, vk::ResultFileName(*race));
    std::string problem;
    const auto locks = vk::FolderLocks::Take({program, results, game}, problem, vk::kFolderLockWait,
                                             [](const std::filesystem::path& folder) {
                                                 PrintLine("Waiting for " + folder.string() + ", in use by another run");
                                             });
    if (!locks) return Refuse(problem + " Nothing was unpacked.");
    if (const std::string notice = vk::SettingsSpellingNotice(program); !notice.empty()) PrintLine(notice);
    vk::ProgramSettings() = vk::LoadSettings(program, &problem);
    if (!problem.empty()) return Refuse(vk::UnreadableSettingsText(problem));
    const std::int16_t raceNames = vk::ReadRaceNamesSwitch(game, &problem);
    if (!problem.empty()) return Refuse(problem + "; nothing unpacked");
    const vk::UnpackRequest request{results, game, *race, raceNames != 0};
    const vk::UnpackOutcome outcome = vk::UnpackRace(request, PrintLine, resultSeen);
    if (!outcome.ok()) return Refuse(outcome.reason);
    // As the game list does after a race was unpacked: the authenticity
    // table gets the entry of the result's timestamp.
    if (!vk::AddUnpackedRaceEntry(program, game, *race)) return Refuse("SNOOKER.DAT could not be written");
    return 0;
}

}  // namespace turnkit
