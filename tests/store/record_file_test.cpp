/*
 * Builds record files in memory or in a temporary folder, parses them back and compares layout,
 * records and signature. The layout is a two-byte count, the records end to end, then a ten-byte
 * signature; the ship position file has no count, since its number of entries is fixed. Positions
 * count from 1, while the C++ containers index from 0. The tests share just a constant signature
 * and a ship builder, so no test depends on another having run.
 */
#include <gtest/gtest.h>

#include "store/bytes.h"
#include "store/record_file.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

const Signature kSig{'S', 'I', 'G', 'N', 'A', 'T', 'U', 'R', 'E', '!'};

// Ids go 10, 20, 30, so record n carries 10 * n and a record read from the wrong place shows by
// its id. The count must not be negative, as it is cast to an unsigned size.
std::vector<ShipRecord> Ships(int count) {
    std::vector<ShipRecord> ships(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        ships[static_cast<std::size_t>(i)].Id = static_cast<std::int16_t>(10 * (i + 1));
        ships[static_cast<std::size_t>(i)].Owner = 3;
    }
    return ships;
}

TEST(RecordFileLayout, PositionsOfRecordsAndSignature) {
    // Record n starts at 3 + (n - 1) * size, because the count fills bytes 1 and 2. Ship 4 is at 3
    // + 3 * 107 = 324, and the signature after four ships at 3 + 4 * 107 = 431.
    EXPECT_EQ(RecordPosition(kShipRecordSize, 1), 3u);
    EXPECT_EQ(RecordPosition(kShipRecordSize, 4), 324u);
    EXPECT_EQ(SignaturePosition(kShipRecordSize, 4), 431u);
    EXPECT_EQ(RecordPosition(kPlanetRecordSize, 2), 88u);
    EXPECT_EQ(SignaturePosition(kStarbaseRecordSize, 0), 3u);
    EXPECT_EQ(RaceFileName("SHIP", 3, ".DAT"), "SHIP3.DAT");
    EXPECT_EQ(RaceFileName("PDATA", 11, ".DIS"), "PDATA11.DIS");
}

TEST(RecordFileLayout, EmptyFileIsCountAndSignature) {
    const Bytes file = BuildRecordFile<ShipRecord>({}, kSig);
    ASSERT_EQ(file.size(), 12u);
    EXPECT_EQ(GetInt16(file, 1), 0);
    EXPECT_EQ(GetText(file, 3, 10), "SIGNATURE!");
    const auto parsed = ParseRecordFile<ShipRecord>(file, "SHIP3.DAT");
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->records.empty());
    EXPECT_EQ(parsed->signature, kSig);
}

TEST(RecordFileLayout, RecordsAtTheirPlacesAndBack) {
    const auto ships = Ships(4);
    const Bytes file = BuildRecordFile<ShipRecord>(ships, kSig);
    // 2 count bytes + 4 * 107 record bytes + 10 signature bytes = 440.
    ASSERT_EQ(file.size(), 440u);
    EXPECT_EQ(GetInt16(file, 1), 4);
    EXPECT_EQ(GetInt16(file, 324), 40);  // record 4 starts with its id
    EXPECT_EQ(GetText(file, 431, 10), "SIGNATURE!");
    const auto parsed = ParseRecordFile<ShipRecord>(file, "SHIP3.DAT");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->records, ships);
    EXPECT_EQ(parsed->signature, kSig);
}

TEST(RecordFileLayout, BadCountsAreClearErrors) {
    struct Case {
        const char* what;
        int count;
        std::size_t size;
        const char* message;
    };
    // In the last case three planets need 2 + 3 * 85 = 257 bytes, while the buffer has room for
    // two: 2 + 2 * 85 = 172.
    const Case cases[] = {
        {"negative count", -1, 200, "PDATA3.DAT: record count -1 is outside 0..500"},
        {"count above the table", 501, 501 * 85 + 12, "PDATA3.DAT: record count 501 is outside 0..500"},
        {"records past the end", 3, 2 + 2 * 85, "PDATA3.DAT: 3 records need 257 bytes, the file holds 172"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file(c.size, 0);
        PutInt16(file, 1, c.count);
        RecordFileError error;
        EXPECT_FALSE(ParseRecordFile<PlanetRecord>(file, "PDATA3.DAT", &error));
        EXPECT_EQ(error.message, c.message);
    }
    RecordFileError error;
    // One byte cannot hold the two-byte count, so this error comes before any range check.
    EXPECT_FALSE(ParseRecordFile<PlanetRecord>(Bytes{1}, "PDATA3.DAT", &error));
    EXPECT_EQ(error.message, "PDATA3.DAT: the file is too short to hold its record count");
}

TEST(RecordFileLayout, MissingSignatureStillReadsTheRecords) {
    Bytes file = BuildRecordFile<StarbaseRecord>(std::vector<StarbaseRecord>(2), kSig);
    // Six of the ten signature bytes remain. Both records are whole, so the parse succeeds and
    // just the signature is left unset.
    file.resize(file.size() - 4);
    const auto parsed = ParseRecordFile<StarbaseRecord>(file, "BDATA1.DAT");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->records.size(), 2u);
    EXPECT_FALSE(parsed->signature);
}

TEST(RecordFileLayout, ReadsFromDiskAndReportsMissingFiles) {
    test::TempDir dir;
    test::WriteFile(dir / "SHIP2.DAT", BuildRecordFile<ShipRecord>(Ships(3), kSig));
    const auto parsed = ReadRecordFile<ShipRecord>(dir / "SHIP2.DAT");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->records, Ships(3));
    RecordFileError error;
    EXPECT_FALSE(ReadRecordFile<ShipRecord>(dir / "SHIP9.DAT", &error));
    // The message carries the file name without its folder, so it does not vary with the temporary
    // path.
    EXPECT_EQ(error.message, "SHIP9.DAT: cannot be read");
}

TEST(Signatures, ReceivedKeepsTheHostBytesCurrentTurnsThem) {
    const std::string halfB = "0123456789";
    const Signature dis = DisSignature(halfB);
    EXPECT_EQ(std::string(dis.begin(), dis.end()), halfB);
    const Signature dat = DatSignature(halfB);
    EXPECT_NE(dat, dis);
    EXPECT_EQ(DatSignature(halfB), dat);  // a fixed rule
    // Each byte depends on its character and its place only.
    const Signature other = DatSignature("0123456780");
    // The two inputs differ in the tenth character alone, so the first nine bytes must agree and
    // the last must not.
    EXPECT_TRUE(std::equal(dat.begin(), dat.end() - 1, other.begin()));
    EXPECT_NE(dat.back(), other.back());
}

TEST(ShipPositionFile, NineHundredNinetyNineEntriesThenSignature) {
    ShipPositionTable table{};
    // Index 0 is entry 1 and index 998 is entry 999, the two ends of the table.
    table[0] = {100, 200, 1, 50};
    table[998] = {4000, 0, 12, 32000};
    const Bytes file = BuildShipPositionFile(table, kSig);
    // 999 entries * 8 bytes + 10 signature bytes = 8002.
    ASSERT_EQ(file.size(), 8002u);
    EXPECT_EQ(GetInt16(file, 1), 100);
    // An entry is four words, so + 6 reaches the fourth one, the last word before the signature.
    EXPECT_EQ(GetInt16(file, ShipPositionPosition(999) + 6), 32000);
    EXPECT_EQ(GetText(file, 7993, 10), "SIGNATURE!");
    const auto parsed = ParseShipPositionFile(file);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, table);

    RecordFileError error;
    // One byte less than the 999 * 8 = 7992 that the entries need; the signature is not part of
    // the needed size.
    EXPECT_FALSE(ParseShipPositionFile(std::span(file).first(7991), &error));
    EXPECT_EQ(error.message, "ship position file: 7991 bytes, 7992 needed");
}

}  // namespace
}  // namespace vk
