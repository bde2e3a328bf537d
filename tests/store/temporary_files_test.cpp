#include "store/temporary_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
    const pid_t ownId = ::getpid();
    const std::string own = Pid(ownId);
    struct Made {
        TemporaryKind kind;
        std::uint64_t n;
        const char* suffix;
    };
    for (const Made made : {Made{TemporaryKind::Rewrite, 42, ".vorkand-tmp~"}, Made{TemporaryKind::Staged, 0, ".vorkand-new~"},
                            Made{TemporaryKind::Backup, 3, ".vorkand-old~"}}) {
        const fs::path temp = TemporaryPathFor(target, made.kind, made.n);
        EXPECT_EQ(temp, fs::path("game") / ("PREF1.DAT" + std::string(made.suffix) + own + "-" + std::to_string(made.n)));
        EXPECT_EQ(TemporaryFileProcess(temp.filename().string()), ownId) << temp;
    }
    const std::string largest = TemporaryPathFor("a", TemporaryKind::Rewrite, UINT64_MAX).string();
    EXPECT_EQ(TemporaryFileProcess(largest), ownId) << largest;

    struct Row {
        const char* name;
        std::optional<pid_t> process;
    };
    const Row rows[] = {
        {"PREF1.DAT.vorkand-tmp~123-456", 123},
        {"PLAYER1.RST.vorkand-new~77-0", 77},
        {"GEN1.DAT.vorkand-old~9-12", 9},
        {"a.vorkand-tmp~1-1.vorkand-new~5-2", 5},  // the last mark counts
        // Names of the former shape, which a player's files may have.
        {"PREF1.DAT.tmp123_456", {}},
        {"SHIP3.DAT.NEW77_0", {}},
        {"a.Old9_12", {}},
        {"SHIP1.DAT.old2024_1", {}},
        {"PDATA1.DAT.old20241215_1", {}},
        {"notes.OLD2025_12", {}},
        {"plan.new1999_2", {}},
        {"backup.TMP2023_1", {}},
        // The mark in another case.
        {"PREF1.DAT.VORKAND-TMP~123-456", {}},
        {"PREF1.DAT.Vorkand-tmp~123-456", {}},
        {"PREF1.DAT.vorkand-NEW~123-456", {}},
        {"PREF1.DAT.vorkand-Old~123-456", {}},
        // Other shapes.
        {"PREF1.DAT.vorkand-tmp~123", {}},
        {"PREF1.DAT.vorkand-tmp~123-", {}},
        {"PREF1.DAT.vorkand-tmp~-1", {}},
        {"PREF1.DAT.vorkand-tmp~0123-1", {}},
        {"PREF1.DAT.vorkand-tmp~0-1", {}},
        {"PREF1.DAT.vorkand-tmp~123-01", {}},
        {"PREF1.DAT.vorkand-tmp~123-1x", {}},
        {"PREF1.DAT.vorkand-tmp~+123-1", {}},
        {"PREF1.DAT.vorkand-tmp~123--1", {}},
        {"PREF1.DAT.vorkand-tmp~123-1-2", {}},
        {"x.vorkand-tmp~123-1.bak", {}},
        {"x.vorkand-temp~123-1", {}},
        {"x.vorkand-bak~123-1", {}},
        {"x.vorkand-tmp-123-1", {}},
        {"x.vorkand-tmp~123_1", {}},
        {"x.vorkand_tmp~123-1", {}},
        {"x-vorkand-tmp~123-1", {}},
        {"x.vorkand-tmp~99999999999999999999-1", {}},
        {"x.vorkand-tmp~1-99999999999999999999999", {}},
        {".vorkand-tmp~123-1", {}},  // no file of its own before the mark
        {"vorkand-tmp~123-1", {}},
        {"x.vorkand-", {}},
        {"x.vorkand-tmp~", {}},
        {"", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(TemporaryFileProcess(row.name), row.process) << row.name;
}

// --- the files under way of this process ---------------------------------------

TEST(TemporariesUnderWay, TheEndRemovesThoseNotedAndNoOthers) {
    test::TempDir dir;
    const auto put = [&](const char* name, std::uint64_t n) {
        const fs::path temp = TemporaryPathFor(dir / name, TemporaryKind::Rewrite, n);
        test::WriteFile(temp, "x");
        return temp;
    };
    test::WriteFile(dir / "PREF1.DAT", "x");
    TemporaryUnderWay written(put("a", 1));
    TemporaryUnderWay moved(put("b", 2));
    TemporaryUnderWay holder = std::move(moved);
    TemporaryUnderWay renamed(put("c", 3));
    renamed.forget();
    { TemporaryUnderWay gone(put("d", 4)); }
    TemporaryUnderWay replaced(put("e", 5));
    replaced = TemporaryUnderWay(put("f", 6));

    RemoveTemporariesUnderWay();
    const auto name = [](const char* target, std::uint64_t n) {
        return TemporaryPathFor(target, TemporaryKind::Rewrite, n).string();
    };
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"PREF1.DAT", name("c", 3), name("d", 4), name("e", 5)}));
    EXPECT_EQ(written.path(), dir / name("a", 1));
    EXPECT_EQ(holder.path(), dir / name("b", 2));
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

// The folder looked at directly, and through the listing of a scope in
// force, which then knows of the removals.
TEST(LeftoverTemporaries, ThoseOfEndedProcessesGoAndNothingElse) {
    for (const bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "through a listing" : "the folder itself");
        test::TempDir dir;
        const test::PlantedLeftovers planted = test::PlantLeftovers(dir.path(), /*ownTemporary=*/true);
        const FolderListingScope listings;
        std::vector<std::string> removed =
            listed ? RemoveLeftoverTemporaries(listings, dir.path()) : RemoveLeftoverTemporaries(dir.path());
        std::sort(removed.begin(), removed.end());
        std::vector<std::string> expected = planted.ended;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(removed, expected);
        EXPECT_EQ(test::PlantedEntriesNow(dir.path(), planted), planted.staying);
        for (const auto& name : planted.ended) EXPECT_FALSE(FileExistsNoCase(dir.path(), name)) << name;
        const fs::path missing = dir / "missing";
        EXPECT_EQ(listed ? RemoveLeftoverTemporaries(listings, missing) : RemoveLeftoverTemporaries(missing),
                  std::vector<std::string>{});
    }
}

// Under an outer scope, whose listing may be older, the folder is looked at itself.
TEST(LeftoverTemporaries, AnInnerScopeLooksAtTheFolderItself) {
    test::TempDir dir;
    const FolderListingScope outer;
    EXPECT_FALSE(FileExistsNoCase(dir.path(), "x"));  // the folder listed empty
    const std::string name = "PREF1.DAT.vorkand-tmp~" + std::to_string(test::EndedProcessId()) + "-5";
    test::WriteFile(dir / name, "x");
    const FolderListingScope inner;
    EXPECT_EQ(RemoveLeftoverTemporaries(inner, dir.path()), std::vector<std::string>{name});
    EXPECT_FALSE(fs::exists(dir / name));
}

// Under the folder's lock every temporary is an ended run's, whatever id
// its name carries (a system process's, a running one's, this process's
// own when it has no such file under way); only one under way here stays.
TEST(LeftoverTemporaries, TheIdInANameDecidesNothing) {
    test::TempDir dir;
    std::vector<std::string> names = {
        "PREF1.DAT.vorkand-tmp~1-5",
        "PREF1.DAT.vorkand-tmp~" + std::to_string(::getppid()) + "-5",
        "PREF1.DAT.vorkand-tmp~" + std::to_string(::getpid()) + "-5",
    };
    std::sort(names.begin(), names.end());  // as the removed names are compared
    for (const std::string& name : names) test::WriteFile(dir / name, "x");
    const fs::path underWay = TemporaryPathFor(dir / "PREF1.DAT", TemporaryKind::Rewrite, 77);
    const TemporaryUnderWay note(underWay);
    test::WriteFile(underWay, "under way");
    std::vector<std::string> removed = RemoveLeftoverTemporaries(dir.path());
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, names);
    EXPECT_TRUE(fs::exists(underWay));
}

}  // namespace temporary_files_test
}  // namespace vk
