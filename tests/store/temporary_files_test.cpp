#include "store/temporary_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/files.h"
#include "support/leftover_files.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace temporary_files_test {

namespace fs = std::filesystem;

std::string Pid(pid_t pid) { return std::to_string(pid); }

// The names of the entries in `folder`, in order.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : test::SnapshotEntries(folder))
        if (name.find('/') == std::string::npos) names.push_back(name);
    return names;
}

TEST(TemporaryFileNames, CarryTheProcessAndAreKnownAgain) {
    const fs::path target = fs::path("game") / "PREF1.DAT";
    const std::string own = Pid(::getpid());
    EXPECT_EQ(TemporaryPathFor(target, TemporaryKind::Rewrite, 42), fs::path("game") / ("PREF1.DAT.tmp" + own + "_42"));
    EXPECT_EQ(TemporaryPathFor(target, TemporaryKind::Staged, 0), fs::path("game") / ("PREF1.DAT.new" + own + "_0"));
    EXPECT_EQ(TemporaryPathFor(target, TemporaryKind::Backup, 3), fs::path("game") / ("PREF1.DAT.old" + own + "_3"));

    struct Row {
        const char* name;
        std::optional<pid_t> process;
    };
    const Row rows[] = {
        {"PREF1.DAT.tmp123_456", 123}, {"SHIP3.DAT.NEW77_0", 77},  {"a.Old9_12", 9},
        {"PREF1.DAT.tmp123", {}},      {"PREF1.DAT.tmp123_", {}},  {"PREF1.DAT.tmp_123_1", {}},
        {"PREF1.DAT.tmp0123_1", {}},   {"PREF1.DAT.tmp0_1", {}},   {"PREF1.DAT.tmp123_1x", {}},
        {"x.tmp123_1.bak", {}},        {"x.temp123_1", {}},        {"x.bak123_1", {}},
        {".tmp123_1", {}},             {"tmp123_1", {}},           {"x.tmp99999999999999999999_1", {}},
        {"x.tm_1", {}},                {"x.", {}},                 {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(TemporaryFileProcess(row.name), row.process) << row.name;
}

// --- the files under way of this process ---------------------------------------

TEST(TemporariesUnderWay, TheEndRemovesThoseNotedAndNoOthers) {
    test::TempDir dir;
    const auto put = [&](const char* name) {
        test::WriteFile(dir / name, "x");
        return dir / name;
    };
    put("PREF1.DAT");
    TemporaryUnderWay written(put("a.tmp1_1"));
    TemporaryUnderWay moved(put("b.tmp1_2"));
    TemporaryUnderWay holder = std::move(moved);
    TemporaryUnderWay renamed(put("c.tmp1_3"));
    renamed.forget();
    { TemporaryUnderWay gone(put("d.tmp1_4")); }
    TemporaryUnderWay replaced(put("e.tmp1_5"));
    replaced = TemporaryUnderWay(put("f.tmp1_6"));

    RemoveTemporariesUnderWay();
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"PREF1.DAT", "c.tmp1_3", "d.tmp1_4", "e.tmp1_5"}));
    EXPECT_EQ(written.path(), dir / "a.tmp1_1");
    EXPECT_EQ(holder.path(), dir / "b.tmp1_2");
    EXPECT_TRUE(moved.empty());
}

// The end comes while a rewrite writes its temporary file: a file size limit
// stops the write there with a signal, whose handler ends the child process
// as the program's end does.
constexpr int kEndedInTheWrite = 7;
constexpr int kWriteWentOn = 8;

void EndInTheWrite(int) {
    RemoveTemporariesUnderWay();
    ::_exit(kEndedInTheWrite);
}

TEST(TemporariesUnderWay, AnEndDuringARewriteLeavesTheOldFileAndNoTemporary) {
    test::TempDir dir;
    test::WriteFile(dir / "PREF1.DAT", "the old preferences");
    const auto before = test::SnapshotEntries(dir.path());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction action {};
        action.sa_handler = EndInTheWrite;
        ::sigaction(SIGXFSZ, &action, nullptr);
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomic(dir / "PREF1.DAT", Bytes(692, 1));
        ::_exit(kWriteWentOn);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), kEndedInTheWrite) << "the end did not come during the write";
    EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
}

// --- what ended runs left ----------------------------------------------------------

TEST(LeftoverTemporaries, ThoseOfEndedProcessesGoAndNothingElse) {
    test::TempDir dir;
    const test::PlantedLeftovers planted = test::PlantLeftovers(dir.path(), /*ownTemporary=*/true);
    std::vector<std::string> removed = RemoveLeftoverTemporaries(dir.path());
    std::sort(removed.begin(), removed.end());
    std::vector<std::string> expected = planted.ended;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(test::PlantedEntriesNow(dir.path(), planted), planted.staying);
    EXPECT_EQ(RemoveLeftoverTemporaries(dir / "missing"), std::vector<std::string>{});
}

// A process of another user may not be signalled, but it runs: its files stay.
TEST(LeftoverTemporaries, AProcessOfAnotherUserCountsAsRunning) {
    test::TempDir dir;
    const std::string name = "PREF1.DAT.tmp1_5";  // process 1 belongs to the system
    test::WriteFile(dir / name, "x");
    test::HandToTestUser(dir.path());
    test::RunAsTestUser([&] {
        ASSERT_NE(::getuid(), 0u);
        EXPECT_EQ(RemoveLeftoverTemporaries(dir.path()), std::vector<std::string>{});
    });
    EXPECT_TRUE(fs::exists(dir / name));
}

}  // namespace temporary_files_test
}  // namespace vk
