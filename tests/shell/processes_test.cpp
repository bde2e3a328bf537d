/*
 * Checks how outside programs and hook scripts are started, waited for and reported when they
 * fail. The fixture installs notify hooks that collect warnings and count event pumps, and puts
 * the former ones back afterwards. The earlier tests run real processes and need a POSIX sh; the
 * last one swaps the runner and looks at the request alone.
 */
#include "shell/processes.h"

#include <gtest/gtest.h>

#include "store/notify.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

class ProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        NotifyHooks hooks;
        hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
        hooks.pumpEvents = [this] { ++pumps; };
        // The hooks hold a pointer to this fixture, so TearDown must put the former ones back
        // before it is destroyed.
        previous = SetNotifyHooks(hooks);
    }
    void TearDown() override { SetNotifyHooks(previous); }

    // A hook that writes its arguments, one a line, into `out`.
    fs::path writeHook(const std::string& name, bool executable) {
        const fs::path hook = dir / name;
        test::WriteFile(hook, "for a in \"$@\"; do echo \"$a\" >> '" + (dir / "out").string() + "'; done\nexit 3\n");
        fs::permissions(hook, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        if (executable) {
            // An executable hook is started directly and needs its interpreter line; the other is
            // handed to sh.
            test::WriteFile(hook, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + (dir / "out").string() +
                                      "'; done\nexit 3\n");
        }
        return hook;
    }
    std::string out() const {
        const Bytes b = test::ReadFile(dir / "out");
        return std::string(b.begin(), b.end());
    }

    test::TempDir dir;
    NotifyHooks previous;
    std::vector<std::string> warnings;
    int pumps = 0;
};

TEST_F(ProcessesTest, HooksRunWithTheirArgumentsUnsplitExecutableOrNot) {
    for (const bool executable : {true, false}) {
        SCOPED_TRACE(executable);
        // The script appends, so the lines of the previous round would otherwise still be there.
        fs::remove(dir / "out");
        const fs::path hook = writeHook(executable ? "RZPROC.EXE" : "UNPROC1.BAT", executable);
        // Passed through a shell command line, the blank would split the first argument, and the
        // second would expand and run a second command.
        const ProgramRun run = HookRun(hook, {"/some folder/with blanks", "$HOME;echo x"});
        EXPECT_EQ(run.program, executable ? hook : fs::path("sh"));
        const RunOutcome outcome = RunHook(hook, {"/some folder/with blanks", "$HOME;echo x"});
        EXPECT_TRUE(outcome.started);
        EXPECT_EQ(outcome.exitCode, 3);
        EXPECT_EQ(out(), "/some folder/with blanks\n$HOME;echo x\n");
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ProcessesTest, WaitingLetsWindowEventsRun) {
    const RunOutcome outcome = RunAndWait(ProgramRun{"sh", {"-c", "sleep 0.3"}});
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.exitCode, 0);
    // Ten pumps in 0.3 seconds means the wait may pause about 30 ms at most between them.
    EXPECT_GE(pumps, 10);
}

TEST_F(ProcessesTest, AProgramThatCannotStartGivesItsErrorAndTheCallerGoesOn) {
    const RunOutcome outcome = RunAndWait(ProgramRun{dir / "missing.exe", {}});
    EXPECT_FALSE(outcome.started);
    EXPECT_FALSE(outcome.error.empty());
    // A hook whose interpreter is missing: the player reads why, the caller goes on.
    test::WriteFile(dir / "RZPROC.EXE", "#!/nonexistent/interpreter\n");
    fs::permissions(dir / "RZPROC.EXE", fs::perms::owner_all);
    const RunOutcome hook = RunHook(dir / "RZPROC.EXE", {"x"});
    EXPECT_FALSE(hook.started);
    ASSERT_EQ(warnings.size(), 1u);
    // rfind with position 0 tests for a prefix; the system's own reason follows the colon and is
    // left open.
    EXPECT_EQ(warnings[0].rfind("The program " + (dir / "RZPROC.EXE").string() + " could not be started: ", 0), 0u);
}

TEST_F(ProcessesTest, AnInstalledRunnerRecordsInsteadOfStarting) {
    std::vector<ProgramRun> runs;
    const ProcessRunner before = SetProcessRunner([&runs](const ProgramRun& run) {
        runs.push_back(run);
        return RunOutcome{false, -1, "refused by test"};
    });
    RunHook(dir / "UNPROC2.BAT");
    // Restored before the first ASSERT, which could leave the test while the runner still refers
    // to the local list.
    SetProcessRunner(before);
    ASSERT_EQ(runs.size(), 1u);
    // UNPROC2.BAT was not created, so RunHook does not check for the file itself, and the warning
    // names sh.
    EXPECT_EQ(runs[0], (ProgramRun{"sh", {(dir / "UNPROC2.BAT").string()}}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The program sh could not be started: refused by test");
}

}  // namespace
}  // namespace vk
