/*
 * Drives StagedFiles on a real temporary folder, comparing snapshots of it before and after.
 * stage() writes the new contents without touching the old files, commit() then puts them in place
 * together, and a failure or an early end must leave the old set. Two tests break off midway: one
 * runs the end action from a progress callback, the other kills a forked child at a chosen commit
 * step and lets MakeWholeAfterEndedRuns() repair the folder.
 */
#include "turns/staged_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/commit_record.h"
#include "store/temporary_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using Parts = std::vector<std::span<const std::uint8_t>>;

TEST(StagedFilesTest, WritesInBoundedPiecesAndReplacesTogether) {
    test::TempDir dir;
    test::WriteFile(dir / "a.dat", "old a");
    const Bytes big(2500, 7), head{1, 2};
    StagedFiles staged(dir.path());
    int pieces = 0;
    // Parts are cut separately, so no piece spans two of them: 2 and 2500 bytes give 1 + 3 pieces,
    // where one run of 2502 bytes would give 3. The name also finds a.dat despite its case.
    ASSERT_TRUE(staged.stage("A.DAT", Parts{head, big}, 1000, [&] { ++pieces; }));
    ASSERT_TRUE(staged.stage("b.dat", Parts{head}));
    EXPECT_EQ(pieces, 4);  // the head, then 1000 + 1000 + 500
    EXPECT_EQ(test::ReadFile(dir / "a.dat"), Bytes({'o', 'l', 'd', ' ', 'a'})) << "nothing replaced before commit";
    ASSERT_TRUE(staged.commit());

    Bytes expected = head;
    expected.insert(expected.end(), big.begin(), big.end());
    const auto files = test::SnapshotFolder(dir.path());
    ASSERT_EQ(files.size(), 2u) << "no temporary file or copy is left";
    EXPECT_EQ(files.at("a.dat"), expected);
    EXPECT_EQ(files.at("b.dat"), head);
}

TEST(StagedFilesTest, FailedReplaceRestoresEveryFile) {
    test::TempDir dir;
    test::WriteFile(dir / "a.dat", "old a");
    // A file cannot be renamed over a folder, so c.dat stages well and fails only in commit(). By
    // then a.dat must get its old bytes back and new.dat, which did not exist, must be gone.
    std::filesystem::create_directory(dir / "c.dat");
    test::WriteFile(dir / "c.dat" / "inside", "x");
    const auto before = test::SnapshotFolder(dir.path());
    const Bytes bytes{9, 9};
    {
        StagedFiles staged(dir.path());
        ASSERT_TRUE(staged.stage("a.dat", Parts{bytes}));
        ASSERT_TRUE(staged.stage("new.dat", Parts{bytes}));
        ASSERT_TRUE(staged.stage("c.dat", Parts{bytes}));
        EXPECT_FALSE(staged.commit());
        EXPECT_EQ(staged.error(), "cannot replace c.dat");
    }
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

TEST(StagedFilesTest, AbandonedStagingLeavesNoTrace) {
    test::TempDir dir;
    const Bytes bytes{1};
    {
        StagedFiles staged(dir.path());
        ASSERT_TRUE(staged.stage("a.dat", Parts{bytes}));
    }
    EXPECT_TRUE(test::SnapshotFolder(dir.path()).empty());
}

// The program's end runs no destructor: it removes the files under way
// itself, the staged ones and the one still being written.
TEST(StagedFilesTest, AnEndWhileStagingLeavesOnlyTheOldFiles) {
    test::TempDir dir;
    test::WriteFile(dir / "a.dat", "old a");
    const auto before = test::SnapshotFolder(dir.path());
    const Bytes big(2500, 7), small{1};
    StagedFiles staged(dir.path());
    ASSERT_TRUE(staged.stage("a.dat", Parts{small}));
    ASSERT_TRUE(staged.stage("b.dat", Parts{small}));
    std::map<std::string, Bytes> atTheEnd;
    bool ended = false;
    staged.stage("c.dat", Parts{big}, 1000, [&] {
        // Only the first progress call acts. Later pieces of c.dat still come, and a second
        // snapshot would hide the state at the end.
        if (std::exchange(ended, true)) return;
        RemoveTemporariesUnderWay();
        atTheEnd = test::SnapshotFolder(dir.path());
    });
    ASSERT_TRUE(ended);
    EXPECT_EQ(atTheEnd, before);
}

// The program's end in the middle of the renames (its end action removes the
// temporaries under way, then it is gone): once the record is written, the
// staged and kept files are left to the next run, which puts the old files
// back while the source stands.
TEST(StagedFilesTest, AnEndInTheRenamesLeavesTheSetToTheNextRun) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.makeDir("work"), source = dir / "source";
    test::WriteFile(folder / "a.dat", "old a");
    test::WriteFile(folder / "b.dat", "old b");
    test::WriteFile(source, "made from");
    const auto before = test::SnapshotFolder(dir.path());
    const pid_t child = ::fork();
    // The child leaves by SIGKILL or _exit, so it never runs the TempDir destructor, which would
    // delete the folder the parent still checks.
    if (child == 0) {
        SetCommitStepObserver([](std::size_t step) {
            if (step != 3) return;  // the first file renamed
            RemoveTemporariesUnderWay();
            ::kill(::getpid(), SIGKILL);
        });
        StagedFiles staged(folder);
        const Bytes bytes{1, 2, 3};
        // The source still stands after the kill, which makes the repair go back to the old files.
        staged.setSource(source);
        staged.stage("a.dat", Parts{bytes});
        staged.stage("b.dat", Parts{bytes});
        staged.commit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the commit ran to its end";
    EXPECT_EQ(test::ReadFile(folder / "a.dat"), (Bytes{1, 2, 3})) << "ended after the first rename";
    EXPECT_EQ(MakeWholeAfterEndedRuns(folder).undone.size(), 1u);
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

}  // namespace
}  // namespace vk
