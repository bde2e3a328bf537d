/*
 * Checks what the race summary window shows and starts: scores and their ranking, captions,
 * picture numbers, button states, font sizes, companion tools, delayed picture loading and clicks
 * on the scan map. Most tests feed plain values or tables to a function and compare the result;
 * those that read files or look for tools use a temporary folder. The picture tests pass one state
 * object through a series of calls, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "shell/race_summary.h"
#include "shell/screen_openers.h"
#include "store/bytes.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

// Fills a score table from race numbers 1 to 11, stored at index race - 1; races that are not
// named keep zero counts.
RaceScores ScoresOf(std::initializer_list<std::pair<int, RaceScore>> entries) {
    RaceScores scores{};
    for (const auto& [race, counts] : entries) scores[static_cast<std::size_t>(race - 1)] = counts;
    return scores;
}

std::vector<int> RaceOrder(const ScoreBoard& board) {
    std::vector<int> order;
    for (const ScoreRow& row : board.rows) order.push_back(row.race);
    return order;
}

TEST(ScoreBoard, ScoreWeighsPlanetsShipsFreightersAndStarbases) {
    // Planets and warships weigh 10, freighters 1 and starbases 120: 120 + 30 + 5 + 240 = 395.
    EXPECT_EQ(RaceScoreValue({.Planets = 12, .WarShips = 3, .Freighters = 5, .Starbases = 2}), 395);
    // 300 starbases alone overflow 16 bits; the score does not.
    EXPECT_EQ(RaceScoreValue({.Planets = 500, .WarShips = 999, .Freighters = 999, .Starbases = 500}),
              5000 + 9990 + 999 + 60000);
}

TEST(ScoreBoard, RanksBestFirstAndTheHigherRaceOnEqualScores) {
    // Race 4 leads with 120 for its starbase. Races 7 and 2 tie at 10, so the higher number goes
    // first, and the races at zero follow from 11 down by the same rule.
    const ScoreBoard board = RankScores(ScoresOf({{2, {.Planets = 1}}, {7, {.Planets = 1}}, {4, {.Starbases = 1}}}));
    EXPECT_EQ(RaceOrder(board), (std::vector<int>{4, 7, 2, 11, 10, 9, 8, 6, 5, 3, 1}));
    EXPECT_EQ(board.rows[0].score, 120);
    EXPECT_EQ(board.totalScore, 140);
    EXPECT_EQ(board.totalPlanets, 2);
    EXPECT_EQ(board.totalBases, 1);
}

TEST(ScoreBoard, AllZeroListsElevenToOneAndNegativeScoresAreLeftOut) {
    EXPECT_EQ(RaceOrder(RankScores({})), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    // A score of -3 takes race 5 off the board, while the zero scores of the other ten keep their
    // rows.
    const ScoreBoard board = RankScores(ScoresOf({{5, {.Freighters = -3}}}));
    EXPECT_EQ(board.rows.size(), 10u);
    for (const ScoreRow& row : board.rows) EXPECT_NE(row.race, 5);
}

TEST(ScoreBoard, TotalsCountWarShipsAndFreightersOfAllRacesIn32Bits) {
    RaceScores scores{};
    for (RaceScore& s : scores) s = {.Planets = 500, .WarShips = 30000, .Freighters = 30000, .Starbases = 500};
    const ScoreBoard board = RankScores(scores);
    EXPECT_EQ(board.totalShips(), 11 * 60000);
    EXPECT_EQ(board.totalScore, 11 * (5000 + 300000 + 30000 + 60000));
}

TEST(ScoreBoard, ReadsTheRacesGameStatusFileAndZerosWhenMissingOrShort) {
    test::TempDir dir;
    EXPECT_EQ(ReadRaceScores(dir.path(), 3), RaceScores{});
    GenRecord gen;
    gen.Scores[0] = {.Planets = 12, .WarShips = 3, .Freighters = 5, .Starbases = 2};
    gen.Scores[10] = {.Planets = 1, .WarShips = 2, .Freighters = 3, .Starbases = 4};
    Bytes bytes(kGenRecordSize);
    EncodeGen(gen, bytes);
    // The scores start after 18 bytes with four 16-bit words for each race. Race 11 begins after
    // 98 bytes, and 6 more keep its first three counts.
    bytes.resize(18 + 8 * 10 + 6);  // race 11's starbases are cut off
    // Written in lower case to show that the file is found whatever the case of its name.
    std::ofstream(dir.path() / "gen3.dat", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                    static_cast<std::streamsize>(bytes.size()));
    const RaceScores scores = ReadRaceScores(dir.path(), 3);
    EXPECT_EQ(scores[0], gen.Scores[0]);
    EXPECT_EQ(scores[10], (RaceScore{.Planets = 1, .WarShips = 2, .Freighters = 3, .Starbases = 0}));
}

TEST(RaceSummaryTexts, NumbersAndCountCaptions) {
    // A number that is not negative has a blank where the minus sign would stand, hence the
    // leading blanks in the captions below.
    EXPECT_EQ(StrNumber(1234), " 1234");
    EXPECT_EQ(StrNumber(-5), "-5");
    struct Case {
        std::int16_t count;
        // No value means no caption at all, which holds for zero and for negative counts; a count
        // of 1 takes the singular.
        std::optional<std::string> vcr, mess;
    } cases[] = {
        {0, std::nullopt, std::nullopt},
        {-2, std::nullopt, std::nullopt},
        {1, " 1 Visual Combat Recording ", " 1 message for you "},
        {12, " 12 Visual Combat Recordings ", " 12 messages for you "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombatRecordingCaption(c.count), c.vcr) << c.count;
        EXPECT_EQ(MessageCaption(c.count), c.mess) << c.count;
    }
}

TEST(RaceSummaryTexts, CountWordOfAFileIsZeroWhenMissingOrShort) {
    test::TempDir dir;
    EXPECT_EQ(ReadCountWord(dir.path(), "VCR3.DAT"), 0);
    // The length is given because the second byte is zero and would end a plain C string.
    std::ofstream(dir.path() / "vcr3.dat", std::ios::binary).write("\x07\x00", 2);
    EXPECT_EQ(ReadCountWord(dir.path(), "VCR3.DAT"), 7);
    // A single byte is taken as the low half of the word and the missing high half as zero, so the
    // result is 5.
    std::ofstream(dir.path() / "MDATA3.DAT", std::ios::binary).write("\x05", 1);
    EXPECT_EQ(ReadCountWord(dir.path(), "MDATA3.DAT"), 5);
}

TEST(RaceSummaryTexts, PicturesByRaceKind) {
    EXPECT_EQ(RacePictureNumbers(1).leader, 22);
    EXPECT_EQ(RacePictureNumbers(1).sim, 21);
    EXPECT_EQ(RacePictureNumbers(11).leader, 150);
    EXPECT_EQ(RacePictureNumbers(11).sim, 151);
    // Race kinds outside 1 to 11 give picture number 0.
    EXPECT_EQ(RacePictureNumbers(0).leader, 0);  // qrx0.bmp is looked for
    EXPECT_EQ(RacePictureNumbers(12).sim, 0);
    test::TempDir dir;
    std::ofstream(dir.path() / "QRX22.BMP") << "x";
    EXPECT_EQ(PicturePath(dir.path(), 22), dir.path() / "QRX22.BMP");
}

TEST(RaceSummaryTexts, ScreenButtonsFollowOwnShipsPlanetsAndStarbases) {
    RaceTables tables;
    EXPECT_FALSE(ScreenButtonStates(tables, 3).ship);
    tables.shipCount = 9;
    // A record index is enough to switch the ship button on; no owner is set here.
    tables.ships[9].RecordIndex = 1;
    tables.baseCount = 40;
    tables.planets[40].BaseRecordIndex = 1;
    ScreenButtons b = ScreenButtonStates(tables, 3);
    EXPECT_TRUE(b.ship);
    EXPECT_FALSE(b.planet);
    EXPECT_FALSE(b.base);  // no own planet: the starbase button stays off
    // Once race 3 owns planet 12, the base record at planet 40 switches the starbase button on,
    // although planet 40 is not its own. HasOwnStarbase is stricter and still says no.
    tables.planets[12] = {.Owner = 3, .PlanetRecordIndex = 1};
    b = ScreenButtonStates(tables, 3);
    EXPECT_TRUE(b.planet);
    EXPECT_TRUE(b.base);
    EXPECT_FALSE(HasOwnStarbase(tables, 3));
}

TEST(RaceWindowLayout, FontSizeOfTheRelayout) {
    EXPECT_DOUBLE_EQ(RaceWindowFontPoints(718, 561, 100, false), 10.3125);
    EXPECT_DOUBLE_EQ(RaceWindowFontPoints(718, 561, 150, false), 1.875 * 8.25);
    // A tenth of 8.25 points; with the last argument true, the same small window gets the full
    // 8.25.
    EXPECT_DOUBLE_EQ(RaceWindowFontPoints(100, 100, 100, false), 0.825);
    EXPECT_DOUBLE_EQ(RaceWindowFontPoints(100, 100, 100, true), 8.25);
}

TEST(RaceWindowLayout, TheBoardAndTheWindowGrowWithTheirRoomAndTextSize) {
    EXPECT_DOUBLE_EQ(RaceBoardFontPoints(1.0, 1.0), 8.25);
    EXPECT_DOUBLE_EQ(RaceBoardFontPoints(1.2, 1.9), 8.25);    // a quarter step is not reached
    // The smaller of the two ratios counts, rounded down to a quarter step: 1.3 gives 1.25, and
    // 1.2 above gives 1.
    EXPECT_DOUBLE_EQ(RaceBoardFontPoints(1.6, 1.3), 1.25 * 8.25);
    EXPECT_DOUBLE_EQ(RaceBoardFontPoints(0.5, 0.5), 8.25);    // never smaller than the design
    EXPECT_DOUBLE_EQ(RaceWindowGrowth(60), 1.0);
    EXPECT_DOUBLE_EQ(RaceWindowGrowth(150), 1.0);
    // Up to 150 the window keeps its size; beyond that it grows by the ratio to 150, here 4/3.
    EXPECT_DOUBLE_EQ(RaceWindowGrowth(200), 200 / 150.0);
}

TEST(RaceWindowTools, ToolsStartWithAnArgumentListOnlyWhenPresent) {
    test::TempDir dir;
    EXPECT_FALSE(CompanionToolStart(dir.path(), kToolRivlet, dir.path() / "KRWORK1", 3));
    std::ofstream(dir.path() / "RIVLET.EXE") << "x";
    // Blanks and shell characters in the folder name must stay within one argument, with nothing
    // but a slash added.
    const auto start = CompanionToolStart(dir.path(), kToolRivlet, dir.path() / "KRWORK1 ; rm -rf x", 3);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->program, dir.path() / "RIVLET.EXE");
    EXPECT_EQ(start->arguments, (std::vector<std::string>{(dir.path() / "KRWORK1 ; rm -rf x").string() + "/", "/3"}));
}

TEST(RaceWindowTools, PasswordResultTexts) {
    EXPECT_EQ(PasswordResultText(0), "Password remains the same");
    EXPECT_EQ(PasswordResultText(1), "Password has been changed\rIt will take effect next turn");
    EXPECT_EQ(PasswordResultText(2), "Password has been removed\rThere will be no password next turn");
    // Codes outside 0 to 2 give no text.
    EXPECT_FALSE(PasswordResultText(3));
    EXPECT_FALSE(PasswordResultText(-1));
}

TEST(DelayedPicture, StructuresLoadOnTheThirdTickAndAShownPathShowsAtOnce) {
    DelayedPicture s;
    // A tick with nothing announced does nothing.
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(AdvancePicture(s, "a.bmp", kPictureAnnounce, kStructuresLoadTick, false), PictureStep::Hide);
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Load);
    EXPECT_EQ(s.shownPath, "a.bmp");
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing);
    // The path is already the shown one, so it needs no wait and no second load.
    EXPECT_EQ(AdvancePicture(s, "a.bmp", kPictureAnnounce, kStructuresLoadTick, false), PictureStep::ShowAgain);
    // A reset forgets the shown path, which is why announcing the same picture afterwards hides it
    // and starts the wait again.
    EXPECT_EQ(AdvancePicture(s, "", kPictureReset, kStructuresLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(s.shownPath, "");
    EXPECT_EQ(AdvancePicture(s, "a.bmp", kPictureAnnounce, kStructuresLoadTick, false), PictureStep::Hide);
}

TEST(DelayedPicture, BackToTheShownPictureDropsTheWaitingLoad) {
    DelayedPicture s;
    AdvancePicture(s, "a.bmp", kPictureAnnounce, kStructuresLoadTick, false);
    for (int i = 0; i < 3; ++i) AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false);
    ASSERT_EQ(s.shownPath, "a.bmp");
    // Stepping to planet b and back to a before b's picture loads.
    EXPECT_EQ(AdvancePicture(s, "b.bmp", kPictureAnnounce, kStructuresLoadTick, false), PictureStep::Hide);
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(AdvancePicture(s, "a.bmp", kPictureAnnounce, kStructuresLoadTick, false), PictureStep::ShowAgain);
    // The wait for b must be cancelled here, or its ticks would run on and trigger a load. The
    // five ticks below are more than the three a load needs.
    EXPECT_EQ(s.pending, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kStructuresLoadTick, false), PictureStep::Nothing) << i;
    EXPECT_EQ(s.shownPath, "a.bmp");
}

TEST(DelayedPicture, ScreensLoadOnTheFourthTickAndNothingWithoutBitmaps) {
    DelayedPicture s;
    AdvancePicture(s, "b.bmp", kPictureAnnounce, kScreenLoadTick, false);
    // kScreenLoadTick makes the wait one tick longer than kStructuresLoadTick does.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kScreenLoadTick, false), PictureStep::Nothing);
    EXPECT_EQ(AdvancePicture(s, kTickPath, kPictureTick, kScreenLoadTick, false), PictureStep::Load);
    DelayedPicture off;
    // With the last argument true the announcement starts no wait, so later ticks have nothing to
    // load.
    EXPECT_EQ(AdvancePicture(off, "b.bmp", kPictureAnnounce, kScreenLoadTick, true), PictureStep::Nothing);
    EXPECT_EQ(off.pending, 0);
}

TEST(ScanClick, CentreOfTheMapIsThePlanetAndRightWins) {
    ScanClickState s;
    RecordScanClick(s, 100, 100, 1, 0, 200, 200);
    EXPECT_EQ(s.ScanClickMode, kScanLeftClick);
    EXPECT_EQ(s.ScanPointDx, 0);
    EXPECT_EQ(s.ScanPointDy, 0);
    // With both buttons down the right one wins. Offsets count from the centre at 100, with y
    // growing upwards: 130 - 100 = 30 and 100 - 60 = 40.
    RecordScanClick(s, 130, 60, 1, 1, 200, 200);
    EXPECT_EQ(s.ScanClickMode, kScanRightClick);
    EXPECT_EQ(s.ScanPointDx, 30);
    EXPECT_EQ(s.ScanPointDy, 40);
    RecordScanClick(s, 0, 0, 0, 0, 200, 200);  // no button: the click stays
    EXPECT_EQ(s.ScanPointDx, 30);
    RecordScanClick(s, 10.5, 0, 1, 0, 201, 5);  // half of 201 is 100.5 -> 100; 10.5 - 100 = -89.5 -> -90
    EXPECT_EQ(s.ScanPointDx, -90);
    // Halves round to the even number: half of 5 is 2.5, which becomes 2, and 2 - 0 = 2.
    EXPECT_EQ(s.ScanPointDy, 2);
}

TEST(ScanClick, OwnShipsCountAndForeignShipsOnlyAsContacts) {
    RaceTables tables;
    ContactTable contacts;
    tables.shipCount = 20;
    tables.ships[20] = {.X = 1500, .Y = 1600, .Owner = 5};
    // Race 5's ship is at this very spot, but race 3 has no contact for it yet.
    EXPECT_FALSE(ShipSeenAt(tables, contacts, 3, 1500, 1600));
    // Contacts count from 1, so a count of 2 takes in entry 2.
    contacts.count = 2;
    contacts.entries[2].Id = 20;
    EXPECT_TRUE(ShipSeenAt(tables, contacts, 3, 1500, 1600));
    tables.ships[4] = {.X = 1000, .Y = 1000, .Owner = 3};
    EXPECT_TRUE(ShipSeenAt(tables, contacts, 3, 1000, 1000));
    EXPECT_FALSE(ShipSeenAt(tables, contacts, 3, 1000, 1001));
    // Owner 0 never counts as one's own ship, even when the race asked for is 0 and the two
    // numbers match.
    tables.ships[5] = {.X = 900, .Y = 900, .Owner = 0};
    EXPECT_FALSE(ShipSeenAt(tables, contacts, 0, 900, 900));
}

}  // namespace
}  // namespace vk
