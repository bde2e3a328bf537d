/*
 * Checks how a pasted text line becomes a command, from the single number field up to the files on
 * disk. The PastedFields tests feed text to the two parsers alone and need no game data. The
 * PastedCommandTest tests run whole lines against a loaded universe and compare three places that
 * have to agree: the stored ship record, the race tables in memory and the work ship of the
 * current records. A recording view notes the calls a command makes, so their order and the state
 * at that moment can be checked too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "store/files.h"
#include "store/notes_auto.h"
#include "store/pasted_commands.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/universe_builder.h"

namespace vk {

// Ship lines in failure messages.
void PrintTo(const ShipLine& line, std::ostream* out) {
    *out << "{" << line.waypointDx << ", " << line.waypointDy << ", id " << line.shipId << ", mission " << line.mission
         << ", intercept " << line.interceptTarget << ", tow " << line.towTarget << ", warp " << line.warp
         << ", enemy " << line.primaryEnemy << ", \"" << line.friendlyCode << "\", \"" << line.name << "\"}";
}

namespace {

// Lays a ship line out in fixed columns: the tag at 0, dx at 3, dy at 8, then id, mission,
// intercept, tow, warp and enemy from 13 in steps of three, the code at 31 and the name at 34, 54
// characters in all. The widths for numbers are minimums, so a number with too many digits, such
// as 1000 for the id, would push all later columns to the right. Code and name are both cut and
// padded to their width.
std::string ShipLineText(int dx, int dy, int id, int mission, int intercept, int tow, int warp, int enemy,
                         const char* code, const char* name) {
    char text[128];
    std::snprintf(text, sizeof text, "SS1%5d%5d%3d%3d%3d%3d%3d%3d%-3.3s%-20.20s", dx, dy, id, mission, intercept, tow,
                  warp, enemy, code, name);
    return text;
}

// A ship line from its number fields as written, each as wide as its
// columns (5, 5, then 3 each).
std::string ShipLineOfFields(const std::vector<std::string>& numbers, const char* code, const char* name) {
    std::string line = "SS1";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The check guards the test data itself: a field one character short would shift the rest
        // of the line, and the parser would then be tested on other columns than intended.
        EXPECT_EQ(numbers[i].size(), i < 2 ? 5u : 3u) << numbers[i];
        line += numbers[i];
    }
    return line + code + name;
}

// Blank and fractional fields: ship 7's orders as the line below gives them.
const std::vector<std::string> kBlankAndFractionalFields = {"  2.5", "     ", "7.4", "3.5", "   ", "abc", "8.6", " .5"};

// A number field as a companion program may write it, and what it gives
// (nothing: the line is refused).
struct FieldCase {
    const char* field;
    // Zero and nothing are different answers: zero is what unreadable text gives, nothing means
    // the number was read but does not fit.
    std::optional<std::int16_t> value;
};

// The field text is added to each failure, and a failing case does not stop the ones after it.
void ExpectFields(std::initializer_list<FieldCase> cases) {
    for (const FieldCase& c : cases) EXPECT_EQ(ParseShortField(c.field), c.value) << '"' << c.field << '"';
}

TEST(PastedFields, WholeNumbersWithBlanksAndASign) {
    ExpectFields({{"  12 ", 12}, {" 3 ", 3}, {"-3276", -3276}, {"+7", 7}, {"+2", 2}, {"007", 7}, {"-0", 0},
                  {"32767", 32767}, {"-32768", -32768}, {"0000032767", 32767}});
}

// 2.5 gives 2 and 3.5 gives 4. The last two cases would come out as 2 and 4 if the text went
// through a double first, since both would become exact halves; the expected 3 and 3 need the
// written digits.
TEST(PastedFields, FractionsRoundToTheNearestAndHalvesToTheEvenNeighbour) {
    ExpectFields({{"2.5", 2},       {"3.5", 4},       {"  1.5", 2},     {"0.5", 0},          {"-0.5", 0},
                  {"-1.5", -2},     {"-2.5", -2},     {"2.49", 2},      {"2.51", 3},         {"2.50", 2},
                  {"0.6", 1},       {"-0.6", -1},     {".5", 0},        {".51", 1},          {"1.", 1},
                  {"0.05", 0},      {"32766.5", 32766}, {"-32768.5", -32768}, {"-32767.5", -32768},
                  // Digits beyond what a double holds still decide the rounding.
                  {"2.5000000000000000001", 3}, {"3.4999999999999999999", 3}});
}

// The scale is applied before rounding: 25e-1 is 2.5 and gives 2, 35e-1 is 3.5 and gives 4. The
// huge negative exponent must not wrap around in an integer, and a zero stays zero whatever its
// exponent.
TEST(PastedFields, ExponentsScaleTheNumber) {
    ExpectFields({{"1e3", 1000}, {"1E3", 1000}, {"1e+2", 100}, {"2.5e1", 25}, {"25e-1", 2}, {"35e-1", 4},
                  {"1e-3", 0}, {"5e-1", 0}, {"6e-1", 1}, {"0e999", 0}, {"-3e4", -30000},
                  {"1e-99999999999999999999", 0}});
}

// Blanks around a number are accepted, but a tab is not, unlike in WholeNumberInBox, where a
// leading tab is skipped.
TEST(PastedFields, AFieldThatHoldsNoNumberGivesZero) {
    ExpectFields({{"", 0},     {"     ", 0}, {"abc", 0},  {"1 2", 0},  {"12abc", 0}, {"0x10", 0}, {"--1", 0},
                  {"\t5", 0},  {"+-5", 0},   {"++5", 0},  {"-+5", 0},  {"+", 0},     {"-", 0},    {" + 5", 0},
                  {".", 0},    {"1.2.3", 0}, {"1,5", 0},  {"1e", 0},   {"1e+", 0},   {"e3", 0},   {"inf", 0},
                  {"nan", 0}});
}

// The limit applies to the rounded value: 32767.5 goes to the even 32768 and is refused, while
// -32768.5 goes to -32768 and still fits.
TEST(PastedFields, AValueBeyondSixteenBitsRefusesTheField) {
    ExpectFields({{"32768", std::nullopt}, {"-32769", std::nullopt}, {"99999", std::nullopt},
                  {"100000", std::nullopt}, {"4e4", std::nullopt}, {"1e5", std::nullopt},
                  {"1e99999999999999999999", std::nullopt},
                  // Rounding to the even neighbour may step over the limit.
                  {"32767.5", std::nullopt}, {"-32768.6", std::nullopt}, {"-32769.5", std::nullopt}});
}

TEST(PastedFields, ShipLineColumnsAndPaddedName) {
    const auto line = ParseShipLine(ShipLineText(-12, 40, 7, 4, 0, 5, 9, 6, "abc", "NEW NAME"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->waypointDx, -12);
    EXPECT_EQ(line->waypointDy, 40);
    EXPECT_EQ(line->shipId, 7);
    EXPECT_EQ(line->mission, 4);
    EXPECT_EQ(line->towTarget, 5);
    EXPECT_EQ(line->warp, 9);
    EXPECT_EQ(line->primaryEnemy, 6);
    EXPECT_EQ(line->friendlyCode, "abc");
    EXPECT_EQ(line->name, "NEW NAME            ");
    // 36 characters leave two blanks of the name column, so the parser has to fill the name up to
    // 20 itself. The blank inside the code is kept.
    const auto shortName = ParseShipLine(ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "a c", "").substr(0, 36));
    ASSERT_TRUE(shortName);
    EXPECT_EQ(shortName->friendlyCode, "a c");
    EXPECT_EQ(shortName->name, std::string(20, ' '));
    const auto fullName = ParseShipLine(ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "TWENTY LETTERS LONGZ"));
    ASSERT_TRUE(fullName);
    EXPECT_EQ(fullName->name, "TWENTY LETTERS LONGZ") << "the 20th character arrives";
}

TEST(PastedFields, ShipLineWithBlankAndFractionalFields) {
    const auto line = ParseShipLine(ShipLineOfFields(kBlankAndFractionalFields, "abc", "PASTED"));
    ASSERT_TRUE(line) << "the line is read, not dropped";
    EXPECT_EQ(line->waypointDx, 2) << "2.5: the even neighbour";
    EXPECT_EQ(line->waypointDy, 0) << "blank";
    EXPECT_EQ(line->shipId, 7);
    EXPECT_EQ(line->mission, 4) << "3.5: the even neighbour";
    EXPECT_EQ(line->interceptTarget, 0) << "blank";
    EXPECT_EQ(line->towTarget, 0) << "no number";
    EXPECT_EQ(line->warp, 9);
    EXPECT_EQ(line->primaryEnemy, 0);
    EXPECT_EQ(line->name, "PASTED              ");
}

// A loaded race of the small universe whose current ship is 5.
class PastedCommandTest : public ::testing::Test {
protected:
    struct RecordingView : PastedCommandView {
        std::vector<std::string> calls;
        void showText(const std::string& text) override { calls.push_back("show " + text); }
        void pressBack() override { calls.push_back("back"); }
        void closeShipOrderWindows() override { calls.push_back("close"); }
        // The name is taken at the moment of the call, so the entry shows which ship was in
        // WorkShip when the windows were refreshed.
        void refreshShipWindows() override { calls.push_back("refresh " + CurrentRecords().WorkShip.Name); }
    };

    // Makes ship 5 current in both senses, the id and the loaded record. The tables are indexed by
    // ship id, and RecordIndex leads to the record in the file.
    void SetUp() override {
        RecordState& records = CurrentRecords();
        records.CurrentShipId = 5;
        ReadShip(records, CurrentRaceTables().ships[5].RecordIndex);
    }

    // Takes the whole content of the game folder by file name, so two snapshots also differ when a
    // file appears or vanishes. A file that cannot be read counts as empty.
    std::map<std::string, Bytes> Files() const {
        std::map<std::string, Bytes> files;
        for (const auto& entry : std::filesystem::directory_iterator(loaded_.gameFolder())) {
            files[entry.path().filename().string()] = ReadWholeFile(entry.path()).value_or(Bytes{});
        }
        return files;
    }

    // WorkShip is saved and put back around the read, so looking at a stored ship leaves the
    // current one as the command left it. WorkShip2 is overwritten.
    ShipRecord StoredShip(int id) {
        RecordState& records = CurrentRecords();
        const ShipRecord work = records.WorkShip;
        ReadShip2(records, CurrentRaceTables().ships[id].RecordIndex);
        records.WorkShip = work;
        return records.WorkShip2;
    }

    // A ship's orders as stored, in the fields of a ship line.
    ShipLine StoredOrders(int id) {
        const ShipRecord ship = StoredShip(id);
        // The values are placed by position, so their order must follow the fields of ShipLine.
        return {ship.WaypointDx, ship.WaypointDy, ship.Id,       ship.Mission,      ship.InterceptTarget,
                ship.TowTarget,  ship.Warp,       ship.PrimaryEnemy, ship.FriendlyCode, ship.Name};
    }

    // GoogleTest builds a new fixture for each test, so orders written by one test are not seen by
    // the next.
    test::LoadedUniverse loaded_{test::Universe::Small(3)};
    RecordingView view_;
};

TEST_F(PastedCommandTest, ShipLineRewritesAnotherOwnShipAndKeepsTheCurrentOne) {
    EXPECT_EQ(RunPastedCommand(ShipLineText(-12, 40, 7, 4, 0, 5, 9, 6, "abc", "NEW NAME"), view_),
              PastedResult::ShipChanged);
    EXPECT_EQ(StoredOrders(7), (ShipLine{-12, 40, 7, 4, 0, 5, 9, 6, "abc", "NEW NAME            "}));
    EXPECT_EQ(CurrentRaceTables().ships[7].WaypointDx, -12);
    EXPECT_EQ(CurrentRaceTables().ships[7].WaypointDy, 40);
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);
    EXPECT_EQ(CurrentRecords().WorkShip.Id, 5);
    // The refresh comes after the close and already finds ship 5 in WorkShip, although ship 7 was
    // the one rewritten.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"close", "refresh SHIP 5              "}));
}

TEST_F(PastedCommandTest, ShipLineWithBlankAndFractionalFieldsRewritesTheShip) {
    // Gives ship 7 an intercept, a tow target and an enemy first; otherwise the zeros expected
    // below could be values that were there before, not ones written by blank or unreadable
    // fields.
    RunPastedCommand(ShipLineText(-12, 40, 7, 4, 2, 5, 9, 6, "abc", "OLD NAME"), view_);
    EXPECT_EQ(RunPastedCommand(ShipLineOfFields(kBlankAndFractionalFields, "xyz", "PASTED"), view_),
              PastedResult::ShipChanged);
    EXPECT_EQ(StoredOrders(7), (ShipLine{2, 0, 7, 4, 0, 0, 9, 0, "xyz", "PASTED              "}));
    EXPECT_EQ(CurrentRaceTables().ships[7].WaypointDx, 2);
    EXPECT_EQ(CurrentRaceTables().ships[7].WaypointDy, 0);
}

TEST_F(PastedCommandTest, ShipLineForTheCurrentShipShowsItsNewOrders) {
    // Here the rewritten ship is also the one in WorkShip, so the new orders have to arrive there
    // before the refresh, not just in the file.
    RunPastedCommand(ShipLineText(0, 0, 5, 1, 0, 0, 6, 0, "xyz", "RENAMED"), view_);
    EXPECT_EQ(CurrentRecords().WorkShip.Name, "RENAMED             ");
    EXPECT_EQ(CurrentRecords().WorkShip.FriendlyCode, "xyz");
    EXPECT_EQ(view_.calls.back(), "refresh RENAMED             ");
}

TEST_F(PastedCommandTest, MalformedLinesChangeNoFile) {
    // 33 characters end inside the three columns of the code.
    std::string tooShort = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "X").substr(0, 33);
    std::string controlInName = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "BAD\x01NAME");
    std::string controlInCode = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "a\tc", "NAME");
    std::string tooBig = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "NAME");
    tooBig.replace(3, 5, "40000");
    std::string tooBigWritten = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "NAME");
    // 4e4 fits the five columns but stands for 40000, beyond 16 bits.
    tooBigWritten.replace(8, 5, "  4e4");
    std::string blankId = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "NAME");
    blankId.replace(13, 3, "   ");
    std::string idUnderAHalf = ShipLineText(0, 0, 7, 0, 0, 0, 0, 0, "abc", "NAME");
    // 0.5 rounds to the even neighbour 0, so this line names ship 0, as the blank id does.
    idUnderAHalf.replace(13, 3, "0.5");
    const std::string lines[] = {
        ShipLineText(0, 0, 300, 0, 0, 0, 0, 0, "abc", "FOREIGN"),  // a contact's ship
        ShipLineText(0, 0, 0, 0, 0, 0, 0, 0, "abc", "ZERO"),
        ShipLineText(0, 0, 999, 0, 0, 0, 0, 0, "abc", "NONE"),
        ShipLineText(0, 0, -5, 0, 0, 0, 0, 0, "abc", "NEGATIVE"),
        tooShort, controlInName, controlInCode, tooBig, tooBigWritten, blankId, idUnderAHalf,
        "S", "SS", "SS2 anything", "",
    };
    // The lines carry 0 as dx, or 40000 in one case, so a 3 in the table shows if a refused line
    // still reached memory. The snapshot is taken once, before the loop, so a change made by one
    // line would also fail the lines after it.
    CurrentRaceTables().ships[7].WaypointDx = 3;
    const auto before = Files();
    for (const std::string& line : lines) {
        const PastedResult result = RunPastedCommand(line, view_);
        EXPECT_TRUE(result == PastedResult::Rejected || result == PastedResult::Nothing) << line;
        EXPECT_TRUE(Files() == before) << line;
    }
    EXPECT_TRUE(view_.calls.empty());
    EXPECT_EQ(CurrentRaceTables().ships[7].WaypointDx, 3);
    EXPECT_EQ(CurrentRecords().WorkShip.Id, 5);
}

TEST_F(PastedCommandTest, TextBackAndNoteCommands) {
    EXPECT_EQ(RunPastedCommand("ORM hello <b>there</b>", view_), PastedResult::Shown);
    EXPECT_EQ(RunPastedCommand("BOO", view_), PastedResult::Back);
    EXPECT_EQ(RunPastedCommand("NOT", view_), PastedResult::NotesIndexed);
    // The text is shown with its command word and its markup untouched, and the note command calls
    // nothing on the view.
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"show ORM hello <b>there</b>", "back"}));
}

}  // namespace
}  // namespace vk
