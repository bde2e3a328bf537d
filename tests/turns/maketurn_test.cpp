/*
 * Checks the turn compiler from its input files to the bytes it writes. A MakeTurnTest test
 * changes the fixture, writes it into the work folder, may then damage single files, compiles, and
 * compares the turn, the log, the checksum table and the lock file with expected values; changes
 * to the fixture count only if made before it is written. Compiles made through Compile share one
 * MakeTurnState within a test. Two short tests cover record sums and the log window alone, and the
 * last group runs the turnkit program as a child process and checks its exit codes.
 */
#include "turns/maketurn.h"

#include "store/record_access.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "store/fatal.h"
#include "store/files.h"
#include "support/leftover_files.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "turns/message_text.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::DecodeTurn;
using test::DecodedTurn;
using test::FixtureBase;
using test::FixtureMessage;
using test::FixturePlanet;
using test::FixtureShip;
using test::PayloadInt16;
using test::ReadFile;
using test::SetInt16At;
using test::SetTextAt;
using test::SnapshotFolder;
using test::WriteFile;

// Indexed by race number, so entry 0 is only a placeholder. The log names message recipients from
// here: 2 is Lizard, 5 Privateer and 12 Unknown.
const char* const kAdjectives[] = {"", "Solar", "Lizard", "Bird", "Fascist", "Privateer", "Cyborg",
                                   "Crystal", "Empire", "Robotic", "Rebel", "Colonial", "Unknown"};

// The log's own rule for long lines: 60 characters stay whole, but 61 are cut to 50, not to 60.
// Expected lines need it because the temporary folders' paths can be long.
std::string Cut(const std::string& line) { return line.size() > 60 ? line.substr(0, 50) : line; }

// The log file ends its lines with CR LF and, unlike the window's text, does not fill them up to
// 60 characters.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += Cut(l) + "\r\n";
    return out;
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Holds a small folder for race 3: ships 5 and 600, its own planet 17 and the foreign planet 18.
// Tests add to it or replace parts, then call fixture.write and Compile.
class MakeTurnTest : public ::testing::Test {
protected:
    MakeTurnTest() : work(dir.makeDir("KRWORK1")), turns(dir.makeDir("turns")) {
        fixture.ships = {FixtureShip(5, 3), FixtureShip(600, 3)};
        fixture.planets = {FixturePlanet(17, 3), FixturePlanet(18, 4)};
    }

    // The random source returns one constant, which makes the filler bytes of the turn repeatable.
    // The tail values 31, 62 up to 341 all differ, so an entry in the wrong place is noticed.
    MakeTurnRequest Request(double random = 0.5) const {
        MakeTurnRequest rq;
        rq.workFolder = work;
        rq.turnFolder = turns;
        rq.race = fixture.race;
        rq.raceFullName = "The Lizard Alliance";
        for (int j = 1; j <= 12; ++j) rq.adjectives[j] = kAdjectives[j];
        rq.gameName = "Spring Cup";
        for (int j = 0; j < 11; ++j) rq.tail[j] = 31 * (j + 1);
        rq.trailer.sumStart = 667;
        rq.trailer.sumMultiplier = 13;
        rq.trailer.blockA = Bytes(208, 0);
        rq.trailer.blockB = Bytes(204, 0);
        rq.messageShift = fixture.messageShift;
        rq.random = [random] { return random; };
        return rq;
    }

    // Passes the test's own state each time, so a second call in one test runs on the memory the
    // first one left.
    MakeTurnOutcome Compile(double random = 0.5) { return MakeTurnFile(Request(random), state); }
    Bytes Turn() const { return ReadFile(turns / "PLAYER3.TRN"); }
    std::string Log() const { return AsText(ReadFile(work / "MT3.TXT")); }
    // Uses EXPECT and an empty turn on failure because a function with a return value cannot use
    // ASSERT; the caller's checks then run on the empty turn instead of a missing one.
    DecodedTurn Decoded() const {
        std::string error;
        auto turn = DecodeTurn(Turn(), &error);
        EXPECT_TRUE(turn) << error;
        return turn.value_or(DecodedTurn{});
    }

    // The log's first seven lines once the data files are found. The game name is filled up to 20
    // characters: "Spring Cup" has 10 and gets 10 blanks.
    std::vector<std::string> Opening() const {
        return {" Quorvane 3.5 for Windows", " Turn File Maker Version 3.50 ", "Reading data files in:",
                work.string() + "/   ", "For Race Number:  3", "( The Lizard Alliance )", " Game: Spring Cup          "};
    }
    // The counts are those of the records in the files, foreign ones included: the plain fixture
    // gives 2 planets although only planet 17 belongs to race 3.
    std::vector<std::string> Counts(int ships, int planets, int bases) const {
        return {" ", "Player  3", " data files have been found...", " " + std::to_string(ships) + " ships",
                " " + std::to_string(planets) + " planets", " " + std::to_string(bases) + " bases"};
    }

    test::TempDir dir;
    fs::path work;
    fs::path turns;
    test::RaceFolderFixture fixture;
    MakeTurnState state;
};

// Joins pieces of an expected log. The left list is taken by value, so it can be extended without
// touching the caller's.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The compiler's working memory is reused from one compile to the next and
// never cleared: a large compile, a small one and the large one again each
// write exactly what a compiler of their own writes.
TEST_F(MakeTurnTest, KeptCompilerWritesWhatAFreshOneWrites) {
    // Leaves the first four bytes, and with them the id, as they are and changes each byte after
    // them: 7v + 1 can't equal v modulo 256, since 6v + 1 is odd. The received copy thus differs
    // from the current record throughout, which yields many orders.
    const auto changed = [](Bytes record) {
        for (std::size_t i = 4; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(record[i] * 7 + 1);
        return record;
    };
    test::RaceFolderFixture large = fixture;
    large.receivedShips = large.ships;
    large.receivedPlanets = large.planets;
    large.receivedBases = large.bases;
    // Gives ships 601 to 800 and planets and starbases 101 to 300, so no id meets one already in
    // the fixture.
    for (int id = 1; id <= 200; ++id) {
        large.ships.push_back(FixtureShip(id + 600, 3));
        large.receivedShips.push_back(changed(large.ships.back()));
        large.planets.push_back(FixturePlanet(id + 100, 3));
        large.receivedPlanets.push_back(changed(large.planets.back()));
        large.bases.push_back(FixtureBase(id + 100, 3));
        large.receivedBases.push_back(changed(large.bases.back()));
    }
    large.messages = {{true, "111111111111", "To all", 600}};
    // Empties the work folder before each compile, so that only the compiler's memory can carry
    // anything over. Returns the turn and the checksum table, the two files to be compared.
    const auto compileWith = [&](const test::RaceFolderFixture& race, MakeTurnState& compiler) {
        fs::remove_all(work);
        fs::create_directories(work);
        race.write(work);
        EXPECT_EQ(MakeTurnFile(Request(), compiler), MakeTurnOutcome::Written);
        return std::pair(Turn(), ReadFile(work / "CONTRL3.DAT"));
    };
    MakeTurnState freshLarge, freshSmall;
    const auto largeFiles = compileWith(large, freshLarge);
    const auto smallFiles = compileWith(fixture, freshSmall);
    // Makes sure that the large race really fills far more memory than the small one, whose turn
    // would otherwise prove little.
    ASSERT_GT(largeFiles.first.size(), 20000u);
    // The small compile in the middle would show remains of the large one; the large one after it
    // would show anything left at the small size.
    EXPECT_EQ(compileWith(large, state), largeFiles);
    EXPECT_EQ(compileWith(fixture, state), smallFiles);
    EXPECT_EQ(compileWith(large, state), largeFiles);
}

TEST_F(MakeTurnTest, UnchangedRaceCompilesToTheMinimalFile) {
    fixture.write(work);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);

    // With no commands the turn is a 28-byte head followed by the trailer at 29: signature 29 to
    // 36, 208 zero bytes to 244, 100 filler bytes to 344, the sum at 345, 208 more zero bytes to
    // 556 and eleven 4-byte tail values, which end at 600.
    const Bytes f = Turn();
    ASSERT_EQ(f.size(), 600u);
    EXPECT_EQ(GetInt16(f, 1), 3);
    // The number of commands.
    EXPECT_EQ(GetInt32(f, 3), 0);
    EXPECT_EQ(GetText(f, 7, 18), fixture.timestamp);
    EXPECT_EQ(GetInt16(f, 25), 0);
    EXPECT_EQ(GetInt16(f, 27), fixture.checkWord);
    EXPECT_EQ(GetText(f, 29, 8), "VER3.500");
    for (std::size_t p = 37; p <= 244; ++p) ASSERT_EQ(f[p - 1], 0) << p;
    // These bytes come from the random source; 114 goes with the constant 0.5 and would change
    // with it.
    for (std::size_t p = 245; p <= 344; ++p) ASSERT_EQ(f[p - 1], 114) << p;
    const std::int32_t sum = test::ComputeTurnSum(f, 29, fixture.timestamp, 667, 13);
    EXPECT_EQ(GetInt32(f, 345), sum);
    for (std::size_t p = 349; p <= 556; ++p) ASSERT_EQ(f[p - 1], 0) << p;
    for (int j = 0; j < 11; ++j) EXPECT_EQ(GetInt32(f, 557 + 4 * j), 31 * (j + 1));

    const Bytes lock = ReadFile(work / "TEMPLOCK.DAT");
    // Three races of four bytes reach up to race 3, whose sum is the last entry, at 9 to 12.
    ASSERT_EQ(lock.size(), 12u);
    EXPECT_EQ(GetInt32(lock, 9), sum);

    const std::string path = (turns / "PLAYER3.TRN").string();
    // There is no "NC" line here, as the turn has no commands; the tests that send some expect it
    // with their number.
    EXPECT_EQ(Log(), Lines(Opening() + Counts(2, 2, 0) +
                           std::vector<std::string>{"Compiling turn file: " + path, path,
                                                    "TRN file has been compiled", "  ", "  "}));
}

TEST_F(MakeTurnTest, EveryKindOfOrderInItsPlace) {
    fixture.bases = {FixtureBase(17, 3), FixtureBase(44, 3)};
    fixture.planets.push_back(FixturePlanet(44, 3));
    // The received copies must be taken before the edits below. Taken afterwards they would hold
    // the same changes, and the compiler would find no difference to send.
    fixture.receivedShips = fixture.ships;
    fixture.receivedPlanets = fixture.planets;
    fixture.receivedBases = fixture.bases;
    SetInt16At(fixture.ships[0], 33, 7);                 // mission
    SetTextAt(fixture.ships[1], 4, 3, "XYZ");            // friendly code
    SetInt16At(fixture.ships[1], 105, 250);              // megacredits
    SetInt16At(fixture.planets[0], 65, 12);              // colonist tax
    SetInt16At(fixture.planets[0], 83, 1);               // build a base
    SetInt16At(fixture.planets[1], 7, 99);               // foreign planet: no order
    SetInt16At(fixture.bases[1], 140, 4);                // base mission
    // Ten bytes with the length given, because the last four are zeros that would otherwise end
    // the string early.
    fixture.newPassword = std::string("s3cr\x01t\0\0\0\0", 10);
    // Only the first message is sent, to the marks at 2, 5 and 12. The second has its send flag
    // off and the third names no recipient, so three commands of code 60 come out.
    fixture.messages = {{true, "010010000001", "Hello neighbours", 600},
                        {false, "111111111111", "draft", 600},
                        {true, "000000000000", "nobody", 600}};
    fixture.write(work);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);

    const DecodedTurn turn = Decoded();
    // Ships come first in record order, then the orders of planet 17, then the starbases, the
    // password and the messages. Starbase 17 sends 53 although nothing in it changed; starbase 44
    // sends its mission, 52, ahead of its own 53.
    ASSERT_EQ(turn.codes(), (std::vector<int>{4, 1, 18, 32, 34, 53, 52, 53, 61, 60, 60, 60}));
    // Password commands carry id 0, and message commands carry the text length, 600, in place of
    // an id.
    const std::vector<int> ids = {5, 600, 600, 17, 17, 17, 44, 44, 0, 600, 600, 600};
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(turn.commands[k].id, ids[k]) << k;
    EXPECT_EQ(PayloadInt16(turn.commands[0].payload, 0), 7);
    EXPECT_EQ(test::PayloadText(turn.commands[8].payload, 0, 10), *fixture.newPassword);
    const int recipients[] = {2, 5, 12};
    for (int m = 0; m < 3; ++m) {
        const Bytes& p = turn.commands[9 + m].payload;
        EXPECT_EQ(PayloadInt16(p, 0), 3);
        EXPECT_EQ(PayloadInt16(p, 2), recipients[m]);
        EXPECT_EQ(test::PayloadText(p, 4, 600), test::PayloadText(turn.commands[9].payload, 4, 600));
    }
    std::string text(600, ' ');
    const std::string plain = "Hello neighbours";
    std::copy(plain.begin(), plain.end(), text.begin());
    // Each character moves up by the shift of 13, so "H" (72) arrives as "U" (85).
    for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) + 13);
    // Only the 16 characters of the message itself are compared, since the text behind them also
    // goes through line wrapping.
    EXPECT_EQ(test::PayloadText(turn.commands[9].payload, 4, 16), text.substr(0, 16));

    const std::string path = (turns / "PLAYER3.TRN").string();
    // "NC =  12" is the nine commands before the messages plus one for each of the three
    // recipients.
    EXPECT_EQ(Log(), Lines(Opening() + Counts(2, 3, 2) +
                           std::vector<std::string>{"NEW PASSWORD", "Sending Message To: Lizard",
                                                    "Sending Message To: Privateer", "Sending Message To: Unknown",
                                                    "Compiling turn file: " + path, "NC =  12", path,
                                                    "TRN file has been compiled", "  ", "  "}));
}

TEST_F(MakeTurnTest, TwoCompilesDifferOnlyInFillerAndSum) {
    fixture.bases = {FixtureBase(17, 3)};
    fixture.write(work);
    ASSERT_EQ(Compile(0.25), MakeTurnOutcome::Written);
    const Bytes first = Turn();
    ASSERT_EQ(Compile(0.75), MakeTurnOutcome::Written);
    const Bytes second = Turn();
    ASSERT_EQ(first.size(), second.size());
    // The starbase's command moves the trailer, so its start is read from the turn and the range
    // below is counted from there.
    const std::size_t t = Decoded().trailerStart;
    std::size_t differing = 0;
    for (std::size_t p = 1; p <= first.size(); ++p) {
        if (first[p - 1] == second[p - 1]) continue;
        ++differing;
        // From t + 216 come 100 filler bytes, then the four bytes of the sum at t + 316 to t +
        // 319; the sum changes because it covers the filler.
        EXPECT_TRUE(p >= t + 216 && p <= t + 319) << "position " << p;
    }
    // At most 104 bytes can differ, so this asks for nearly all the filler to follow the random
    // source.
    EXPECT_GE(differing, 100u);
}

TEST_F(MakeTurnTest, ChecksumMismatchEndsTheProgramAndKeepsThePreviousTurn) {
    // Two records with one id: the later one's sum is stored, the earlier one fails.
    Bytes twin = FixtureShip(5, 3);
    // Only the name differs, which is enough to give the two records with id 5 different sums.
    SetTextAt(twin, 45, 20, "TWIN");
    fixture.ships.push_back(twin);
    fixture.write(work);
    WriteFile(turns / "PLAYER3.TRN", std::string("last turn's file"));
    const auto before = SnapshotFolder(turns);

    FatalCapture capture;
    EXPECT_THROW(Compile(), FatalStop);
    EXPECT_EQ(capture.last(), "ERROR!: DATA ENCRIPT ERROR!");
    EXPECT_EQ(SnapshotFolder(turns), before);
    EXPECT_FALSE(fs::exists(work / "TEMP3.TRN"));
    // The log stops at the first ship record that fails, number 1, so the planet and starbase
    // counts are never reached.
    EXPECT_EQ(Log(), Lines(Opening() + std::vector<std::string>{" ", "Player  3", " data files have been found...",
                                                                " 3 ships", "ERROR! : FATAL DATA ERROR!",
                                                                "ERROR! : DATA ENCRIPT ERROR!", "ERROR! : NUMBER  1"}));
    // The flag has to be cleared even though the compile was left by an exception.
    EXPECT_FALSE(state.busy);
}

// The same kind of clash as with the twin above, two different ships with one id, but ship 500 is
// let through without a comparison.
TEST_F(MakeTurnTest, IdFiveHundredIsNeverReported) {
    Bytes a = FixtureShip(500, 3);
    Bytes b = FixtureShip(500, 3);
    SetTextAt(b, 45, 20, "OTHER");
    fixture.ships = {a, b};
    fixture.write(work);
    EXPECT_EQ(Compile(), MakeTurnOutcome::Written);
}

TEST_F(MakeTurnTest, OutsideChangesPassBecauseSumsAreRewritten) {
    fixture.write(work);
    Bytes ships = ReadFile(work / "SHIP3.DAT");
    // Position 3 is where record 1 starts and the warp lies 7 bytes into it. The received copy in
    // SHIP3.DIS keeps the old warp, so the change goes out as code 2.
    PutInt16(ships, 3 + 7, 9);  // warp of record 1, written by some other program
    WriteFile(work / "SHIP3.DAT", ships);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    EXPECT_EQ(Decoded().codes(), std::vector<int>{2});
}

TEST_F(MakeTurnTest, MissingChecksumTableTouchesNothing) {
    fixture.write(work);
    fs::remove(work / "CONTRL3.DAT");
    WriteFile(turns / "PLAYER3.TRN", std::string("old"));
    auto before = SnapshotFolder(dir.path());
    EXPECT_EQ(Compile(), MakeTurnOutcome::DataFilesMissing);
    auto after = SnapshotFolder(dir.path());
    // The log is the one file this refusal may write, so it is taken out before the two snapshots
    // are compared.
    const std::string logKey = (fs::path("KRWORK1") / "MT3.TXT").string();
    ASSERT_TRUE(after.count(logKey));
    after.erase(logKey);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Log(), Lines({" Quorvane 3.5 for Windows", " Turn File Maker Version 3.50 ",
                            "Error:  V3.5 Data files not found!"}));
}

TEST_F(MakeTurnTest, MissingShipFileIsNamedAndNoTurnIsWritten) {
    for (const char* name : {"SHIP3.DAT", "SHIP3.DIS"}) {
        // Writing the fixture again brings back the file removed in the round before, so exactly
        // one is missing each time.
        fixture.write(work);
        fs::remove(work / name);
        WriteFile(turns / "PLAYER3.TRN", std::string("old"));
        Bytes contrl = ReadFile(work / "CONTRL3.DAT");
        // Planet sums start at position 2001, four bytes each, so planet 17 is at 2001 + 4 * 16 =
        // 2065. The zero serves as a marker: a compile that stored sums would replace it.
        PutInt32(contrl, 2001 + 4 * 16, 0);  // planet 17's sum: a refused compile leaves it
        WriteFile(work / "CONTRL3.DAT", contrl);

        EXPECT_EQ(Compile(), MakeTurnOutcome::ShipFilesMissing) << name;
        EXPECT_EQ(AsText(Turn()), "old");
        EXPECT_EQ(Log(), Lines(Opening() + std::vector<std::string>{std::string("Error:  ") + name + " is missing!",
                                                                    "  ", "  "}));
        EXPECT_EQ(ReadFile(work / "CONTRL3.DAT"), contrl);
    }
}

// A compile whose turn, checksum or lock file cannot be written says so, and
// one that stops before writing leaves the checksums as they were.
TEST_F(MakeTurnTest, FilesThatCannotBeWrittenAreReportedAndChangeNothing) {
    fixture.write(work);
    Bytes contrl = ReadFile(work / "CONTRL3.DAT");
    PutInt32(contrl, 2001 + 4 * 16, 0);  // planet 17's sum, corrected only by a compile that writes
    WriteFile(work / "CONTRL3.DAT", contrl);
    fs::remove_all(turns);  // nowhere to put the turn

    EXPECT_EQ(Compile(), MakeTurnOutcome::WriteFailed);
    EXPECT_EQ(ReadFile(work / "CONTRL3.DAT"), contrl);
    EXPECT_FALSE(fs::exists(work / "TEMPLOCK.DAT"));
    const std::string log = Log();
    // A logged line over 60 characters is cut to 50, and "Error:  " takes 8 of them, so at most
    // the first 42 characters of the path can be relied on.
    EXPECT_NE(log.find("Error:  " + (turns / "PLAYER3.TRN").string().substr(0, 42)), std::string::npos) << log;
    EXPECT_EQ(log.find("TRN file has been compiled"), std::string::npos);
}

TEST_F(MakeTurnTest, LogThatCannotBeWrittenIsReported) {
    fixture.write(work);
    fs::create_directory(work / "MT3.TXT");
    // The file inside keeps the folder from being removed as an empty one, so nothing can take the
    // log's place.
    WriteFile(work / "MT3.TXT" / "x", std::string("x"));
    EXPECT_EQ(Compile(), MakeTurnOutcome::LogNotWritten);
    EXPECT_FALSE(Turn().empty()) << "the turn itself is written";
}

TEST_F(MakeTurnTest, UnreadableDataFileIsNamedAndChangesNothing) {
    fixture.write(work);
    fs::remove(work / "PDATA3.DIS");
    // A folder under the file's name exists but can't be read as a file, which is reported
    // differently from a missing file.
    fs::create_directory(work / "PDATA3.DIS");
    const Bytes contrl = ReadFile(work / "CONTRL3.DAT");
    EXPECT_EQ(Compile(), MakeTurnOutcome::UnreadableData);
    EXPECT_EQ(Log(), Lines({" Quorvane 3.5 for Windows", " Turn File Maker Version 3.50 ",
                            "Error:  PDATA3.DIS is a folder, not a file", "  ", "  "}));
    EXPECT_EQ(ReadFile(work / "CONTRL3.DAT"), contrl);
    EXPECT_TRUE(Turn().empty());
}

TEST_F(MakeTurnTest, LeftoverScratchFilesNeverReachTheTurn) {
    fixture.write(work);
    WriteFile(work / "TEMP3.TRN", Bytes(5000, 0x41));
    WriteFile(work / "FAT3.TRN", Bytes(64, 0x07));
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    // 600 bytes is the size of a turn without commands, so none of the 5000 planted bytes were
    // appended or kept.
    EXPECT_EQ(Turn().size(), 600u);
    EXPECT_FALSE(fs::exists(work / "TEMP3.TRN"));
    EXPECT_FALSE(fs::exists(work / "FAT3.TRN"));
}

TEST_F(MakeTurnTest, RaceWithoutShipsStillSendsItsOtherOrders) {
    fixture.ships.clear();
    fixture.bases = {FixtureBase(17, 3)};
    // Exactly ten characters, so the password fills its field with no zero bytes behind it.
    fixture.newPassword = std::string("abcdefghij");
    fixture.messages = {{true, "100000000000", "hi", 600}};
    fixture.write(work);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    EXPECT_EQ(Decoded().codes(), (std::vector<int>{53, 61, 60}));
}

// An outgoing message file whose count names a message its bytes do not
// reach (count 2 over 635 bytes: the second message's write failed after its
// count) compiles: the message that is there is sent, byte for byte as from a
// whole file of that one message, and the empty one sends nothing. Another
// race compiled in the same run gets the turn it gets without the damage.
TEST_F(MakeTurnTest, AMessageCountBeyondTheFileSendsTheMessageThatIsThere) {
    fixture.messages = {{true, "010010000001", "Hello neighbours", 600}, {true, "100000000000", "lost", 600}};
    fixture.write(work);
    // Race 5 shares the work folder with race 3; its files differ only by the race number in their
    // names.
    test::RaceFolderFixture other;
    other.race = 5;
    other.ships = {FixtureShip(7, 5)};
    other.messages = {{true, "001000000000", "From five", 600}};
    other.write(work);
    // Both races go through the same state, so damage met in race 3 would show in race 5 if it
    // were carried over. The name in the request stays that of race 3.
    const auto compileRace = [this](int race) {
        MakeTurnRequest rq = Request();
        rq.race = race;
        return MakeTurnFile(rq, state);
    };
    const Bytes whole = ReadFile(work / "MESS353.DAT");
    Bytes one(whole.begin(), whole.begin() + 635);  // the first message as the editor writes it
    // Position 1 holds the message count. The two variants have the same 635 bytes apart from that
    // word: 1 in the whole file, 2 in the damaged one.
    PutInt16(one, 1, 1);
    Bytes damaged = one;
    PutInt16(damaged, 1, 2);

    WriteFile(work / "MESS353.DAT", one);
    ASSERT_EQ(compileRace(3), MakeTurnOutcome::Written);
    const Bytes fromOne = Turn();
    const std::string logOfOne = Log();
    ASSERT_EQ(compileRace(5), MakeTurnOutcome::Written);
    const Bytes otherTurn = ReadFile(turns / "PLAYER5.TRN");

    WriteFile(work / "MESS353.DAT", damaged);
    // The earlier turns are removed so that the comparisons below can't be met by files left from
    // the first round.
    fs::remove(turns / "PLAYER3.TRN");
    fs::remove(turns / "PLAYER5.TRN");
    ASSERT_EQ(compileRace(3), MakeTurnOutcome::Written) << Log();
    ASSERT_EQ(compileRace(5), MakeTurnOutcome::Written);
    EXPECT_EQ(Turn(), fromOne);
    EXPECT_EQ(Log(), logOfOne);
    EXPECT_EQ(ReadFile(turns / "PLAYER5.TRN"), otherTurn);
    EXPECT_EQ(ReadFile(work / "MESS353.DAT"), damaged);  // the compile only reads it

    // Code 60, the length word as id, then sender, recipient and the wrapped text.
    const std::string sent = WrapMessageText(ShiftMessageText(PadText("Hello neighbours", 600), 13), 39, 13);
    const DecodedTurn turn = Decoded();
    ASSERT_EQ(turn.codes(), (std::vector<int>{60, 60, 60}));
    const int recipients[] = {2, 5, 12};
    for (std::size_t m = 0; m < 3; ++m) {
        Bytes payload(4, 0);
        // PutInt16 counts positions from 1, so sender and recipient go to 1 and 3; PayloadInt16
        // elsewhere counts from 0 and reads the same words at 0 and 2.
        PutInt16(payload, 1, 3);
        PutInt16(payload, 3, recipients[m]);
        payload.insert(payload.end(), sent.begin(), sent.end());
        EXPECT_EQ(turn.commands[m].id, 600);
        EXPECT_EQ(turn.commands[m].payload, payload) << "recipient " << recipients[m];
    }
    const std::string path = (turns / "PLAYER3.TRN").string();
    EXPECT_EQ(Log(), Lines(Opening() + Counts(2, 2, 0) +
                           std::vector<std::string>{"Sending Message To: Lizard", "Sending Message To: Privateer",
                                                    "Sending Message To: Unknown", "Compiling turn file: " + path,
                                                    "NC =  3", path, "TRN file has been compiled", "  ", "  "}));
}

// The bound of the ship ids the compile takes: a ship whose id lies in
// 1..999 has its sum rewritten and gets its orders; one whose id lies
// outside (0 and below, 1000 and above; the unpack warned of it) is passed
// over and gets none, and the other ships' orders are sent all the same.
TEST_F(MakeTurnTest, ShipsFromOneTo999TakeOrdersAndNoOthers) {
    // A ship whose mission is changed against FixtureShip, which goes into SHIP3.DIS as the
    // received copy. That one difference gives one command of code 4.
    const auto withMission = [](int id) {
        Bytes ship = FixtureShip(id, 3);
        SetInt16At(ship, 33, 7);
        return ship;
    };
    struct Row {
        int id;
        bool ordered;
    };
    // Takes both sides of each bound (0 and 1, 999 and 1000), both sides of the step from 500 to
    // 501, and the lowest and highest 16-bit values.
    const Row rows[] = {{-32768, false}, {-1, false}, {0, false},   {1, true},      {2, true},
                        {500, true},     {501, true}, {998, true},  {999, true},    {1000, false},
                        {1001, false},   {1999, false}, {32767, false}};
    fixture.planets.clear();
    for (const Row& row : rows) {
        SCOPED_TRACE("ship " + std::to_string(row.id));
        fs::remove_all(work);
        fs::create_directories(work);
        fixture.ships = {withMission(5)};
        // Written with ship 5 alone; the ship under test is added to the two ship files
        // afterwards, so the checksum table has had no sum put in for it.
        fixture.write(work);
        const Bytes tested = withMission(row.id);
        WriteFile(work / "SHIP3.DAT", test::RecordFile({withMission(5), tested}, "DATSIGNATR"));
        WriteFile(work / "SHIP3.DIS", test::RecordFile({FixtureShip(5, 3), FixtureShip(row.id, 3)}));
        // Becomes the table expected after the compile: for an accepted ship its sum is entered,
        // for one passed over the table must stay byte for byte the same.
        Bytes sums = ReadFile(work / "CONTRL3.DAT");
        if (row.ordered) {
            const auto pos = ChecksumPosition(RecordKind::Ship, row.id);
            ASSERT_TRUE(pos);
            // Positions count from 1, so a four-byte entry at p ends at p + 3, and the table must
            // be at least that long.
            if (sums.size() < *pos + 3) sums.resize(*pos + 3, 0);
            PutInt32(sums, *pos, static_cast<std::int32_t>(ByteSum(tested)));
        }

        ASSERT_EQ(Compile(), MakeTurnOutcome::Written) << Log();
        const DecodedTurn turn = Decoded();
        std::vector<std::pair<int, int>> commands;
        for (const auto& c : turn.commands) commands.emplace_back(c.code, c.id);
        // Ship 5 has a changed mission in each row, which shows that a ship passed over does not
        // stop the orders of the others.
        std::vector<std::pair<int, int>> expected = {{4, 5}};
        if (row.ordered) expected.emplace_back(4, row.id);
        EXPECT_EQ(commands, expected);
        EXPECT_EQ(ReadFile(work / "CONTRL3.DAT"), sums);
        EXPECT_EQ(Log().find("checksum"), std::string::npos) << Log();
    }
}

TEST_F(MakeTurnTest, CountsBeyondTheFileAreDamage) {
    struct Case {
        const char* file;
        int count;
    };
    // The ship files hold two records, so 5 and 3 claim more than is there; -1 is below zero, and
    // 501 stands in a starbase file without records.
    for (const Case c : {Case{"SHIP3.DAT", 5}, Case{"SHIP3.DIS", 3}, Case{"PDATA3.DAT", -1}, Case{"BDATA3.DAT", 501}}) {
        fixture.write(work);
        Bytes data = ReadFile(work / c.file);
        PutInt16(data, 1, c.count);
        WriteFile(work / c.file, data);
        fs::remove(turns / "PLAYER3.TRN");
        EXPECT_EQ(Compile(), MakeTurnOutcome::DamagedData) << c.file;
        EXPECT_FALSE(fs::exists(turns / "PLAYER3.TRN"));
        EXPECT_NE(Log().find(std::string("Error:  ") + c.file + " is damaged!"), std::string::npos) << Log();
    }
}

TEST_F(MakeTurnTest, UnplaceableIdIsLoggedAndTheRestIsStored) {
    // Id 0 has no place in the checksum table, which is what the log reports with the "P" line.
    fixture.planets.push_back(FixturePlanet(0, 4));  // foreign, never compiled
    fixture.write(work);
    Bytes contrl = ReadFile(work / "CONTRL3.DAT");
    // Ship sums start at position 1, so ship 5 is at 1 + 4 * 4 = 17. Its zero must be replaced
    // even though planet 0 can't be stored.
    PutInt32(contrl, 17, 0);  // ship 5
    WriteFile(work / "CONTRL3.DAT", contrl);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    // The spelling "occured" is that of the log text and has to match it.
    EXPECT_NE(Log().find("An error occured while correcting the checksum.\r\nP\r\n"), std::string::npos);
    EXPECT_EQ(GetInt32(ReadFile(work / "CONTRL3.DAT"), 17), static_cast<std::int32_t>(ByteSum(FixtureShip(5, 3))));
}

TEST_F(MakeTurnTest, RaceOutsideTheGameTouchesNothing) {
    fixture.write(work);
    const auto before = SnapshotFolder(dir.path());
    // Valid races are 1 to 11. The number 12 is good as a message recipient but not as a race to
    // compile. Here not even the log may appear, as the snapshot takes in the whole temporary
    // folder.
    for (int race : {0, 12, -3}) {
        MakeTurnRequest rq = Request();
        rq.race = race;
        EXPECT_EQ(MakeTurnFile(rq, state), MakeTurnOutcome::InvalidRace);
    }
    EXPECT_EQ(SnapshotFolder(dir.path()), before);
}

TEST_F(MakeTurnTest, LogFileHoldsOnlyTheLatestCompile) {
    fixture.write(work);
    Compile();
    const std::string once = Log();
    Compile();
    EXPECT_EQ(Log(), once);
    // The file keeps all lines of a compile, 18 for this race, while the window holds no more than
    // its last 12.
    EXPECT_EQ(state.window.count, 12);
}

// The temporaries that killed runs left in the turn folder and the work
// folder go with the next compile; nothing else there is touched.
TEST_F(MakeTurnTest, ACompileClearsWhatKilledRunsLeftInTheTurnAndWorkFolders) {
    fixture.write(work);
    const test::PlantedLeftovers inTurns = test::PlantLeftovers(turns, /*ownTemporary=*/true);
    const test::PlantedLeftovers inWork = test::PlantLeftovers(work, /*ownTemporary=*/true);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    // The staying entries are those a compile must leave alone; whatever else was planted has to
    // be gone.
    EXPECT_EQ(test::PlantedEntriesNow(turns, inTurns), inTurns.staying);
    EXPECT_EQ(test::PlantedEntriesNow(work, inWork), inWork.staying);
}

// A compile killed while it writes the turn file (the checksums, written
// before it and smaller, are whole) leaves the turn's temporary; the next
// compile clears it away.
TEST_F(MakeTurnTest, ACompileAfterOneKilledInTheTurnWriteLeavesOnlyTheTurn) {
    // Twenty messages to twelve recipients make 240 commands with 600 characters of text each,
    // which puts the turn far above the size of the checksum table.
    fixture.messages.assign(20, FixtureMessage{true, "111111111111", "To all", 600});
    fixture.write(work);
    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    const Bytes turn = Turn();
    const std::uintmax_t contrlSize = fs::file_size(work / "CONTRL3.DAT");
    ASSERT_GT(turn.size(), contrlSize) << "the turn must be the larger file";
    fs::remove(turns / "PLAYER3.TRN");

    // The table's size is the limit: the table itself still fits, and the turn is the write that
    // goes beyond it.
    const pid_t killed = test::RunKilledInAWrite(contrlSize, [&] { Compile(); });
    // One temporary in the turn folder proves that the kill came during that write and not before
    // it.
    ASSERT_EQ(test::TemporariesOf(turns, killed).size(), 1u) << "the compile was not killed in the turn write";
    ASSERT_FALSE(fs::exists(turns / "PLAYER3.TRN"));

    ASSERT_EQ(Compile(), MakeTurnOutcome::Written);
    const auto now = SnapshotFolder(turns);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now.begin()->first, "PLAYER3.TRN");
    EXPECT_EQ(now.begin()->second.size(), turn.size());
    EXPECT_EQ(test::TemporariesOf(work, killed), std::vector<std::string>{});
}

TEST(RecordVerification, ComparesTheStoredSum) {
    Bytes table(10000, 0);
    const Bytes ship = FixtureShip(600, 3);
    const Bytes base = FixtureBase(12, 3);
    // The table is still all zeros, so the stored sum can't match the ship's.
    EXPECT_FALSE(VerifyRecordChecksum(RecordKind::Ship, ship, table));
    // The positions follow the table's layout: starbase sums start at 4001, so starbase 12 is at
    // 4001 + 4 * 11 = 4045, and ship 600 is in the last part, at 8397.
    PutInt32(table, 8397, static_cast<std::int32_t>(ByteSum(ship)));
    PutInt32(table, 4045, static_cast<std::int32_t>(ByteSum(base)));
    EXPECT_TRUE(VerifyRecordChecksum(RecordKind::Ship, ship, table));
    EXPECT_TRUE(VerifyRecordChecksum(RecordKind::Starbase, base, table));
    EXPECT_FALSE(VerifyRecordChecksum(RecordKind::Ship, ship, Bytes(100, 0)));  // table too short: no sum
    // Ship 500 passes even with an empty table, because it is never compared.
    EXPECT_TRUE(VerifyRecordChecksum(RecordKind::Ship, FixtureShip(500, 3), Bytes{}));
    // Ids outside the table, such as ship 1000 and planet 0, count as failed.
    EXPECT_FALSE(VerifyRecordChecksum(RecordKind::Ship, FixtureShip(1000, 3), table));
    EXPECT_FALSE(VerifyRecordChecksum(RecordKind::Planet, FixturePlanet(0, 3), table));
}

TEST(TurnLogWindow, CutsLongLinesAndKeepsTheLastTwelve) {
    TurnLogLines log;
    log.add(std::string(61, 'a'));
    log.add(std::string(60, 'b'));
    // In the window a cut line is filled up again to 60 characters: 50 letters and 10 blanks.
    EXPECT_EQ(log.lines[0], std::string(50, 'a') + std::string(10, ' '));
    EXPECT_EQ(log.lines[1], std::string(60, 'b'));
    const std::string text = log.text();
    // Twelve lines of 60 characters plus CR LF, used or not. The third starts at 2 * 62 = 124 and
    // is blank, as only two were added.
    ASSERT_EQ(text.size(), 12u * 62u);
    EXPECT_EQ(text.substr(124, 62), std::string(60, ' ') + "\r\n");
    for (int i = 0; i < 12; ++i) log.add("line " + std::to_string(i));
    EXPECT_EQ(log.count, 12);
    EXPECT_EQ(log.lines[0], PadText("line 0", 60));
    EXPECT_EQ(log.lines[11], PadText("line 11", 60));
}

// Runs turnkit with an argument list (no shell); its exit code, -1 on failure.
int RunTurnkit(const std::vector<std::string>& args) {
    std::vector<std::string> all{TURNKIT_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in all, which must not change from here until execv has
    // run. The null pointer ends the list, as execv requires.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit ends the child without running the exit handlers or
        // flushing the buffers copied from the test process; the caller then sees 127.
        _exit(127);
    }
    int status = 0;
    // The order matters: waitpid is not called when fork failed. A child ended by a signal has no
    // exit code and gives -1 too.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Sets up what the program itself reads besides the race's files: the race names and the slot
// table. The work folder is called KRWORK2 so that the game name is taken from slot 2.
class TurnkitMakeTurnTest : public ::testing::Test {
protected:
    TurnkitMakeTurnTest()
        : program(dir.makeDir("program")), work(dir.makeDir("program/KRWORK2")), turns(dir.makeDir("turns")) {
        auto spec = test::SpecFileSet::Standard();
        spec.raceFull[3] = "The Lizard Alliance";
        WriteFile(program / "RACE.NM", spec.raceNameFile());
        Bytes slots(1648, ' ');
        // The table is eight records of 206 bytes, 1648 in all. Slot 2 starts after the first 206,
        // and its 20-character game name is at position 185 of the record.
        PutText(slots, 206 + 185, 20, "Autumn League");
        WriteFile(program / "GAMESTAT.DAT", slots);
        fixture.ships = {FixtureShip(5, 3)};
        fixture.bases = {FixtureBase(9, 3)};
    }

    int Run() {
        return RunTurnkit({"maketurn", "--program", program.string(), "--game", work.string(), "--turns",
                           turns.string(), "--race", "3"});
    }

    test::TempDir dir;
    fs::path program;
    fs::path work;
    fs::path turns;
    test::RaceFolderFixture fixture;
};

TEST_F(TurnkitMakeTurnTest, CompilesTheRaceWithItsAuthenticityValues) {
    fixture.write(work);
    ASSERT_EQ(Run(), 0);
    const auto turn = DecodeTurn(ReadFile(turns / "PLAYER3.TRN"));
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->codes(), std::vector<int>{53});

    // The table got an entry for the results (with a warning), and the turn carries it.
    SnookerValueSet values{};
    // No authenticity table was written beforehand, so finding the entry shows that the run made
    // it. Its eleven values must be the tail of the turn.
    ASSERT_EQ(FindSnookerEntry(program, fixture.timestamp, values), SnookerFind::Found);
    for (int j = 0; j < 11; ++j) EXPECT_EQ(turn->tail[j], values[j]);
    const std::string log = AsText(ReadFile(work / "MT3.TXT"));
    EXPECT_NE(log.find("( The Lizard Alliance )\r\n"), std::string::npos);
    // The name from the slot table, filled up to 20 characters: 13 letters and blanks plus 7 more.
    EXPECT_NE(log.find(" Game: Autumn League       \r\n"), std::string::npos);

    ASSERT_EQ(Run(), 0);  // the entry now exists and is used again
    EXPECT_EQ(DecodeTurn(ReadFile(turns / "PLAYER3.TRN"))->tail, turn->tail);
}

TEST_F(TurnkitMakeTurnTest, NothingIsCompiledWithoutACurrentTurn) {
    // The command takes a turn number of 0 or less as no current turn and ends with 1 before
    // compiling; leaving out required options, checked last here, ends with 2.
    fixture.turnNumber = 0;
    fixture.write(work);
    EXPECT_EQ(Run(), 1);
    EXPECT_FALSE(fs::exists(turns / "PLAYER3.TRN"));
    EXPECT_EQ(RunTurnkit({"maketurn", "--program", program.string()}), 2);
}

TEST_F(TurnkitMakeTurnTest, DamagedAuthenticityTableEndsWithoutATurn) {
    fixture.write(work);
    WriteFile(program / "SNOOKER.DAT", Bytes(100, 0));
    // The 100-byte table raises FatalStop when it is loaded, before MakeTurnFile is called, and
    // the command turns that into exit code 4.
    EXPECT_EQ(Run(), 4);
    EXPECT_FALSE(fs::exists(turns / "PLAYER3.TRN"));
}

}  // namespace
}  // namespace vk
