#include "shell/zip_results.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/files.h"
#include "store/records.h"
#include "support/odd_files.h"
#include "store/commit_record.h"
#include "store/folder_lock.h"
#include "turns/staged_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct ZipEntrySpec {
    std::string name;
    std::string content;
    std::uint32_t unixMode = 0100644;  // 0120777 a link, 040755 a folder
};

// Writes a zip archive with the given entries.
void WriteZip(const fs::path& path, const std::vector<ZipEntrySpec>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntrySpec& e : entries) {
        zip_int64_t index = -1;
        if ((e.unixMode & 0170000) == 040000) {
            index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
            index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        }
        ASSERT_GE(index, 0) << e.name << ": " << zip_strerror(archive);
        zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, e.unixMode << 16);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

class ZipResultsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path results = dir.makeDir("games/results");
};

// Whatever else an archive holds, only its plain result entries land; every
// other entry stays in the archive, kept beside the results as temp3.zip.
TEST_F(ZipResultsTest, OnlyPlainResultEntriesLandAndTheRestStaysInTheArchive) {
    struct Row {
        const char* what;
        std::vector<ZipEntrySpec> entries;
        std::map<std::string, std::string> landed;  // file name -> contents, temp3.zip aside
        std::vector<std::string> left;
    };
    std::vector<ZipEntrySpec> hostile{{"PLAYER3.RST", "RESULT-3"}};
    std::vector<std::string> hostileNames;
    for (const char* name : {"RZPROC.BAT", "RZPROC.EXE", "UNPROC1.BAT", "UNPROC2.BAT", "PRETURN.BAT", "TURNPROC.BAT",
                             "bxlturn.exe", "vorkand.ini", "GAMESTAT.DAT", "SNOOKER.DAT", "HULLSPEC.DAT",
                             "ENGSPEC.DAT", "BEAMSPEC.DAT", "TORPSPEC.DAT", "PLANET.NM", "RACE.NM", "KRWORK1/GEN3.DAT"}) {
        hostile.push_back({name, "echo owned"});
        hostileNames.push_back(name);
    }
    const Row rows[] = {
        {"hooks, settings and tables", hostile, {{"PLAYER3.RST", "RESULT-3"}}, hostileNames},
        {"folder parts",
         {{"sub/PLAYER1.RST", "a"}, {"../PLAYER1.RST", "b"}, {"/tmp/vorkand-zip-test-abs", "c"},
          {"..\\PLAYER2.RST", "d"}, {"sub\\PLAYER4.RST", "e"}, {"folder/", "", 040755}, {"PLAYER3.RST", "RESULT-3"}},
         {{"PLAYER3.RST", "RESULT-3"}},
         {"sub/PLAYER1.RST", "../PLAYER1.RST", "/tmp/vorkand-zip-test-abs", "..\\PLAYER2.RST", "sub\\PLAYER4.RST",
          "folder/"}},
        {"letter case and race numbers",
         {{"player2.rst", "two"}, {"Player11.Rst", "eleven"}, {"PLAYER0.RST", "0"}, {"PLAYER12.RST", "12"},
          {"PLAYER03.RST", "03"}, {"PLAYER3.RST.bak", "bak"}, {"PLAYERx.RST", "x"}, {"PLAYER.RST", "none"}},
         {{"player2.rst", "two"}, {"Player11.Rst", "eleven"}},
         {"PLAYER0.RST", "PLAYER12.RST", "PLAYER03.RST", "PLAYER3.RST.bak", "PLAYERx.RST", "PLAYER.RST"}},
        {"a result given twice: the later wins",
         {{"PLAYER3.RST", "first"}, {"player3.rst", "second"}},
         {{"PLAYER3.RST", "second"}},
         {"PLAYER3.RST"}},
        {"a link named as a result",
         {{"PLAYER3.RST", "../../outside", 0120777}, {"PLAYER4.RST", "four"}},
         {{"PLAYER4.RST", "four"}},
         {"PLAYER3.RST"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(results);
        fs::create_directories(results);
        const fs::path archive = results / "PLAYER3.RST";
        WriteZip(archive, row.entries);
        const Bytes archiveBytes = test::ReadFile(archive);
        const ZipExtraction x = ExtractZipResult(archive, results);
        ASSERT_TRUE(x.ok) << x.error;
        EXPECT_EQ(x.left, row.left);
        EXPECT_EQ(x.keptAs, "temp3.zip");
        std::map<std::string, Bytes> expected{{"results/temp3.zip", archiveBytes}};
        for (const auto& [name, text] : row.landed) expected["results/" + name] = Bytes(text.begin(), text.end());
        EXPECT_EQ(test::SnapshotFolder(dir / "games"), expected);
        EXPECT_EQ(test::SnapshotFolder(dir.path()).size(), expected.size());
        EXPECT_FALSE(fs::exists("/tmp/vorkand-zip-test-abs"));
    }
}

// The unpack log names what was left, each name on a line of its own as
// plain text, a few of them and then how many more, and where they stay.
TEST_F(ZipResultsTest, TheLogNamesWhatWasLeftInTheArchive) {
    ZipExtraction x;
    x.ok = true;
    EXPECT_TRUE(LeftEntriesLogLines("PLAYER3.RST", x).empty());
    x.left = {"RZPROC.BAT", "bad\rname\n"};
    x.keptAs = "temp3.zip";
    EXPECT_EQ(LeftEntriesLogLines("PLAYER3.RST", x),
              (std::vector<std::string>{"PLAYER3.RST was zipped with more than results:", "  not taken: RZPROC.BAT",
                                        "  not taken: bad?name?", "They stay in the archive, kept as temp3.zip"}));
    x.left.assign(20, "X.DAT");
    const auto lines = LeftEntriesLogLines("PLAYER3.RST", x);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9], "  and 12 more not taken");
}

// Of result entries of one name in any letter case the last is taken, and
// the log says so on the line of each one left for it; an entry left for
// another reason (a link of that name) says nothing of it.
TEST_F(ZipResultsTest, TheLogSaysWhichOfEntriesOfOneNameWasTaken) {
    const fs::path archive = results / "PLAYER3.RST";
    WriteZip(archive, {{"PLAYER3.RST", "first"},
                       {"player3.rst", "second"},
                       {"PLAYER3.rst", "../../outside", 0120777},
                       {"Player3.Rst", "third"},
                       {"PLAYER4.RST", "four"},
                       {"RZPROC.BAT", "echo"}});
    const ZipExtraction x = ExtractZipResult(archive, results);
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_EQ(test::ReadFile(results / "PLAYER3.RST"), Bytes({'t', 'h', 'i', 'r', 'd'}));
    EXPECT_EQ(LeftEntriesLogLines("PLAYER3.RST", x),
              (std::vector<std::string>{"PLAYER3.RST was zipped with more than results:",
                                        "  not taken: PLAYER3.RST, the later Player3.Rst was taken",
                                        "  not taken: PLAYER3.rst",
                                        "  not taken: player3.rst, the later Player3.Rst was taken",
                                        "  not taken: RZPROC.BAT", "They stay in the archive, kept as temp3.zip"}));
}

TEST_F(ZipResultsTest, ResultFileNamesAreTheRacesOfTheGame) {
    for (const auto& [name, race] : std::vector<std::pair<std::string, std::optional<int>>>{
             {"PLAYER1.RST", 1}, {"player11.rst", 11}, {"PlAyEr7.RsT", 7}, {"PLAYER0.RST", {}},
             {"PLAYER12.RST", {}}, {"PLAYER01.RST", {}}, {"PLAYER.RST", {}}, {"PLAYER-1.RST", {}},
             {"PLAYER1.RSTX", {}}, {"sub/PLAYER1.RST", {}}, {"XPLAYER1.RST", {}}, {"", {}}}) {
        EXPECT_EQ(ResultFileRace(name), race) << name;
    }
}

TEST_F(ZipResultsTest, AnArchiveWithoutTheResultIsDeletedAfterExtraction) {
    WriteZip(results / "PLAYER4.RST", {{"PLAYER5.RST", "FIVE"}});
    const ZipExtraction x = ExtractZipResult(results / "PLAYER4.RST", results);
    ASSERT_TRUE(x.ok);
    EXPECT_TRUE(x.keptAs.empty());
    EXPECT_EQ(test::SnapshotFolder(results), (std::map<std::string, Bytes>{{"PLAYER5.RST", Bytes{'F', 'I', 'V', 'E'}}}));
}

// A small archive of zeros that would unpack into far more than results: it
// writes at most one result per race, none larger than a result may be; a
// larger result entry refuses the archive whole.
TEST_F(ZipResultsTest, AnArchiveWritesAtMostOneResultPerRaceOfAtMostTheLimit) {
    // The program's bound: what the unpack reads of a result, once per race.
    static_assert(kZipEntryLimit == kResultFileReadLimit && kZipTotalLimit == kResultFileReadLimit * 11);
    constexpr std::uint64_t kLimit = 64 * 1024;
    const std::string zeros(kLimit, '\0');
    std::vector<ZipEntrySpec> bomb;
    for (int i = 0; i < 100; ++i) bomb.push_back({"FILL" + std::to_string(i) + ".DAT", zeros});
    for (int race = 1; race <= 12; ++race) bomb.push_back({"PLAYER" + std::to_string(race) + ".RST", zeros});
    for (int race = 1; race <= 11; ++race) bomb.push_back({"player" + std::to_string(race) + ".rst", zeros});
    const fs::path archive = results / "PLAYER3.RST";
    WriteZip(archive, bomb);
    ASSERT_LT(fs::file_size(archive), kLimit);
    const ZipExtraction x = ExtractZipResult(archive, results, kLimit);
    ASSERT_TRUE(x.ok) << x.error;
    std::uint64_t written = 0;
    for (const auto& [name, bytes] : test::SnapshotFolder(results)) {
        if (name != "temp3.zip") written += bytes.size();
    }
    EXPECT_EQ(written, kMaxRace * kLimit);
    EXPECT_EQ(x.files.size(), static_cast<std::size_t>(kMaxRace));

    // One byte over: refused, nothing written, the archive stays.
    fs::remove_all(results);
    fs::create_directories(results);
    WriteZip(archive, {{"PLAYER3.RST", zeros + '\0'}, {"PLAYER4.RST", "four"}});
    const auto before = test::SnapshotFolder(dir.path());
    const ZipExtraction over = ExtractZipResult(archive, results, kLimit);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "PLAYER3.RST is larger than a result file may be (65536 bytes)");
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

TEST_F(ZipResultsTest, UnsafeOrBrokenArchivesChangeNothing) {
    struct Case {
        const char* what;
        std::vector<ZipEntrySpec> entries;
        std::string raw;  // when set, the archive file holds these bytes
        std::uint64_t limit = kZipEntryLimit;
    };
    const Case cases[] = {
        {"over the size limit", {{"PLAYER3.RST", std::string(5000, 'x')}}, {}, 4096},
        {"no files", {{"empty/", "", 040755}}, {}},
        {"no result file", {{"RZPROC.BAT", "echo"}, {"sub/PLAYER3.RST", "deep"}, {"../PLAYER3.RST", "up"}}, {}},
        {"not a zip", {}, "PK\x03\x04 but then nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path archive = results / "PLAYER3.RST";
        if (c.raw.empty()) {
            WriteZip(archive, c.entries);
        } else {
            test::WriteFile(archive, c.raw);
        }
        const auto before = test::SnapshotFolder(dir.path());
        const ZipExtraction x = ExtractZipResult(archive, results, c.limit);
        EXPECT_FALSE(x.ok);
        EXPECT_FALSE(x.error.empty());
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
        const auto entries = std::count_if(fs::directory_iterator(results), fs::directory_iterator(),
                                           [](const fs::directory_entry& e) { return e.path().filename() != kFolderLockFileName; });
        EXPECT_EQ(entries, 1) << "entries besides the archive and the folder's lock";
        EXPECT_FALSE(fs::exists("/tmp/vorkand-zip-test-abs"));
    }
}

// Something other than an archive file where the result file stands: the
// check for an archive says no and the extraction refuses it naming the file,
// both without opening a FIFO (the open would block the scan for good);
// nothing changes.
TEST_F(ZipResultsTest, OddEntriesAreNeitherOpenedNorChanged) {
    struct Row {
        test::Odd odd;
        const char* said;  // what the extraction says; nullptr: not an archive
    };
    const Row rows[] = {
        {test::Odd::Folder, "PLAYER3.RST is a folder, not a file"},
        {test::Odd::Fifo, "PLAYER3.RST is a pipe (FIFO), not a file"},
        {test::Odd::DanglingLink, "PLAYER3.RST is a link to nothing"},
        {test::Odd::HugeSparse, nullptr},
        {test::Odd::Empty, nullptr},
    };
    const fs::path archive = results / "PLAYER3.RST";
    for (const Row& row : rows) {
        SCOPED_TRACE(test::OddName(row.odd));
        WriteZip(archive, {{"PLAYER3.RST", "result"}});
        ASSERT_TRUE(test::PutOdd(archive, row.odd));
        const auto before = test::SnapshotEntries(dir.path());
        std::optional<test::FifoReaderWatch> watch;
        if (fs::is_fifo(archive)) watch.emplace(archive);
        EXPECT_FALSE(IsZipFile(archive));
        const ZipExtraction x = ExtractZipResult(archive, results);
        EXPECT_FALSE(x.ok);
        if (row.said) {
            EXPECT_EQ(x.error, row.said);
        } else {
            EXPECT_NE(x.error.find("not a readable zip archive"), std::string::npos) << x.error;
        }
        if (watch) {
            EXPECT_EQ(watch->readersSeen(), 0) << "the FIFO was opened for reading";
        }
        watch.reset();
        EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        std::error_code error;
        fs::remove_all(archive, error);
    }
}

// The second entry's target is taken by something a file cannot replace:
// the first entry's target, the archive and everything else stay as they were.
TEST_F(ZipResultsTest, AnArchiveWhoseSecondEntryCannotBeMovedIntoPlaceChangesNothing) {
    for (const test::Odd odd : {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink}) {
        SCOPED_TRACE(test::OddName(odd));
        fs::remove_all(results);
        fs::create_directories(results);
        test::WriteFile(results / "PLAYER5.RST", "old five");
        ASSERT_TRUE(test::PutOdd(results / "PLAYER6.RST", odd));
        WriteZip(results / "PLAYER3.RST", {{"PLAYER5.RST", "new five"}, {"PLAYER6.RST", "new six"}});
        const auto before = test::SnapshotEntries(dir.path());
        const ZipExtraction x = ExtractZipResult(results / "PLAYER3.RST", results);
        EXPECT_FALSE(x.ok);
        EXPECT_NE(x.error.find("PLAYER6.RST"), std::string::npos) << x.error;
        EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
    }
}

namespace zip_results_kill {

namespace fs = std::filesystem;
using Files = std::map<std::string, Bytes>;

// Extracts in a child process that ends itself with SIGKILL after step
// `step` of the commit; true when it was killed so.
bool ExtractionKilledAfterStep(const fs::path& archive, std::size_t step) {
    const pid_t child = ::fork();
    if (child == 0) {
        SetCommitStepObserver([step](std::size_t done) {
            if (done == step) ::kill(::getpid(), SIGKILL);
        });
        ExtractZipResult(archive, archive.parent_path());
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace zip_results_kill

// An extraction killed at every step of its commit, then the folder made
// whole as the game list's scan does: the archive stands as it came, or its
// results stand with the archive kept as temp3.zip (and the archive beside
// them when the run ended before its removal, extracted again alike), never
// the results without the archive that keeps the entries left in it. The
// archive is replaced by its own race's result, or removed.
TEST_F(ZipResultsTest, AnExtractionKilledAtEveryStepLeavesTheArchiveOrItsResultsWithTheArchiveKept) {
    using namespace zip_results_kill;
    struct Row {
        const char* what;
        std::vector<ZipEntrySpec> entries;
    };
    const Row rows[] = {
        {"the archive replaced by its result", {{"PLAYER3.RST", "result 3"}, {"PLAYER4.RST", "result 4"}, {"notes.txt", "n"}}},
        {"the archive removed", {{"PLAYER4.RST", "result 4"}, {"notes.txt", "n"}}},
    };
    for (const Row& row : rows) {
        const fs::path archive = results / "PLAYER3.RST";
        fs::remove_all(results);
        fs::create_directories(results);
        WriteZip(archive, row.entries);
        const Files before = test::SnapshotFolder(results);
        Files after;
        for (const ZipEntrySpec& e : row.entries)
            if (e.name != "notes.txt") after[e.name] = Text(e.content);
        after["temp3.zip"] = before.at("PLAYER3.RST");
        std::size_t steps = 0;
        const CommitStepObserver previous = SetCommitStepObserver([&](std::size_t step) { steps = std::max(steps, step); });
        ASSERT_TRUE(ExtractZipResult(archive, results).ok);
        SetCommitStepObserver(previous);
        ASSERT_EQ(test::SnapshotFolder(results), after) << row.what;
        ASSERT_GT(steps, 2u);
        for (std::size_t step = 1; step <= steps; ++step) {
            SCOPED_TRACE(std::string(row.what) + ", killed after step " + std::to_string(step));
            for (const auto& entry : fs::directory_iterator(results)) fs::remove(entry.path());
            test::WriteFile(archive, before.at("PLAYER3.RST"));
            ASSERT_TRUE(ExtractionKilledAfterStep(archive, step));
            MakeWholeAfterEndedRuns(results);
            Files now = test::SnapshotFolder(results);
            // Ended between the set's end and the archive's removal: the set
            // stands beside the archive, which the next scan extracts again.
            Files afterWithArchive = after;
            afterWithArchive.emplace("PLAYER3.RST", before.at("PLAYER3.RST"));
            if (now != after && now == afterWithArchive) {
                EXPECT_TRUE(ExtractZipResult(archive, results).ok);
                now = test::SnapshotFolder(results);
            }
            EXPECT_TRUE(now == before || now == after) << "neither as before nor as after: " << ::testing::PrintToString(test::ChangedFiles(before, now));
        }
    }
}

}  // namespace
}  // namespace vk
