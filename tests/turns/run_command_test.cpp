// The runner of the build's command-line programs: a program that cannot be
// started fails the test with the reason, never as a silent empty run, and a
// run as the test user starts wherever the build lies.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/odd_files.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vk {
namespace run_command_test {

namespace fs = std::filesystem;

struct StartRow {
    const char* what;
    const char* program;  // below the test's folder
    const char* scratch;  // below the test's folder
    const char* reason;   // the failure names it
};

constexpr StartRow kStartRows[] = {
    {"a program that is not there", "no-such-program", "scratch", "cannot execute: No such file or directory"},
    {"a file without execute permission", "plain-file", "scratch", "cannot execute: Permission denied"},
    {"output files in a missing folder", "plain-file", "no-such-folder",
     "cannot open the output files: No such file or directory"},
};

TEST(RunCommandTest, AFailedStartFailsTheTestWithItsReason) {
    for (const StartRow& row : kStartRows) {
        SCOPED_TRACE(row.what);
        const test::TempDir dir;
        dir.makeDir("scratch");
        test::WriteFile(dir / "plain-file", "not a program\n");
        test::CommandRun run;
        EXPECT_NONFATAL_FAILURE(run = test::RunCommand({(dir / row.program).string()}, dir / row.scratch),
                                row.reason);
        EXPECT_NE(run.startError.find(row.reason), std::string::npos) << run.startError;
        EXPECT_NE(run.exitCode, 0);
    }
}

// The build may lie in a folder that only its owner may enter (a clone in a
// `mktemp -d` folder, or below /root): the test user still runs the program.
TEST(RunCommandTest, TheTestUserRunsAProgramInAFolderOnlyRootMayEnter) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "only root can make a folder the test user may not enter";
    const test::TempDir dir;
    const fs::path locked = dir.makeDir("locked"), scratch = dir.makeDir("scratch");
    fs::copy_file(TURNKIT_PATH, locked / "turnkit");
    fs::permissions(locked, fs::perms::owner_all);
    const test::CommandRun run = test::RunCommand({(locked / "turnkit").string()}, scratch, 30, true);
    EXPECT_EQ(run.startError, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("usage: turnkit"), std::string::npos) << run.err;
}

}  // namespace run_command_test
}  // namespace vk
