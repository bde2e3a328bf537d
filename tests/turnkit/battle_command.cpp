// turnkit battle: runs one recorded battle of a combat-recording file to its
// end and prints how it ended.
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>

#include "combat/battle.h"
#include "combat/vcr_record.h"
#include "store/files.h"
#include "store/spec_tables.h"
#include "turnkit.h"

namespace turnkit {

namespace {

// Returns 1 so that a caller can report a problem and leave with the failing exit code in one
// statement, as in "return Fail(...)". The text goes to stderr, apart from the key=value lines on
// stdout.
int Fail(const std::string& message) {
    std::fprintf(stderr, "turnkit battle: %s\n", message.c_str());
    return 1;
}

// Loads the beam, torpedo and hull tables of the program folder; an empty
// text when they are usable, else what is wrong.
std::string LoadProgramSpecs(vk::SpecTables& specs, const std::filesystem::path& programFolder) {
    // Both folders are the program folder, so the folder of the recording is not offered to the
    // table readers.
    const vk::SpecFolders folders{programFolder, programFolder};
    struct Table {
        std::string_view file;
        vk::SpecLoad (*read)(vk::SpecTables&, const vk::SpecFolders&);
        // A table that is not required may be absent, but one that is found damaged still stops
        // the run.
        bool required;
    };
    const Table tables[] = {
        {vk::kBeamSpecFile, &vk::ReadBeamTable, true},
        {vk::kTorpedoSpecFile, &vk::ReadTorpedoTable, true},
        {vk::kHullSpecFile, &vk::ReadHullTable, false},
    };
    // The first problem ends the loop, so a later table is read only when those before it passed.
    for (const Table& t : tables) {
        // Something that is not a file where a table belongs is an error, not a missing table.
        if (std::string odd = vk::OddEntryProblem(vk::ResolveFile(programFolder, t.file)); !odd.empty()) return odd;
        const vk::SpecLoad load = t.read(specs, folders);
        if (!load.found && t.required) return std::string(t.file) + " not found in " + programFolder.string();
        if (!load.damage.empty()) return std::string(t.file) + ": " + load.damage;
    }
    return {};
}

// Damage, crew, shield and ammo come from the battle's record, while the fighters in flight come
// from the running state of that side.
void PrintSide(const char* prefix, const vk::VcrSide& side, const vk::SideBattleState& battle) {
    std::printf("%s_damage=%d\n", prefix, side.Damage);
    std::printf("%s_crew=%d\n", prefix, side.Crew);
    std::printf("%s_shield=%d\n", prefix, side.Shield);
    std::printf("%s_ammo=%d\n", prefix, side.Ammo);
    // Ammo counts as fighters only for a side with bays: Bays 3 and Ammo 20 print 20 here, Bays 0
    // and Ammo 20 print 0.
    std::printf("%s_fighters_bays=%d\n", prefix, side.Bays > 0 ? side.Ammo : 0);
    std::printf("%s_fighters_out=%d\n", prefix, battle.fightersInSpace());
}

}  // namespace

// Checks the arguments, the recording and the tables in turn before anything is played; returns 0
// once a battle has run to its end and 1 otherwise.
int Battle(const std::vector<std::string>& args) {
    const Options options = ParseOptions(args, {"trace"});
    const auto program = options.get("program");
    const auto vcr = options.get("vcr");
    const auto recordText = options.get("record");
    if (!program || !vcr || !recordText)
        return Fail("usage: turnkit battle --program DIR --vcr FILE --record K [--trace]");

    // The whole int range is let through so that 0 or -3 gets the "is not in" message below, not
    // "is not a number".
    const auto recordNumber = ParseNumber(*recordText, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!recordNumber) return Fail("record number is not a number: " + *recordText);
    const int recordNo = *recordNumber;

    const std::filesystem::path vcrPath(*vcr);
    const auto player = vk::RaceOfVcrFileName(vcrPath.filename().string());
    if (!player) return Fail("the file name does not name a player (VCR<n>.DAT): " + vcrPath.filename().string());
    std::string readProblem;
    const auto records = vk::ReadVcrFile(vcrPath, &readProblem);
    if (!records) return Fail("cannot read " + vcrPath.string() + ": " + readProblem);
    // Records are numbered from 1: with 5 records, 1 to 5 pass and 5 reads index 4. An empty file
    // refuses every number. The subtraction and cast further down rely on this check.
    if (recordNo < 1 || recordNo > static_cast<int>(records->size()))
        return Fail("record " + *recordText + " is not in " + vcrPath.string() + " (" +
                    std::to_string(records->size()) + " records)");

    vk::SpecTables specs;
    if (const std::string problem = LoadProgramSpecs(specs, *program); !problem.empty()) return Fail(problem);
    // A bare file name has no parent path, so the current folder is used.
    const std::filesystem::path gameFolder = vcrPath.has_parent_path() ? vcrPath.parent_path() : ".";
    // The race table is optional, but one that stands there must be readable.
    if (const auto kinds = vk::ResolveFile(gameFolder, "FRIDAY.DAT");
        vk::IsOddEntry(kinds) || vk::FileExistsNoCase(gameFolder, "FRIDAY.DAT")) {
        // Checked here because the result of ReadRaceKinds goes straight into the rules below,
        // with no look at a problem.
        if (const std::string problem = vk::WholeFileProblem(kinds, vk::kDataFileReadLimit); !problem.empty())
            return Fail(problem);
    }
    const vk::CombatRules rules = vk::CombatRulesFromSpecs(specs, vk::ReadRaceKinds(gameFolder),
                                                           static_cast<std::int16_t>(*player));

    vk::CombatState state;
    state.record = (*records)[static_cast<std::size_t>(recordNo - 1)];
    // A battle that cannot be set up prints its message on stdout without the prefix of Fail, yet
    // still returns 1.
    if (!vk::SetUpBattle(state, rules)) {
        std::printf("%s\n", state.message.c_str());
        return 1;
    }
    const bool trace = options.has("trace");
    // Each trace line is printed after its step, so the starting positions are not traced. The
    // loop relies on PlayNextStep to change BattleRunning.
    while (state.BattleRunning == 1) {
        vk::PlayNextStep(state, rules);
        if (trace)
            std::printf("%d %d %d %d\n", state.StepCount, state.side(vk::Side::Left).X,
                        state.side(vk::Side::Right).X, state.RandomIndex);
    }
    std::printf("steps=%d\n", state.StepCount);
    std::printf("random_index=%d\n", state.RandomIndex);
    PrintSide("left", state.record.Left, state.side(vk::Side::Left));
    PrintSide("right", state.record.Right, state.side(vk::Side::Right));
    std::printf("result=%s\n", state.message.c_str());
    return 0;
}

}  // namespace turnkit
