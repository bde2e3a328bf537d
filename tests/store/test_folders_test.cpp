// The test programs' own temporary folders: a program that ends without
// unwinding (a crash, a timeout) leaves them in the temporary folder, and a
// later run clears away those of processes that run no more, nothing else.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/odd_files.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"

extern char** environ;

namespace vk {
namespace test_folders_test {

namespace fs = std::filesystem;

constexpr std::string_view kStem = "vorkand-test-";

// A process of the program named first with its arguments, started
// without a shell.
pid_t Start(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0) << arguments[0];
    return pid;
}

void Reap(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Makes a folder with a file in it.
void MakeFolder(const fs::path& folder) {
    fs::create_directory(folder);
    test::WriteFile(folder / "left", "what a test wrote");
}

// What a process that ended left, what runs and what is not surely a test
// folder of the user's: only the folders of the processes that ended go,
// with what is in them.
TEST(TestFolders, OnlyTheFoldersOfTestProcessesThatEndedAreRemoved) {
    const test::TempDir dir;
    const fs::path temp = dir.makeDir("tmp");

    const pid_t ended = Start({"true"});
    const std::string endedTest = test::TestFolderPrefix("test", ended);
    const std::string endedHome = test::TestFolderPrefix("home", ended);
    Reap(ended);
    const pid_t running = Start({"sleep", "600"});

    // The folders of either kind of a process that has ended go, and one
    // named for a process that started at another time than the one with
    // its id now (where the system tells when a process started).
    std::vector<std::string> gone = {endedHome + "XY12ab", endedTest + "1", endedTest + "2"};
    const std::string runningTest = test::TestFolderPrefix("test", running);
    const std::string runningId = runningTest.substr(0, runningTest.find('-', kStem.size()) + 1);
    if (fs::exists("/proc/self/stat")) gone.push_back(runningId + "1-a");
    std::sort(gone.begin(), gone.end());
    for (const std::string& name : gone) MakeFolder(temp / name);

    // Those of a process that runs, and this one's, stay.
    const std::string runningName = runningTest + "3";
    MakeFolder(temp / runningName);
    const std::string ownName = test::TestFolderPrefix("home") + "4";
    MakeFolder(temp / ownName);
    fs::path made;
    {
        const test::ScopedVariable tempGiven("TMPDIR", temp.string());
        made = test::MakeTestFolder("test");
    }
    EXPECT_EQ(made.parent_path(), temp);
    EXPECT_TRUE(made.filename().string().starts_with(test::TestFolderPrefix("test"))) << made;
    EXPECT_TRUE(dir.path().filename().string().starts_with(test::TestFolderPrefix("test"))) << dir.path();

    // Names that are not surely a test folder, or no folder of the user's.
    const std::string endedId = endedTest.substr(0, endedTest.find('-', kStem.size()) + 1);
    const std::vector<std::string> strangers = {
        "vorkand-test-1234567",                              // no process in its name
        endedTest,                                           // nothing after the process
        "vorkand-tests-" + endedTest.substr(kStem.size()) + "5",
        endedId + "-6",                                      // no start time
        endedId + "_-6",
        "vorkand-test-0-0-7",                                // no process has id 0
        "x" + endedTest + "8",
        endedTest.substr(0, endedTest.size() - 1) + "9",     // no dash after the start time
    };
    for (const std::string& name : strangers) MakeFolder(temp / name);
    const std::string file = endedTest + "file";
    test::WriteFile(temp / file, "a file");
    const fs::path target = dir.makeDir("target");
    test::WriteFile(target / "kept", "behind a link");
    const std::string link = endedTest + "link";
    fs::create_directory_symlink(target, temp / link);

    EXPECT_EQ(test::RemoveFoldersOfEndedTests(temp), gone);
    for (const std::string& name : gone) EXPECT_FALSE(fs::exists(temp / name)) << name;
    for (const std::string& name : strangers) EXPECT_TRUE(fs::exists(temp / name / "left")) << name;
    for (const std::string& name : {runningName, ownName}) EXPECT_TRUE(fs::exists(temp / name / "left")) << name;
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_TRUE(fs::is_regular_file(temp / file));
    EXPECT_TRUE(fs::is_symlink(temp / link));
    EXPECT_TRUE(fs::exists(target / "kept"));

    // Once the running process has ended, its folder goes too.
    ::kill(running, SIGKILL);
    Reap(running);
    EXPECT_EQ(test::RemoveFoldersOfEndedTests(temp), std::vector<std::string>{runningName});
    EXPECT_TRUE(fs::is_directory(made));
}

// A folder named for a process that ended, but another user's, stays.
TEST(TestFolders, AnotherUsersFolderStays) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user's folder can only be made by root";
    const test::TempDir dir;
    const fs::path temp = dir.makeDir("tmp");
    const pid_t ended = Start({"true"});
    const std::string name = test::TestFolderPrefix("test", ended) + "1";
    Reap(ended);
    MakeFolder(temp / name);
    ASSERT_EQ(::lchown((temp / name).c_str(), test::kNobody, test::kNobody), 0);
    EXPECT_EQ(test::RemoveFoldersOfEndedTests(temp), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(temp / name / "left"));
}

}  // namespace test_folders_test
}  // namespace vk
