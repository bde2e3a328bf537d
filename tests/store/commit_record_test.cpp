#include "store/commit_record.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/content_hash.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/temporary_files.h"
#include "support/held_folder.h"
#include "support/half_committed.h"
#include "support/leftover_files.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace commit_record_test {

namespace fs = std::filesystem;

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The entries that two snapshots do not hold alike.
std::vector<std::string> Changed(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
    std::vector<std::string> names;
    for (const auto& [name, entry] : a) {
        if (!b.count(name) || b.at(name) != entry) names.push_back(name);
    }
    for (const auto& [name, entry] : b) {
        if (!a.count(name)) names.push_back(name);
    }
    return names;
}

using test::HalfCommitted;
using test::TemporaryName;

// A record of the text EncodeCommitRecord writes around `lines` (the lines
// after the first, each ending in a line end), its end line's hash right.
std::string Sealed(const std::string& lines) {
    CommitRecord none;
    none.entries.push_back(CommitEntry{"X", TemporaryName("X", "new", 1, 0), "", {}, {}});
    const std::string empty = EncodeCommitRecord(none);
    const std::string head = empty.substr(0, empty.find('\n') + 1);
    // The hash the end line holds is that of all before it: take it from a
    // record with the same text.
    CommitRecord probe;
    const std::string text = head + lines;
    const std::uint64_t sum = ContentHash::Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(sum));
    return text + "end\t" + hex + "\n";
}

TEST(CommitRecordText, IsReadBackAsWrittenAndOnlySo) {
    CommitRecord record;
    record.flag = UnpackedFlagChange{3, -1};
    record.entries = {
        CommitEntry{"SHIP3.DAT", TemporaryName("SHIP3.DAT", "new", 4242, 0), TemporaryName("SHIP3.DAT", "old", 4242, 0),
                    FileContent{10, 0xFFFFFFFFFFFFFFFFull}, FileContent{85000, 0}},
        CommitEntry{"new\tfile%", TemporaryName("new\tfile%", "new", 4242, 1), "", FileContent{3, 4}, {}},
    };
    const std::string text = EncodeCommitRecord(record);
    RecordProblem problem = RecordProblem::Foreign;
    EXPECT_EQ(DecodeCommitRecord(text, &problem), record) << text;
    EXPECT_EQ(problem, RecordProblem::None);
    // Cut short anywhere, or with any one byte changed, it is damaged.
    for (std::size_t size = 0; size < text.size(); ++size) {
        EXPECT_EQ(DecodeCommitRecord(text.substr(0, size), &problem), std::nullopt) << size;
        EXPECT_EQ(problem, RecordProblem::Damaged) << size;
        std::string changed = text;
        changed[size] = static_cast<char>(changed[size] ^ 0x04);
        EXPECT_EQ(DecodeCommitRecord(changed, &problem), std::nullopt) << size;
    }

    const std::string old = TemporaryName("SHIP3.DAT", "old", 4242, 0);
    const std::string staged = TemporaryName("SHIP3.DAT", "new", 4242, 0);
    const std::string file = "file\tSHIP3.DAT\t" + staged + "\t" + old + "\t1\t2\t3\t4\n";
    ASSERT_TRUE(DecodeCommitRecord(Sealed(file)));
    // Any process's temporaries: the id in a name decides nothing.
    ASSERT_TRUE(DecodeCommitRecord(
        Sealed("file\tSHIP3.DAT\t" + TemporaryName("SHIP3.DAT", "new", 1, 0) + "\t\t1\t2\t0\t0\n")));
    struct Bad {
        std::string text;
        RecordProblem problem;
    };
    const auto foreign = [](const std::string& lines) { return Bad{Sealed(lines), RecordProblem::Foreign}; };
    const auto damaged = [](const std::string& lines) { return Bad{Sealed(lines), RecordProblem::Damaged}; };
    const Bad refused[] = {
        {"", RecordProblem::Damaged},
        damaged(""),                                        // no file
        {Sealed(file) + "more\n", RecordProblem::Damaged},  // more after the end
        {Sealed(file).substr(0, Sealed(file).size() - 1), RecordProblem::Damaged},  // no line end
        damaged(file + "end\tx\n"),
        damaged("file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\n"),
        damaged("file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\t-4\n"),
        damaged("file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\t10000000000000000\n"),
        damaged("file\tSHIP3.DAT\t" + staged + "\t\t18446744073709551616\t2\t3\t4\n"),
        damaged("flag\t0\t0\n" + file),
        damaged("flag\t12\t0\n" + file),
        damaged("flag\t3\t65536\n" + file),
        damaged("flag\t3\n" + file),
        damaged("flag\t3\t0\t1\n" + file),
        damaged(file + "flag\t3\t0\n"),
        damaged("process\t4242\n" + file),                  // the old record's line
        damaged("file\tSHIP%0\t" + TemporaryName("SHIP%0", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        damaged("file\tSHIP\r3\t" + TemporaryName("SHIP\r3", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign(file + file),                               // a target twice
        foreign("file\t../SHIP3.DAT\t" + TemporaryName("../SHIP3.DAT", "new", 1, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\t/tmp/SHIP3.DAT\t" + TemporaryName("/tmp/SHIP3.DAT", "new", 1, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\t..\t" + TemporaryName("..", "new", 1, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\t.\t" + TemporaryName(".", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t../" + staged + "\t\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t" + staged + "\t/tmp/" + old + "\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t" + TemporaryName("SHIP4.DAT", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t" + TemporaryName("SHIP3.DAT", "old", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t" + staged + "\t" + staged + "\t1\t2\t3\t4\n"),
        foreign("file\tSHIP3.DAT\t" + staged + "\tother.DAT\t1\t2\t3\t4\n"),
        damaged("file\tSHIP%2F3.DAT\t" + TemporaryName("SHIP%2F3.DAT", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\tSHIP%003\t" + TemporaryName("SHIP%003", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\t" + staged + "\t" + TemporaryName(staged, "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("file\tvorkand.lock\t" + TemporaryName("vorkand.lock", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
        foreign("flag\t3\t0\nfile\tinit.tmp\t" + TemporaryName("init.tmp", "new", 4242, 0) + "\t\t1\t2\t3\t4\n"),
    };
    for (const Bad& bad : refused) {
        EXPECT_EQ(DecodeCommitRecord(bad.text, &problem), std::nullopt) << bad.text;
        EXPECT_EQ(problem, bad.problem) << bad.text;
    }
}

class CommitRecordFolderTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    HalfCommitted half{work, results};
    const fs::path result = half.source;

    std::map<std::string, Bytes> files() const { return test::SnapshotFolder(work); }
};

// Under the lock, a record found is an ended run's whatever its name's id
// (one no process has, this test's parent's, this process's own): the old
// files come back, INIT.TMP's flag with them, whatever became of the result
// (it is removed only once the record is gone).
TEST(CommitRecordFolder, AnEndedSetIsUndoneWhoeverItsIdNames) {
    struct Case {
        const char* name;
        pid_t process;
        bool resultGone;
    };
    const Case cases[] = {
        {"an ended process's id", test::EndedProcessId(), false},
        {"a live process's id", ::getppid(), false},
        {"this process's own id", ::getpid(), false},
        {"the result gone", test::EndedProcessId(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
        const HalfCommitted half(work, results, c.process);
        if (c.resultGone) fs::remove(half.source);
        const Bytes resultBefore = test::ReadFile(half.source);
        const FolderMending mending = MakeWholeAfterEndedRuns(work);
        EXPECT_EQ(mending.undone, std::vector<std::string>{half.recordPath.filename().string()});
        EXPECT_TRUE(mending.finished.empty() && mending.refused.empty());
        EXPECT_EQ(test::SnapshotFolder(work), half.oldFiles);
        EXPECT_EQ(test::ReadFile(half.source), resultBefore) << "the results folder is not touched";
    }
}

// A record cut short or empty was written before any rename: it goes with
// the run's temporaries and every other file stays as it stands.
TEST_F(CommitRecordFolderTest, ADamagedRecordLeavesTheFolderAsItStands) {
    const std::string good = Text(test::ReadFile(half.recordPath));
    const std::string damaged[] = {good.substr(0, good.size() / 2), good.substr(0, good.size() - 1), "",
                                   std::string(good).replace(good.find("C.DAT"), 1, "D")};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 80));
        test::TempDir other;
        const fs::path copy = other.makeDir("work");
        const HalfCommitted before(copy, other.makeDir("results"));
        // Before the first rename: the staged files beside the old set.
        for (const std::size_t renamed : {1u, 2u}) {
            const CommitEntry& entry = before.record.entries[renamed];
            fs::rename(copy / entry.target, copy / entry.staged);
            if (!entry.backup.empty()) fs::create_hard_link(copy / entry.backup, copy / entry.target);
        }
        test::WriteFile(before.recordPath, text);
        const FolderMending mending = MakeWholeAfterEndedRuns(copy);
        EXPECT_EQ(mending.damaged, std::vector<std::string>{before.recordPath.filename().string()});
        EXPECT_EQ(test::SnapshotFolder(copy), before.oldFiles) << "only the temporaries and the record go";
    }
}

// A whole record naming what is not a plain name of its folder, or with
// INIT.TMP a link, is refused once: nothing at all is touched, the run's
// temporaries included, outside the folder or in it. A link standing where
// the record names a file is never followed: it is not the file named (the
// set is made whole without it), and what it points to stays as it was.
TEST(CommitRecordFolder, ARecordNamingAnythingElseTouchesNothing) {
    const std::string outsideName = "../outside.DAT";
    struct Case {
        const char* name;
        std::function<void(const HalfCommitted& half, const fs::path& work, const fs::path& outside)> plant;
        bool refused = true;
    };
    const Case cases[] = {
        {"a path outside",
         [&](const HalfCommitted& half, const fs::path&, const fs::path&) {
             CommitRecord record = half.record;
             record.entries[2].target = outsideName;
             record.entries[2].staged = TemporaryName(outsideName, "new", half.process, 2);
             test::WriteFile(half.recordPath, EncodeCommitRecord(record));
         }},
        {"an absolute path",
         [](const HalfCommitted& half, const fs::path&, const fs::path& outside) {
             CommitRecord record = half.record;
             record.entries[2].target = outside.string();
             record.entries[2].staged = TemporaryName(outside.string(), "new", half.process, 2);
             test::WriteFile(half.recordPath, EncodeCommitRecord(record));
         }},
        {"a target that is a link to a file outside",
         [](const HalfCommitted&, const fs::path& work, const fs::path& outside) {
             fs::remove(work / "C.DAT");
             fs::create_symlink(outside, work / "C.DAT");
         },
         false},
        {"a kept file that is a link to a file outside",
         [](const HalfCommitted& half, const fs::path& work, const fs::path& outside) {
             test::WriteFile(outside, "old b");
             fs::remove(work / half.record.entries[1].backup);
             fs::create_symlink(outside, work / half.record.entries[1].backup);
         },
         false},
        {"INIT.TMP a link to a file outside",
         [](const HalfCommitted&, const fs::path& work, const fs::path& outside) {
             fs::remove(work / "INIT.TMP");
             fs::create_symlink(outside, work / "INIT.TMP");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path work = dir.makeDir("work");
        const HalfCommitted half(work, dir.makeDir("results"));
        const fs::path outside = dir.path() / "outside.DAT";
        test::WriteFile(outside, "new C.DAT");  // what the set's C.DAT holds
        c.plant(half, work, outside);
        test::WriteFile(work / TemporaryName("PREF1.DAT", "tmp", test::EndedProcessId(), 5), "left");
        const auto before = test::SnapshotEntries(dir.path());
        const Bytes outsideBefore = test::ReadFile(outside);
        std::vector<std::string> warnings;
        const NotifyHooks previous = SetNotifyHooks({.warning = [&](const std::string& text) { warnings.push_back(text); }});
        const FolderMending mending = MakeWholeAfterEndedRuns(work);
        const FolderMending again = MakeWholeAfterEndedRuns(work);
        SetNotifyHooks(previous);
        EXPECT_EQ(test::ReadFile(outside), outsideBefore) << "never written through a link";
        if (!c.refused) {
            EXPECT_TRUE(mending.refused.empty());
            EXPECT_EQ(mending.undone.size() + mending.finished.size(), 1u);
            EXPECT_EQ(warnings, std::vector<std::string>{});
            continue;
        }
        const std::string record = half.recordPath.filename().string();
        EXPECT_EQ(mending.refused, std::vector<std::string>{record});
        EXPECT_EQ(again.refused, std::vector<std::string>{record});
        ASSERT_EQ(warnings.size(), 1u) << "named once, however often the folder is read";
        EXPECT_EQ(warnings[0].find("The record " + record + " in " + work.string() + " names files"), 0u)
            << warnings[0];
        EXPECT_TRUE(mending.undone.empty() && mending.finished.empty() && mending.removed.empty());
        EXPECT_EQ(Changed(test::SnapshotEntries(dir.path()), before), std::vector<std::string>{});
    }
}

// A file the record names as new, with no file before, is removed only when
// it is the very file the run staged: a player's own file of that name stays.
TEST_F(CommitRecordFolderTest, OnlyTheRunsOwnNewFileIsRemoved) {
    test::WriteFile(work / "C.DAT", "the player's own");
    const FolderMending mending = MakeWholeAfterEndedRuns(work);
    EXPECT_EQ(mending.undone.size(), 1u);
    auto expected = half.oldFiles;
    expected["C.DAT"] = test::ReadFile(work / "C.DAT");
    EXPECT_EQ(Text(expected["C.DAT"]), "the player's own");
    EXPECT_EQ(files(), expected);
}

// A set begun without INIT.TMP is undone without making one.
TEST_F(CommitRecordFolderTest, AnUndoMakesNoFlagFileThatWasNotThere) {
    fs::remove(work / "INIT.TMP");
    EXPECT_EQ(MakeWholeAfterEndedRuns(work).undone.size(), 1u);
    auto expected = half.oldFiles;
    expected.erase("INIT.TMP");
    EXPECT_EQ(files(), expected);
}

// Where the previous files can no longer be had back (a kept file lost or
// changed), the set is finished rather than left mixed.
TEST_F(CommitRecordFolderTest, ASetThatCannotBeUndoneIsFinished) {
    for (const bool lost : {true, false}) {
        SCOPED_TRACE(lost ? "lost" : "changed");
        test::TempDir other;
        const fs::path copy = other.makeDir("work");
        const HalfCommitted again(copy, other.makeDir("results"));
        const fs::path kept = copy / again.record.entries[1].backup;
        fs::remove(kept);
        if (!lost) test::WriteFile(kept, "old B");
        const FolderMending mending = MakeWholeAfterEndedRuns(copy);
        EXPECT_EQ(mending.finished.size(), 1u);
        EXPECT_EQ(test::SnapshotFolder(copy), again.newFiles);
    }
}


// While a live run holds the folder's lock its record is its own: the folder
// is named busy after the wait and nothing is touched; once that run has
// ended, its record is made whole.
TEST_F(CommitRecordFolderTest, AFolderAnotherRunHoldsIsBusyAndUntouched) {
    const test::ShortFolderLockWait shortWait;
    test::FolderHeldByAnotherProcess other(work);
    ASSERT_TRUE(other.held());
    const auto before = test::SnapshotEntries(dir.path());
    const FolderMending mending = MakeWholeAfterEndedRuns(work);
    EXPECT_TRUE(mending.busy);
    EXPECT_TRUE(mending.undone.empty() && mending.finished.empty() && mending.removed.empty());
    EXPECT_EQ(Changed(test::SnapshotEntries(dir.path()), before), std::vector<std::string>{});
    other.kill();
    const FolderMending after = MakeWholeAfterEndedRuns(work);
    EXPECT_FALSE(after.busy);
    EXPECT_EQ(after.undone.size(), 1u);
    EXPECT_EQ(files(), half.oldFiles);
}

}  // namespace commit_record_test
}  // namespace vk
