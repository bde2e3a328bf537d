#include "shell/zip_results.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <optional>
#include <string>
#include <vector>

#include "support/odd_files.h"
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

std::string Text(const fs::path& path) {
    const Bytes b = test::ReadFile(path);
    return std::string(b.begin(), b.end());
}

class ZipResultsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path results = dir.makeDir("games/results");
};

TEST_F(ZipResultsTest, ExtractsByBaseNameAndReplacesTheArchive) {
    WriteZip(results / "PLAYER3.RST", {{"deep/sub/player3.rst", "RESULT-3"}, {"folder/", "", 040755}, {"readme.txt", "hi"}});
    ASSERT_TRUE(IsZipFile(results / "PLAYER3.RST"));
    const ZipExtraction x = ExtractZipResult(results / "PLAYER3.RST", results);
    ASSERT_TRUE(x.ok) << x.error;
    EXPECT_EQ(Text(results / "PLAYER3.RST"), "RESULT-3");  // the existing name's case is kept
    EXPECT_EQ(Text(results / "readme.txt"), "hi");
    EXPECT_FALSE(IsZipFile(results / "PLAYER3.RST"));
    // Only the two files: no folder, no staging folder left.
    EXPECT_EQ(test::SnapshotFolder(dir.path()).size(), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(results), fs::directory_iterator()), 2);
}

TEST_F(ZipResultsTest, AnArchiveWithoutTheResultIsDeletedAfterExtraction) {
    WriteZip(results / "PLAYER4.RST", {{"PLAYER5.RST", "FIVE"}});
    ASSERT_TRUE(ExtractZipResult(results / "PLAYER4.RST", results).ok);
    EXPECT_FALSE(fs::exists(results / "PLAYER4.RST"));
    EXPECT_EQ(Text(results / "PLAYER5.RST"), "FIVE");
}

TEST_F(ZipResultsTest, UnsafeOrBrokenArchivesChangeNothing) {
    struct Case {
        const char* what;
        std::vector<ZipEntrySpec> entries;
        std::string raw;  // when set, the archive file holds these bytes
        std::uint64_t limit = kZipEntryLimit;
    };
    const Case cases[] = {
        {"parent step", {{"PLAYER3.RST", "ok"}, {"../x", "escaped"}}, {}},
        {"parent step with backslashes", {{"..\\x", "escaped"}}, {}},
        {"absolute name", {{"/tmp/vorkand-zip-test-abs", "escaped"}}, {}},
        {"link", {{"PLAYER3.RST", "ok"}, {"link", "../../outside", 0120777}}, {}},
        {"over the size limit", {{"PLAYER3.RST", std::string(5000, 'x')}}, {}, 4096},
        {"no files", {{"empty/", "", 040755}}, {}},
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
        EXPECT_EQ(std::distance(fs::directory_iterator(results), fs::directory_iterator()), 1);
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

}  // namespace
}  // namespace vk
