// The commit of a set of files step by step: what it forces to the disk
// comes before the rename that needs it, a step that fails at any point
// leaves the old set with its source or the new one, a flag that cannot be
// written keeps the new set and the source, and a folder copied at any step
// is made whole as the original would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/commit_record.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/temporary_files.h"
#include "turns/staged_files.h"
#include "support/held_folder.h"
#include "support/temp_dir.h"

namespace vk {
namespace unpack_commit_order_test {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;
using Parts = std::vector<std::span<const std::uint8_t>>;

constexpr int kRace = 2;

bool ProgramName(const std::string& name) {
    return name.find(".vorkand-") != std::string::npos || name.starts_with("vorkand-commit~");
}

Files PlainFiles(const fs::path& folder) {
    Files files = test::SnapshotFolder(folder);
    std::erase_if(files, [](const auto& file) { return ProgramName(file.first); });
    return files;
}

std::int16_t Flag(const fs::path& folder) { return ReadUnpackedFlags(folder)[kRace - 1]; }

// A work folder with a previous set (A.DAT, B.DAT, INIT.TMP with the flag 0)
// and a player's file, the result the new set is made from in another
// folder, and the new set: A.DAT and B.DAT replaced, C.DAT new, a kept copy
// of the result linked in as KEPT.RST.
struct SetUnderTest {
    test::TempDir dir;
    fs::path work = dir.makeDir("work"), results = dir.makeDir("results");
    fs::path result = results / "PLAYER2.RST";
    Files oldSet, newSet;

    SetUnderTest() {
        test::WriteFile(work / "A.DAT", "old a");
        test::WriteFile(work / "B.DAT", "old b");
        test::WriteFile(work / "INIT.TMP", std::string(22, '\0'));
        test::WriteFile(work / "NOTES.TXT", "the player's own");
        test::WriteFile(result, "the result");
        oldSet = PlainFiles(work);
        newSet = oldSet;
        newSet["A.DAT"] = Text("new a");
        newSet["B.DAT"] = Text("new b");
        newSet["C.DAT"] = Text("new c");
        newSet["KEPT.RST"] = Text("the result");
        newSet["INIT.TMP"][2 * (kRace - 1)] = 1;
    }

    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

    // Stages and commits the set; the commit's outcome.
    bool commit(std::string* error = nullptr) {
        StagedFiles staged(work);
        const Bytes a = Text("new a"), b = Text("new b"), c = Text("new c");
        const bool ready = staged.stage("a.dat", Parts{a}) && staged.stage("B.DAT", Parts{b}) &&
                           staged.stage("C.DAT", Parts{c}) && staged.stageLinkTo("KEPT.RST", result);
        if (!ready) {
            if (error) *error = staged.error();
            return false;
        }
        staged.setSource(result);
        staged.setUnpackedFlag(kRace);
        const bool ok = staged.commit();
        if (error) *error = staged.error();
        return ok;
    }

    // The work folder after the next run made it whole: wholly old with the
    // result kept, or wholly new (the result kept only beside a set done),
    // nothing of the program's left; the new set's flag not set only with the
    // result kept. Empty when so, else what is wrong.
    std::string wholeAfterTheNextRun(const fs::path& folder) const {
        const FolderMending mending = MakeWholeAfterEndedRuns(folder);
        if (!mending.refused.empty()) return "a record refused";
        const Files all = test::SnapshotFolder(folder), plain = PlainFiles(folder);
        if (all.size() != plain.size()) return "the program's files left";
        const bool resultKept = fs::exists(result);
        if (plain == oldSet) return resultKept ? "" : "the old set with the result gone";
        Files withoutFlags = plain, newWithoutFlags = newSet;
        withoutFlags.erase("INIT.TMP");
        newWithoutFlags.erase("INIT.TMP");
        if (withoutFlags != newWithoutFlags) return "a mixed set";
        // A flag that could not be written leaves the result to unpack again.
        return Flag(folder) == 1 || resultKept ? "" : "the new set without its flag, the result gone";
    }
};

// Every forced write of the commit comes before the rename that needs it:
// each staged file and the record before the first rename, the folder after
// the record is made and again after the last rename (the record's removal)
// before the result goes, the flag before the result goes.
TEST(UnpackCommitOrder, EveryForcedWritePrecedesTheRenameThatNeedsIt) {
    SetUnderTest set;
    std::vector<DiskStep> steps;
    const DiskStepWatcher previous = SetDiskStepWatcher([&](const DiskStep& step) {
        steps.push_back(step);
        return true;
    });
    ASSERT_TRUE(set.commit());
    SetDiskStepWatcher(previous);

    const auto first = [&](auto match) {
        return std::find_if(steps.begin(), steps.end(), match) - steps.begin();
    };
    const auto last = [&](auto match) {
        const auto found = std::find_if(steps.rbegin(), steps.rend(), match);
        return found == steps.rend() ? std::ptrdiff_t{-1} : steps.rend() - found - 1;
    };
    const auto is = [](DiskStepKind kind, auto nameMatch) {
        return [=](const DiskStep& step) { return step.kind == kind && nameMatch(step.path.filename().string()); };
    };
    const auto any = [](const std::string&) { return true; };
    const auto record = [](const std::string& name) { return name.starts_with("vorkand-commit~"); };
    const auto staged = [](const std::string& name) { return name.find(".vorkand-new~") != std::string::npos; };
    const auto init = [](const std::string& name) { return name == "INIT.TMP"; };
    const auto result = [](const std::string& name) { return name == "PLAYER2.RST"; };

    const std::ptrdiff_t firstRename = first(is(DiskStepKind::Rename, any));
    const std::ptrdiff_t lastRename = last(is(DiskStepKind::Rename, any));
    const std::ptrdiff_t resultRemoved = first(is(DiskStepKind::Remove, result));
    ASSERT_LT(firstRename, static_cast<std::ptrdiff_t>(steps.size())) << "no rename seen";
    ASSERT_LT(resultRemoved, static_cast<std::ptrdiff_t>(steps.size())) << "the result not removed";
    // Each staged file written is forced before the first rename.
    std::size_t stagedSynced = 0;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(steps.size()); ++i) {
        if (steps[i].kind != DiskStepKind::SyncFile || !staged(steps[i].path.filename().string())) continue;
        EXPECT_LT(i, firstRename) << steps[i].path;
        ++stagedSynced;
    }
    EXPECT_EQ(stagedSynced, 4u) << "each staged file forced once";
    const std::ptrdiff_t recordWritten = first(is(DiskStepKind::Write, record));
    const std::ptrdiff_t recordSynced = first(is(DiskStepKind::SyncFile, record));
    EXPECT_LT(recordWritten, recordSynced);
    EXPECT_LT(recordSynced, firstRename) << "the record forced before the first rename";
    const std::ptrdiff_t folderAfterRecord = first([&](const DiskStep& step) {
        return step.kind == DiskStepKind::SyncFolder && &step - steps.data() > recordWritten;
    });
    EXPECT_LT(folderAfterRecord, firstRename) << "the record's entry forced before the first rename";
    const std::ptrdiff_t flagSynced = last(is(DiskStepKind::SyncFile, init));
    EXPECT_GT(flagSynced, lastRename);
    EXPECT_LT(flagSynced, resultRemoved) << "the flag forced before the result goes";
    const std::ptrdiff_t recordRemoved = first(is(DiskStepKind::Remove, record));
    const std::ptrdiff_t folderAfterRenames = last(is(DiskStepKind::SyncFolder, any));
    EXPECT_GT(recordRemoved, flagSynced) << "the set is done only with its flag";
    EXPECT_GT(folderAfterRenames, recordRemoved);
    EXPECT_LT(folderAfterRenames, resultRemoved) << "the renames forced before the result goes";
    // No more forcing than a plain durable copy needs, but for the record,
    // the flag and one more of the folder.
    const auto count = [&](DiskStepKind kind) {
        return std::count_if(steps.begin(), steps.end(), [&](const DiskStep& step) { return step.kind == kind; });
    };
    EXPECT_EQ(count(DiskStepKind::SyncFile), 4 + 2);
    EXPECT_EQ(count(DiskStepKind::SyncFolder), 2);
}

// Any one step failing as the disk would (a write, a forcing, a rename, a
// removal), at every step of the commit in turn: the commit says so unless
// the set got done, and the next run finds the old set with its result or
// the new one, never the result gone with the old set.
TEST(UnpackCommitOrder, AFailedStepAnywhereLeavesTheOldOrTheNewSet) {
    std::size_t total = 0;
    {
        SetUnderTest set;
        const DiskStepWatcher previous = SetDiskStepWatcher([&](const DiskStep&) { return ++total, true; });
        ASSERT_TRUE(set.commit());
        SetDiskStepWatcher(previous);
    }
    ASSERT_GT(total, 15u);
    for (std::size_t failing = 1; failing <= total; ++failing) {
        SetUnderTest set;
        std::size_t seen = 0;
        std::optional<DiskStep> failed;
        const DiskStepWatcher previous = SetDiskStepWatcher([&](const DiskStep& step) {
            if (++seen != failing) return true;
            failed = step;
            return false;
        });
        std::string error;
        const bool ok = set.commit(&error);
        SetDiskStepWatcher(previous);
        ASSERT_TRUE(failed);
        SCOPED_TRACE("step " + std::to_string(failing) + " of " + std::to_string(total) + " failed: kind " +
                     std::to_string(static_cast<int>(failed->kind)) + " " + failed->path.filename().string());
        if (ok) {
            EXPECT_EQ(PlainFiles(set.work), set.newSet);
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(fs::exists(set.result)) << "the result kept when the commit fails";
        }
        EXPECT_EQ(set.wholeAfterTheNextRun(set.work), "");
    }
}

// A flag that cannot be written (INIT.TMP a folder, which no user may write
// as a file) leaves the new set in place and the result kept: the result can
// be unpacked again, and the turn is never lost.
TEST(UnpackCommitOrder, AFlagThatCannotBeWrittenKeepsTheNewSetAndTheResult) {
    SetUnderTest set;
    fs::remove(set.work / "INIT.TMP");
    fs::create_directory(set.work / "INIT.TMP");
    std::string error;
    EXPECT_FALSE(set.commit(&error));
    EXPECT_NE(error.find("INIT.TMP"), std::string::npos) << error;
    EXPECT_TRUE(fs::exists(set.result)) << "the result kept";
    Files expected = set.newSet;
    expected.erase("INIT.TMP");
    EXPECT_EQ(test::SnapshotFolder(set.work), expected) << "the new set, nothing of the program's left";
    EXPECT_TRUE(MakeWholeAfterEndedRuns(set.work).undone.empty()) << "the old files never come back";
    EXPECT_EQ(test::SnapshotFolder(set.work), expected);
}

// The work folder copied (as a backup or a move to another disk would) after
// every step of the commit: each copy is made whole as the original would
// be, wholly old or wholly new, whatever its files' devices and inodes.
TEST(UnpackCommitOrder, AFolderCopiedAtAnyStepIsMadeWholeAsTheOriginal) {
    SetUnderTest set;
    std::vector<fs::path> copies;
    const CommitStepObserver previous = SetCommitStepObserver([&](std::size_t step) {
        const fs::path copy = set.dir / ("copy" + std::to_string(step));
        fs::copy(set.work, copy, fs::copy_options::recursive);
        copies.push_back(copy);
    });
    ASSERT_TRUE(set.commit());
    SetCommitStepObserver(previous);
    ASSERT_GT(copies.size(), 6u);
    for (const fs::path& copy : copies) {
        SCOPED_TRACE(copy.filename().string());
        const FolderMending mending = MakeWholeAfterEndedRuns(copy);
        EXPECT_TRUE(mending.refused.empty());
        const Files plain = PlainFiles(copy);
        EXPECT_EQ(test::SnapshotFolder(copy).size(), plain.size()) << "the program's files left";
        EXPECT_TRUE(plain == set.oldSet || plain == set.newSet) << "a mixed set";
        EXPECT_EQ(Flag(copy), plain == set.newSet ? 1 : 0);
    }
}

// A kept file joins the set: it stands under its new name once the set is
// done, and the file it was taken from stays until the set's source goes.
TEST(UnpackCommitOrder, AKeptFileJoinsTheSet) {
    SetUnderTest set;
    const fs::path kept = set.results / "temp1.zip";
    test::WriteFile(kept, "the archive");
    StagedFiles staged(set.work);
    ASSERT_TRUE(staged.stageLinkTo("TEMP1.ZIP", kept));
    EXPECT_FALSE(fs::exists(set.work / "TEMP1.ZIP")) << "nothing in place before the commit";
    ASSERT_TRUE(staged.commit());
    EXPECT_EQ(test::ReadFile(set.work / "TEMP1.ZIP"), SetUnderTest::Text("the archive"));
    EXPECT_EQ(test::ReadFile(kept), SetUnderTest::Text("the archive"));
    StagedFiles refused(set.work);
    fs::create_symlink(kept, set.dir / "link");
    EXPECT_FALSE(refused.stageLinkTo("OTHER.ZIP", set.dir / "link")) << "a link is not taken";
}


// While another run holds the folder's lock, a commit there waits for it,
// then fails naming the folder busy: nothing is replaced, nothing of the
// program's is left, the result stays.
TEST(UnpackCommitOrder, ACommitInAFolderAnotherRunHoldsChangesNothing) {
    SetUnderTest set;
    const test::ShortFolderLockWait shortWait;
    test::FolderHeldByAnotherProcess other(set.work);
    ASSERT_TRUE(other.held());
    std::string error;
    const bool ok = set.commit(&error);
    other.kill();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, FolderBusyMessage(set.work));
    EXPECT_EQ(test::SnapshotFolder(set.work), set.oldSet);
    EXPECT_TRUE(fs::exists(set.result));
}

}  // namespace unpack_commit_order_test
}  // namespace vk
