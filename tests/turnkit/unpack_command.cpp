#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/slot_results.h"
#include "store/settings.h"
#include "turnkit.h"
#include "turns/unpack.h"

namespace turnkit {
namespace {

int Refuse(const std::string& reason) {
    std::fprintf(stderr, "turnkit unpack: %s\n", reason.c_str());
    return 1;
}

}  // namespace

// turnkit unpack --program DIR --results DIR --game DIR --race N: what the
// game list's unpack does for one race, the authenticity-table entry of the
// result's timestamp included. The log lines go to standard output.
int Unpack(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {});
    for (const char* name : {"program", "results", "game", "race"}) {
        if (!options.has(name)) return Refuse(std::string("missing --") + name);
    }
    const auto race = ParseNumber(*options.get("race"), 1, 11);
    if (!race) return Refuse("--race must be a number from 1 to 11");
    const std::filesystem::path program = *options.get("program");
    const std::filesystem::path results = *options.get("results");
    const std::filesystem::path game = *options.get("game");
    for (const auto& folder : {program, results, game}) {
        if (!std::filesystem::is_directory(folder)) return Refuse("no folder " + folder.string());
    }

    std::string problem;
    vk::ProgramSettings() = vk::LoadSettings(program, &problem);
    if (!problem.empty()) return Refuse(vk::UnreadableSettingsText(problem));
    const std::int16_t raceNames = vk::ReadRaceNamesSwitch(game, &problem);
    if (!problem.empty()) return Refuse(problem + "; nothing unpacked");
    const vk::UnpackRequest request{results, game, *race, raceNames != 0};
    const vk::UnpackOutcome outcome = vk::UnpackRace(request, [](const std::string& line) {
        std::printf("%s\n", line.c_str());
    });
    std::fflush(stdout);
    if (!outcome.ok()) return Refuse(outcome.reason);
    // As the game list does after a race was unpacked: the authenticity
    // table gets the entry of the result's timestamp.
    if (!vk::AddUnpackedRaceEntry(program, game, *race)) return Refuse("SNOOKER.DAT could not be written");
    return 0;
}

}  // namespace turnkit
