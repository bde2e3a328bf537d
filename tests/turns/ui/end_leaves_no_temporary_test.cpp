// The program's end (EndProgram, which runs no destructor) in the middle of
// writing files: during an unpack, while it lets window events run between
// the pieces of a large section, and during a save of the preferences. Each
// case runs in a child process that really ends; afterwards the game folder
// holds its old files and no temporary file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/form.h"
#include "shell/ui/window_hooks.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/temporary_files.h"
#include "support/odd_files.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "turns/unpack.h"

namespace vk {
namespace end_leaves_no_temporary_test {

namespace fs = std::filesystem;

constexpr int kEnded = 0;           // EndProgram's exit code here
constexpr int kWorkWentOn = 9;      // the end did not come where it was meant to
constexpr int kRace = 2;

// What makes the program end in the middle of its work.
struct EndOfWork {
    std::function<bool()> atPump;       // ends when window events may run and this holds
    std::function<void()> prepare = [] {};
};

// Runs `work` in a child process with the program's hooks installed, ending
// it the program's way as `end` says; the child's exit code.
int RunToItsEnd(const EndOfWork& end, const std::function<void()>& work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        InstallWindowHooks();
        platform::SetEndProgramHandler({});
        SetNotifyHooks(NotifyHooks{
            .warning = [](const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); },
            .pumpEvents = [&end] { if (end.atPump && end.atPump()) platform::EndProgram(kEnded); },
        });
        end.prepare();
        work();
        std::fflush(nullptr);
        ::_exit(kWorkWentOn);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class EndWhileWriting : public ::testing::Test {
protected:
    void putResult(int turn) {
        test::ResultSpec spec = test::FullResultSpec(6, 4, 3, 2, 2);
        spec.player = kRace;
        spec.turnNumber = turn;
        spec.leech = Bytes(5000, 7);  // written in pieces, window events let run after each
        test::WriteFile(results / ("PLAYER" + std::to_string(kRace) + ".RST"), test::BuildResult(spec).bytes);
    }
    UnpackOutcome unpack() { return UnpackRace(UnpackRequest{results, work, kRace, true}, {}); }

    test::TempDir dir;
    fs::path results = dir.makeDir("results");
    fs::path work = dir.makeDir("work");
};

TEST_F(EndWhileWriting, AnEndDuringAnUnpackLeavesTheOldFilesAndNoStagedOne) {
    putResult(7);
    ASSERT_TRUE(unpack().ok());  // the files of the turn before, without an end
    putResult(8);
    const auto before = test::SnapshotEntries(dir.path());

    // The end comes once a staged file stands beside the one it will replace.
    const auto staging = [this] {
        for (const auto& [name, entry] : test::SnapshotEntries(work))
            if (TemporaryFileProcess(name)) return true;
        return false;
    };
    ASSERT_EQ(RunToItsEnd({.atPump = staging}, [&] { unpack(); }), kEnded) << "no window event ran while staging";
    EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
}

// A file size limit stops the write of the preference file's temporary with
// a signal, and the signal ends the program there.
void EndOnTheSizeLimit(int) { platform::EndProgram(kEnded); }

TEST_F(EndWhileWriting, AnEndDuringASaveLeavesTheOldFileAndNoTemporary) {
    test::WriteFile(work / PreferencesFileName(kRace), "the old preferences");
    const auto before = test::SnapshotEntries(dir.path());
    const auto limitTheWrites = [] {
        struct sigaction action {};
        action.sa_handler = EndOnTheSizeLimit;
        ::sigaction(SIGXFSZ, &action, nullptr);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    const auto save = [&] {
        Preferences prefs;
        RaceColors colors = ReadColorBytes(std::nullopt, kRace);
        std::int16_t raceLoaded = 1;
        SavePreferenceFiles(prefs, colors, work, kRace, raceLoaded);
    };
    ASSERT_EQ(RunToItsEnd({.atPump = {}, .prepare = limitTheWrites}, save), kEnded) << "the save was not stopped";
    EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
}

}  // namespace end_leaves_no_temporary_test
}  // namespace vk
