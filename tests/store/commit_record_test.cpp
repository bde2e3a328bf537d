#include "store/commit_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "store/files.h"
#include "store/gen_record.h"
#include "store/temporary_files.h"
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

TEST(CommitRecordText, IsReadBackAsWrittenAndOnlySo) {
    CommitRecord record;
    record.process = 4242;
    record.source = CommitSource{"/results/a\tb\n%c/PLAYER3.RST", FileIdentity{2049, 77, 85000, 1700000000123456789}};
    record.flag = UnpackedFlagChange{3, -1};
    record.entries = {
        CommitEntry{"SHIP3.DAT", TemporaryName("SHIP3.DAT", "new", 4242, 0), TemporaryName("SHIP3.DAT", "old", 4242, 0),
                    FileIdentity{2049, 78, 10, 5}},
        CommitEntry{"new\tfile%", TemporaryName("new\tfile%", "new", 4242, 1), "", FileIdentity{1, 2, 3, 4}},
    };
    const std::string text = EncodeCommitRecord(record);
    EXPECT_EQ(DecodeCommitRecord(text, 4242), record) << text;
    EXPECT_EQ(DecodeCommitRecord(text, 4243), std::nullopt) << "another process's record";
    // Cut short anywhere, it is refused.
    for (std::size_t size = 0; size < text.size(); ++size) {
        EXPECT_EQ(DecodeCommitRecord(text.substr(0, size), 4242), std::nullopt) << size;
    }

    const std::string old = TemporaryName("SHIP3.DAT", "old", 4242, 0);
    const std::string staged = TemporaryName("SHIP3.DAT", "new", 4242, 0);
    const std::string file = "file\tSHIP3.DAT\t" + staged + "\t" + old + "\t1\t2\t3\t4\n";
    const std::string head = "vorkand commit record 1\nprocess\t4242\n";
    ASSERT_TRUE(DecodeCommitRecord(head + file + "end\n", 4242));
    const std::string refused[] = {
        "",
        head + "end\n",                                          // no file
        head + file + "end\nmore\n",                             // more after the end
        head + file + "end",                                     // no line end
        head + file + file + "end\n",                            // a target twice
        "vorkand commit record 2\nprocess\t4242\n" + file + "end\n",
        "vorkand commit record 1\nprocess\t04242\n" + file + "end\n",
        head + "file\t../SHIP3.DAT\t" + staged + "\t\t1\t2\t3\t4\nend\n",
        head + "file\t.\t" + TemporaryName(".", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + TemporaryName("SHIP4.DAT", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + TemporaryName("SHIP3.DAT", "new", 4241, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + TemporaryName("SHIP3.DAT", "old", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + staged + "\t" + staged + "\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + staged + "\tother.DAT\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\nend\n",
        head + "file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\t-4\nend\n",
        head + "file\tSHIP3.DAT\t" + staged + "\t\t1\t2\t3\t18446744073709551616\nend\n",
        head + "file\tSHIP%2F3.DAT\t" + TemporaryName("SHIP%2F3.DAT", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP%0\t" + TemporaryName("SHIP%0", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\tSHIP\r3\t" + TemporaryName("SHIP\r3", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "file\t" + staged + "\t" + TemporaryName(staged, "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
        head + "source\t1\t2\t3\t4\tPLAYER3.RST\n" + file + "end\n",   // not an absolute path
        head + "source\t1\t2\t3\t4\t/r/\n" + file + "end\n",           // no file name
        head + file + "source\t1\t2\t3\t4\t/r/PLAYER3.RST\nend\n",     // not in its place
        head + "flag\t0\t0\n" + file + "end\n",
        head + "flag\t12\t0\n" + file + "end\n",
        head + "flag\t3\t65536\n" + file + "end\n",
        head + "flag\t3\n" + file + "end\n",
        head + "flag\t3\t0\t1\n" + file + "end\n",
        head + "flag\t3\t0\nfile\tinit.tmp\t" + TemporaryName("init.tmp", "new", 4242, 0) + "\t\t1\t2\t3\t4\nend\n",
    };
    for (const std::string& bad : refused) EXPECT_EQ(DecodeCommitRecord(bad, 4242), std::nullopt) << bad;
}

class CommitRecordFolderTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    HalfCommitted half{work, results};
    const fs::path result = half.source;

    std::map<std::string, Bytes> files() const { return test::SnapshotFolder(work); }
};

// While the result the set is made from stands, the old files come back, and
// INIT.TMP's flag with them; once it is gone (or another file took its
// name), the new set is finished and the race counted as unpacked.
TEST(CommitRecordFolder, AnEndedSetIsUndoneWhileItsSourceStandsElseFinished) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& result)> before;
        bool undone;
    };
    const Case cases[] = {
        {"the result there", [](const fs::path&) {}, true},
        {"the result gone", [](const fs::path& result) { fs::remove(result); }, false},
        {"another result in its place",
         [](const fs::path& result) {
             fs::remove(result);
             test::WriteFile(result, "the next result");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
        const HalfCommitted half(work, results);
        const fs::path result = half.source;
        c.before(result);
        const Bytes resultBefore = test::ReadFile(result);
        const FolderMending mending = MakeWholeAfterEndedRuns(work);
        const std::vector<std::string> named = {half.recordPath.filename().string()};
        EXPECT_EQ(mending.undone, c.undone ? named : std::vector<std::string>{});
        EXPECT_EQ(mending.finished, c.undone ? std::vector<std::string>{} : named);
        EXPECT_EQ(test::SnapshotFolder(work), c.undone ? half.oldFiles : half.newFiles);
        EXPECT_EQ(test::ReadFile(result), resultBefore) << "the results folder is not touched";
    }
}

// The record with another process than its name gives: the first digit of
// the process id changed (to another digit, whatever the ended process was).
std::string OfAnotherProcess(std::string record) {
    const std::size_t digit = record.find("process\t") + 8;
    record[digit] = record[digit] == '9' ? '1' : '9';
    return record;
}

// A record that is damaged, or whose run still goes on, changes nothing: the
// files it names stay as they stand, temporaries of its run included, while
// those of other ended runs go.
TEST_F(CommitRecordFolderTest, ADamagedRecordOrARunningOneChangesNothing) {
    const std::string other = TemporaryName("PREF1.DAT", "tmp", test::EndedProcessId(), 5);
    const std::string good = Text(test::ReadFile(half.recordPath));
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        std::string(good).replace(good.find("C.DAT"), 5, "../CC"),
        OfAnotherProcess(good),
        std::string((1 << 20) + 1, 'x'),  // beyond what a record may be
        "",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 80));
        test::WriteFile(half.recordPath, text);
        test::WriteFile(work / other, "left");
        const auto before = test::SnapshotEntries(dir.path());
        const FolderMending mending = MakeWholeAfterEndedRuns(work);
        EXPECT_EQ(mending.refused, std::vector<std::string>{half.recordPath.filename().string()});
        EXPECT_EQ(mending.removed, std::vector<std::string>{other});
        auto after = before;
        after.erase("work/" + other);
        EXPECT_EQ(Changed(test::SnapshotEntries(dir.path()), after), std::vector<std::string>{});
    }
    // The same record of a process that runs (this test's parent) is left.
    CommitRecord running = half.record;
    running.process = ::getppid();
    const fs::path runningPath = work / ("vorkand-commit~" + std::to_string(running.process) + "-0");
    test::WriteFile(runningPath, EncodeCommitRecord(running));
    fs::remove(half.recordPath);
    const auto before = test::SnapshotEntries(dir.path());
    const FolderMending mending = MakeWholeAfterEndedRuns(work);
    EXPECT_TRUE(mending.refused.empty() && mending.undone.empty() && mending.finished.empty());
    auto after = before;
    for (const CommitEntry& entry : half.record.entries) after.erase("work/" + entry.staged), after.erase("work/" + entry.backup);
    EXPECT_EQ(Changed(test::SnapshotEntries(dir.path()), after), std::vector<std::string>{})
        << "only the ended run's temporaries go";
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

// Where the previous files can no longer be had back (a kept file lost), the
// set is finished rather than left mixed, even with its result there.
TEST_F(CommitRecordFolderTest, ASetThatCannotBeUndoneIsFinished) {
    fs::remove(work / half.record.entries[1].backup);
    const FolderMending mending = MakeWholeAfterEndedRuns(work);
    EXPECT_EQ(mending.finished.size(), 1u);
    EXPECT_EQ(files(), half.newFiles);
    EXPECT_FALSE(fs::exists(result)) << "its result goes with it";
}

}  // namespace commit_record_test
}  // namespace vk
