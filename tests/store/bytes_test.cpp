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

    const Bytes data{1, 2, 3};
    ASSERT_TRUE(WriteFileAtomic(dir / "ship3.dat", data));
    EXPECT_EQ(test::ReadFile(dir / "ship3.dat"), data);
    EXPECT_EQ(test::SnapshotFolder(dir.path()).size(), 1u);  // no temporary left behind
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
