// turnkit's unpack killed at every step of its commit, each run in a process
// namespace of its own (so every run has the same small process id, as in a
// container): the next run, in a fresh namespace too, or outside it where a
// live process has the killed run's id, holds the folder's lock and makes
// the folder whole (wholly old with the result kept, or wholly new); a
// compile after the kill compiles from the whole set with its own day's
// authenticity entry; and two unpacks at once leave the new set unpacked.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <signal.h>

#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "turns/snooker.h"
#include "turns/staged_files.h"
#include "turns/unpack.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "support/two_turns.h"

namespace vk {
namespace unpack_lock_end_to_end_test {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;
using test::CommandRun;

constexpr int kRace = 3;
constexpr const char* kUnshare = "/usr/bin/unshare";

// The command run as the first process of a new process namespace (with its
// own /proc), killed with it when the namespace's starter is killed.
std::vector<std::string> InFreshNamespace(std::vector<std::string> command) {
    std::vector<std::string> args = {kUnshare, "--pid", "--fork", "--mount-proc", "--kill-child", "--"};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

// Why a fresh process namespace cannot be had here; empty when it can.
std::string NamespaceProblem(const fs::path& scratch) {
    if (!fs::exists(kUnshare)) return std::string(kUnshare) + " is not there";
    const CommandRun run = test::RunCommand(InFreshNamespace({"/bin/true"}), scratch, 30);
    return run.exitCode == 0 ? std::string{} : "unshare fails here: " + run.err;
}

Files Only(const Files& folder, const std::set<std::string>& names) {
    Files out;
    for (const auto& [name, bytes] : folder) {
        if (names.count(name)) out.emplace(name, bytes);
    }
    return out;
}

class UnpackLockEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string problem = NamespaceProblem(dir.path()); !problem.empty())
            GTEST_SKIP() << "no fresh process namespace: " << problem;
        // The previous turn unpacked, not counted as unpacked while its new
        // result waits (as the game list leaves it): the old set.
        test::WriteFile(results / "PLAYER3.RST", test::ResultOfTurn(12, test::kTurn12Stamp));
        ASSERT_EQ(Turnkit(Unpack()).exitCode, 0);
        ASSERT_TRUE(WriteUnpackedFlag(game, kRace, 0));
        oldSet = test::SnapshotFolder(game);
        newResult = test::ResultOfTurn(13, test::kTurn13Stamp);
        // The new set, as an unpack that is not ended makes it; its commit's steps counted.
        test::WriteFile(results / "PLAYER3.RST", newResult);
        const CommitStepObserver previous =
            SetCommitStepObserver([this](std::size_t step) { steps = std::max(steps, step); });
        const bool unpacked = UnpackRace(UnpackRequest{results, game, kRace, true}, {}).ok();
        SetCommitStepObserver(previous);
        ASSERT_TRUE(unpacked);
        newSet = test::SnapshotFolder(game);
        for (const Files* set : {&oldSet, &newSet}) {
            for (const auto& [name, bytes] : *set) names.insert(name);
        }
        ASSERT_GT(steps, 20u) << "the commit's steps were not seen";
    }

    std::vector<std::string> Unpack(std::optional<std::size_t> stopAfter = std::nullopt) const {
        std::vector<std::string> args = {TURNKIT_PATH, "unpack", "--program", program.string(), "--results",
                                         results.string(), "--game", game.string(), "--race", std::to_string(kRace)};
        if (stopAfter) args.insert(args.end(), {"--stop-after-step", std::to_string(*stopAfter)});
        return args;
    }
    std::vector<std::string> MakeTurn() const {
        return {TURNKIT_PATH, "maketurn", "--program", program.string(), "--game", game.string(),
                "--turns",    turns.string(), "--race", std::to_string(kRace)};
    }
    CommandRun Turnkit(const std::vector<std::string>& args) const { return test::RunCommand(args, dir.path()); }

    void RestoreOldTurn() const {
        for (const auto& entry : fs::directory_iterator(game)) {
            if (entry.is_regular_file() && entry.path().filename() != kFolderLockFileName) fs::remove(entry.path());
        }
        for (const auto& [name, bytes] : oldSet) test::WriteFile(game / name, bytes);
        test::WriteFile(results / "PLAYER3.RST", newResult);
        fs::remove(turns / "PLAYER3.TRN");
    }

    // turnkit's unpack, in a namespace of its own, killed from outside
    // after step `step` of its commit.
    void UnpackKilledAfterStep(std::size_t step) const {
        const fs::path scratch = dir.makeDir("killed");
        test::StartedCommand run(InFreshNamespace(Unpack(step)), scratch);
        ASSERT_TRUE(run.waitForOutput("stopped after step " + std::to_string(step)))
            << run.finish().err << " (the run did not reach the step)";
        run.signal(SIGKILL);
        run.finish();
    }

    // The folder holds the old set with its result, or the new set (its
    // result removed, or kept when the run ended between the set's end and
    // the result's removal: unpacking it again gives the same set);
    // `written` are files the run that looked wrote itself.
    void ExpectWholeSet(const std::set<std::string>& written = {}) const {
        Files found = Only(test::SnapshotFolder(game), names), asOld = Only(oldSet, names), asNew = Only(newSet, names);
        for (const std::string& name : written) found.erase(name), asOld.erase(name), asNew.erase(name);
        const bool resultKept = fs::exists(results / "PLAYER3.RST");
        const bool isOld = found == asOld, isNew = found == asNew;
        EXPECT_TRUE(isNew || (isOld && resultKept))
            << "not the old set with its result, nor the new set; against the old: "
            << ::testing::PrintToString(test::ChangedFiles(asOld, found))
            << ", against the new: " << ::testing::PrintToString(test::ChangedFiles(asNew, found));
        EXPECT_EQ(ReadUnpackedFlags(game)[kRace - 1], isNew ? 1 : 0);
    }

    // The new set unpacked, its result gone, nothing of the program's left.
    void ExpectNewSetUnpacked() const {
        const Files now = test::SnapshotFolder(game);
        EXPECT_EQ(test::ProgramNames(now), std::vector<std::string>{}) << "left behind";
        EXPECT_EQ(test::ChangedFiles(Only(newSet, names), Only(now, names)), std::vector<std::string>{});
        EXPECT_EQ(ReadUnpackedFlags(game)[kRace - 1], 1);
        EXPECT_FALSE(fs::exists(results / "PLAYER3.RST"));
    }

    // The turn written is of the status file that stands, and carries the
    // authenticity entry of that status file's day.
    void ExpectTurnOfTheWholeSet() const {
        const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER3.TRN"));
        ASSERT_TRUE(turn) << "no turn file";
        const GenRecord gen = DecodeGen(test::ReadFile(game / "GEN3.DAT"));
        EXPECT_EQ(turn->timestamp, gen.Timestamp);
        SnookerValueSet entry{};
        ASSERT_EQ(FindSnookerEntry(program, gen.Timestamp, entry), SnookerFind::Found);
        EXPECT_EQ(std::vector<std::int32_t>(turn->tail.begin(), turn->tail.end()),
                  std::vector<std::int32_t>(entry.begin(), entry.end()))
            << "the turn carries another day's authenticity entry";
    }

    test::TempDir dir;
    fs::path program = dir.makeDir("program"), results = dir.makeDir("results"), game = dir.makeDir("game"),
             turns = dir.makeDir("turns");
    Bytes newResult;
    Files oldSet, newSet;
    std::set<std::string> names;
    std::size_t steps = 0;
};

// Every step: the next run is a compile or an unpack, each in a fresh
// namespace, where it has the killed run's process id. An unpack is asked
// for while the result is there, as the game list asks for it (a run killed
// after its result's removal left its set done).
TEST_F(UnpackLockEndToEndTest, EveryKilledStepIsMendedByTheNextRunInAFreshNamespace) {
    for (std::size_t step = 1; step <= steps; ++step) {
        const bool compileNext = step % 2 == 1;
        SCOPED_TRACE("killed after step " + std::to_string(step) + " of " + std::to_string(steps) + ", then " +
                     (compileNext ? "a compile" : "an unpack"));
        RestoreOldTurn();
        UnpackKilledAfterStep(step);
        if (compileNext) {
            const CommandRun compiled = Turnkit(InFreshNamespace(MakeTurn()));
            EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
            ExpectWholeSet({"CONTRL3.DAT"});
            ExpectTurnOfTheWholeSet();
        }
        if (fs::exists(results / "PLAYER3.RST")) {
            const CommandRun unpacked = Turnkit(InFreshNamespace(Unpack()));
            EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
        }
        ExpectNewSetUnpacked();
    }
}

// Killed in a namespace, the run's id there (1) is a live process outside:
// the next run outside, which holds the lock, makes the folder whole all the
// same. Steps: the first rename, one in the middle, the last.
TEST_F(UnpackLockEndToEndTest, ARecordWhoseIdIsAliveIsMendedByTheRunThatHoldsTheLock) {
    for (const std::size_t step : {std::size_t{3}, steps / 2, steps - 1}) {
        SCOPED_TRACE("killed after step " + std::to_string(step) + " of " + std::to_string(steps));
        RestoreOldTurn();
        UnpackKilledAfterStep(step);
        const CommandRun compiled = Turnkit(MakeTurn());
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
        ExpectWholeSet({"CONTRL3.DAT"});
        ExpectTurnOfTheWholeSet();
        if (fs::exists(results / "PLAYER3.RST")) {
            const CommandRun unpacked = Turnkit(Unpack());
            EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
        }
        ExpectNewSetUnpacked();
    }
}

// Two unpacks asked for at once (both find the result, and wait while the
// folder is held): one unpacks, the other waits and then finds its work
// done; the flag stays set over the new set.
TEST_F(UnpackLockEndToEndTest, TwoUnpacksAtOnceLeaveTheNewSetUnpacked) {
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RestoreOldTurn();
        std::string error;
        std::optional<FolderLock> held = FolderLock::Take(game, error);
        ASSERT_TRUE(held) << error;
        test::StartedCommand first(Unpack(), dir.makeDir("first")), second(Unpack(), dir.makeDir("second"));
        EXPECT_TRUE(first.waitForOutput("Waiting for ", 10)) << "the first did not wait";
        EXPECT_TRUE(second.waitForOutput("Waiting for ", 10)) << "the second did not wait";
        held.reset();
        const CommandRun runs[] = {first.finish(), second.finish()};
        int unpacking = 0, foundDone = 0;
        for (const CommandRun& run : runs) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            unpacking += run.out.find("UNPACKING: ") != std::string::npos ? 1 : 0;
            foundDone += run.out.find("PLAYER3.RST was unpacked by the other run") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(unpacking, 1);
        EXPECT_EQ(foundDone, 1);
        ExpectNewSetUnpacked();
    }
}

// A game folder another run keeps busy through the wait: the unpack and
// the compile each say so in one line and end with a failure; nothing is
// unpacked or compiled, the result is kept.
TEST_F(UnpackLockEndToEndTest, ABusyFolderIsNamedAndNeitherUnpackedNorCompiledFrom) {
    RestoreOldTurn();
    const Files before = test::SnapshotFolder(dir.path());
    std::string error;
    std::optional<FolderLock> held = FolderLock::Take(game, error);
    ASSERT_TRUE(held) << error;
    test::StartedCommand unpack(Unpack(), dir.makeDir("unpack")), compile(MakeTurn(), dir.makeDir("compile"));
    const CommandRun unpacked = unpack.finish(), compiled = compile.finish();
    held.reset();
    EXPECT_EQ(unpacked.exitCode, 1);
    EXPECT_EQ(compiled.exitCode, 1);
    EXPECT_NE(unpacked.err.find("turnkit unpack: " + FolderBusyMessage(game) + " Nothing was unpacked."), std::string::npos)
        << unpacked.err;
    EXPECT_NE(compiled.err.find("turnkit maketurn: " + FolderBusyMessage(game) + " Nothing compiled."), std::string::npos)
        << compiled.err;
    Files now = test::SnapshotFolder(dir.path());
    for (const char* output : {"unpack/command-out.txt", "unpack/command-err.txt", "compile/command-out.txt",
                               "compile/command-err.txt"})
        now.erase(output);
    EXPECT_EQ(test::ChangedFiles(before, now), std::vector<std::string>{});
}

}  // namespace unpack_lock_end_to_end_test
}  // namespace vk
