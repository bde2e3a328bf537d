/*
 * Tests the GEN record codec, access to single fields in a GEN file, the INIT.TMP flags and the
 * byte sums stored in the GEN files. SampleGen and SampleGenBytes describe one record twice, as
 * values and as hand-placed bytes, so the codec is compared with something it did not produce
 * itself. The sums depend on the flags: WriteGenChecksums handles the races flagged 1, adds up
 * their data files and writes the three sums into that race's GEN file. The tests therefore set
 * flags first and compare whole files afterwards, so a stray write shows as well.
 */
#include <gtest/gtest.h>

#include <numeric>

#include <unistd.h>

#include "store/gen_record.h"
#include "store/notify.h"
#include "store/record_file.h"
#include "support/odd_files.h"
#include "support/record_builders.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// A full record with a distinct value in every field, and its bytes built
// by hand at the 1-based positions of the file.
GenRecord SampleGen() {
    GenRecord g;
    g.Timestamp = "12-24-202623:59:01";
    for (int r = 0; r < kMaxRace; ++r) {
        // The hundreds tell the four scores apart and the units tell the races apart, so a swapped
        // race or column cannot pass unnoticed.
        g.Scores[static_cast<std::size_t>(r)] = {static_cast<std::int16_t>(100 + r), static_cast<std::int16_t>(200 + r),
                                                 static_cast<std::int16_t>(300 + r), static_cast<std::int16_t>(400 + r)};
    }
    g.Player = 7;
    g.HalfA = "ABCDEFGHIJ";
    // The last byte is above 127, to show that text is carried as raw bytes.
    g.HalfB = "klmnopqrs\xFF";
    g.ShipFileSum = 123456;
    g.PlanetFileSum = 7654321;
    g.BaseFileSum = -5;
    g.NewPasswordFlag = kNewPasswordWaiting;
    // The explicit length keeps the zeros that fill the field to 10 bytes; built from the literal
    // alone, the string would end at the first zero and not equal the decoded field.
    g.NewPassword = std::string("pw\0\0\0\0\0\0\0\0", 10);
    g.TurnNumber = 42;
    g.TimestampCheck = -1234;
    return g;
}

Bytes SampleGenBytes() {
    Bytes b(kGenRecordSize, 0);
    const auto text = [&](std::size_t pos, std::string_view t) { std::copy(t.begin(), t.end(), b.begin() + static_cast<std::ptrdiff_t>(pos - 1)); };
    // Low byte first. Masking also gives the two's complement bytes of negative values: -5 is
    // stored as FB FF.
    const auto i16 = [&](std::size_t pos, int v) { b[pos - 1] = static_cast<std::uint8_t>(v & 0xFF); b[pos] = static_cast<std::uint8_t>((v >> 8) & 0xFF); };
    // Low word first, so 123456, which is 0x1E240, becomes 40 E2 01 00.
    const auto i32 = [&](std::size_t pos, std::int32_t v) { i16(pos, v & 0xFFFF); i16(pos + 2, (v >> 16) & 0xFFFF); };
    text(1, "12-24-202623:59:01");
    for (int r = 0; r < kMaxRace; ++r) {
        // Eight bytes a race starting at position 19; the eleventh race ends at 106, just before
        // the player number at 107.
        const std::size_t at = 19 + 8 * static_cast<std::size_t>(r);
        i16(at, 100 + r);
        i16(at + 2, 200 + r);
        i16(at + 4, 300 + r);
        i16(at + 6, 400 + r);
    }
    i16(107, 7);
    text(109, "ABCDEFGHIJ");
    text(119, "klmnopqrs\xFF");
    // The second half ends at 128, and position 129 stays empty before the sums begin.
    i32(130, 123456);
    i32(134, 7654321);
    i32(138, -5);
    // Written as a number and not by its constant, so a change of kNewPasswordWaiting would break
    // the comparison.
    i16(142, 13);
    // Two characters are enough, as the rest of the field is already zero.
    text(144, "pw");
    i16(154, 42);
    i16(156, -1234);
    return b;
}

TEST(GenRecordCodec, EveryFieldAtItsPosition) {
    const Bytes bytes = SampleGenBytes();
    EXPECT_EQ(DecodeGen(bytes), SampleGen());
    // Filled with a value that is not zero, so the comparison shows that EncodeGen sets the whole
    // buffer, the gap at position 129 included.
    Bytes out(kGenRecordSize, 0xEE);
    EncodeGen(SampleGen(), out);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(out[128], 0);  // position 129 is never written
}

TEST(GenRecordFile, FieldsAreWrittenInPlaceAndAloneAndReadBack) {
    test::TempDir dir;
    const Bytes original = SampleGenBytes();
    test::WriteFile(dir / "GEN7.DAT", original);
    RandomAccessFile file;
    ASSERT_TRUE(file.open(GenFilePath(dir.path(), 7)));

    // The fields left at their defaults differ from the file, so writing more than the listed
    // fields would damage the record and be noticed below.
    GenRecord change;
    change.NewPasswordFlag = kNewPasswordWaiting;
    change.NewPassword = "first";
    ASSERT_TRUE(WriteGenFields(file, change, {GenField::NewPasswordFlag, GenField::NewPassword}));
    change.NewPassword = "second!";
    ASSERT_TRUE(WriteGenFields(file, change, {GenField::NewPassword}));

    Bytes expected = original;
    // The shorter text is filled with zeros to the width of 10, which also wipes what is left of
    // an earlier, longer one. The flag already had this value in the sample, so the password is
    // the one difference from the original bytes.
    const std::string stored("second!\0\0\0", 10);
    std::copy(stored.begin(), stored.end(), expected.begin() + 143);
    EXPECT_EQ(test::ReadFile(dir / "GEN7.DAT"), expected);

    const GenRecord read = ReadGenFields(file, {GenField::Timestamp, GenField::TurnNumber, GenField::NewPassword});
    EXPECT_EQ(read.Timestamp, SampleGen().Timestamp);
    EXPECT_EQ(read.TurnNumber, 42);
    EXPECT_EQ(read.NewPassword, stored);
    // The file holds 7 here; a field that was not requested keeps the default of a new record.
    EXPECT_EQ(read.Player, 0);  // not asked for
    EXPECT_EQ(ReadGenFields(file, kAllGenFields).Scores, SampleGen().Scores);
}

TEST(GenRecordFile, BuiltFileReadsBackWhole) {
    test::TempDir dir;
    const GenRecord gen = test::MakeGen(4, 17);
    test::WriteGenFile(dir.path(), 4, gen);
    RandomAccessFile file;
    ASSERT_TRUE(file.open(GenFilePath(dir.path(), 4)));
    EXPECT_EQ(file.size(), static_cast<std::int64_t>(kGenRecordSize));
    EXPECT_EQ(ReadGenFields(file, kAllGenFields), gen);
}

TEST(GenRecordFile, FieldPlacesTileTheRecord) {
    std::size_t next = 1;
    // Needs kAllGenFields in file order: a field is expected to start where the one before it
    // ended, so overlaps and holes other than the known gap fail.
    for (const GenField f : kAllGenFields) {
        const GenFieldPlace place = GenFieldAt(f);
        if (place.position == 130) next = 130;  // position 129 belongs to no field
        EXPECT_EQ(place.position, next);
        next = place.position + place.width;
    }
    // The last field must end exactly at the end of the record.
    EXPECT_EQ(next, kGenRecordSize + 1);
}

TEST(UnpackedFlags, MissingFileReadsAllZeroAndFlagsAreSetInPlace) {
    test::TempDir dir;
    EXPECT_EQ(ReadUnpackedFlags(dir.path()), UnpackedFlags{});
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 3, 1));
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 11, 2));
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 1, 1));
    // Setting race 1 and clearing it again shows that 0 is written like other values and that the
    // neighbours stay as they are.
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 1, 0));
    EXPECT_EQ(ReadUnpackedFlags(dir.path()), (UnpackedFlags{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 2}));
    const Bytes file = test::ReadFile(dir / "INIT.TMP");
    // Eleven flags of 2 bytes. Race n is at position 2 * n - 1, so race 3 is at 5.
    ASSERT_EQ(file.size(), 22u);
    EXPECT_EQ(GetInt16(file, 5), 1);
    // Race numbers outside 1 to 11 are refused and the file keeps its bytes, where a computed
    // position would fall before or after the flags.
    EXPECT_FALSE(WriteUnpackedFlag(dir.path(), 0, 1));
    EXPECT_FALSE(WriteUnpackedFlag(dir.path(), 12, 1));
    EXPECT_EQ(test::ReadFile(dir / "INIT.TMP"), file);
}

// INIT.TMP or GEN<n>.DAT that is not a file (a folder, a FIFO, a link to
// nothing) is neither read nor written, nothing blocks, and nothing is made
// where a link points.
TEST(UnpackedFlags, WhatIsNotAFileIsLeftAlone) {
    for (const char* name : {"INIT.TMP", "GEN3.DAT"}) {
        for (const test::Odd odd : {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink}) {
            SCOPED_TRACE(std::string(name) + " as a " + test::OddName(odd));
            test::TempDir dir;
            test::WriteRaceRecordFiles(dir.path(), test::RaceRecords::Numbered(3, 1, 1, 1));
            // Without this flag WriteGenChecksums would have nothing to do for race 3 and would
            // succeed without touching GEN3.DAT.
            if (std::string_view(name) == "GEN3.DAT") {
                ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 3, 1));
            }
            ASSERT_TRUE(test::PutOdd(dir / name, odd));
            // Taken after the odd entry is in place, so the comparison also finds a replaced entry
            // or a file made through the link.
            const auto before = test::SnapshotEntries(dir.path());
            ::alarm(30);  // a blocking open ends the test program
            if (std::string_view(name) == "INIT.TMP") {
                EXPECT_EQ(ReadUnpackedFlags(dir.path()), UnpackedFlags{});
                EXPECT_FALSE(WriteUnpackedFlag(dir.path(), 3, 1));
            } else {
                EXPECT_FALSE(WriteGenChecksums(dir.path()));
            }
            ::alarm(0);
            EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        }
    }
}

Bytes Pattern(std::size_t size, int seed) {
    Bytes b(size);
    // The factor 37 is odd, so the values run through all 256 bytes before repeating, and the seed
    // shifts the start: seed 1 begins 211, 248, 29. Bytes above 127 would expose a sum over signed
    // characters.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 11 + 200) & 0xFF);
    return b;
}

std::int64_t PlainSum(const Bytes& a, const Bytes& b) {
    // The 64-bit start value sets the type of the addition; starting from a byte would wrap at
    // 256.
    return std::accumulate(a.begin(), a.end(), std::int64_t{0}) + std::accumulate(b.begin(), b.end(), std::int64_t{0});
}

TEST(DataFileSums, EqualPlainByteSumsForEverySize) {
    // Sizes one past 1000 and 2000 would expose a sum taken in blocks that loses a short last
    // piece.
    for (const std::size_t size : {1u, 1000u, 1001u, 2001u}) {
        SCOPED_TRACE(size);
        test::TempDir dir;
        const Bytes dis = Pattern(size, 1);
        const Bytes dat = Pattern(size, 2);
        test::WriteFile(dir / "ship3.dis", dis);  // any letter case
        test::WriteFile(dir / "SHIP3.DAT", dat);
        test::WriteFile(dir / "PDATA3.DAT", Bytes(size, 0xFF));
        ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 3, 1));

        EXPECT_EQ(SumDataFilePair(dir / "SHIP3"), PlainSum(dis, dat));
        // The .DIS file of this pair is absent and adds nothing: 2001 bytes of 255 give 510255.
        EXPECT_EQ(SumDataFilePair(dir / "PDATA3"), static_cast<std::int32_t>(255 * size));
        EXPECT_EQ(SumDataFilePair(dir / "BDATA3"), 0);  // missing files count as empty

        ASSERT_TRUE(WriteGenChecksums(dir.path()));
        const Bytes gen = test::ReadFile(dir / "GEN3.DAT");
        // The last sum begins at position 138 and takes 4 bytes, so the new file ends at 141,
        // short of a full record.
        ASSERT_EQ(gen.size(), 141u);  // created with only the sums written
        EXPECT_EQ(GetInt32(gen, 130), PlainSum(dis, dat));
        EXPECT_EQ(GetInt32(gen, 134), static_cast<std::int32_t>(255 * size));
        EXPECT_EQ(GetInt32(gen, 138), 0);
    }
}

TEST(DataFileSums, RaceWithoutShipsSumsCountWordsAndSignatures) {
    test::TempDir dir;
    auto race = test::RaceRecords::Numbered(4, 0, 1, 0);
    test::WriteRaceRecordFiles(dir.path(), race);
    const Signature dat = DatSignature(race.halfB);
    const Signature dis = DisSignature(race.halfB);
    // With no ships the count word is 0 and adds nothing, which leaves the signature bytes of the
    // two files.
    const std::int64_t expected = std::accumulate(dat.begin(), dat.end(), std::int64_t{0}) +
                                  std::accumulate(dis.begin(), dis.end(), std::int64_t{0});
    EXPECT_EQ(SumDataFilePair(dir / "SHIP4"), expected);
}

TEST(DataFileSums, OnlyRacesFlaggedOneGetSumsAndEventsRunMeanwhile) {
    test::TempDir dir;
    for (int race : {2, 5, 9}) {
        test::WriteRaceRecordFiles(dir.path(), test::RaceRecords::Numbered(race, 3, 2, 1));
        // All three races start with the same full record, so the untouched ones can be compared
        // byte for byte at the end.
        test::WriteFile(dir / RaceFileName("GEN", race, ".DAT"), SampleGenBytes());
    }
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 2, 1));
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 5, 2));
    ASSERT_TRUE(WriteUnpackedFlag(dir.path(), 9, 0));

    int pumped = 0;
    NotifyHooks hooks;
    hooks.pumpEvents = [&] { ++pumped; };
    const NotifyHooks previous = SetNotifyHooks(hooks);
    ASSERT_TRUE(WriteGenChecksums(dir.path()));
    // The hook refers to the local counter, so it must not stay installed after this test.
    SetNotifyHooks(previous);
    // The six files are the .DAT and .DIS of the ships, planets and bases of race 2, the one race
    // flagged 1.
    EXPECT_GE(pumped, 1 + 6);  // once for the race and at least once per file

    // Outside the three sums the record must keep its old bytes, so the expected file is the
    // sample with those positions replaced.
    Bytes expected = SampleGenBytes();
    PutInt32(expected, 130, *SumDataFilePair(dir / "SHIP2"));
    PutInt32(expected, 134, *SumDataFilePair(dir / "PDATA2"));
    PutInt32(expected, 138, *SumDataFilePair(dir / "BDATA2"));
    EXPECT_EQ(test::ReadFile(dir / "GEN2.DAT"), expected);
    EXPECT_EQ(test::ReadFile(dir / "GEN5.DAT"), SampleGenBytes());
    EXPECT_EQ(test::ReadFile(dir / "GEN9.DAT"), SampleGenBytes());
}

TEST(DataFileSums, NoInitFileWritesNothing) {
    test::TempDir dir;
    test::WriteRaceRecordFiles(dir.path(), test::RaceRecords::Numbered(1, 1, 1, 1));
    const auto before = test::SnapshotFolder(dir.path());
    // A missing INIT.TMP reads as all flags 0, so having nothing to do counts as success, and
    // neither a GEN file nor INIT.TMP is created.
    EXPECT_TRUE(WriteGenChecksums(dir.path()));
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

}  // namespace
}  // namespace vk
