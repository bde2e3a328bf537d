/*
 * Checks the notes, automation and task files that each race has in the game folder, on real files
 * in a temporary folder. Opening a notes or automation file lays it out if it is new or too short;
 * after that, records are read and written by id at fixed positions, and the tests compare the
 * bytes there. The notes need a second fill after opening. The last test uses the forms that take
 * their files, folder, race and work records from shared state, which must be set up first.
 */
#include <gtest/gtest.h>

#include "store/notes_auto.h"
#include "store/record_access.h"
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadFile;
using test::TempDir;

// Positions count from 1, as in the files, so position 1 is the first byte. The part asked for
// must lie within the bytes, and the tests therefore check the size first.
Bytes Slice(const Bytes& b, std::size_t pos, std::size_t length) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(pos - 1), b.begin() + static_cast<std::ptrdiff_t>(pos - 1 + length));
}

// Both ends belong to the range and count from 1. The size is not checked here, so the end must
// not lie past the last byte.
bool AllEqual(const Bytes& b, std::size_t from, std::size_t to, std::uint8_t value) {
    for (std::size_t i = from; i <= to; ++i) {
        if (b[i - 1] != value) return false;
    }
    return true;
}

TEST(NotesFile, NewRaceIsLaidOutWithBlanks) {
    TempDir dir;
    RandomAccessFile notes;
    ASSERT_TRUE(OpenNotesFile(notes, dir.path(), 3));
    // The first fill makes room for 500 planets and 500 ships of 200 bytes each. The second adds
    // 100000 blanks from position 202201, which leaves 2200 bytes between the two.
    EXPECT_EQ(notes.size(), 200000);
    PrepareNotesSecondFill(notes);
    notes.close();

    const Bytes b = ReadFile(dir / "NOTES3.DAT");
    ASSERT_EQ(b.size(), 302200u);
    EXPECT_TRUE(AllEqual(b, 1, 200000, ' '));
    EXPECT_TRUE(AllEqual(b, 200001, 202200, 0));  // never written
    EXPECT_TRUE(AllEqual(b, 202201, 302200, ' '));
}

TEST(NotesFile, FillsOnlyWhatIsMissing) {
    TempDir dir;
    // The name is in small letters, and the file must be found all the same and not be created a
    // second time.
    test::WriteFile(dir / "notes2.dat", Bytes(195000, 'a'));
    RandomAccessFile notes;
    ASSERT_TRUE(OpenNotesFile(notes, dir.path(), 2));
    EXPECT_EQ(notes.size(), 195000);  // not below the first fill's limit
    PrepareNotesSecondFill(notes);
    notes.close();
    const Bytes b = ReadFile(dir / "notes2.dat");
    ASSERT_EQ(b.size(), 302200u);
    EXPECT_TRUE(AllEqual(b, 1, 195000, 'a'));
    EXPECT_TRUE(AllEqual(b, 202201, 302200, ' '));
}

TEST(NotesFile, ShortFileKeepsItsNotes) {
    TempDir dir;
    // The 200 blanks are the place of planet 1, so the text starts the place of planet 2. Opening
    // must add blanks behind it and leave it alone.
    test::WriteFile(dir / "NOTES1.DAT", std::string(200, ' ') + "second planet");
    RandomAccessFile notes;
    ASSERT_TRUE(OpenNotesFile(notes, dir.path(), 1));
    EXPECT_EQ(notes.size(), 200000);
    EXPECT_EQ(HasNote(notes, kNoteKindPlanet, 2), 1);
    EXPECT_EQ(ReadNote(notes, kNoteKindPlanet, 2).substr(0, 14), "second planet ");
}

TEST(NotesFile, NotePositions) {
    // Planets and ships up to 500 lie one after another, 200 bytes each: planet 500 is at 499 *
    // 200 + 1 = 99801. Ship 501 does not follow ship 500 but starts behind the second fill, at
    // 302201, and ship 999 is 498 places further, at 401801.
    const std::tuple<int, std::int32_t, std::size_t> places[] = {
        {kNoteKindPlanet, 1, 1},          {kNoteKindPlanet, 500, 99801},
        {kNoteKindShip, 1, 100001},       {kNoteKindShip, 500, 199801},
        {kNoteKindShip, 501, 302201},     {kNoteKindShip, 600, 322001},
        {kNoteKindShip, 999, 401801},
    };
    for (auto [kind, id, pos] : places) EXPECT_EQ(NotePosition(kind, id), pos) << kind << "/" << id;
    // The first id outside each end of the range and two unknown kinds: there is no position at
    // all, not one that falls into another note.
    for (auto [kind, id] : {std::pair{kNoteKindPlanet, 0}, {kNoteKindPlanet, 501}, {kNoteKindShip, 0},
                            {kNoteKindShip, 1000}, {3, 1}, {0, 5}}) {
        EXPECT_FALSE(NotePosition(kind, id)) << kind << "/" << id;
    }
}

// A notes file after both fills, 302200 bytes long, as it must be before notes are written.
class PreparedNotes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenNotesFile(notes, dir.path(), 4));
        PrepareNotesSecondFill(notes);
    }
    Bytes bytes() const { return ReadFile(dir / "NOTES4.DAT"); }

    TempDir dir;
    RandomAccessFile notes;
};

TEST_F(PreparedNotes, ShipNoteLandsAtItsPlace) {
    // Ship 600 is 99 places after ship 501: 302201 + 99 * 200 = 322001.
    const Bytes before = bytes();
    ASSERT_TRUE(WriteNote(notes, kNoteKindShip, 600, "Escort for the freighters"));
    const Bytes after = bytes();
    // The places of ships 501..999 lie beyond the prepared part: the file
    // grows up to the note, the gap reads as no note.
    ASSERT_EQ(after.size(), 322200u);
    const std::string expected = PadText("Escort for the freighters", 200);
    EXPECT_EQ(Slice(after, 322001, 200), Bytes(expected.begin(), expected.end()));
    EXPECT_EQ(Slice(after, 1, before.size()), before);
    EXPECT_TRUE(AllEqual(after, 302201, 322000, 0));
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 600), 1);
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 501), 0);
    // The zero bytes of the gap come back as blanks, so a caller gets a full text of 200 whether
    // or not the place was written.
    EXPECT_EQ(ReadNote(notes, kNoteKindShip, 501), std::string(200, ' '));
    EXPECT_EQ(ReadNote(notes, kNoteKindShip, 600), expected);

    // Clearing overwrites the place with blanks and does not shorten the file.
    ClearShipNote(notes, 600);
    EXPECT_TRUE(AllEqual(bytes(), 322001, 322200, ' '));
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 600), 0);
}

// Ship 500 is the last one before the jump in positions, so clearing it must end at 200000.
TEST_F(PreparedNotes, ClearShipNoteOfShip500) {
    ASSERT_TRUE(WriteNote(notes, kNoteKindShip, 500, "x"));
    EXPECT_EQ(bytes()[199800], 'x');
    ClearShipNote(notes, 500);
    EXPECT_TRUE(AllEqual(bytes(), 199801, 200000, ' '));
}

TEST_F(PreparedNotes, HasNoteChecksRangesAndBlanks) {
    // The text stands in the middle of its place and the file ends right behind it, short of the
    // full 200 bytes. The note must be found in spite of both.
    ASSERT_TRUE(notes.write(401801 + 150, Bytes{'!'}));  // ship 999's note, written directly
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 999), 1);
    EXPECT_EQ(HasNote(notes, kNoteKindPlanet, 501), 0);
    EXPECT_EQ(HasNote(notes, 3, 1), 0);
    EXPECT_FALSE(WriteNote(notes, kNoteKindPlanet, 501, "x"));
    EXPECT_FALSE(WriteNote(notes, kNoteKindShip, 0, "x"));
    // Writing blanks succeeds but leaves no note, since only what stands in the place decides.
    ASSERT_TRUE(WriteNote(notes, kNoteKindShip, 7, std::string(200, ' ')));
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 7), 0);
    // A never-written place (zero bytes) is no note.
    EXPECT_EQ(HasNote(notes, kNoteKindShip, 998), 0);
}

TEST_F(PreparedNotes, NoteIndexMarksPlanetsWithNotes) {
    // One character anywhere marks the planet, be it a full stop among blanks or the very last
    // byte. The note of ship 2 must not mark planet 2.
    ASSERT_TRUE(WriteNote(notes, kNoteKindPlanet, 1, "   .   "));
    ASSERT_TRUE(WriteNote(notes, kNoteKindPlanet, 500, std::string(199, ' ') + "z"));
    ASSERT_TRUE(WriteNote(notes, kNoteKindShip, 2, "ship notes do not count"));
    const std::string index = BuildNoteIndex(notes);
    ASSERT_EQ(index.size(), 500u);
    std::string expected(500, '.');
    expected[0] = 'X';
    expected[499] = 'X';
    EXPECT_EQ(index, expected);
}

TEST(AutoFile, NewRaceIsLaidOut) {
    TempDir dir;
    RandomAccessFile automation;
    ASSERT_TRUE(OpenAutoFile(automation, dir.path(), 11));
    automation.close();
    const Bytes b = ReadFile(dir / "AUTO11.DAT");
    // 4012 bytes come before the ships, then 999 ships of 102 bytes: 4012 + 101898 = 105910.
    ASSERT_EQ(b.size(), 105910u);
    EXPECT_TRUE(AllEqual(b, 1, 4012, 0));
    // A blank ship record is zero except for the six friendly codes of three letters, which are
    // blanks.
    Bytes blankShip(102, 0);
    std::fill_n(blankShip.begin() + 60, 18, ' ');
    for (std::size_t s = 1; s <= 999; ++s) {
        ASSERT_EQ(Slice(b, (s - 1) * 102 + 4013, 102), blankShip) << "ship " << s;
    }
}

TEST(AutoFile, FileOfFullSizeIsLeftAlone) {
    TempDir dir;
    // 1000 bytes are enough to be left as they are, although a new file is far longer. With 999,
    // as in the next test, the file is laid out anew.
    Bytes content(1000, 7);
    test::WriteFile(dir / "AUTO1.DAT", content);
    RandomAccessFile automation;
    ASSERT_TRUE(OpenAutoFile(automation, dir.path(), 1));
    automation.close();
    EXPECT_EQ(ReadFile(dir / "AUTO1.DAT"), content);
}

TEST(AutoFile, ShortFileIsLaidOutNew) {
    // What a damaged short file holds is left-over, not the player's settings.
    for (const std::size_t size : {11u, 500u, 999u}) {
        SCOPED_TRACE(size);
        TempDir dir;
        // Filled with 0xFF so that any byte carried over into the new layout would show.
        Bytes content(size, 0xFF);
        PutInt16(content, 3, 1);
        PutInt16(content, 5, 40);  // planet 1: sell, 40 mines
        test::WriteFile(dir / "AUTO1.DAT", content);
        RandomAccessFile automation;
        ASSERT_TRUE(OpenAutoFile(automation, dir.path(), 1));
        EXPECT_EQ(automation.size(), 105910);
        // Planet records are 8 bytes from position 3 on. Planet 62 lies at 491 to 498, inside the
        // 500-byte file, and planet 125 at 995 to 1002, across the end of the 999-byte one.
        for (const std::int32_t planet : {1, 62, 125, 500}) EXPECT_EQ(ReadAutoBuild(automation, planet), AutoBuildRecord{});
        EXPECT_EQ(ReadShipAuto(automation, 1), ShipAutoRecord{});
        EXPECT_EQ(ReadShipAuto(automation, 999), ShipAutoRecord{});
        automation.close();
        EXPECT_TRUE(AllEqual(ReadFile(dir / "AUTO1.DAT"), 1, 4012, 0));
    }
}

// Numbers differ by field and by waypoint, so a value packed in the wrong place is noticed. The
// two switches can only alternate, and they do so in opposite order.
ShipAutoRecord SampleShipAuto() {
    ShipAutoRecord r;
    for (int i = 0; i < kAutoWaypoints; ++i) {
        r.On[i] = static_cast<std::int16_t>(i % 2);
        r.X[i] = static_cast<std::int16_t>(1000 + i);
        r.Y[i] = static_cast<std::int16_t>(2000 + i);
        r.Mission[i] = static_cast<std::int16_t>(i + 1);
        r.MissionTarget[i] = static_cast<std::int16_t>(900 + i);
        r.FriendlyCode[i] = std::string("ab") + static_cast<char>('0' + i);
        r.Task[i] = static_cast<std::int16_t>(10 - i);
        r.PopDelete[i] = static_cast<std::int16_t>(1 - i % 2);
    }
    return r;
}

// The record is stored field by field, not waypoint by waypoint: six numbers of one field, then
// six of the next. The codes take 3 bytes each from 61 to 78, and the last field ends at byte 102.
TEST(AutoRecords, ShipAutoFieldOffsets) {
    const Bytes b = PackShipAuto(SampleShipAuto());
    ASSERT_EQ(b.size(), 102u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(GetInt16(b, 1 + 2 * i), static_cast<int>(i % 2));
        EXPECT_EQ(GetInt16(b, 13 + 2 * i), static_cast<int>(1000 + i));
        EXPECT_EQ(GetInt16(b, 25 + 2 * i), static_cast<int>(2000 + i));
        EXPECT_EQ(GetInt16(b, 37 + 2 * i), static_cast<int>(i + 1));
        EXPECT_EQ(GetInt16(b, 49 + 2 * i), static_cast<int>(900 + i));
        EXPECT_EQ(GetText(b, 61 + 3 * i, 3), std::string("ab") + static_cast<char>('0' + i));
        EXPECT_EQ(GetInt16(b, 79 + 2 * i), static_cast<int>(10 - i));
        EXPECT_EQ(GetInt16(b, 91 + 2 * i), static_cast<int>(1 - i % 2));
    }
    EXPECT_EQ(UnpackShipAuto(b), SampleShipAuto());
}

TEST(AutoRecords, AutoBuildFieldOffsets) {
    const Bytes b = PackAutoBuild(AutoBuildRecord{1, 250, -3, 90});
    // Numbers are stored low byte first, so -3 becomes FD FF.
    EXPECT_EQ(b, (Bytes{1, 0, 250, 0, 0xFD, 0xFF, 90, 0}));
    EXPECT_EQ(UnpackAutoBuild(b), (AutoBuildRecord{1, 250, -3, 90}));
}

TEST(AutoRecords, ZeroTextBytesReadAsBlanksAndShortSpansAsBlankRecords) {
    Bytes ship = PackShipAuto(SampleShipAuto());
    ship[60] = ship[61] = ship[62] = 0;  // the first waypoint's code never written
    ShipAutoRecord expected = SampleShipAuto();
    expected.FriendlyCode[0] = "   ";
    EXPECT_EQ(UnpackShipAuto(ship), expected);

    TaskRecord named;
    named.Name = PadText("Fuel", 30);
    Bytes task = PackTask(named);
    // Keeps the four letters of "Fuel" and zeroes the rest of the name, which must then read like
    // the padded one.
    std::fill(task.begin() + 4, task.begin() + 30, std::uint8_t{0});
    EXPECT_EQ(UnpackTask(task), named);

    // Filled with sevens so that a record taken from too few bytes would not look blank. One byte
    // short already gives the blank record and not a partly filled one.
    const Bytes full(kShipAutoSize, 7);
    EXPECT_EQ(UnpackShipAuto(std::span(full).first(kShipAutoSize - 1)), ShipAutoRecord{});
    EXPECT_EQ(UnpackAutoBuild(std::span(full).first(kAutoBuildSize - 1)), AutoBuildRecord{});
    EXPECT_EQ(UnpackTask(std::span(full).first(kTaskSize - 1)), TaskRecord{});
    EXPECT_EQ(UnpackTask(std::span(full).first(0)), TaskRecord{});
}

TEST(AutoRecords, WritingOneRecordLeavesNeighboursIntact) {
    TempDir dir;
    RandomAccessFile automation;
    ASSERT_TRUE(OpenAutoFile(automation, dir.path(), 5));
    // The neighbours on both sides get contents first; a write that ran over into blank records
    // could go unnoticed.
    ASSERT_TRUE(WriteShipAutoRecord(automation, 4, SampleShipAuto()));
    ASSERT_TRUE(WriteShipAutoRecord(automation, 6, SampleShipAuto()));
    ASSERT_TRUE(WriteAutoBuildRecord(automation, 499, AutoBuildRecord{0, 1, 1, 1}));
    const Bytes before = ReadFile(dir / "AUTO5.DAT");

    ShipAutoRecord five;
    five.X[5] = 3999;
    five.FriendlyCode[0] = "HYP";
    ASSERT_TRUE(WriteShipAutoRecord(automation, 5, five));
    ASSERT_TRUE(WriteAutoBuildRecord(automation, 500, AutoBuildRecord{1, 2, 3, 4}));
    const Bytes after = ReadFile(dir / "AUTO5.DAT");

    ASSERT_EQ(after.size(), before.size());
    for (std::size_t pos = 1; pos <= after.size(); ++pos) {
        // Ship 5 has the bytes from 4013 + 4 * 102 = 4421 to 4522, planet 500 those from 3995 to
        // 4002. Every other byte must be as before.
        const bool inShip5 = pos >= 4013 + 4 * 102 && pos < 4013 + 5 * 102;
        const bool inPlanet500 = pos >= 3995 && pos <= 4002;
        if (!inShip5 && !inPlanet500) {
            ASSERT_EQ(after[pos - 1], before[pos - 1]) << "byte " << pos;
        }
    }
    EXPECT_EQ(ReadShipAuto(automation, 5), five);
    EXPECT_EQ(ReadShipAuto(automation, 4), SampleShipAuto());
    EXPECT_EQ(ReadShipAuto(automation, 6), SampleShipAuto());
    EXPECT_EQ(ReadAutoBuild(automation, 500), (AutoBuildRecord{1, 2, 3, 4}));
    EXPECT_EQ(ReadAutoBuild(automation, 499), (AutoBuildRecord{0, 1, 1, 1}));
}

TEST(AutoRecords, IdsOutsideTheirRangeTouchNothing) {
    TempDir dir;
    RandomAccessFile automation;
    ASSERT_TRUE(OpenAutoFile(automation, dir.path(), 5));
    const Bytes before = ReadFile(dir / "AUTO5.DAT");
    // An id just outside the range would land on a neighbouring record or past the end, so the
    // write must be refused before the file is touched. Reading such an id gives a blank record.
    EXPECT_FALSE(WriteShipAutoRecord(automation, 0, SampleShipAuto()));
    EXPECT_FALSE(WriteShipAutoRecord(automation, 1000, SampleShipAuto()));
    EXPECT_FALSE(WriteAutoBuildRecord(automation, 501, AutoBuildRecord{1, 1, 1, 1}));
    EXPECT_FALSE(WriteAutoBuildRecord(automation, -1, AutoBuildRecord{1, 1, 1, 1}));
    EXPECT_EQ(ReadFile(dir / "AUTO5.DAT"), before);
    EXPECT_EQ(ReadShipAuto(automation, 1000), ShipAutoRecord{});
    EXPECT_EQ(ReadAutoBuild(automation, 0), AutoBuildRecord{});
}

TEST(Tasks, SavedAtTheirPlaceAndReadBack) {
    TempDir dir;
    TaskRecord task;
    task.Name = PadText("Colonise", 30);
    task.Amounts = {100, -20, 0, 5, 30, 40, -500, 10};
    ASSERT_TRUE(SaveTask(dir.path(), 2, 3, task));
    const Bytes b = ReadFile(dir / "TASK2.DAT");
    // A task has 46 bytes, a name of 30 and eight numbers, behind 2 bytes at the start of the
    // file. Task 3 therefore begins at 2 + 2 * 46 + 1 = 95, and the file ends with it.
    ASSERT_EQ(b.size(), 2u + 3 * 46);
    EXPECT_TRUE(AllEqual(b, 1, 94, 0));
    EXPECT_EQ(GetText(b, 95, 30), PadText("Colonise", 30));
    EXPECT_EQ(GetInt16(b, 125), 100);
    EXPECT_EQ(GetInt16(b, 127), -20);
    EXPECT_EQ(GetInt16(b, 137), -500);
    EXPECT_EQ(GetInt16(b, 139), 10);
    EXPECT_EQ(LoadTask(dir.path(), 2, 3), task);
}

TEST(Tasks, BlankAndMissingTasks) {
    TempDir dir;
    const TaskRecord unwritten = LoadTask(dir.path(), 6, 10);  // creates the file empty
    EXPECT_EQ(unwritten, TaskRecord{});
    EXPECT_TRUE(FileExistsNoCase(dir.path(), "TASK6.DAT"));
    EXPECT_EQ(TaskDisplayName(unwritten, 10), "Task 10");
    TaskRecord named;
    named.Name = PadText("Fuel run", 30);
    EXPECT_EQ(TaskDisplayName(named, 1), PadText("Fuel run", 30));

    // Tasks run from 1 to 10. A refused save must leave the file as empty as the first load
    // created it.
    EXPECT_FALSE(SaveTask(dir.path(), 6, 0, named));
    EXPECT_FALSE(SaveTask(dir.path(), 6, 11, named));
    EXPECT_EQ(ReadFile(dir / "TASK6.DAT").size(), 0u);
    EXPECT_EQ(LoadTask(dir.path(), 6, 11), TaskRecord{});
}

// These forms take only an id and work on the shared records: a write sends the work record to the
// file and a read replaces it. The open files come from the slots, and the tasks find theirs by
// the folder and race of the session, so all of these are set before the first call.
TEST(NotesAutoState, ProceduresUseTheLoadedRaceFiles) {
    TempDir dir;
    DataFileSlots& slots = CurrentRecords().slots;
    RandomAccessFile& notes = slots[DataSlot::Notes];
    ASSERT_TRUE(OpenNotesFile(notes, dir.path(), 7));
    ASSERT_TRUE(OpenAutoFile(slots[DataSlot::Auto], dir.path(), 7));
    CurrentSession().gameFolder = dir.path();
    CurrentSession().race = 7;
    NotesAutoState& state = CurrentNotesAuto();

    state.WorkShipAuto = SampleShipAuto();
    WriteShipAutoRecord(12);
    // The work record is emptied between writing and reading, so the comparison can only succeed
    // if the read brought the values back.
    state.WorkShipAuto = {};
    ReadShipAuto(12);
    EXPECT_EQ(state.WorkShipAuto, SampleShipAuto());

    state.WorkAutoBuild = {1, 9, 8, 7};
    WriteAutoBuildRecord(33);
    state.WorkAutoBuild = {};
    ReadAutoBuild(33);
    EXPECT_EQ(state.WorkAutoBuild, (AutoBuildRecord{1, 9, 8, 7}));

    ASSERT_TRUE(WriteNote(notes, kNoteKindPlanet, 3, "mine here"));
    BuildNoteIndex();
    EXPECT_EQ(state.PlanetNoteIndex.substr(0, 4), "..X.");
    std::int16_t flag = 0;
    HasNote(1, 3, flag);
    EXPECT_EQ(flag, 1);

    state.WorkTask.Name = PadText("Load torpedoes", 30);
    SaveTask(2);
    state.WorkTask = {};
    LoadTask(2);
    EXPECT_EQ(state.WorkTask.Name, PadText("Load torpedoes", 30));

    slots.closeAll();
    // The flag still holds 1 from the call above, so the procedure must set it even when it has no
    // file to look in.
    HasNote(1, 3, flag);  // no race loaded: nothing read
    EXPECT_EQ(flag, 0);
    // The work records are filled first, so blank ones afterwards show that reading without a file
    // replaces them and does not leave the last ship's values standing.
    state.WorkShipAuto = SampleShipAuto();
    state.WorkAutoBuild = {1, 9, 8, 7};
    ReadShipAuto(12);  // no automation file: blank records, as in a new one
    ReadAutoBuild(33);
    EXPECT_EQ(state.WorkShipAuto, ShipAutoRecord{});
    EXPECT_EQ(state.WorkAutoBuild, AutoBuildRecord{});
    // The state outlives the test, so it is set back for whichever test uses it next.
    state = NotesAutoState{};
}

}  // namespace
}  // namespace vk
