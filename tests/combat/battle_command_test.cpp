/*
 * Runs the battle command of turnkit as a child process and checks its exit code and what it
 * prints. The fixture sets up a program folder with weapon specifications and a game folder; a
 * test writes a recording there, starts the command on it and reads the key=value lines it prints.
 * Expected figures come from playing the same record inside the test with the same weapon values,
 * or from comparing two runs. The child shares no memory with the test, so recordings,
 * specifications and FRIDAY.DAT must be on disk before it starts.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "combat/battle.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using test::VcrSideBuilder;

struct RunResult {
    // Remains -1 when no pipe could be made and becomes -1 when a signal ended the child; a normal
    // exit gives 0 to 255, so the two can't be confused.
    int exitCode = -1;
    std::string out;
};

// Runs turnkit with an argument list and collects what it prints.
RunResult RunTurnkit(std::vector<std::string> args) {
    // execv doesn't search PATH and expects the program itself as argv[0], so its path goes in
    // front. The list is a copy, which gives writable strings for argv to point into.
    args.insert(args.begin(), TURNKIT_PATH);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only standard output goes into the pipe; what the program writes to standard error is
        // not part of the result.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and stream buffers copied
        // from the test process, which would otherwise run or be flushed twice.
        _exit(127);
    }
    // The parent must give up its own write end, or read would never report the end of the output
    // and the loop below would hang.
    close(pipeFds[1]);
    RunResult result;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after reading to the end: a child with more output than the pipe holds would
    // block, and an earlier wait would never return.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Splits at the first '=', so a value may itself contain one. Lines without '=', such as trace
// lines, are skipped, and a repeated key keeps its last value.
std::map<std::string, std::string> Values(const std::string& out) {
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// A program folder whose weapons have the values of TestCombatRules, and a
// game folder beside it for the recordings.
class BattleCommand : public ::testing::Test {
protected:
    void SetUp() override {
        test::SpecFileSet specs = test::SpecFileSet::Standard();
        const CombatRules rules = test::TestCombatRules();
        // Weapon types count from 1. Only the two powers are replaced; everything else keeps its
        // standard value.
        for (int t = 1; t <= 10; ++t) {
            specs.beams[t].KillPower = rules.beams[t].KillPower;
            specs.beams[t].DamagePower = rules.beams[t].DamagePower;
            specs.torpedoes[t].KillPower = rules.torpedoes[t].KillPower;
            specs.torpedoes[t].DamagePower = rules.torpedoes[t].DamagePower;
        }
        specs.writeSpecFiles(program);
    }

    // recordNo counts from 1 and is passed on unchecked, so tests can ask for a record that isn't
    // there. The race picks the file name, and the recording stays in the game folder for later
    // direct calls of RunTurnkit.
    RunResult run(const std::vector<VcrRecord>& records, int recordNo, int race = 3, bool trace = false) {
        const auto vcr = game / VcrFileName(race);
        test::WriteVcrFile(vcr, records);
        std::vector<std::string> args{"battle", "--program", program.string(), "--vcr", vcr.string(),
                                      "--record", std::to_string(recordNo)};
        if (trace) args.push_back("--trace");
        return RunTurnkit(args);
    }

    // Must be declared before the two paths: members are initialised in this order, and both paths
    // are made inside it.
    test::TempDir dir;
    std::filesystem::path program = dir.makeDir("program");
    std::filesystem::path game = dir.makeDir("game");
};

VcrRecord Duel(std::int32_t seed) {
    return test::ShipBattleRecord(seed, VcrSideBuilder("Hammer").owner(3).beams(6, 4).torpedoes(7, 3, 20).shield(100),
                                  VcrSideBuilder("Anvil").owner(5).beams(5, 5).fighters(6, 20).shield(80));
}

TEST_F(BattleCommand, PrintsTheEndOfTheChosenRecord) {
    const std::vector<VcrRecord> records{Duel(3), Duel(77)};
    const RunResult r = run(records, 2);
    ASSERT_EQ(r.exitCode, 0) << r.out;

    CombatState state;
    state.record = records[1];
    CombatRules rules = test::TestCombatRules();
    // Matches the default race of run, whose recording is read as player 3's.
    rules.currentPlayer = 3;
    ASSERT_TRUE(SetUpBattle(state, rules));
    PlayBattleToEnd(state, rules);

    const auto v = Values(r.out);
    EXPECT_EQ(v.at("steps"), std::to_string(state.StepCount));
    // Equal indexes show that both battles ended at the same place in the random sequence, not
    // just with similar figures.
    EXPECT_EQ(v.at("random_index"), std::to_string(state.RandomIndex));
    EXPECT_EQ(v.at("left_damage"), std::to_string(state.record.Left.Damage));
    EXPECT_EQ(v.at("right_crew"), std::to_string(state.record.Right.Crew));
    EXPECT_EQ(v.at("left_ammo"), std::to_string(state.record.Left.Ammo));
    EXPECT_EQ(v.at("left_fighters_bays"), "0");
    EXPECT_EQ(v.at("right_fighters_bays"), std::to_string(state.record.Right.Ammo));
    EXPECT_EQ(v.at("right_fighters_out"), std::to_string(state.side(Side::Right).fightersInSpace()));
    EXPECT_EQ(v.at("result"), state.message);
    // Pins the number of printed keys, so a key added to or dropped from the output shows up here.
    EXPECT_EQ(v.size(), 15u);
}

TEST_F(BattleCommand, TracesEveryStep) {
    const std::vector<VcrRecord> records{Duel(11)};
    const RunResult r = run(records, 1, 3, true);
    ASSERT_EQ(r.exitCode, 0);
    std::istringstream lines(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    // Step 1, out of range: beams at fighters (4 + 5), one launch draw, charging (4 + 5).
    EXPECT_EQ(line, "1 31 609 " + std::to_string(11 + 4 + 5 + 1 + 4 + 5));
    // Starts at 1 because the first trace line has already been read; the count ends at the first
    // key=value line.
    int steps = 1;
    while (std::getline(lines, line) && line.find('=') == std::string::npos) ++steps;
    EXPECT_EQ(std::to_string(steps), Values(r.out).at("steps"));
    EXPECT_EQ(RunTurnkit({"battle", "--program", program.string(), "--vcr", (game / "VCR3.DAT").string(),
                          "--record", "1", "--trace"}).out,
              r.out);
}

TEST_F(BattleCommand, RefusesABadSeed) {
    const std::vector<VcrRecord> records{Duel(120)};
    const RunResult r = run(records, 1);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, "This is not a valid Pelorin VCR!\nIf the is a Drevik game please use VCR player like Cantrex\n");
}

TEST_F(BattleCommand, ReportsBadArguments) {
    const std::vector<VcrRecord> records{Duel(1)};
    EXPECT_NE(run(records, 0).exitCode, 0);
    EXPECT_NE(run(records, 2).exitCode, 0);
    EXPECT_NE(RunTurnkit({"battle", "--program", program.string(), "--vcr", (game / "VCR9.DAT").string(),
                          "--record", "1"}).exitCode, 0);
    // The game folder does hold VCR3.DAT, written by the runs above, so the missing specifications
    // are what is left to refuse.
    EXPECT_NE(RunTurnkit({"battle", "--program", game.string(), "--vcr", (game / "VCR3.DAT").string(),
                          "--record", "1"}).exitCode, 0) << "no specification files";
    EXPECT_NE(RunTurnkit({"battle", "--program", program.string(), "--vcr", (game / "VCR3.DAT").string(),
                          "--record", "x"}).exitCode, 0);
}

// A crewless survivor is captured; the text depends on who watches, and
// FRIDAY.DAT beside the recording gives the race kinds.
TEST_F(BattleCommand, CaptureTextFollowsTheViewerAndRaceKinds) {
    const VcrRecord record = test::ShipBattleRecord(
        1, VcrSideBuilder("Boarder").owner(2).beams(10, 10).shield(100).mass(500),
        VcrSideBuilder("Victim").owner(4).mass(300).crew(60));
    const std::vector<VcrRecord> records{record};
    // These runs must come before FRIDAY.DAT is written, as they give the figures for the race
    // kinds used without it.
    const auto asWinner = Values(run(records, 1, 2).out);
    EXPECT_EQ(asWinner.at("result"), "We have captured the enemy!!!");
    EXPECT_EQ(asWinner.at("right_crew"), "0");
    EXPECT_EQ(Values(run(records, 1, 4).out).at("result"), "We have been captured!!!");

    // Owner 2 plays the crew-killing race kind: its beams kill three times the crew.
    Bytes kinds(22, 0);
    // Eleven two-byte numbers at positions 1, 3 up to 21 fill the 22 bytes. Each player gets its
    // own number as race kind, except player 2, which gets 5.
    for (int p = 1; p <= 11; ++p) PutInt16(kinds, 2 * p - 1, p == 2 ? 5 : p);
    test::WriteFile(game / "FRIDAY.DAT", kinds);
    const auto tripled = Values(run(records, 1, 4).out);
    EXPECT_EQ(tripled.at("result"), "We have been captured!!!");
    // With the crew gone sooner, the battle takes fewer steps and the hull has suffered less by
    // the time of the capture.
    EXPECT_LT(std::stoi(tripled.at("steps")), std::stoi(asWinner.at("steps")));
    EXPECT_LT(std::stoi(tripled.at("right_damage")), std::stoi(asWinner.at("right_damage")));
}

}  // namespace
}  // namespace vk
