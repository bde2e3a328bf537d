/*
 * Reads and writes ship, planet and starbase records through a RecordState and checks the result
 * against the bytes on disk. A reader copies a numbered record into a working record, the test
 * edits that copy, and a writer puts it back along with its byte sum in CONTRL3.DAT. The current
 * ship or planet id ties these steps together: it has to match the id in the working record before
 * a write goes through. Record numbers and file positions count from 1. Refused writes are checked
 * by comparing snapshots of the whole folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "store/fatal.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "support/record_builders.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::MakePlanet;
using test::MakeShip;
using test::MakeStarbase;

// Expects equal files except at the 1-based positions first..last.
void ExpectSameOutside(const Bytes& a, const Bytes& b, std::size_t first, std::size_t last) {
    // Comes first because the comparisons below take b to be as long as a. A failed ASSERT leaves
    // only this helper, so the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    // With first = 88 and last = 172, this compares indexes 0 to 86, and the next line compares
    // index 172 to the end.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(first - 1), b.begin()));
    EXPECT_TRUE(std::equal(a.begin() + static_cast<std::ptrdiff_t>(last), a.end(), b.begin() + static_cast<std::ptrdiff_t>(last)));
}

// Race 3 in a temporary folder with ships 1..4 (stored in reverse order, so
// record numbers differ from ids), planets 1..3, starbases 1..2, and the
// ship with id 600 as record 5.
class RecordAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Asks for no ships, because the loop below adds them in its own order; planets and
        // starbases keep record number equal to id.
        records = test::RaceRecords::Numbered(3, 0, 3, 2);
        // Record k holds ship 5 - k, so record 1 is ship 4 and record 4 is ship 1. A mix-up of
        // record number and id therefore shows up in the tests.
        for (std::int16_t id = 4; id >= 1; --id) records.ships.push_back(MakeShip(id, 3));
        // An id above 500 has its sum in the second block of ship entries, at 8397 rather than
        // right after the entries of the low ids.
        records.ships.push_back(MakeShip(600, 3));
        test::WriteRaceRecordFiles(dir.path(), records);
        test::OpenRecordSlots(state, dir.path(), 3);
    }
    void TearDown() override { state.slots.closeAll(); }

    // Reads the file by its path and not through the open slot, so it sees only what a write has
    // already passed on to the file.
    Bytes File(const char* name) const { return test::ReadFile(dir / name); }
    std::int32_t StoredSum(std::size_t position) const { return GetInt32(File("CONTRL3.DAT"), position); }
    std::map<std::string, Bytes> Snapshot() const { return test::SnapshotFolder(dir.path()); }

    test::TempDir dir;
    test::RaceRecords records;
    RecordState state;
};

// Each pair of readers runs before either result is compared, so a second read that overwrote the
// first working record would fail here.
TEST_F(RecordAccessTest, ReadersFillTheirOwnWorkingRecords) {
    ReadShip(state, 1);
    ReadShip2(state, 5);
    EXPECT_EQ(state.WorkShip, MakeShip(4, 3));
    EXPECT_EQ(state.WorkShip2, MakeShip(600, 3));

    ReadPlanetUnchecked(state, 2);
    ReadPlanetB(state, 3);
    EXPECT_EQ(state.WorkPlanet, MakePlanet(2, 3));
    EXPECT_EQ(state.WorkPlanet2, MakePlanet(3, 3));

    ReadBase(state, 2);
    ReadBase2(state, 1);
    EXPECT_EQ(state.WorkBase, MakeStarbase(2, 3));
    EXPECT_EQ(state.WorkBase2, MakeStarbase(1, 3));

    // ReadPlanet compares the record it reads with this id, so the id has to be set before the
    // call.
    state.CurrentPlanetId = 1;
    ReadPlanet(state, 1);
    EXPECT_EQ(state.WorkPlanet, MakePlanet(1, 3));
}

TEST_F(RecordAccessTest, ReadPlanetOfAnotherPlanetBeepsAndStops) {
    int beeps = 0;
    NotifyHooks hooks;
    hooks.beep = [&] { ++beeps; };
    // The hook captures a local counter by reference, so the previous hooks must be put back
    // before this test returns.
    const NotifyHooks previous = SetNotifyHooks(hooks);
    FatalCapture capture;
    state.CurrentPlanetId = 1;
    EXPECT_THROW(ReadPlanet(state, 2), FatalStop);
    EXPECT_EQ(capture.last(), "PROGRAM ERROR: Planet DATA Load Error!");
    EXPECT_EQ(beeps, 1);
    SetNotifyHooks(previous);
}

TEST_F(RecordAccessTest, WritingOneRecordChangesOnlyItsBytesAndItsSum) {
    const Bytes before = File("PDATA3.DAT");
    const Bytes sumsBefore = File("CONTRL3.DAT");
    state.CurrentPlanetId = 2;
    ReadPlanet(state, 2);
    state.WorkPlanet.Mines = 321;
    state.WorkPlanet.FriendlyCode = "zz";
    WritePlanetRecord(state, 2);

    const Bytes after = File("PDATA3.DAT");
    ASSERT_EQ(after.size(), before.size());
    // Planet records are 85 bytes and follow a two-byte count word, so record 2 starts at 2 + 85 +
    // 1 = 88 and ends at 172.
    ExpectSameOutside(after, before, 88, 172);  // count word and signature included
    EXPECT_EQ(GetInt16(after, 88 + 7), 321);
    // The two-character code is filled up with a space to the three bytes it has in the record.
    EXPECT_EQ(GetText(after, 88 + 4, 3), "zz ");

    const Bytes sums = File("CONTRL3.DAT");
    // Planet sums are four bytes each and start at 2001, so planet 2 has positions 2005 to 2008.
    const std::size_t sumAt = 4 * 2 + 1997;
    ExpectSameOutside(sums, sumsBefore, sumAt, sumAt + 3);
    // The span counts from 0, so index 87 is file position 88. The sum covers the 85 bytes as they
    // stand on file, padding included.
    EXPECT_EQ(GetInt32(sums, sumAt), static_cast<std::int32_t>(ByteSum(std::span(after).subspan(87, 85))));
}

TEST_F(RecordAccessTest, AWriteReachesTheFileBeforeTheCallReturns) {
    state.CurrentShipId = 600;
    ReadShip(state, 5);
    state.WorkShip.Warp = 9;
    WriteShipRecord(state, 5);
    // Read through a separate handle while the slot is still open.
    std::ifstream in(dir / "SHIP3.DAT", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const Bytes seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Record 5 starts at 2 + 4 * 107 + 1 = 431, which puts the warp word at 438.
    EXPECT_EQ(GetInt16(seen, RecordPosition(kShipRecordSize, 5) + 7), 9);
}

TEST(ChecksumTable, PositionsByKindAndId) {
    struct Case {
        RecordKind kind;
        int id;
        std::optional<std::size_t> position;
    };
    // Ships 1 to 500 sit at 4 * id - 3, planets at 4 * id + 1997, starbases at 4 * id + 3997, and
    // ships 501 to 999 at 4 * id + 5997. The higher ships come after the starbases, so ship 500 at
    // 1997 is followed by ship 501 at 8001. An id outside its table gives an empty position.
    const Case cases[] = {
        {RecordKind::Ship, 1, 1},          {RecordKind::Ship, 500, 1997},   {RecordKind::Ship, 501, 8001},
        {RecordKind::Ship, 600, 8397},     {RecordKind::Ship, 999, 9993},   {RecordKind::Planet, 1, 2001},
        {RecordKind::Planet, 500, 3997},   {RecordKind::Starbase, 1, 4001}, {RecordKind::Starbase, 500, 5997},
        {RecordKind::Ship, 0, {}},         {RecordKind::Ship, 1000, {}},    {RecordKind::Ship, -3, {}},
        {RecordKind::Planet, 501, {}},     {RecordKind::Starbase, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChecksumPosition(c.kind, c.id), c.position) << static_cast<int>(c.kind) << " id " << c.id;
    }
}

TEST_F(RecordAccessTest, WritersStoreTheSumOfTheWrittenBytesAtTheIdsPlace) {
    struct Case {
        const char* file;
        std::size_t size;
        int k;
        std::function<void()> write;
        std::size_t position;
    };
    // The place of the sum follows the id and not the record number: ship 4 in record 1 goes to 4
    // * 4 - 3 = 13. A starbase goes by the id of its planet, so its case sets CurrentPlanetId.
    const Case cases[] = {
        {"SHIP3.DAT", kShipRecordSize, 5,
         [&] { state.CurrentShipId = 600; ReadShip(state, 5); state.WorkShip.Crew = 7; WriteShipRecord(state, 5); }, 8397},
        {"SHIP3.DAT", kShipRecordSize, 1,
         [&] { state.CurrentShipId = 4; ReadShip(state, 1); state.WorkShip.Crew = 7; WriteShipRecord(state, 1); }, 13},
        {"PDATA3.DAT", kPlanetRecordSize, 1,
         [&] { state.CurrentPlanetId = 1; ReadPlanet(state, 1); state.WorkPlanet.Mines = 1; WritePlanetRecord(state, 1); }, 2001},
        {"BDATA3.DAT", kStarbaseRecordSize, 2,
         [&] { state.CurrentPlanetId = 2; ReadBase(state, 2); state.WorkBase.Fighters = 60; WriteStarbaseRecord(state, 2); }, 4005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::int32_t before = StoredSum(c.position);
        c.write();
        const Bytes data = File(c.file);
        const auto sum = static_cast<std::int32_t>(ByteSum(std::span(data).subspan(RecordPosition(c.size, c.k) - 1, c.size)));
        EXPECT_EQ(StoredSum(c.position), sum);
        // Each case changes a field so that the sum changes too; otherwise a sum that was never
        // stored would pass the check above.
        EXPECT_NE(sum, before);
    }
}

TEST_F(RecordAccessTest, SumOfAnAlmostEmptyShipRecord) {
    state.WorkShip = ShipRecord{};
    state.WorkShip.Id = 1;
    // Zero bytes add nothing to the sum, while an empty code would be padded with three spaces and
    // add 96.
    state.WorkShip.FriendlyCode = std::string(3, '\0');
    state.WorkShip.Name = "A";
    state.CurrentShipId = 1;
    WriteShipRecord(state, 4);
    // The id gives 1, the letter A gives 65, and the 19 spaces that fill the name up to 20
    // characters give 608, 674 in all.
    EXPECT_EQ(StoredSum(1), 1 + 65 + 19 * 32);

    state.WorkPlanet = PlanetRecord{};
    state.WorkPlanet.FriendlyCode = std::string(3, '\0');
    EXPECT_EQ(RecordChecksum(state.WorkPlanet), 0);
}

TEST_F(RecordAccessTest, RecordWithIdZeroIsWrittenWithoutSum) {
    const Bytes sumsBefore = File("CONTRL3.DAT");
    ReadShip(state, 2);
    state.WorkShip.Id = 0;
    // Has to match the zeroed record id, or the write would stop as ghosting. Id 0 has no checksum
    // position, yet unlike id 1000 it does not stop the program: the record is written and the sum
    // is skipped.
    state.CurrentShipId = 0;
    WriteShipRecord(state, 2);
    EXPECT_EQ(GetInt16(File("SHIP3.DAT"), RecordPosition(kShipRecordSize, 2)), 0);
    EXPECT_EQ(File("CONTRL3.DAT"), sumsBefore);
}

TEST_F(RecordAccessTest, GhostingStopsWithItsTextAndWritesNothing) {
    struct Case {
        const char* text;
        std::function<void()> write;
    };
    // Record 1 holds ship 4 and planet 1, so the current ids 3 and 2 contradict the working
    // records. The stop has to come before the record or its sum is touched.
    const Case cases[] = {
        {"PROGRAM ERROR: Ship ghosting.",
         [&] { ReadShip(state, 1); state.CurrentShipId = 3; state.WorkShip.Warp = 1; WriteShipRecord(state, 1); }},
        {"PROGRAM ERROR: Planet ghosting.",
         [&] { ReadPlanetUnchecked(state, 1); state.CurrentPlanetId = 2; WritePlanetRecord(state, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto before = Snapshot();
        FatalCapture capture;
        EXPECT_THROW(c.write(), FatalStop);
        EXPECT_EQ(capture.last(), c.text);
        EXPECT_EQ(capture.count(), 1);
        EXPECT_EQ(Snapshot(), before);
    }
}

// Unlike ships and planets, a starbase whose planet is not the current one makes the writer return
// without a fatal stop. Record 1 exists, so only the ids 12 and 13 stand in the way of the write.
TEST_F(RecordAccessTest, StarbaseOfAnotherPlanetIsSilentlyNotWritten) {
    const auto before = Snapshot();
    FatalCapture capture;
    state.WorkBase = MakeStarbase(12, 3);
    state.CurrentPlanetId = 13;
    WriteStarbaseRecord(state, 1);
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(Snapshot(), before);
}

// The code goes to the file as typed and stays so in the working copy, so
// that writing the ship again (a look at it) leaves the file as it was; the
// hyperjump mark reads the code in upper case.
TEST_F(RecordAccessTest, FriendlyCodeIsWrittenAsTypedAndStaysSoThroughTheNextWrite) {
    struct Case {
        std::string typed;
        std::string onFile;  // the record's three bytes, at the first write and the next
        bool marked;         // hyperjump mark set
    };
    const Case cases[] = {
        {"hyp", "hyp", true},
        {"HyP", "HyP", true},
        {"hypo", "hyp", true},  // held at its fixed length of three
        {"hy", "hy ", false},
        {"abc", "abc", false},
        {"\xE9\xFFz", "\xE9\xFFz", false},  // accented letters too, whatever the locale
        {"1-?", "1-?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<std::int16_t> marked;
        // Set anew for each case because it captures that case's vector by reference. A code that
        // earns no mark may still be reported, but then with mark 0.
        state.markHyperjump = [&](std::int16_t id, std::int16_t mark) {
            EXPECT_EQ(id, 600);
            if (mark == kHyperjumpMark) marked.push_back(id);
            else EXPECT_EQ(mark, 0);
        };
        state.CurrentShipId = 600;
        ReadShip(state, 5);
        state.WorkShip.FriendlyCode = c.typed;
        WriteShipRecord(state, 5);
        // Both files are copied between the two writes, so the comparisons further down show
        // whether the second write changed a byte.
        const Bytes ships = File("SHIP3.DAT");
        const Bytes sums = File("CONTRL3.DAT");
        WriteShipRecord(state, 5);  // the next write, with nothing changed

        EXPECT_EQ(GetText(ships, RecordPosition(kShipRecordSize, 5) + 4, 3), c.onFile);
        EXPECT_EQ(StoredSum(8397),
                  static_cast<std::int32_t>(ByteSum(std::span(ships).subspan(RecordPosition(kShipRecordSize, 5) - 1, 107))));
        EXPECT_EQ(File("SHIP3.DAT"), ships);
        EXPECT_EQ(File("CONTRL3.DAT"), sums);
        // Each of the two writes reports the mark again, so a marked ship is listed twice.
        const std::vector<std::int16_t> twice{600, 600};
        EXPECT_EQ(marked, c.marked ? twice : std::vector<std::int16_t>{});
    }
}

TEST_F(RecordAccessTest, NumbersOutsideTheirTablesStopBeforeAnyWrite) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* text;
    };
    // The working ids match the current ids in the write cases, so no ghosting stop comes first.
    // In the last two cases record 1 is valid and only the checksum entry is lacking; the
    // unchanged snapshot shows that the entry is looked up before the record is written.
    const Case cases[] = {
        {"ship record 0", [&] { state.CurrentShipId = 4; state.WorkShip = MakeShip(4, 3); WriteShipRecord(state, 0); },
         "PROGRAM ERROR: Record 0 is outside SHIP3.DAT."},
        {"ship record past the count", [&] { state.CurrentShipId = 4; state.WorkShip = MakeShip(4, 3); WriteShipRecord(state, 6); },
         "PROGRAM ERROR: Record 6 is outside SHIP3.DAT."},
        {"negative planet record", [&] { state.CurrentPlanetId = 1; state.WorkPlanet = MakePlanet(1, 3); WritePlanetRecord(state, -2); },
         "PROGRAM ERROR: Record -2 is outside PDATA3.DAT."},
        {"starbase record past the count", [&] { state.CurrentPlanetId = 1; state.WorkBase = MakeStarbase(1, 3); WriteStarbaseRecord(state, 3); },
         "PROGRAM ERROR: Record 3 is outside BDATA3.DAT."},
        {"reading past the count", [&] { ReadBase2(state, 3); }, "PROGRAM ERROR: Record 3 is outside BDATA3.DAT."},
        {"ship id above the table", [&] { state.CurrentShipId = 1000; state.WorkShip = MakeShip(1000, 3); WriteShipRecord(state, 1); },
         "PROGRAM ERROR: Ship id 1000 has no checksum entry."},
        {"planet id above the table", [&] { state.CurrentPlanetId = 501; state.WorkPlanet = MakePlanet(501, 3); WritePlanetRecord(state, 1); },
         "PROGRAM ERROR: Planet id 501 has no checksum entry."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot();
        FatalCapture capture;
        EXPECT_THROW(c.call(), FatalStop);
        EXPECT_EQ(capture.last(), c.text);
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(RecordAccessTest, CountWordOfADamagedFileIsCheckedAgainstItsLength) {
    // A count word larger than the file: record 5 would lie past its end.
    state.slots[DataSlot::Starbase].writeInt16(1, 5);
    FatalCapture capture;
    EXPECT_THROW(ReadBase(state, 5), FatalStop);
    EXPECT_EQ(capture.last(), "PROGRAM ERROR: Record 5 is outside BDATA3.DAT.");

    // Taken after the count word was changed, so that only the refused write is judged.
    const auto before = Snapshot();
    state.CurrentPlanetId = 1;
    state.WorkBase = MakeStarbase(1, 3);
    EXPECT_THROW(WriteStarbaseRecord(state, 4), FatalStop);  // would extend the file
    EXPECT_EQ(capture.last(), "PROGRAM ERROR: Record 4 is outside BDATA3.DAT.");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(RecordAccessTest, FilesThatCannotBeWrittenAreLeftAlone) {
    // A read-only race: the record goes nowhere when it or its sum cannot be
    // written, and nothing ends the program.
    const auto before = Snapshot();
    FatalCapture capture;
    state.CurrentShipId = 4;
    state.WorkShip = MakeShip(4, 3);
    state.WorkShip.FriendlyCode = "hyp";
    auto& sums = state.slots[DataSlot::Checksums];
    const auto sumsPath = sums.path();
    // The path is taken before closing, because the same file is reopened below, first for reading
    // only and then for writing.
    sums.close();  // could not be created
    WriteShipRecord(state, 1);
    ASSERT_TRUE(sums.openForReading(sumsPath));
    WriteShipRecord(state, 1);
    state.CurrentPlanetId = 1;
    state.WorkPlanet = MakePlanet(1, 3);
    const auto planetPath = state.slots[DataSlot::Planet].path();
    // Now the other way round: the planet file is read-only and the sums can be written. The sum
    // must stay as it was too, or it would no longer belong to the record on file.
    ASSERT_TRUE(state.slots[DataSlot::Planet].openForReading(planetPath));
    ASSERT_TRUE(sums.open(sumsPath));
    WritePlanetRecord(state, 1);
    EXPECT_EQ(capture.count(), 0);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(state.WorkShip.FriendlyCode, "hyp");  // the working copy goes on as after a write: as typed
}

TEST_F(RecordAccessTest, ClosedFilesStopWithoutWriting) {
    FatalCapture capture;
    // TearDown calls closeAll again after this, so closing slots that are already closed has to
    // work.
    state.slots.closeAll();
    EXPECT_THROW(ReadShip(state, 1), FatalStop);
    EXPECT_EQ(capture.last(), "PROGRAM ERROR: The ship data file is not open.");
}

TEST(RecordAccessGlobals, WrappersUseTheProgramsState) {
    test::TempDir dir;
    const auto records = test::RaceRecords::Numbered(2, 2, 1, 1);
    test::WriteRaceRecordFiles(dir.path(), records);
    RecordState& state = CurrentRecords();
    test::OpenRecordSlots(state, dir.path(), 2);
    state.CurrentShipId = 2;
    ReadShip(2);
    state.WorkShip.Mission = 5;
    WriteShipRecord(2);
    // Reads the ship back into the second working record, so the changed mission can only have
    // come through the file.
    ReadShip2(2);
    EXPECT_EQ(state.WorkShip2.Mission, 5);
    // This state belongs to the whole program and outlives the test, so its slots are closed
    // before the temporary folder goes away.
    state.slots.closeAll();
}

}  // namespace
}  // namespace vk
