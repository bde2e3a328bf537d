/*
 * Checks how single pictures are taken out of the archive ZTVCR.DLL, either copied into TEMP.BMP
 * or read in memory. BuildPictureArchive makes an archive with two sets of 160 table places, and
 * each test then asks for a picture by number and compares bytes. ExtractPicture and
 * ExtractPicture2 look in the session's program folder, so a test must set that folder first,
 * while ExtractPictureIn takes the folder as an argument. Failure cases compare a snapshot of the
 * folder before and after, so that a refused picture is also shown to leave no file behind.
 */
#include <gtest/gtest.h>

#include <map>

#include "store/picture_archive.h"
#include "store/session.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadFile;
using test::TempDir;

// A picture of `size` bytes whose content tells it apart: a bitmap header
// mark, then bytes counting up from `seed`.
Bytes SamplePicture(std::size_t size, std::uint8_t seed) {
    Bytes b(size);
    // The cast makes the count wrap at 256, so pictures longer than that repeat their pattern. Two
    // seeds still differ at each index from 2 on, which is what tells the samples apart.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(seed + i);
    if (size >= 2) b[0] = 'B', b[1] = 'M';
    return b;
}

// Builds an archive holding the given pictures of each set, stored one
// after the other from position 1970.
Bytes BuildPictureArchive(const std::map<int, Bytes>& first, const std::map<int, Bytes>& second) {
    Bytes archive(1969, 0);
    auto store = [&](PictureSet set, const std::map<int, Bytes>& pictures) {
        for (const auto& [n, picture] : pictures) {
            // The start must be taken before the insert below lengthens the archive. Positions
            // count from 1, hence the + 1: with 1969 table bytes the first picture starts at 1970,
            // and after its 1200 bytes the next one starts at 3170.
            PutInt32(archive, PictureStartPosition(set, n), static_cast<std::int32_t>(archive.size() + 1));
            // Lengths are stored in 16 bits, so 32767, the size of picture 160 in the fixture, is
            // the largest that stays positive.
            PutInt16(archive, PictureLengthPosition(set, n), static_cast<std::int32_t>(picture.size()));
            archive.insert(archive.end(), picture.begin(), picture.end());
        }
    };
    store(PictureSet::First, first);
    store(PictureSet::Second, second);
    return archive;
}

class PictureArchive : public ::testing::Test {
protected:
    void SetUp() override {
        // The session is global and outlives the test, so it is pointed at this test's own folder
        // before any extraction.
        CurrentSession().programFolder = dir.path();
        test::WriteFile(dir / "ZTVCR.DLL",
                        BuildPictureArchive({{1, SamplePicture(1200, 1)}, {2, SamplePicture(900, 2)},
                                             {160, SamplePicture(32767, 3)}},
                                            {{1, SamplePicture(300, 4)}}));
    }
    Bytes temp() const { return ReadFile(dir / "TEMP.BMP"); }

    TempDir dir;
};

TEST_F(PictureArchive, TablePlaces) {
    // Each set holds 160 four-byte starts, then 160 two-byte lengths: 1 + 159 * 4 = 637 and 650 +
    // 159 * 2 = 968. The second set lies 1000 further on, so its last length takes bytes 1968 and
    // 1969, just before the first picture.
    EXPECT_EQ(PictureStartPosition(PictureSet::First, 1), 1u);
    EXPECT_EQ(PictureStartPosition(PictureSet::First, 160), 637u);
    EXPECT_EQ(PictureLengthPosition(PictureSet::First, 1), 650u);
    EXPECT_EQ(PictureLengthPosition(PictureSet::First, 160), 968u);
    EXPECT_EQ(PictureStartPosition(PictureSet::Second, 1), 1001u);
    EXPECT_EQ(PictureLengthPosition(PictureSet::Second, 160), 1968u);
}

TEST_F(PictureArchive, CopiesEachSetsPicture) {
    ASSERT_TRUE(ExtractPicture(160));
    EXPECT_EQ(temp(), SamplePicture(32767, 3));
    ASSERT_TRUE(ExtractPicture2(1));
    // The 300 bytes of the second picture are written over the start of the 32767 already in
    // TEMP.BMP, and the file is not cut, so the old bytes from index 300 on remain.
    Bytes expected = SamplePicture(300, 4);
    const Bytes rest = SamplePicture(32767, 3);
    expected.insert(expected.end(), rest.begin() + 300, rest.end());
    EXPECT_EQ(temp(), expected);
}

TEST_F(PictureArchive, ShorterPictureLeavesTheTailOfTheLongerOne) {
    ASSERT_TRUE(ExtractPicture(1));
    ASSERT_TRUE(ExtractPicture(2));
    const Bytes b = temp();
    ASSERT_EQ(b.size(), 1200u);
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 900), SamplePicture(900, 2));
    const Bytes first = SamplePicture(1200, 1);
    EXPECT_EQ(Bytes(b.begin() + 900, b.end()), Bytes(first.begin() + 900, first.end()));
}

TEST_F(PictureArchive, NoPictureTouchesNothing) {
    ASSERT_TRUE(ExtractPicture(1));
    const auto before = test::SnapshotFolder(dir.path());
    // 0, 161 and -1 are outside 1 to 160. 3 and 159 are valid numbers whose table entries are zero
    // in both sets.
    for (int n : {0, 161, -1, 3, 159}) {
        EXPECT_FALSE(ExtractPicture(n)) << n;
        EXPECT_FALSE(ExtractPicture2(n)) << n;
    }
    EXPECT_FALSE(ExtractPicture2(2));  // absent in the second set
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

// The archive and the picture file are found whatever the case of their
// names: the picture lands in the one picture file there is, and its path
// is given back.
TEST(PictureArchiveNames, FoundWhateverTheirCase) {
    struct Row {
        const char* archive;
        const char* temp;  // a picture file already there, or nullptr
    };
    for (const Row row : {Row{"ztvcr.dll", nullptr}, Row{"ZtVcr.Dll", nullptr}, Row{"ZTVCR.DLL", "temp.bmp"},
                          Row{"ztvcr.DLL", "Temp.Bmp"}}) {
        SCOPED_TRACE(row.archive);
        TempDir dir;
        test::WriteFile(dir / row.archive, BuildPictureArchive({{7, SamplePicture(500, 9)}}, {}));
        if (row.temp) test::WriteFile(dir / row.temp, Bytes(10, 0));
        const auto file = ExtractPictureIn(dir.path(), PictureSet::First, 7);
        ASSERT_TRUE(file.has_value());
        // An existing picture file keeps its own spelling; the upper-case name is used when a new
        // one is made.
        EXPECT_EQ(file->filename().string(), row.temp ? row.temp : "TEMP.BMP");
        EXPECT_EQ(ReadFile(*file), SamplePicture(500, 9));
        EXPECT_EQ(test::SnapshotFolder(dir.path()).size(), 2u) << "a second picture file was made";
        EXPECT_FALSE(ExtractPictureIn(dir.path(), PictureSet::First, 8).has_value());
    }
}

TEST(PictureArchiveDamage, BadEntriesAndMissingArchiveTouchNothing) {
    TempDir dir;
    CurrentSession().programFolder = dir.path();
    EXPECT_FALSE(ExtractPicture(1));  // no archive
    EXPECT_TRUE(test::SnapshotFolder(dir.path()).empty());

    Bytes archive = BuildPictureArchive({{1, SamplePicture(100, 1)}, {2, SamplePicture(100, 2)}}, {});
    // The archive has 1969 + 200 = 2169 bytes, so this start is 2119. Only 51 bytes remain from
    // there, fewer than the 100 the length asks for.
    PutInt32(archive, PictureStartPosition(PictureSet::First, 1), static_cast<std::int32_t>(archive.size()) - 50);
    PutInt16(archive, PictureLengthPosition(PictureSet::First, 2), -5);
    PutInt32(archive, PictureStartPosition(PictureSet::First, 3), 2000);  // length 0
    test::WriteFile(dir / "ztvcr.dll", archive);
    const auto before = test::SnapshotFolder(dir.path());
    EXPECT_FALSE(ExtractPicture(1));  // runs past the end of the archive
    EXPECT_FALSE(ExtractPicture(2));
    EXPECT_FALSE(ExtractPicture(3));
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);

    // The start of picture 1 lies within these ten bytes, but its length at position 650 does not.
    test::WriteFile(dir / "ztvcr.dll", Bytes(10, 0));  // too short for its tables
    EXPECT_FALSE(ExtractPicture(1));
    EXPECT_FALSE(ExtractPicture2(160));
}

TEST_F(PictureArchive, ReadInMemoryWithoutWritingAnyFile) {
    const auto before = test::SnapshotFolder(dir.path());
    EXPECT_EQ(ReadProgramPicture(PictureSet::First, 2), SamplePicture(900, 2));
    EXPECT_EQ(ReadProgramPicture(PictureSet::Second, 1), SamplePicture(300, 4));
    EXPECT_EQ(ReadProgramPicture(PictureSet::First, 3), std::nullopt);
    EXPECT_EQ(ReadProgramPicture(PictureSet::First, 161), std::nullopt);
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

// Anything but a regular file in the archive's place (a FIFO would block a
// plain open) gives no picture and touches nothing.
TEST(PictureArchiveDamage, OddEntriesInTheArchivesPlace) {
    for (test::Odd odd : test::kOdds) {
        // A new folder for each form, so that nothing left by one form can affect the next.
        TempDir dir;
        CurrentSession().programFolder = dir.path();
        ASSERT_TRUE(test::PutOdd(dir / "ZTVCR.DLL", odd)) << test::OddName(odd);
        const auto before = test::SnapshotEntries(dir.path());
        EXPECT_EQ(ReadProgramPicture(PictureSet::First, 1), std::nullopt) << test::OddName(odd);
        EXPECT_FALSE(ExtractPicture(1)) << test::OddName(odd);
        EXPECT_EQ(test::SnapshotEntries(dir.path()), before) << test::OddName(odd);
    }
}

}  // namespace
}  // namespace vk
