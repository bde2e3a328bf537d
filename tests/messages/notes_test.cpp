/*
 * Checks the notes file both through the load and save functions and as raw bytes at fixed places.
 * Each note takes 200 bytes; a planet's is two lines of 100. Planet notes come first, ships 1 to
 * 500 follow from position 100001, and ships from 501 on lie 102200 bytes further than that run
 * would put them. The last test covers the text side: captions, typed ids and the index of planets
 * with notes.
 */
#include "messages/notes.h"

#include <gtest/gtest.h>

#include "store/notes_auto.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::ReadFile;

class Notes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenNotesFile(file, dir.path(), 2));
        PrepareNotesSecondFill(file);
    }
    // Reads from disk while the file is still open for writing, so a save has to reach the disk
    // without a close.
    Bytes bytes() const { return ReadFile(dir / "NOTES2.DAT"); }

    test::TempDir dir;
    RandomAccessFile file;
};

TEST_F(Notes, PlanetNoteLinesRoundTrip) {
    // A save answers true when the stored note has text, false when it stored only blanks, and
    // nothing when it was refused. Planet 12 starts at 11 * 200 + 1 = 2201.
    EXPECT_EQ(SavePlanetNote(file, 12, "Line one   ", std::string(120, 'z')), true);
    const Bytes b = bytes();
    EXPECT_EQ(GetText(b, 11 * 200 + 1, 100), PadText("Line one", 100));
    EXPECT_EQ(GetText(b, 11 * 200 + 101, 100), std::string(100, 'z'));
    EXPECT_EQ(LoadPlanetNote(file, 12), (PlanetNote{"Line one", std::string(100, 'z')}));
    EXPECT_EQ(SavePlanetNote(file, 12, "   ", ""), false);
    EXPECT_EQ(LoadPlanetNote(file, 12), PlanetNote{});
    EXPECT_EQ(SavePlanetNote(file, 13, "", " x"), true);
    EXPECT_EQ(LoadPlanetNote(file, 13), (PlanetNote{"", " x"}));
}

TEST_F(Notes, ShipNotesAtBothPlaces) {
    EXPECT_EQ(SaveShipNote(file, 500, "five hundred"), true);
    EXPECT_EQ(SaveShipNote(file, 501, std::string(250, 's')), true);
    const Bytes b = bytes();
    // Ship 500 lies at 100001 + 499 * 200 = 199801. Ship 501 would follow at 200001, but its place
    // is 302201.
    EXPECT_EQ(GetText(b, 199801, 12), "five hundred");
    EXPECT_EQ(GetText(b, 302201, 200), std::string(200, 's'));
    EXPECT_EQ(b.size(), 302400u);
    EXPECT_EQ(LoadShipNote(file, 500), "five hundred");
    EXPECT_EQ(LoadShipNote(file, 501), std::string(200, 's'));
    EXPECT_EQ(LoadShipNote(file, 502), "");  // never written
}

TEST_F(Notes, IdsOutOfRangeNeitherLoadNorSave) {
    // Planet 501 would compute to position 100001, the start of ship 1's note, so an id past the
    // range must be refused before anything is written.
    const Bytes before = bytes();
    for (const int id : {0, -1, 501, 32767}) {
        EXPECT_EQ(SavePlanetNote(file, id, "x", "y"), std::nullopt) << id;
        EXPECT_EQ(LoadPlanetNote(file, id), PlanetNote{}) << id;
    }
    for (const int id : {0, -3, 1000}) {
        EXPECT_EQ(SaveShipNote(file, id, "x"), std::nullopt) << id;
        EXPECT_EQ(LoadShipNote(file, id), "") << id;
    }
    EXPECT_EQ(bytes(), before);
    RandomAccessFile closed;
    EXPECT_EQ(SaveShipNote(closed, 5, "x"), std::nullopt);
    EXPECT_EQ(LoadShipNote(closed, 5), "");
}

TEST(NotesFileGrowth, ShortFileGrowsWithBlanksAndKeepsItsNotes) {
    test::TempDir dir;
    // A notes file cut short inside the ship notes: its notes stay, the gap
    // up to a later note is blanks, not zeros.
    std::string content(150000, ' ');
    content.replace(0, 7, "planet1");
    content.replace(100000, 5, "ship1");
    test::WriteFile(dir / "NOTES5.DAT", content);
    RandomAccessFile file;
    // Opened directly, without the fixture's preparing calls, so the blanks in the gap can only
    // come from the save itself.
    ASSERT_TRUE(file.open(dir / "NOTES5.DAT"));
    EXPECT_EQ(SaveShipNote(file, 999, "last ship"), true);
    const Bytes b = ReadFile(dir / "NOTES5.DAT");
    // Ship 999 starts after 401800 bytes and its 200 bytes end the file.
    ASSERT_EQ(b.size(), 402000u);
    EXPECT_EQ(GetText(b, 1, 7), "planet1");
    EXPECT_EQ(GetText(b, 100001, 5), "ship1");
    EXPECT_EQ(std::count(b.begin() + 150000, b.begin() + 401800, ' '), 401800 - 150000);
    EXPECT_EQ(GetText(b, 401801, 9), "last ship");
    EXPECT_EQ(LoadShipNote(file, 1), "ship1");
    EXPECT_EQ(LoadPlanetNote(file, 1).line1, "planet1");
}

TEST(NoteWindowsText, CaptionsIdsAndIndex) {
    EXPECT_EQ(PlanetNoteCaption("Vega", 12), "Planet: Vega ( 12 )");
    EXPECT_EQ(ShipNoteCaption(7), "Ship: ID  7");
    // Fractions round to the nearest whole number, and halves to the even one: 1.5 and 2.5 both
    // give 2. The range is checked after rounding, so 0.4 becomes 0 and is refused.
    const std::pair<const char*, std::optional<int>> ships[] = {
        {"999", 999}, {"1", 1}, {" 42 ", 42}, {"0", std::nullopt}, {"1000", std::nullopt}, {"-5", std::nullopt},
        {"12a", std::nullopt}, {"", std::nullopt}, {"+3", 3}, {"1.5", 2}, {"2.5", 2}, {"1e2", 100}, {"1e", std::nullopt},
        {"99999999999", std::nullopt}, {"-99999999999", std::nullopt}, {"0.4", std::nullopt}};
    for (auto [text, id] : ships) EXPECT_EQ(ParseNoteId(text, 999), id) << text;
    EXPECT_EQ(ParseNoteId("501", 500), std::nullopt);
    EXPECT_EQ(ParseNoteId("500", 500), 500);
    // An empty tag, a 0 or text that is no number falls back to the second argument.
    EXPECT_EQ(NoteIdFromTag("", 17), 17);
    EXPECT_EQ(NoteIdFromTag("0", 17), 17);
    EXPECT_EQ(NoteIdFromTag("40", 17), 40);
    EXPECT_EQ(NoteIdFromTag("x", 17), 17);
    std::string index(500, '.');
    MarkPlanetNote(index, 12, true);
    // Ids 0 and 501 would fall just outside the 500 characters and must change nothing.
    MarkPlanetNote(index, 0, true);
    MarkPlanetNote(index, 501, true);
    EXPECT_EQ(index[11], 'X');
    EXPECT_EQ(std::count(index.begin(), index.end(), 'X'), 1);
    MarkPlanetNote(index, 12, false);
    EXPECT_EQ(index, std::string(500, '.'));
}

}  // namespace
}  // namespace vk
