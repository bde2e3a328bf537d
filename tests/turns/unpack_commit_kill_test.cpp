// An unpack killed at every step of its commit: the next run of each kind
// that reads the work folder (a start, a game list scan, an unpack, a
// compile, a race load) finds the folder holding the old set or the new one,
// byte for byte, and an unpack then succeeds.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/game_list.h"
#include "shell/game_slots.h"
#include "shell/startup.h"
#include "store/fatal.h"
#include "store/gen_record.h"
#include "store/session.h"
#include "turns/maketurn.h"
#include "turns/staged_files.h"
#include "turns/unpack.h"
#include "support/loaded_race.h"
#include "support/result_writer.h"
#include "support/run_recorder.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/two_turns.h"

namespace vk {
namespace unpack_commit_kill_test {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;

constexpr int kRace = 3;
constexpr const char* kTurn12 = test::kTurn12Stamp;
constexpr const char* kTurn13 = test::kTurn13Stamp;
using test::ProgramNames;
using test::ResultOfTurn;

// The folder's regular files replaced by `files`.
void Restore(const fs::path& folder, const Files& files) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const auto& [name, bytes] : files) test::WriteFile(folder / name, bytes);
}

// Only the files an unpack writes (every name of either set).
Files SetFiles(const Files& folder, const std::set<std::string>& names) {
    Files out;
    for (const auto& [name, bytes] : folder) {
        if (names.count(name)) out.emplace(name, bytes);
    }
    return out;
}

class NoView : public GameListView {
public:
    void ShowRaceColour(int, RaceTextColour) override {}
    void ShowRaceTicked(int, bool) override {}
    void ShowResultDates(const ResultDatesShown&) override {}
    void ShowFolders(const std::string&, const std::string&) override {}
    void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

class UnpackCommitKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Session& s = CurrentSession();
        s = Session{};
        CurrentSlotRecord() = GameSlotRecord{};
        s.programFolder = program;
        test::SpecFileSet::Standard().writeAll(program);
        fs::create_directories(work);
        GameSlotRecord record = DefaultSlotRecord(1);
        record.ResultFolder = PadText(results.string(), 80);
        record.TurnFolder = PadText(turns.string(), 80);
        record.RacePlayed[kRace - 1] = kRacePlayed;
        ASSERT_TRUE(WriteSlotRecord(program, 1, record));

        // The previous turn unpacked: the old set.
        test::WriteFile(results / "PLAYER3.RST", ResultOfTurn(12, kTurn12));
        ASSERT_TRUE(Unpack().ok());
        // Not counted as unpacked while its new result waits, as the game list leaves it.
        ASSERT_TRUE(WriteUnpackedFlag(work, kRace, 0));
        newResult = ResultOfTurn(13, kTurn13);
        oldSet = test::SnapshotFolder(work);
        // The new set, as an unpack that is not ended makes it; its steps counted.
        test::WriteFile(results / "PLAYER3.RST", newResult);
        const CommitStepObserver previous =
            SetCommitStepObserver([this](std::size_t step) { steps = std::max(steps, step); });
        const bool unpacked = Unpack().ok();
        SetCommitStepObserver(previous);
        ASSERT_TRUE(unpacked);
        newSet = test::SnapshotFolder(work);
        for (const Files* set : {&oldSet, &newSet}) {
            for (const auto& [name, bytes] : *set) names.insert(name);
        }
        for (const auto& [name, bytes] : newSet) {
            const bool alikeAlways = name == "RACE.NM" || name == "MESS353.DAT";
            EXPECT_TRUE(alikeAlways || oldSet[name] != bytes) << name << " is alike in both sets";
        }
    }
    void TearDown() override { CurrentSession() = Session{}; }

    UnpackOutcome Unpack() const { return UnpackRace(UnpackRequest{results, work, kRace, true}, {}); }

    // The folder as the killed unpack found it again.
    void RestoreOldTurn() const {
        Restore(work, oldSet);
        test::WriteFile(results / "PLAYER3.RST", newResult);
    }

    // Unpacks in a child process that ends itself with SIGKILL after step
    // `step` of the commit; true when it was killed so.
    bool UnpackKilledAfterStep(std::size_t step) const {
        const pid_t child = ::fork();
        if (child == 0) {
            SetCommitStepObserver([step](std::size_t done) {
                if (done == step) ::kill(::getpid(), SIGKILL);
            });
            Unpack();
            ::_exit(0);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }

    void StartProgram() const { RemoveLeftoversOfEndedRuns(program); }
    void ScanGameList() const {
        NoView view;
        GameList list{view};
        ASSERT_FALSE(list.InitGameSlots().has_value());
        list.SelectSlot(1);
        list.ScanResultFiles();
    }
    void UnpackOtherRace() const {
        test::ResultSpec spec = test::FullResultSpec(2, 1, 1, 0, 0);
        spec.player = kRace + 1;
        spec.timestamp = kTurn13;
        test::WriteFile(results / "PLAYER4.RST", test::BuildResult(spec).bytes);
        EXPECT_TRUE(UnpackRace(UnpackRequest{results, work, kRace + 1, true}, {}).ok());
    }
    void Compile() const {
        MakeTurnRequest rq;
        rq.workFolder = work;
        rq.turnFolder = turns;
        rq.race = kRace;
        rq.trailer.sumStart = 667;
        rq.trailer.sumMultiplier = 13;
        rq.trailer.blockA = Bytes(208, 0);
        rq.trailer.blockB = Bytes(204, 0);
        rq.random = [] { return 0.5; };
        MakeTurnState state;
        const FatalCapture fatal;
        try {
            EXPECT_EQ(MakeTurnFile(rq, state), MakeTurnOutcome::Written);
        } catch (const FatalStop& stop) {
            ADD_FAILURE() << "the compile stopped: " << stop.what();
        }
    }
    void LoadTheRace() const {
        const FatalCapture fatal;
        try {
            EXPECT_EQ(test::LoadRaceOf(work, program, 1, kRace).failures, std::vector<std::string>{});
        } catch (const FatalStop& stop) {
            ADD_FAILURE() << "the load stopped: " << stop.what();
        }
    }

    test::TempDir dir;
    fs::path program = dir.makeDir("program"), work = SlotWorkFolder(program, 1), results = dir.makeDir("results"),
             turns = dir.makeDir("turns");
    test::RunRecorder recorder;
    Bytes newResult;
    Files oldSet, newSet;
    std::set<std::string> names;
    std::size_t steps = 0;
};

// Each step is followed by one kind of run, in turn, so that every kind
// meets ended commits both before and after the result was deleted.
TEST_F(UnpackCommitKillTest, EveryEndedStepLeavesTheOldOrTheNewSetForEveryNextRun) {
    struct Entry {
        const char* name;
        std::function<void()> run;
        std::set<std::string> writes;  // files of the sets that the run itself writes
    };
    const Entry entries[] = {
        {"start", [this] { StartProgram(); }, {}},
        {"game list scan", [this] { ScanGameList(); }, {}},
        {"unpack of another race", [this] { UnpackOtherRace(); }, {"INIT.TMP", "RACE.NM"}},
        {"compile", [this] { Compile(); }, {"CONTRL3.DAT"}},
        {"race load", [this] { LoadTheRace(); }, {}},
    };
    ASSERT_GT(steps, 20u) << "the commit's steps were not seen";
    for (std::size_t step = 1; step <= steps; ++step) {
        const Entry& entry = entries[step % std::size(entries)];
        SCOPED_TRACE("killed after step " + std::to_string(step) + " of " + std::to_string(steps) + ", then " +
                     entry.name);
        RestoreOldTurn();
        ASSERT_TRUE(UnpackKilledAfterStep(step));
        entry.run();

        const Files now = test::SnapshotFolder(work);
        EXPECT_EQ(ProgramNames(now), std::vector<std::string>{}) << "left behind";
        // The result goes last: kept, it stands beside the old set (flag 0)
        // or beside the set it already made (flag 1); gone, the new set stands.
        const bool resultKept = fs::exists(results / "PLAYER3.RST");
        const bool setDone = ReadUnpackedFlags(work)[kRace - 1] == 1;
        Files expected = SetFiles(setDone ? newSet : oldSet, names), found = SetFiles(now, names);
        for (const std::string& name : entry.writes) expected.erase(name), found.erase(name);
        EXPECT_EQ(test::ChangedFiles(expected, found), std::vector<std::string>{})
            << (setDone ? "not the new set" : "not the old set, with its result");
        EXPECT_TRUE(setDone || resultKept) << "the result gone before the set was done";

        if (resultKept) {
            EXPECT_TRUE(Unpack().ok()) << "a second unpack";
        }
        EXPECT_EQ(ReadUnpackedFlags(work)[kRace - 1], 1);
        EXPECT_FALSE(fs::exists(results / "PLAYER3.RST"));
        if (entry.writes.empty()) {
            EXPECT_EQ(test::ChangedFiles(SetFiles(newSet, names), SetFiles(test::SnapshotFolder(work), names)),
                      std::vector<std::string>{});
        }
    }
}

}  // namespace unpack_commit_kill_test
}  // namespace vk
