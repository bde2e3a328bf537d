#include <gtest/gtest.h>

#include "store/bytes.h"
#include "store/fatal.h"
#include "store/files.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

TEST(Bytes, FieldsAtOneBasedPositions) {
    Bytes b(12, 0);
    PutInt16(b, 1, -2);
    PutInt32(b, 3, 4210752);
    PutText(b, 7, 4, "abcdef");
    PutText(b, 11, 2, "x");
    EXPECT_EQ(b, (Bytes{0xFE, 0xFF, 0x40, 0x40, 0x40, 0x00, 'a', 'b', 'c', 'd', 'x', ' '}));
    EXPECT_EQ(GetInt16(b, 1), -2);
    EXPECT_EQ(GetInt32(b, 3), 4210752);
    EXPECT_EQ(GetText(b, 7, 4), "abcd");
    EXPECT_EQ(TrimRight(GetText(b, 11, 2)), "x");
}

TEST(Bytes, CursorFailureIsStickyAndReportsOffset) {
    const Bytes b{1, 0, 2, 0, 0};
    ByteCursor c(b);
    EXPECT_EQ(c.int16(), 1);
    EXPECT_EQ(c.int32(), 0);  // runs past the end at offset 2
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.errorOffset(), 2u);
    EXPECT_EQ(c.byte(), 0);   // stays failed
    EXPECT_EQ(c.errorOffset(), 2u);
}

TEST(Files, CaseInsensitiveLookupAndAtomicWrite) {
    test::TempDir dir;
    test::WriteFile(dir / "ship3.dat", "abc");
    EXPECT_EQ(ResolveFile(dir.path(), "SHIP3.DAT"), dir / "ship3.dat");
    EXPECT_TRUE(FileExistsNoCase(dir.path(), "Ship3.Dat"));
    EXPECT_EQ(ResolveFile(dir.path(), "NEW.DAT"), dir / "NEW.DAT");

    // Flushed to the disk or to the system only, the file is rewritten whole.
    for (const FlushTo flush : {FlushTo::Disk, FlushTo::System}) {
        const Bytes data{1, 2, static_cast<std::uint8_t>(3 + static_cast<int>(flush))};
        ASSERT_TRUE(WriteFileAtomic(dir / "ship3.dat", data, flush));
        EXPECT_EQ(test::ReadFile(dir / "ship3.dat"), data);
        EXPECT_EQ(test::SnapshotFolder(dir.path()).size(), 1u);  // no temporary left behind
    }
}

TEST(Files, RandomAccessWritesAtPositionsAndFillsGaps) {
    test::TempDir dir;
    RandomAccessFile f;
    ASSERT_TRUE(f.open(dir / "x.dat", true));
    ASSERT_TRUE(f.writeInt16(5, 258));
    EXPECT_EQ(f.size(), 6);
    EXPECT_EQ(test::ReadFile(dir / "x.dat"), (Bytes{0, 0, 0, 0, 2, 1}));
    EXPECT_EQ(f.readInt16(5), 258);
    EXPECT_EQ(f.readInt16(7), 0);  // past the end reads as zero
}

// Reads of the first bytes come from the handle's copy: writes through the
// handle keep it current, the count word of a record file among them.
TEST(Files, RandomAccessKeepsItsFirstBytesAndSizeCurrent) {
    test::TempDir dir;
    test::WriteFile(dir / "r.dat", Bytes{3, 0, 9, 9, 9});
    RandomAccessFile f;
    ASSERT_TRUE(f.open(dir / "r.dat"));
    EXPECT_EQ(f.readInt16(1), 3);
    EXPECT_EQ(f.size(), 5);
    ASSERT_TRUE(f.writeInt16(1, 7));
    EXPECT_EQ(f.readInt16(1), 7);
    const Bytes across(20, 4);  // from inside the first bytes to past the end
    ASSERT_TRUE(f.write(4, across));
    EXPECT_EQ(f.size(), 23);
    EXPECT_EQ(f.read(1, 6), (Bytes{7, 0, 9, 4, 4, 4}));
    ASSERT_TRUE(f.write(30, Bytes{5}));
    EXPECT_EQ(f.size(), 30);
    std::uint8_t tail[10];
    EXPECT_EQ(f.read(25, tail), 6u);  // bytes 25..30 are in the file, the rest reads as 0
    EXPECT_EQ(Bytes(tail, tail + 10), (Bytes{0, 0, 0, 0, 0, 5, 0, 0, 0, 0}));
    f.close();
    EXPECT_EQ(test::ReadFile(dir / "r.dat"), (Bytes{7, 0, 9, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                                   0, 0, 0, 0, 0, 0, 5}));
    RandomAccessFile readOnly;
    ASSERT_TRUE(readOnly.openForReading(dir / "r.dat"));
    EXPECT_FALSE(readOnly.writeInt16(1, 1));
    EXPECT_EQ(readOnly.readInt16(1), 7);
}

// Inside a listing scope each folder is listed once; what the program itself
// creates or removes meanwhile is seen, and lookups answer as outside it.
TEST(Files, FolderListingScopeAnswersAsTheFolderDoes) {
    test::TempDir dir;
    test::WriteFile(dir / "ship3.dat", "abc");
    test::WriteFile(dir / "Both.dat", "1");
    test::WriteFile(dir / "BOTH.DAT", "2");
    std::filesystem::create_directory(dir / "FOLDER.DAT");
    const FolderListingScope scope;
    EXPECT_EQ(ResolveFile(dir.path(), "SHIP3.DAT"), dir / "ship3.dat");
    EXPECT_EQ(ResolveFile(dir.path().string() + "/", "SHIP3.DAT"), dir / "ship3.dat");
    EXPECT_EQ(ResolveFile(dir.path(), "BOTH.DAT"), dir / "BOTH.DAT");  // the exact spelling wins
    EXPECT_TRUE(FileExistsNoCase(dir.path(), "Ship3.Dat"));
    EXPECT_FALSE(FileExistsNoCase(dir.path(), "folder.dat"));  // not a file
    EXPECT_FALSE(FileExistsNoCase(dir.path(), "NEW.DAT"));

    RandomAccessFile created;
    ASSERT_TRUE(created.open(dir / "NEW.DAT", true));
    EXPECT_TRUE(FileExistsNoCase(dir.path(), "new.dat"));
    ASSERT_TRUE(WriteFileAtomic(dir / "Other.dat", Bytes{1}));
    EXPECT_EQ(ResolveFile(dir.path(), "OTHER.DAT"), dir / "Other.dat");
    ASSERT_TRUE(RemoveFile(dir / "ship3.dat"));
    EXPECT_FALSE(FileExistsNoCase(dir.path(), "SHIP3.DAT"));
    EXPECT_EQ(ResolveFile(dir.path(), "SHIP3.DAT"), dir / "SHIP3.DAT");
    {
        const FolderListingScope inner;  // uses the outer listings
        EXPECT_TRUE(FileExistsNoCase(dir.path(), "new.dat"));
    }
    EXPECT_TRUE(FileExistsNoCase(dir.path(), "other.dat"));
}

TEST(Fatal, CaptureObservesMessageAndStopsTheCaller) {
    FatalCapture capture;
    bool after = false;
    EXPECT_THROW(
        {
            RaiseFatal("PROGRAM ERROR: Ship ghosting.");
            after = true;
        },
        FatalStop);
    EXPECT_FALSE(after);
    EXPECT_EQ(capture.last(), "PROGRAM ERROR: Ship ghosting.");
    EXPECT_EQ(capture.count(), 1);
}

}  // namespace
}  // namespace vk
