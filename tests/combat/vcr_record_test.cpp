/*
 * Pins down the byte layout of a combat record and of the file that holds a turn's records. The
 * record tests encode one record and read it back, first field by field and then as a whole; the
 * file tests do the same for several records behind a 16-bit count, with damaged counts and on
 * disk. Byte positions count from 1, so a record's first field is at position 1 and the file's
 * first record at position 3.
 */
#include <gtest/gtest.h>

#include "combat/vcr_record.h"
#include "store/bytes.h"
#include "support/temp_dir.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

// A record whose every 16-bit field holds a different value.
VcrRecord DistinctRecord() {
    VcrRecord r;
    r.Seed = 0x01020304;
    r.Spare = 50;
    r.BattleKind = 1;
    // The numbers are not stored in the order given here: each side's first and last number lie
    // outside its own block, 201 at 9 beside 301 at 11, and 14 at 97 beside 34 at 99.
    r.Left = {"Left Name", 201, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    r.Right = {"Right Name", 301, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
    return r;
}

TEST(VcrRecord, FieldsLieAtTheirPositions) {
    const Bytes data = EncodeVcrRecord(DistinctRecord());
    ASSERT_EQ(data.size(), kVcrRecordSize);
    EXPECT_EQ(GetInt32(data, 1), 0x01020304);
    struct Field {
        std::size_t pos;
        std::int16_t value;
    };
    // Each side's block is a 20-byte name and eleven 16-bit numbers, 42 bytes in all, so 3 at 33
    // on the left matches 23 at 75 on the right.
    const Field fields[] = {
        {5, 50}, {7, 1}, {9, 201}, {11, 301},
        {33, 3}, {35, 4}, {37, 5}, {39, 6}, {41, 7}, {43, 8}, {45, 9}, {47, 10}, {49, 11}, {51, 12}, {53, 13},
        {75, 23}, {77, 24}, {79, 25}, {81, 26}, {83, 27}, {85, 28}, {87, 29}, {89, 30}, {91, 31}, {93, 32},
        {95, 33}, {97, 14}, {99, 34},
    };
    for (const Field& f : fields) EXPECT_EQ(GetInt16(data, f.pos), f.value) << "position " << f.pos;
    EXPECT_EQ(GetText(data, 13, 20), "Left Name           ");
    EXPECT_EQ(GetText(data, 55, 20), "Right Name          ");
}

TEST(VcrRecord, DecodesWhatItEncodes) {
    VcrRecord r = DistinctRecord();
    // Both names fill all twenty characters once stored, so padding plays no part in the
    // comparison.
    r.Left.Name = "Exactly twenty chars";
    r.Right.Name = "A name much longer than its field";
    const VcrRecord back = DecodeVcrRecord(EncodeVcrRecord(r));
    EXPECT_EQ(back.Left.Name, "Exactly twenty chars");
    EXPECT_EQ(back.Right.Name, "A name much longer t");
    // The cut name is the one expected difference; taking it over lets the whole record be
    // compared.
    r.Right.Name = back.Right.Name;
    EXPECT_EQ(back, r);
}

TEST(VcrFile, RecordNLiesAfterTheCount) {
    const VcrRecord a = test::ShipBattleRecord(1, test::VcrSideBuilder("A"), test::VcrSideBuilder("B"));
    const VcrRecord b = test::ShipBattleRecord(2, test::VcrSideBuilder("C"), test::VcrSideBuilder("D"));
    const VcrRecord c = test::PlanetBattleRecord(3, test::VcrSideBuilder("E"), test::VcrSideBuilder("F"));
    const std::vector<VcrRecord> records{a, b, c};
    const Bytes data = EncodeVcrFile(records);
    // Two bytes of count and three records of 100 bytes.
    ASSERT_EQ(data.size(), 302u);
    EXPECT_EQ(GetInt16(data, 1), 3);
    EXPECT_EQ(GetInt32(data, 103), 2);  // record 2 at (2 - 1) * 100 + 3
    const auto back = DecodeVcrFile(data);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].Seed, 2);
    EXPECT_EQ(back[2].BattleKind, kPlanetBattle);
}

TEST(VcrFile, BadCountsGiveOnlyCompleteRecords) {
    const VcrRecord a = test::ShipBattleRecord(7, test::VcrSideBuilder(), test::VcrSideBuilder());
    const std::vector<VcrRecord> one{a};
    Bytes data = EncodeVcrFile(one);
    PutInt16(data, 1, 5);  // claims five records, holds one
    EXPECT_EQ(DecodeVcrFile(data).size(), 1u);
    data.pop_back();  // the one record is cut short
    EXPECT_TRUE(DecodeVcrFile(data).empty());
    PutInt16(data, 1, -1);
    EXPECT_TRUE(DecodeVcrFile(data).empty());
    // One byte is too short even for the count.
    EXPECT_TRUE(DecodeVcrFile(Bytes{1}).empty());
}

TEST(VcrFile, ReadsFromDiskAndReportsAMissingFile) {
    test::TempDir dir;
    const std::vector<VcrRecord> records{test::ShipBattleRecord(9, test::VcrSideBuilder(), test::VcrSideBuilder())};
    test::WriteVcrFile(dir / "VCR4.DAT", records);
    const auto read = ReadVcrFile(dir / "VCR4.DAT");
    // Stops the test here, since the next line must not look into an empty result.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->at(0).Seed, 9);
    EXPECT_FALSE(ReadVcrFile(dir / "VCR5.DAT").has_value());
}

TEST(VcrFile, NameCarriesTheRace) {
    EXPECT_EQ(VcrFileName(3), "VCR3.DAT");
    EXPECT_EQ(RaceOfVcrFileName("VCR3.DAT"), 3);
    // Lower case and two digits are accepted too.
    EXPECT_EQ(RaceOfVcrFileName("vcr11.dat"), 11);
    EXPECT_FALSE(RaceOfVcrFileName("VCR.DAT").has_value());
    EXPECT_FALSE(RaceOfVcrFileName("VCRX.DAT").has_value());
    EXPECT_FALSE(RaceOfVcrFileName("VCR3.BAK").has_value());
}

}  // namespace
}  // namespace vk
