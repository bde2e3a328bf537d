/*
 * Runs UnpackRace() on results built in memory and checks the files it leaves, byte by byte,
 * together with the log lines, warnings and beeps. Most tests share one path: a ResultSpec is
 * adjusted, BuildResult() turns it into bytes, putResult() stores them as PLAYER<n>.RST, and
 * unpack() runs over the work folder. Tests of refusals take a folder snapshot after the result is
 * stored and compare it after the run, so the result file counts among the things that must not
 * change. The fixture catches the notification hooks for the length of a test. Byte positions
 * passed to Slice, GetInt16 and GetInt32 count from 1, while plain indexing counts from 0.
 */
#include "turns/unpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include <unistd.h>

#include "store/files.h"
#include "store/notify.h"
#include "store/record_file.h"
#include "support/leftover_files.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::BuildResult;
using test::Damage;
using test::ResultSpec;

// The fixture's default race. Its number is part of the file names, as in SHIP3.DAT, and picks the
// third 16-bit flag of INIT.TMP, at byte 5.
constexpr int kUnpackRace = 3;

// Cuts out `length` bytes from position `pos`, counted from 1: Slice(gen, 109, 10) gives the bytes
// with indexes 108 to 117. A range past the end is reported as a failure and gives an empty
// result, so a file that is too short fails its test instead of being read beyond its end.
Bytes Slice(const Bytes& bytes, std::size_t pos, std::size_t length) {
    EXPECT_LE(pos - 1 + length, bytes.size());
    if (pos - 1 + length > bytes.size()) return {};
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(pos - 1),
                 bytes.begin() + static_cast<std::ptrdiff_t>(pos - 1 + length));
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Int16(int v) {
    Bytes b(2);
    PutInt16(b, 1, v);
    return b;
}

Bytes AsBytes(const Signature& s) { return Bytes(s.begin(), s.end()); }
Bytes AsBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// std::accumulate adds in the type of its start value, so the 64-bit zero keeps the sum from being
// formed in a narrower type. The totals are compared with 32-bit fields of the unpacked files.
std::int64_t Sum(const Bytes& b) { return std::accumulate(b.begin(), b.end(), std::int64_t{0}); }

// A result folder and a work folder, the notification hooks captured.
class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        results = dir.makeDir("results");
        work = dir.makeDir("work");
        // These hooks capture `this`, so they must not outlive the fixture. TearDown puts the
        // previous ones back, and it runs after a failed ASSERT too.
        NotifyHooks hooks;
        hooks.warning = [this](const std::string& text) { warnings.push_back(text); };
        hooks.beep = [this] { ++beeps; };
        hooks.pumpEvents = [this] { ++pumps; };
        previousHooks = SetNotifyHooks(hooks);
    }
    void TearDown() override { SetNotifyHooks(previousHooks); }

    void putResult(const Bytes& bytes, int race = kUnpackRace) {
        test::WriteFile(results / ("PLAYER" + std::to_string(race) + ".RST"), bytes);
    }
    UnpackOutcome unpack(int race = kUnpackRace, bool raceNames = true) {
        // Only the log lines start afresh with each run. Warnings and beeps add up over a test, so
        // a test that runs several unpacks resets them itself before it counts.
        lines.clear();
        return UnpackRace(UnpackRequest{results, work, race, raceNames},
                          [this](const std::string& line) { lines.push_back(line); });
    }
    Bytes file(const std::string& name) const { return test::ReadFile(work / name); }
    // Unpacks `result` over the turn before. Taken when `refused` is empty;
    // else refused with the log line "ERROR! : PLAYER3.RST holds <refused>",
    // the sentence of that with `rest` after it, one beep, no window, and
    // nothing changed.
    void expectTakenOrRefused(const Bytes& result, const std::string& refused, const std::string& rest) {
        putResult(result);
        // Taken after putResult, so the comparison at the end also proves that a refused result
        // file is kept unchanged.
        const auto before = test::SnapshotFolder(dir.path());
        warnings.clear();
        beeps = 0;
        const UnpackOutcome out = unpack();
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        if (refused.empty()) {
            EXPECT_TRUE(out.ok()) << out.reason;
            EXPECT_EQ(beeps, 0);
            return;
        }
        // One phrase serves both texts: the log line puts the error mark before it, and the notice
        // adds the rule and a closing sentence. For ship 1000 the line ends in "holds ship 1000"
        // and the notice goes on with "; ships are numbered 1 to 999".
        const std::string held = "PLAYER3.RST holds " + refused;
        EXPECT_EQ(out.status, UnpackStatus::Damaged);
        EXPECT_EQ(out.reason, "ERROR! : " + held);
        EXPECT_EQ(out.notice, held + rest + ". Nothing of it was unpacked.");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), out.reason);
        EXPECT_LE(lines.back().size(), UnpackLogLines::kCutWidth);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
    }
    std::string resultPathText(int race = kUnpackRace) const {
        return (results / ("PLAYER" + std::to_string(race) + ".RST")).string();
    }

    test::TempDir dir;
    std::filesystem::path results, work;
    NotifyHooks previousHooks;
    std::vector<std::string> lines, warnings;
    int beeps = 0, pumps = 0;
};

// A result of every kind of content, small enough to check byte by byte.
ResultSpec RichSpec() {
    ResultSpec spec = test::FullResultSpec(4, 3, 2, 3, 2);
    // Ship 600 lies beyond the first 500 checksum slots of CONTRL3.DAT, so this one record
    // exercises the separate place for high ship numbers. It is the fifth ship in the list but not
    // ship 5.
    spec.ships.push_back(test::ShipRecordBytes(600, kUnpackRace, "FAR SHIP"));
    spec.contacts.resize(2);
    // The third value is the owner: 13 and -1 lie just outside 0 to 12 and must be stored as 0,
    // while 12 is the highest one kept.
    spec.shipPositions[0] = {100, 200, 13, 60};
    spec.shipPositions[1] = {300, 400, -1, 70};
    spec.shipPositions[2] = {500, 600, 12, 80};
    spec.extraContacts.resize(3);
    // The first 100 objects go to KORE3.DAT and the rest to SKORE3.DAT, so 103 objects need
    // exactly three entries in moreUfos.
    spec.ufoCount = 103;
    spec.moreUfos.resize(3);
    Bytes leech(2500);
    // The 8-bit value wraps after 255, so byte i holds (7 + i) mod 256. A copy shifted by a few
    // bytes therefore does not compare equal.
    std::iota(leech.begin(), leech.end(), std::uint8_t{7});
    spec.leech = leech;
    // The scores run from -5 to 468 in steps of 11. All differ and one is negative, so a swapped
    // slot or a lost sign shows.
    for (int i = 0; i < 44; ++i) spec.scores[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i * 11 - 5);
    return spec;
}

TEST_F(UnpackTest, ExtendedResultGivesEveryFileByteForByte) {
    const ResultSpec spec = RichSpec();
    putResult(BuildResult(spec).bytes);
    // The race's own flag starts at 0 between flags of other values. The check at the end can then
    // tell that only the third one was set.
    test::WriteFile(work / "INIT.TMP", Join({Int16(1), Int16(2), Int16(0), Int16(1)}));

    const UnpackOutcome out = unpack();
    ASSERT_TRUE(out.ok()) << out.reason;
    EXPECT_EQ(out.turnNumber, 12);
    EXPECT_EQ(out.subVersion, 1);
    EXPECT_EQ(out.ufoCount, 103);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(beeps, 0);

    const Bytes dat = AsBytes(DatSignature(spec.halfB));
    const Bytes dis = AsBytes(DisSignature(spec.halfB));
    // Builds the layout that the record files share: a 16-bit count, the records back to back, and
    // a signature of 10 bytes. The DAT and DIS files of a kind differ only in that signature.
    const auto recordFile = [](const std::vector<Bytes>& records, const Bytes& signature) {
        Bytes file = Int16(static_cast<int>(records.size()));
        for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
        file.insert(file.end(), signature.begin(), signature.end());
        return file;
    };
    EXPECT_EQ(file("SHIP3.DAT"), recordFile(spec.ships, dat));
    EXPECT_EQ(file("SHIP3.DIS"), recordFile(spec.ships, dis));
    EXPECT_EQ(file("PDATA3.DAT"), recordFile(spec.planets, dat));
    EXPECT_EQ(file("PDATA3.DIS"), recordFile(spec.planets, dis));
    EXPECT_EQ(file("BDATA3.DAT"), recordFile(spec.starbases, dat));
    EXPECT_EQ(file("BDATA3.DIS"), recordFile(spec.starbases, dis));
    EXPECT_EQ(file("TARGET3.DAT"), recordFile(spec.contacts, dat));
    EXPECT_EQ(file("VCR3.DAT"), recordFile(spec.combats, dat));
    // Two bytes of count, five ship records of 107 bytes and ten of signature make 547. The term 3
    // - 1 is the position of the first record, counted from 1, less one.
    EXPECT_EQ(file("SHIP3.DAT").size(), 3u + 5 * 107 - 1 + 10);

    // Checksums at their places, the mark at 6001 cleared.
    const Bytes sums = file("CONTRL3.DAT");
    // Each slot is a 32-bit sum of one record's bytes, placed by the record's number and not by
    // its order in the result. Ships up to 500 start at 4 * id - 3, planets at 4 * id + 1997 and
    // starbases at 4 * id + 3997. Ship 1 is thus at byte 1, planet 2 at 2005 and starbase 2 at
    // 4005.
    EXPECT_EQ(GetInt32(sums, 4 * 1 - 3), Sum(spec.ships[0]));
    EXPECT_EQ(GetInt32(sums, 4 * 4 - 3), Sum(spec.ships[3]));
    // Ship 600 is the last slot written: 4 * 600 + 5997 = 8397. Its four bytes end at 8400, which
    // is the file size checked below.
    EXPECT_EQ(GetInt32(sums, 8397), Sum(spec.ships[4]));
    EXPECT_EQ(GetInt32(sums, 4 * 2 + 1997), Sum(spec.planets[1]));
    EXPECT_EQ(GetInt32(sums, 4 * 2 + 3997), Sum(spec.starbases[1]));
    EXPECT_EQ(GetInt16(sums, 6001), 0);
    EXPECT_EQ(sums.size(), 8400u);

    // Game status.
    const Bytes gen = file("GEN3.DAT");
    ASSERT_EQ(gen.size(), 157u);
    EXPECT_EQ(Slice(gen, 1, 18), AsBytes(spec.timestamp));
    // The 44 scores of two bytes fill 19 to 106, directly before the player number at 107.
    for (int i = 0; i < 44; ++i) {
        EXPECT_EQ(GetInt16(gen, static_cast<std::size_t>(19 + 2 * i)), spec.scores[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(GetInt16(gen, 107), spec.player);
    EXPECT_EQ(Slice(gen, 109, 10), AsBytes(spec.halfA));
    EXPECT_EQ(Slice(gen, 119, 10), AsBytes(spec.halfB));
    // A plain index counts from 0, so this is byte 129, the one between the second signature half
    // (119 to 128) and the first file sum at 130.
    EXPECT_EQ(gen[128], 0);
    // These sums cover the whole files as written, with count and signature, and add the DIS and
    // DAT files of a kind. A change to either file's layout therefore changes GEN3.DAT too.
    EXPECT_EQ(GetInt32(gen, 130), Sum(file("SHIP3.DIS")) + Sum(file("SHIP3.DAT")));
    EXPECT_EQ(GetInt32(gen, 134), Sum(file("PDATA3.DIS")) + Sum(file("PDATA3.DAT")));
    EXPECT_EQ(GetInt32(gen, 138), Sum(file("BDATA3.DIS")) + Sum(file("BDATA3.DAT")));
    EXPECT_EQ(Slice(gen, 142, 12), Bytes(12, 0));
    EXPECT_EQ(GetInt16(gen, 154), 12);
    EXPECT_EQ(GetInt16(gen, 156), 4321);

    // Messages: the directory, then the texts back to back.
    const Bytes mdata = file("MDATA3.DAT");
    EXPECT_EQ(GetInt16(mdata, 1), 3);
    // Positions in the directory count from the start of the file. Two bytes of count and three
    // entries of six bytes take 20 bytes, so the first text starts at 21.
    std::size_t at = 6 * 3 + 3;
    for (int k = 1; k <= 3; ++k) {
        const Bytes& text = spec.messages[static_cast<std::size_t>(k - 1)];
        // Entry k holds a 32-bit text position at 6k - 3 and a 16-bit length at 6k + 1. For k = 1
        // these are bytes 3 and 7, and for k = 2 bytes 9 and 13.
        EXPECT_EQ(GetInt32(mdata, static_cast<std::size_t>(6 * k - 3)), static_cast<std::int32_t>(at));
        EXPECT_EQ(GetInt16(mdata, static_cast<std::size_t>(6 * k + 1)), static_cast<std::int16_t>(text.size()));
        EXPECT_EQ(Slice(mdata, at, text.size()), text);
        at += text.size();
    }
    EXPECT_EQ(mdata.size(), at - 1);

    // Ship positions: owners outside 0..12 become 0.
    const Bytes xy = file("SHIPXY3.DAT");
    // There is a slot of eight bytes for each of the 999 ships, 7992 bytes, and then the signature
    // of ten. Ship n starts at 8 * (n - 1) + 1, so ship 999 is at 7985.
    ASSERT_EQ(xy.size(), 8002u);
    EXPECT_EQ(Slice(xy, 1, 8), Join({Int16(100), Int16(200), Int16(0), Int16(60)}));
    EXPECT_EQ(GetInt16(xy, 8 + 5), 0);
    EXPECT_EQ(GetInt16(xy, 16 + 5), 12);
    EXPECT_EQ(GetInt16(xy, 8 * 998 + 1), spec.shipPositions[998].x);
    EXPECT_EQ(Slice(xy, 7993, 10), dat);

    // Map objects.
    const Bytes kore = file("KORE3.DAT");
    // The fixed part ends with the extra-contact count at 12723 to 12726. Three contacts of 34
    // bytes follow it and then the signature, 12838 bytes in all. The same signature also stands
    // near the start, at byte 10.
    ASSERT_EQ(kore.size(), 12726u + 3 * 34 + 10);
    EXPECT_EQ(GetInt16(kore, 1), 12);
    EXPECT_EQ(Slice(kore, 10, 10), dat);
    EXPECT_EQ(Slice(kore, 101, 2), Bytes(2, 0));
    EXPECT_EQ(Slice(kore, 103, 4000), spec.minefields);
    EXPECT_EQ(Slice(kore, 4103, 600), spec.ionStorms);
    EXPECT_EQ(Slice(kore, 4703, 200), spec.explosions);
    EXPECT_EQ(Slice(kore, 4903, 7800), spec.ufos);
    EXPECT_EQ(Slice(kore, 12703, 4), AsBytes("1120"));
    EXPECT_EQ(Slice(kore, 12707, 16), Bytes(16, 0));
    EXPECT_EQ(GetInt32(kore, 12723), 3);
    EXPECT_EQ(Slice(kore, 12727, 34), spec.extraContacts[0]);
    EXPECT_EQ(Slice(kore, 12727 + 3 * 34, 10), dat);

    EXPECT_EQ(file("RACE.NM"), spec.raceNames);

    const Bytes skore = file("SKORE3.DAT");
    // A header of 105 bytes comes before the objects of 78 bytes, so object 101 starts at 106 and
    // object 102, which is moreUfos[1], at 184.
    ASSERT_EQ(skore.size(), 105u + 3 * 78);
    EXPECT_EQ(Slice(skore, 1, 96), Bytes(96, 0));
    EXPECT_EQ(Slice(skore, 97, 5), AsBytes("yAmsz"));
    EXPECT_EQ(GetInt16(skore, 102), 103);
    EXPECT_EQ(GetInt16(skore, 104), 1);
    EXPECT_EQ(Slice(skore, 106 + 78, 78), spec.moreUfos[1]);

    EXPECT_EQ(file("LEECH3.DAT"), *spec.leech);
    EXPECT_EQ(file("MESS353.DAT"), Int16(0));
    EXPECT_EQ(file("INIT.TMP"), Join({Int16(1), Int16(2), Int16(1), Int16(1)}));
    EXPECT_FALSE(std::filesystem::exists(results / "PLAYER3.RST"));

    // Nothing but the data files is left in the work folder.
    EXPECT_EQ(test::SnapshotFolder(work).size(), 18u);
}

TEST_F(UnpackTest, LogTellsEachStep) {
    // The rich result has ships 1 to 4 and ship 600, hence the five ships in the log. The lines
    // are compared as a whole list, so their order, their blanks and the single blanks that open
    // and close the run are all fixed here.
    putResult(BuildResult(RichSpec()).bytes);
    ASSERT_TRUE(unpack().ok());
    const std::vector<std::string> expected = {
        " ",
        "Searching for RST files",
        "UNPACKING: " + resultPathText(),
        "Looking for  5 ships.",
        "Looking for  3 planets...",
        "Looking for  2 starbases...",
        "Searching for message files",
        " 3 found",
        "Version 3.5 RST file detected",
        "Deleting RST file",
        " ",
    };
    EXPECT_EQ(lines, expected);
}

// With nothing to store, the record files still get a zero count and a signature, so a reader
// finds a complete file. The log has an extra line for each kind of record that is absent, while
// for messages the "found" line is left out.
TEST_F(UnpackTest, EmptyResultHasEmptyRecordFiles) {
    ResultSpec spec;
    spec.koreTag = "none";
    putResult(BuildResult(spec).bytes);
    ASSERT_TRUE(unpack().ok());
    const std::vector<std::string> expected = {
        " ", "Searching for RST files", "UNPACKING: " + resultPathText(), "Looking for  0 ships.", "NO SHIPS FOUND",
        "Looking for  0 planets...", "NO PLANETS FOUND", "Looking for  0 starbases...", "NO STARBASES FOUND",
        "Searching for message files", "Version 3.5 RST file detected", "Deleting RST file", " ",
    };
    EXPECT_EQ(lines, expected);
    const Bytes dat = AsBytes(DatSignature(spec.halfB));
    EXPECT_EQ(file("SHIP3.DAT"), Join({Int16(0), dat}));
    EXPECT_EQ(file("SHIP3.DIS"), Join({Int16(0), AsBytes(DisSignature(spec.halfB))}));
    EXPECT_EQ(GetInt32(file("GEN3.DAT"), 130), Sum(file("SHIP3.DAT")) + Sum(file("SHIP3.DIS")));
    EXPECT_EQ(file("MDATA3.DAT"), Int16(0));

    // Tag other than "1120": the signature follows the tag's 16 zero bytes.
    const Bytes kore = file("KORE3.DAT");
    // No extra-contact count is written with this tag, so the signature takes its place at 12723:
    // 12722 bytes and ten of signature.
    ASSERT_EQ(kore.size(), 12732u);
    EXPECT_EQ(Slice(kore, 12707, 16), Bytes(16, 0));
    EXPECT_EQ(Slice(kore, 12723, 10), dat);
    // No usable SKORE section: the file is emptied.
    EXPECT_TRUE(std::filesystem::exists(work / "SKORE3.DAT"));
    EXPECT_TRUE(file("SKORE3.DAT").empty());
    EXPECT_FALSE(std::filesystem::exists(work / "LEECH3.DAT"));
    EXPECT_FALSE(std::filesystem::exists(work / "RACE.NM")) << "a blank race names block is ignored";
}

TEST_F(UnpackTest, OlderResultEmptiesTheObjectFiles) {
    // The planted files are larger than what replaces them, or hold other bytes. An unpack that
    // left them alone, or overwrote only their start, would be noticed.
    test::WriteFile(work / "KORE3.DAT", Bytes(15000, 0x41));
    test::WriteFile(work / "SKORE3.DAT", Bytes(400, 0x42));
    test::WriteFile(work / "LEECH3.DAT", Bytes(50, 0x43));
    ResultSpec spec = RichSpec();
    // A blank signature marks a result without the later sections, and the outcome then has no
    // sub-version. KORE3.DAT becomes 10000 zero bytes and SKORE3.DAT empty, which removes the
    // earlier turn's objects, but LEECH3.DAT stays as it was.
    spec.signature = "        ";
    putResult(BuildResult(spec).bytes);

    const UnpackOutcome out = unpack();
    ASSERT_TRUE(out.ok());
    EXPECT_FALSE(out.subVersion.has_value());
    EXPECT_EQ(file("KORE3.DAT"), Bytes(10000, 0));
    EXPECT_TRUE(file("SKORE3.DAT").empty());
    EXPECT_EQ(file("LEECH3.DAT"), Bytes(50, 0x43));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Version 3.5 RST file detected"), 0);
}

TEST_F(UnpackTest, SubVersionZeroLeavesMoreObjectsEmpty) {
    ResultSpec spec = RichSpec();
    // This signature gives sub-version 0, where the rich result's own gives 1. The object count is
    // still read and reported as 103, yet none of the three further objects is stored.
    spec.signature = "VER3.500";
    putResult(BuildResult(spec).bytes);
    const UnpackOutcome out = unpack();
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.subVersion, 0);
    EXPECT_EQ(out.ufoCount, 103);
    EXPECT_TRUE(file("SKORE3.DAT").empty());
}

TEST_F(UnpackTest, FewObjectsWriteTheNoObjectsMark) {
    ResultSpec spec = RichSpec();
    // At exactly 100 objects everything fits in KORE3.DAT. SKORE3.DAT then carries the count and a
    // mark of five characters where the first object would stand, which gives 105 + 5 bytes.
    spec.ufoCount = 100;
    spec.moreUfos.clear();
    putResult(BuildResult(spec).bytes);
    ASSERT_TRUE(unpack().ok());
    const Bytes skore = file("SKORE3.DAT");
    ASSERT_EQ(skore.size(), 110u);
    EXPECT_EQ(GetInt16(skore, 102), 100);
    EXPECT_EQ(Slice(skore, 106, 5), AsBytes("no000"));
}

TEST_F(UnpackTest, ObjectsBeyondTheTableAreNotStored) {
    ResultSpec spec = RichSpec();
    // The result offers 1100 objects and the table ends at 1000. The count is lowered in both the
    // outcome and the file, so it agrees with the 900 objects stored after the first 100.
    spec.ufoCount = 1100;
    spec.moreUfos.assign(1000, test::UfoRecordBytes(3));
    putResult(BuildResult(spec).bytes);
    const UnpackOutcome out = unpack();
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.ufoCount, 1000);
    const Bytes skore = file("SKORE3.DAT");
    EXPECT_EQ(GetInt16(skore, 102), 1000);
    EXPECT_EQ(skore.size(), 105u + 900 * 78);
}

TEST_F(UnpackTest, ExtraContactsBeyond500AreCountedButNotCopied) {
    ResultSpec spec = RichSpec();
    spec.extraContacts.assign(500, test::ContactRecordBytes(700));
    // The announced number and the number of records part here: the file keeps 600 as its count
    // but holds 500 contacts, 29736 bytes in all. A reader of KORE3.DAT cannot take the count as
    // the number of records that follow.
    spec.extraContactCount = 600;
    putResult(BuildResult(spec).bytes);
    ASSERT_TRUE(unpack().ok());
    const Bytes kore = file("KORE3.DAT");
    EXPECT_EQ(GetInt32(kore, 12723), 600);
    EXPECT_EQ(kore.size(), 12726u + 500 * 34 + 10);
}

TEST_F(UnpackTest, MessageCountIsCutTo5000) {
    ResultSpec spec;
    // Each text has two bytes, which keeps the sums easy to follow. Text k starts at 6 * 5000 + 3
    // + 2 * (k - 1), so the last one kept is at 40001 and the file ends at 40002.
    for (int k = 0; k < 6000; ++k) spec.messages.push_back(Bytes{static_cast<std::uint8_t>(k % 251), 9});
    putResult(BuildResult(spec).bytes);
    ASSERT_TRUE(unpack().ok());
    EXPECT_NE(std::find(lines.begin(), lines.end(), " 5000 found"), lines.end());
    const Bytes mdata = file("MDATA3.DAT");
    EXPECT_EQ(GetInt16(mdata, 1), 5000);
    EXPECT_EQ(mdata.size(), 2u + 6 * 5000 + 2 * 5000);
    EXPECT_EQ(GetInt32(mdata, 6 * 5000 - 3), 6 * 5000 + 3 + 2 * 4999);
}

// These three files are written over from the start and are not shortened, so old bytes behind the
// new contents survive. A reader has to go by the counts and positions in the file and not by its
// size.
TEST_F(UnpackTest, FilesUpdatedInPlaceKeepTheirTail) {
    test::WriteFile(work / "MDATA3.DAT", Bytes(5000, 0x55));
    test::WriteFile(work / "RACE.NM", Bytes(700, 0x56));
    test::WriteFile(work / "CONTRL3.DAT", Bytes(10000, 0x57));
    const ResultSpec spec = RichSpec();
    putResult(BuildResult(spec).bytes);
    ASSERT_TRUE(unpack().ok());
    const Bytes mdata = file("MDATA3.DAT");
    ASSERT_EQ(mdata.size(), 5000u);
    EXPECT_EQ(mdata.back(), 0x55);
    const Bytes names = file("RACE.NM");
    // The race names block is 682 bytes long, so of the 700 planted bytes the last 18 keep their
    // old value.
    EXPECT_EQ(Slice(names, 1, 682), spec.raceNames);
    EXPECT_EQ(Slice(names, 683, 18), Bytes(18, 0x56));
    const Bytes sums = file("CONTRL3.DAT");
    EXPECT_EQ(GetInt16(sums, 6001), 0);
    // Byte 2041 is the slot of planet 11, as 4 * 11 + 1997 = 2041, and the result has only planets
    // 1 to 3.
    EXPECT_EQ(GetInt32(sums, 2001 + 4 * 10), 0x57575757) << "sums of records not in the result stay";
}

TEST_F(UnpackTest, RaceNamesSwitchOffLeavesRaceNamesAlone) {
    test::WriteFile(work / "RACE.NM", Bytes(682, 0x61));
    putResult(BuildResult(RichSpec()).bytes);
    // The last argument switches the race names off. The result does carry a names block, so only
    // the switch can be what keeps the planted file unchanged.
    ASSERT_TRUE(unpack(kUnpackRace, false).ok());
    EXPECT_EQ(file("RACE.NM"), Bytes(682, 0x61));
}

TEST_F(UnpackTest, ResultOfAnotherRaceIsRefused) {
    // The file name says race 5 while the player number inside says otherwise. Another race, zero,
    // a number above the eleven player files and a negative number all meet the same refusal,
    // before anything is written.
    for (const std::int16_t player : {7, 0, 12, -1}) {
        ResultSpec spec = RichSpec();
        spec.player = player;
        putResult(BuildResult(spec).bytes, 5);
        const auto before = test::SnapshotFolder(dir.path());
        beeps = 0;
        const UnpackOutcome out = unpack(5);
        EXPECT_EQ(out.status, UnpackStatus::Damaged) << player;
        EXPECT_EQ(out.reason, "ERROR! : PLAYER5.RST is the result of player " + std::to_string(player));
        EXPECT_EQ(lines.back(), out.reason);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before) << player;
    }
}

// Each record's number: the first and the last of its table are taken; one
// outside its table, or one given twice (different bytes, the host's sums
// right), refuses the result with a line and a sentence naming the record,
// and no warning window of its own. The previous turn's files and the result
// file stay as they were.
TEST_F(UnpackTest, RecordNumberedOutsideItsTableOrGivenTwiceIsRefused) {
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());  // the previous turn
    enum class Kind { Ship, Planet, Starbase, Contact };
    struct Case {
        Kind kind;
        Bytes record;
        std::string refused;  // what the line names after "holds "; empty: taken
        std::string rule;     // the sentence's rule
    };
    const std::string ships = "; ships are numbered 1 to 999";
    const std::string planets = "; planets are numbered 1 to 500";
    const std::string starbases = "; starbases are numbered 1 to 500";
    // Contacts differ from ships at the lower bound: contact 0 is taken and ship 0 is refused,
    // although a refused contact quotes the ships' rule. A record given twice has no rule text, so
    // its notice goes straight to the closing sentence.
    const Case cases[] = {
        {Kind::Ship, test::ShipRecordBytes(1), "", ""},
        {Kind::Ship, test::ShipRecordBytes(999), "", ""},
        {Kind::Planet, test::PlanetRecordBytes(1), "", ""},
        {Kind::Planet, test::PlanetRecordBytes(500), "", ""},
        {Kind::Starbase, test::StarbaseRecordBytes(1), "", ""},
        {Kind::Starbase, test::StarbaseRecordBytes(500), "", ""},
        {Kind::Contact, test::ContactRecordBytes(0), "", ""},
        {Kind::Contact, test::ContactRecordBytes(999), "", ""},
        {Kind::Ship, test::ShipRecordBytes(1000), "ship 1000", ships},
        {Kind::Ship, test::ShipRecordBytes(0), "ship 0", ships},
        {Kind::Ship, test::ShipRecordBytes(-3), "ship -3", ships},
        {Kind::Planet, test::PlanetRecordBytes(600), "planet 600", planets},
        {Kind::Planet, test::PlanetRecordBytes(0), "planet 0", planets},
        {Kind::Planet, test::PlanetRecordBytes(501), "planet 501", planets},
        {Kind::Planet, test::PlanetRecordBytes(-1), "planet -1", planets},
        {Kind::Starbase, test::StarbaseRecordBytes(600), "starbase 600", starbases},
        {Kind::Starbase, test::StarbaseRecordBytes(0), "starbase 0", starbases},
        {Kind::Starbase, test::StarbaseRecordBytes(501), "starbase 501", starbases},
        {Kind::Contact, test::ContactRecordBytes(1000), "contact 1000", ships},
        {Kind::Contact, test::ContactRecordBytes(-1), "contact -1", ships},
        {Kind::Ship, test::ShipRecordBytes(3, kUnpackRace, "AGAIN"), "ship 3 twice", ""},
        {Kind::Planet, test::PlanetRecordBytes(3, kUnpackRace, "xyz"), "planet 3 twice", ""},
        {Kind::Planet, test::PlanetRecordBytes(3, 5), "planet 3 twice", ""},  // own and another race's
        {Kind::Starbase, test::StarbaseRecordBytes(3, 5), "starbase 3 twice", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused.empty() ? "taken" : c.refused);
        // Numbers 2..5 of each kind, and the case's record among them.
        ResultSpec next = test::FullResultSpec(0, 0, 0, 2, 1);
        next.turnNumber = 13;
        for (int id = 2; id <= 5; ++id) {
            next.ships.push_back(test::ShipRecordBytes(id));
            next.planets.push_back(test::PlanetRecordBytes(id));
            next.starbases.push_back(test::StarbaseRecordBytes(id));
        }
        // The array is indexed by the value of Kind, so its order must match the order of the
        // enumerators. A kind put in one and not at the same place in the other would send records
        // to the wrong table.
        std::vector<Bytes>* records[] = {&next.ships, &next.planets, &next.starbases, &next.contacts};
        auto& into = *records[static_cast<int>(c.kind)];
        // Ids 2 and 3 come first, so an added ship, planet or starbase 3 lands right behind the
        // record it repeats. For the other cases the record stands among valid ones and not at an
        // end of the list.
        into.insert(into.begin() + 2, c.record);
        expectTakenOrRefused(BuildResult(next).bytes, c.refused, c.rule);
    }
}

// A result may list more contacts than the race keeps (500: those of the
// contact list and then the extra ones among the map objects, the extra ones
// counted only when 1 to 450 are announced, as the load takes no other
// number): it is taken whole all the same, and the log names how many are
// beyond the 500 in one line after the ships' line.
TEST_F(UnpackTest, MoreContactsThanTheRaceKeepsAreTakenAndCountedInTheLog) {
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());  // the previous turn
    struct Case {
        int listed;
        int extra;           // extra contacts in the result
        int announced;       // the extra-contact count it gives
        std::string beyond;  // the log line; empty: none
    };
    // The number beyond is listed plus counted extra contacts, less 500. With 51 and 450 that is
    // 501 - 500 = 1, and with 2000 and 450 it is 1950. Announcing 451 or 600 counts no extra ones,
    // so 499 and 451 stay at 499 and no line is logged.
    const Case cases[] = {
        {500, 0, 0, ""},
        {450, 50, 50, ""},
        {50, 450, 450, ""},
        {499, 451, 451, ""},  // a count the load takes none of
        {500, 500, 600, ""},
        {501, 0, 0, "1 contact beyond the 500 a race keeps"},
        {700, 0, 0, "200 contacts beyond the 500 a race keeps"},
        {2000, 0, 0, "1500 contacts beyond the 500 a race keeps"},
        {500, 1, 1, "1 contact beyond the 500 a race keeps"},
        {51, 450, 450, "1 contact beyond the 500 a race keeps"},
        {2000, 450, 450, "1950 contacts beyond the 500 a race keeps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.listed) + " and " + std::to_string(c.extra) + " contacts");
        ResultSpec next = test::FullResultSpec(5, 5, 2, 2, 1);
        next.turnNumber = 13;
        next.contacts.clear();
        // The numbers start again at 1 after 999, so the 2000 contacts repeat themselves. Unlike
        // ships, planets and starbases, contacts given twice do not refuse the result.
        for (int k = 0; k < c.listed; ++k) next.contacts.push_back(test::ContactRecordBytes(1 + k % 999));
        next.extraContacts.assign(static_cast<std::size_t>(c.extra), test::ContactRecordBytes(7));
        next.extraContactCount = c.announced;
        expectTakenOrRefused(BuildResult(next).bytes, "", "");
        EXPECT_EQ(GetInt16(file("TARGET3.DAT"), 1), c.listed);
        // The list is stored whole, however many the log calls beyond the limit: 2000 contacts
        // give 2 + 68000 + 10 = 68012 bytes.
        EXPECT_EQ(file("TARGET3.DAT").size(), 2 + 34 * static_cast<std::size_t>(c.listed) + 10);
        EXPECT_EQ(GetInt32(file("KORE3.DAT"), 12723), c.announced);
        const auto ships = std::find(lines.begin(), lines.end(), "Looking for  5 ships.");
        // If the ships' line is missing, find returns the end and the distance is 0. This stops
        // the test before ships[1] and ships[2] are read past the end.
        ASSERT_GE(lines.end() - ships, 3);
        if (c.beyond.empty()) {
            EXPECT_EQ(ships[1], "Looking for  5 planets...");
        } else {
            EXPECT_EQ(ships[1], c.beyond);
            EXPECT_LE(c.beyond.size(), UnpackLogLines::kCutWidth);
            EXPECT_EQ(ships[2], "Looking for  5 planets...");
        }
    }
}


// A result whose every ship is numbered beyond the table gives one refusal,
// naming the first, and no window for each ship.
TEST_F(UnpackTest, ResultWithEveryShipNumberedBeyondTheTableIsRefusedOnce) {
    ResultSpec spec = test::FullResultSpec(0, 2, 1, 1, 1);
    // The numbers run from 1000 to 1998, so there is no valid ship among them, and the notice must
    // name the one that comes first in the result.
    for (int k = 0; k < 999; ++k) spec.ships.push_back(test::ShipRecordBytes(1000 + k));
    putResult(BuildResult(spec).bytes);
    const UnpackOutcome out = unpack();
    EXPECT_EQ(out.status, UnpackStatus::Damaged);
    EXPECT_EQ(out.notice, "PLAYER3.RST holds ship 1000; ships are numbered 1 to 999. Nothing of it was unpacked.");
    EXPECT_TRUE(warnings.empty()) << warnings.size() << " warnings";
    EXPECT_EQ(beeps, 1);
}

// The result's message entries may all point at one text. A result whose
// message file would be larger than what the message window and the next
// unpack read is refused with nothing written; one that fills it to the
// byte is taken.
Bytes SharedTextMessages(int count, std::size_t lastLength) {
    constexpr std::size_t kLongest = 32767;
    ResultSpec spec = test::FullResultSpec(2, 2, 1, 0, 1);
    spec.messages.assign(static_cast<std::size_t>(count), Bytes{'m'});
    spec.messages.front().assign(kLongest, 'm');
    test::BuiltResult built = BuildResult(spec);
    for (int k = 2; k <= count; ++k) {
        // An entry starts after the section's 16-bit count and the k - 1 entries of six bytes
        // before it. Its position comes first and its length four bytes later. PutInt16 can store
        // 32767 at most, hence the longest text.
        const std::size_t entry = static_cast<std::size_t>(built.layout.messages) + 2 + 6 * static_cast<std::size_t>(k - 1);
        PutInt32(built.bytes, entry, built.layout.messageTexts.front());
        PutInt16(built.bytes, entry + 4, static_cast<std::int32_t>(k == count ? lastLength : kLongest));
    }
    return built.bytes;
}

TEST_F(UnpackTest, MessagesLargerThanTheMessageFileMayHoldAreRefused) {
    // The file would repeat the shared text for each entry: 2 + 6 * 5000 bytes of directory and
    // 5000 * 32767 of text make the 163865002 bytes named in the notice.
    putResult(SharedTextMessages(5000, 32767));
    const auto before = test::SnapshotFolder(dir.path());
    const UnpackOutcome out = unpack();
    EXPECT_EQ(out.status, UnpackStatus::Damaged);
    EXPECT_EQ(out.reason, "ERROR! : PLAYER3.RST holds too many message bytes");
    EXPECT_EQ(out.notice, "PLAYER3.RST holds 5000 messages that make a message file of 163865002 bytes; MDATA3.DAT "
                          "holds at most 67108864 bytes. Nothing of it was unpacked.");
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);

    // 2048 entries: a directory of 12290 bytes, 2047 texts of 32767 bytes and
    // one of the rest.
    const std::size_t rest = kResultFileReadLimit - 12290 - 2047 * std::size_t{32767};
    for (const std::size_t extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // The bound is checked on the plan alone. Parsing and planning work in memory, so no file
        // of this size is written to the folder.
        const ResultRead read = ParseResultFile(SharedTextMessages(2048, rest + extra));
        ASSERT_TRUE(read.ok());
        UnpackPlanInput input;
        input.result = &read;
        input.race = kUnpackRace;
        const UnpackPlan plan = PlanUnpack(input);
        EXPECT_EQ(plan.failure.has_value(), extra == 1);
        // A plan that failed is not searched for MDATA3.DAT. Only the one that fits is measured.
        if (extra == 1) continue;
        const auto mdata = std::find_if(plan.files.begin(), plan.files.end(),
                                        [](const UnpackFile& f) { return f.name == "MDATA3.DAT"; });
        ASSERT_NE(mdata, plan.files.end());
        EXPECT_EQ(mdata->size(), kResultFileReadLimit);
    }
}

TEST_F(UnpackTest, ExistingFilesAreReplacedWhateverTheirCase) {
    // The planted name is in lower case. The unpack must find it and write there, since a second
    // SHIP3.DAT beside it would leave two files for the same data on a file system that tells case
    // apart.
    test::WriteFile(work / "ship3.dat", Bytes(3, 1));
    putResult(BuildResult(RichSpec()).bytes);
    ASSERT_TRUE(unpack().ok());
    EXPECT_TRUE(std::filesystem::exists(work / "ship3.dat"));
    EXPECT_FALSE(std::filesystem::exists(work / "SHIP3.DAT"));
    EXPECT_GT(file("ship3.dat").size(), 3u);
}

// Without a result the run still writes: it sets the race's flag to 0 and clears the mark at 6001
// of CONTRL3.DAT, a file that was not there before. The unpacked data of the earlier turn stays.
TEST_F(UnpackTest, MissingResultClearsTheRaceFlag) {
    test::WriteFile(work / "INIT.TMP", Join({Int16(1), Int16(1), Int16(1)}));
    test::WriteFile(work / "SHIP3.DAT", Bytes(12, 9));
    const UnpackOutcome out = unpack();
    EXPECT_EQ(out.status, UnpackStatus::NoResultFile);
    EXPECT_EQ(lines, (std::vector<std::string>{" ", "Searching for RST files"}));
    EXPECT_EQ(file("INIT.TMP"), Join({Int16(1), Int16(1), Int16(0)}));
    EXPECT_EQ(GetInt16(file("CONTRL3.DAT"), 6001), 0);
    EXPECT_EQ(file("SHIP3.DAT"), Bytes(12, 9));
}

// Every damaged variant is refused with its log line and leaves every file of
// both folders exactly as it was, the previous turn's data included.
TEST_F(UnpackTest, DamagedResultChangesNothing) {
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());  // the previous turn
    // The counts and the turn number differ from the turn before, so data of the refused result
    // could not pass for the old data. They also identify the new turn once it is unpacked at the
    // end.
    ResultSpec next = test::FullResultSpec(12, 8, 6, 9, 2);
    next.turnNumber = 13;
    const auto built = BuildResult(next);

    struct Case {
        Damage damage;
        std::string line;
    };
    const std::string damaged = "ERROR! : Player 3's .RST file is damaged (";
    // The three checksum failures have texts of their own, two of them with a double blank before
    // the number, and the comparison is exact. The other lines name the section in which reading
    // stopped. A bad section position is reported under the section it belongs to, such as combat
    // or contacts.
    const Case cases[] = {
        {Damage::ShipSum, "ERROR! : Player 3's .RST is green around the gills..."},
        {Damage::PlanetSum, "ERROR! : Player  3's .RST file is unsanitary..."},
        {Damage::StarbaseSum, "ERROR! : Player  3's .RST file has been poisoned"},
        {Damage::TruncatedShips, damaged + "ships)"},
        {Damage::TruncatedMapObjects, damaged + "map objects)"},
        {Damage::NegativeShipCount, damaged + "ships)"},
        {Damage::NegativePlanetCount, damaged + "planets)"},
        {Damage::NegativeMessageCount, damaged + "messages)"},
        {Damage::NegativeMessageLength, damaged + "messages)"},
        {Damage::MessageOutsideFile, damaged + "messages)"},
        {Damage::SectionOutsideFile, damaged + "combat)"},
        {Damage::ZeroSectionPosition, damaged + "contacts)"},
        {Damage::NegativeExtraContacts, damaged + "map objects)"},
        {Damage::TruncatedMoreObjects, damaged + "more objects)"},
        {Damage::TooShortForHeader, damaged + "header)"},
        {Damage::TooManyPlanets, damaged + "planets)"},
    };
    // A kind of damage added to the helper fails here until the table has a line for it.
    ASSERT_EQ(std::size(cases), test::AllDamages().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(test::DamageName(c.damage));
        putResult(test::Damaged(built, c.damage));
        const auto before = test::SnapshotFolder(dir.path());
        beeps = 0;
        const UnpackOutcome out = unpack();
        EXPECT_EQ(out.status, UnpackStatus::Damaged);
        EXPECT_EQ(out.reason, c.line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_LE(lines.back().size(), 60u);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
    }

    // The same race unpacks from scratch once a sound result arrives.
    putResult(built.bytes);
    ASSERT_TRUE(unpack().ok());
    EXPECT_EQ(GetInt16(file("GEN3.DAT"), 154), 13);
    EXPECT_EQ(GetInt16(file("SHIP3.DAT"), 1), 12);
}

TEST_F(UnpackTest, FileThatCannotBeReplacedChangesNothing) {
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());
    std::filesystem::remove(work / "VCR3.DAT");
    std::filesystem::create_directory(work / "VCR3.DAT");  // a folder is in the way
    // The folder is not empty, and its contents must still be there afterwards, as the snapshot
    // comparison shows.
    test::WriteFile(work / "VCR3.DAT" / "x", "x");
    putResult(BuildResult(test::FullResultSpec(12, 8, 6, 9, 2)).bytes);
    const auto before = test::SnapshotFolder(dir.path());
    const UnpackOutcome out = unpack();
    EXPECT_EQ(out.status, UnpackStatus::WriteFailed);
    // The obstacle is found on a file in the middle of the set. The ships and planets must
    // nevertheless be those of the turn before, so no file may have been replaced for good by
    // then.
    EXPECT_EQ(lines.back(), "ERROR! : VCR3.DAT is a folder, not a file");
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

// A SKORE or LEECH section placed where it cannot be used, or cut short by
// the file's end, is skipped: the rest of the result is unpacked, SKORE<n>.DAT
// is left empty and LEECH<n>.DAT as it was. One that can be used is written.
TEST_F(UnpackTest, OptionalSectionOutOfUseIsSkippedAndTheRestUnpacked) {
    using test::OptionalPlace;
    ResultSpec previous = test::FullResultSpec(20, 10, 10, 10, 3);
    previous.leech = Bytes(40, 0x77);
    putResult(BuildResult(previous).bytes);
    ASSERT_TRUE(unpack().ok());
    ResultSpec next = test::FullResultSpec(12, 8, 6, 9, 2);
    // The new block differs from the previous one in length and in value, so the LEECH file tells
    // by itself whether the block was used or skipped.
    next.leech = Bytes(3000, 0x31);
    const auto built = BuildResult(next);

    struct Case {
        std::string name;
        Bytes result;
        bool skoreUsed;
        bool leechUsed;
    };
    std::vector<Case> cases;
    for (const test::OptionalPlaceCase& p : test::AllOptionalPlaces()) {
        cases.push_back({test::OptionalPlaceName(p.place), test::Placed(built, p.place), p.skoreUsed, p.leechUsed});
    }
    // Keeps the first `size` bytes of the result. Section positions count from 1, so a cut at
    // skore - 1 ends on the byte directly before that section. The extra block is the last
    // section, so each of these cuts makes it unusable.
    const auto cut = [&](const char* name, std::int32_t size, bool skoreUsed) {
        cases.push_back({name, Bytes(built.bytes.begin(), built.bytes.begin() + size), skoreUsed, false});
    };
    cut("cut before the objects", built.layout.skore - 1, false);
    cut("cut before the extra block", built.layout.leech - 1, true);
    cut("cut inside the extra block", built.layout.leech + 5, true);
    cut("cut one byte short", static_cast<std::int32_t>(built.bytes.size()) - 1, true);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case may change these files, so they are set again before it. SKORE gets old bytes
        // that must go, LEECH old bytes that may have to stay, and the flag starts at 0. The three
        // removed files have to be written anew to pass.
        test::WriteFile(work / "SKORE3.DAT", Bytes(300, 0x42));
        test::WriteFile(work / "LEECH3.DAT", *previous.leech);
        test::WriteFile(work / "INIT.TMP", Bytes(6, 0));
        for (const char* name : {"SHIP3.DAT", "KORE3.DAT", "MDATA3.DAT"}) std::filesystem::remove(work / name);
        putResult(c.result);

        const UnpackOutcome out = unpack();
        if (!out.ok()) {
            // The failure is recorded and the loop goes on, so one bad case does not keep the
            // others from being tried.
            ADD_FAILURE() << out.reason;
            continue;
        }
        EXPECT_FALSE(std::filesystem::exists(results / "PLAYER3.RST"));
        EXPECT_EQ(GetInt16(file("INIT.TMP"), 5), 1);
        EXPECT_EQ(Slice(file("SHIP3.DAT"), 1, 2), Int16(12));
        EXPECT_EQ(Slice(file("MDATA3.DAT"), 1, 2), Int16(9));
        EXPECT_EQ(Slice(file("KORE3.DAT"), 12703, 4), AsBytes("1120"));

        const Bytes skore = file("SKORE3.DAT");
        if (c.skoreUsed) {
            // When the section sits in the last two bytes there is room for a count only. The 90
            // read there is not above 100, so no further objects are needed and the section can be
            // used.
            const int count = c.name == test::OptionalPlaceName(OptionalPlace::SkoreAtLastTwoBytes) ? 90 : 150;
            EXPECT_EQ(out.ufoCount, count);
            ASSERT_GE(skore.size(), 106u);
            EXPECT_EQ(GetInt16(skore, 102), count);
        } else {
            EXPECT_FALSE(out.ufoCount.has_value());
            EXPECT_TRUE(skore.empty());
        }
        if (c.leechUsed) {
            // Every usable place of the block here ends at the result's last byte.
            const auto at = static_cast<std::size_t>(GetInt32(c.result, 45));
            // The result holds the block's position at byte 45, and the block starts with its
            // 32-bit length. Since it reaches the last byte of the result, its data can be taken
            // by counting back from the end.
            const auto length = static_cast<std::size_t>(GetInt32(c.result, at));
            EXPECT_EQ(file("LEECH3.DAT"), Bytes(c.result.end() - static_cast<std::ptrdiff_t>(length), c.result.end()));
        } else {
            EXPECT_EQ(file("LEECH3.DAT"), *previous.leech);
        }
    }
}

// Skipping what cannot be used hides no damage: a result damaged in a section
// the program reads is refused whatever its optional sections, and so is one
// cut inside the objects beyond 100 of a SKORE section placed well.
TEST_F(UnpackTest, DamageBesideAnUnusableOptionalSectionChangesNothing) {
    using test::OptionalPlace;
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());
    const auto built = BuildResult(test::FullResultSpec(12, 8, 6, 9, 2));

    struct Case {
        std::string name;
        Bytes result;
    };
    std::vector<Case> cases;
    for (const Damage damage : {Damage::ShipSum, Damage::MessageOutsideFile, Damage::NegativeExtraContacts}) {
        // The damaged bytes are joined with the layout of the undamaged result, because Placed()
        // needs the section positions to make its own change on top. Three kinds of damage and two
        // places give six cases.
        const test::BuiltResult damaged{test::Damaged(built, damage), built.layout};
        for (const OptionalPlace place : {OptionalPlace::SkoreAtFileLength, OptionalPlace::LeechOneBytePastTheEnd}) {
            cases.push_back({std::string(test::DamageName(damage)) + " " + test::OptionalPlaceName(place),
                             test::Placed(damaged, place)});
        }
    }
    // The section starts at byte skore, so this cut keeps its first 11 bytes. The 50 objects
    // beyond the first 100 would need 3900, and a section begun but not complete counts as damage,
    // while one cut off entirely is skipped.
    cases.push_back({"cut inside the objects",
                     Bytes(built.bytes.begin(), built.bytes.begin() + built.layout.skore + 10)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putResult(c.result);
        const auto before = test::SnapshotFolder(dir.path());
        const UnpackOutcome out = unpack();
        EXPECT_EQ(out.status, UnpackStatus::Damaged);
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
    }
}

// Whatever the run must do after its first rename is checked before it: a
// flag file that cannot be written stops the run with nothing changed, and so
// does a result folder the result cannot be deleted from.
TEST_F(UnpackTest, RunThatCouldNotFinishChangesNothing) {
    putResult(BuildResult(test::FullResultSpec(20, 10, 10, 10, 3)).bytes);
    ASSERT_TRUE(unpack().ok());
    std::filesystem::remove(work / "INIT.TMP");
    std::filesystem::create_directory(work / "INIT.TMP");
    test::WriteFile(work / "INIT.TMP" / "x", "x");
    // The flag file is written on both paths, to 1 after an unpack and to 0 when there is no
    // result. Both must stop when a folder stands in its place.
    for (const bool resultPresent : {true, false}) {
        SCOPED_TRACE(resultPresent);
        if (resultPresent) putResult(BuildResult(test::FullResultSpec(12, 8, 6, 9, 2)).bytes);
        else std::filesystem::remove(results / "PLAYER3.RST");
        const auto before = test::SnapshotFolder(dir.path());
        const UnpackOutcome out = unpack();
        EXPECT_EQ(out.status, UnpackStatus::WriteFailed);
        // The reason of a failed write has no "ERROR! : " in front, unlike that of a damaged
        // result.
        EXPECT_EQ(out.reason, "INIT.TMP is a folder, not a file");
        EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
    }

    // The superuser may delete files whatever the folder's permissions, so the second half could
    // not fail as expected. The flag-file checks above have already run by this point.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    // The first obstacle is cleared away, so the result folder is the only thing left that can
    // stop the run.
    std::filesystem::remove_all(work / "INIT.TMP");
    putResult(BuildResult(test::FullResultSpec(12, 8, 6, 9, 2)).bytes);
    // Deleting a file needs write permission on its folder, not on the file. The result can thus
    // still be read but not removed.
    std::filesystem::permissions(results, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    const auto before = test::SnapshotFolder(dir.path());
    const UnpackOutcome out = unpack();
    // Given back before the checks, so that the temporary folder can be cleared however they turn
    // out.
    std::filesystem::permissions(results, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(out.status, UnpackStatus::WriteFailed);
    EXPECT_EQ(out.reason, "cannot delete " + resultPathText());
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);
}

// The temporary files of a run that was killed are cleared away first, in
// the game folder and in the result folder; only those of processes that
// have ended, nothing else.
TEST_F(UnpackTest, AnUnpackClearsWhatKilledRunsLeftInTheGameAndResultFolders) {
    putResult(BuildResult(test::FullResultSpec(4, 3, 2, 1, 1)).bytes);
    // Each folder gets its own planted set, and `staying` lists the entries that must survive.
    // Comparing with it catches both a leftover that was missed and a file removed by mistake.
    const test::PlantedLeftovers inWork = test::PlantLeftovers(work, /*ownTemporary=*/true);
    const test::PlantedLeftovers inResults = test::PlantLeftovers(results, /*ownTemporary=*/true);
    ASSERT_TRUE(unpack().ok());
    EXPECT_EQ(test::PlantedEntriesNow(work, inWork), inWork.staying);
    EXPECT_EQ(test::PlantedEntriesNow(results, inResults), inResults.staying);
}

TEST(UnpackLogLinesTest, KeepsTwelveLinesOfSixtyCharacters) {
    UnpackLogLines log;
    // A line of 61 characters is cut to 50 and filled up with blanks to 60, while one of exactly
    // 60 is kept whole. Shorter lines are filled up as well, so each stored line here has the same
    // width.
    log.add(std::string(61, 'a'));
    log.add(std::string(60, 'b'));
    log.add("short");
    EXPECT_EQ(log.line(0), std::string(50, 'a') + std::string(10, ' '));
    EXPECT_EQ(log.line(1), std::string(60, 'b'));
    EXPECT_EQ(log.line(2), "short" + std::string(55, ' '));
    EXPECT_EQ(log.text(), log.line(0) + "\r\n" + log.line(1) + "\r\n" + log.line(2) + "\r\n");

    // Ten more lines after the first three make 13, one more than the log holds. The oldest drops
    // out, the line of b's moves to index 0 and the newest stands at index 11.
    for (int i = 4; i <= 13; ++i) log.add("line " + std::to_string(i));
    EXPECT_EQ(log.count(), 12);
    EXPECT_EQ(log.line(0), std::string(60, 'b'));
    EXPECT_EQ(log.line(11).substr(0, 7), "line 13");
}

TEST_F(UnpackTest, ProgramUnpackerKeepsItsLogAndShowsIt) {
    std::vector<std::string> shown;
    int opened = 0;
    const auto previous = SetUnpackWindowHooks({[&] { ++opened; }, [&](const std::string& text) { shown.push_back(text); }});
    putResult(BuildResult(RichSpec()).bytes);
    // The program's log is shared state that other tests in the same process may have filled. The
    // count is therefore checked against its value before the run, with the limit of 12: from 5 it
    // goes to 12, not 16.
    const int before = CurrentUnpackState().log.count();
    const UnpackOutcome out = UnpackResultFile(results, work, kUnpackRace);
    // The hooks refer to local variables of this test. They are taken out before the ASSERT, which
    // would leave the function at once on a failure and keep hooks to variables that no longer
    // exist.
    SetUnpackWindowHooks(previous);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(opened, 1);
    // The same rich result gives 11 lines in the log test, and each line is shown once.
    EXPECT_EQ(shown.size(), 11u);
    EXPECT_EQ(CurrentUnpackState().log.count(), std::min(12, before + 11));
    EXPECT_EQ(CurrentUnpackState().ResultSubVersion, 1);
    EXPECT_EQ(CurrentUnpackState().UfoCount, 103);
}

TEST_F(UnpackTest, RaceNamesSwitchComesFromItsFile) {
    // Without the file the answer is -1, which keeps "not set" apart from a stored 0. With the
    // file, its 16-bit number is returned.
    EXPECT_EQ(ReadRaceNamesSwitch(work), -1);
    test::WriteFile(work / "rn.dat", Int16(0));
    EXPECT_EQ(ReadRaceNamesSwitch(work), 0);
}

}  // namespace
}  // namespace vk
