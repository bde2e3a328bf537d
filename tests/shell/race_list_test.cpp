/*
 * Checks the race list and the making of turn files: which races a work folder holds, whether new
 * results are waiting, which races are compiled, in what order the hooks and the maker run, and
 * what the player is told when a race gets no turn. Tests write game files into temporary folders,
 * call the function, and compare its result with the files, the recorded program runs and the
 * warnings. The session and the race kinds are shared by the whole process, so the fixture resets
 * them before and after each test.
 */
#include "shell/race_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "shell/processes.h"
#include "shell/slot_results.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/race_kinds.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "support/result_writer.h"
#include "support/gen_file.h"
#include "support/run_recorder.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Date and time are joined without a blank, 18 characters in all; the two stamps differ in the day
// alone.
constexpr const char* kOld = "11-29-202621:15:07";
constexpr const char* kNow = "11-30-202621:15:07";

class RaceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentSession() = Session{};
        CurrentSession().programFolder = program;
        CurrentRaceKinds() = DefaultRaceKinds();
    }
    void TearDown() override {
        CurrentSession() = Session{};
        CurrentRaceKinds() = DefaultRaceKinds();
    }

    test::TempDir dir;
    // Members are initialised in the order they are declared, so dir must come before the folders
    // made in it, and recorder before the references into it.
    fs::path program = dir.makeDir("program"), work = dir.makeDir("program/KRWORK1"), turns = dir.makeDir("turns");
    test::RunRecorder recorder;
    std::vector<std::string>& warnings = recorder.warnings;
    std::vector<ProgramRun>& runs = recorder.runs;
};

TEST_F(RaceListTest, ButtonsFollowInitTmpAndTheRaceKindsFollowFriday) {
    WriteUnpackedFlag(work, 2, 1);
    WriteUnpackedFlag(work, 5, 1);
    WriteUnpackedFlag(work, 6, 2);  // only 1 means unpacked
    test::WriteGenFile(work, 2, kNow, 17);
    test::WriteGenFile(work, 5, kOld, 16);
    // Eleven 16-bit words, one for each race: race 1 at position 1, race 11 at position 21.
    Bytes friday(22);
    // The first three kinds form a cycle, so a table read the wrong way round would fail: race 1
    // has kind 3, but kind 1 belongs to race 2.
    const int kinds[] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i) PutInt16(friday, 1 + 2 * static_cast<std::size_t>(i), kinds[i]);
    test::WriteFile(work / "friday.dat", friday);

    const RaceButtons buttons = ReadRaceButtons(work);
    EXPECT_TRUE(buttons.anyUnpacked);
    for (int race = 1; race <= 11; ++race) {
        EXPECT_EQ(buttons.unpacked[static_cast<std::size_t>(race - 1)], race == 2 || race == 5) << race;
    }
    EXPECT_EQ(buttons.highestTurn, 17);
    EXPECT_EQ(RaceKindOf(1), 3);
    EXPECT_EQ(RaceKindOf(2), 1);
    EXPECT_EQ(RaceKindOf(3), 2);
    EXPECT_EQ(CurrentRaceKinds()[11], 11);

    fs::remove(work / "friday.dat");
    fs::remove(work / "INIT.TMP");
    // ReadRaceButtons also refreshes the race kinds, so this call has to come before RaceKindOf:
    // with friday.dat gone, race 1 falls back from kind 3 to its default 1.
    EXPECT_FALSE(ReadRaceButtons(work).anyUnpacked);
    EXPECT_EQ(RaceKindOf(1), 1);
}

// The list looks at the folder anew at every showing: files that came since
// the last one, in whatever case they are spelt, count.
TEST_F(RaceListTest, EachShowingSeesTheFilesThatCameSinceTheLast) {
    EXPECT_EQ(ReadRaceButtons(work).highestTurn, 0);
    EXPECT_EQ(RaceKindOf(1), 1);

    test::WriteGenFile(work, 7, kNow, 21);
    Bytes friday(22);
    PutInt16(friday, 1, 4);
    test::WriteFile(work / "friday.dat", friday);
    // The test sets no unpacked flag for race 7, and its turn counts all the same.
    EXPECT_EQ(ReadRaceButtons(work).highestTurn, 21);
    EXPECT_EQ(RaceKindOf(1), 4);
}

TEST_F(RaceListTest, ResultCheckUsesTheGameListsFolderAndTakesOnlyANewerTimestamp) {
    // The blank inside the name must survive while the padding to 80 is trimmed off.
    const fs::path blanks = dir.makeDir("MY TURNS");
    GameSlotRecord record;
    record.ResultFolder = PadText(blanks.string(), 80);
    record.RacePlayed[2] = kRacePlayed;
    test::ResultSpec spec;
    spec.player = 3;
    spec.timestamp = kNow;
    test::WriteFile(blanks / "PLAYER3.RST", test::BuildResult(spec).bytes);

    std::string timestamp = "kept";
    EXPECT_TRUE(FindResultFiles(record, work, timestamp));  // no work data: found, timestamp stays
    EXPECT_EQ(timestamp, "kept");
    // The work data is a day older than the result, so the result's timestamp replaces the
    // caller's text.
    test::WriteGenFile(work, 3, kOld, 11);
    EXPECT_TRUE(FindResultFiles(record, work, timestamp));
    EXPECT_EQ(timestamp, kNow);
    // With equal stamps the result is still found, but the caller's text stays as it was.
    test::WriteGenFile(work, 3, kNow, 12);
    timestamp = "kept";
    EXPECT_TRUE(FindResultFiles(record, work, timestamp));
    EXPECT_EQ(timestamp, "kept");
    // PLAYER3.RST is still in the folder; a race not marked as played is not looked for.
    record.RacePlayed[2] = 0;
    EXPECT_FALSE(FindResultFiles(record, work, timestamp));
}

TEST_F(RaceListTest, MakeTurnCompilesTheRacesOfTheCurrentTurnBetweenTheHooks) {
    for (const int race : {4, 6, 9}) {
        test::RaceFolderFixture fixture;
        fixture.race = race;
        // Race 6 is a day behind the timestamp given to MakeTurns, so it must be passed over
        // without a turn file or a maker run.
        fixture.timestamp = race == 6 ? kOld : kNow;
        fixture.ships = {test::FixtureShip(10 + race, race)};
        fixture.planets = {test::FixturePlanet(20 + race, race)};
        fixture.write(work);
    }
    for (const char* hook : {"PRETURN.BAT", "TURNPROC.BAT"}) test::WriteFile(work / hook, "echo");
    test::WriteFile(program / "bxlturn.exe", "echo");

    // The turn files present at each run: each race's file is written before the maker runs for it.
    std::vector<std::vector<std::string>> turnFilesAtRun;
    recorder.onRun = [&](const ProgramRun&) {
        std::vector<std::string> names;
        // The folder's lock file is no turn, and directory order is unspecified, so the names are
        // filtered and sorted before they are compared.
        for (const auto& entry : fs::directory_iterator(turns))
            if (entry.path().filename() != kFolderLockFileName) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        turnFilesAtRun.push_back(names);
    };
    const std::vector<int> compiled = MakeTurns({program, work, turns, kNow, "Nebula"});
    EXPECT_EQ(compiled, (std::vector<int>{4, 9}));
    for (const int race : {4, 9}) {
        std::string error;
        const auto turn = test::DecodeTurn(test::ReadFile(turns / ("PLAYER" + std::to_string(race) + ".TRN")), &error);
        ASSERT_TRUE(turn.has_value()) << error;
        EXPECT_EQ(turn->race, race);
        EXPECT_EQ(turn->timestamp, kNow);
    }
    EXPECT_FALSE(fs::exists(turns / "PLAYER6.TRN"));
    const fs::path maker = program / "bxlturn.exe";
    // The hooks frame the maker runs. Both folders are passed with a closing slash, and the race
    // follows as its own argument.
    const std::vector<ProgramRun> expected = {
        {"sh", {(work / "PRETURN.BAT").string()}},
        {"sh", {maker.string(), work.string() + "/", turns.string() + "/", "/4"}},
        {"sh", {maker.string(), work.string() + "/", turns.string() + "/", "/9"}},
        {"sh", {(work / "TURNPROC.BAT").string()}},
    };
    EXPECT_EQ(runs, expected);
    // One entry for each of the four runs: nothing yet at PRETURN.BAT, one turn when the maker
    // runs for race 4, two from race 9 on.
    const std::vector<std::vector<std::string>> expectedFiles = {
        {}, {"PLAYER4.TRN"}, {"PLAYER4.TRN", "PLAYER9.TRN"}, {"PLAYER4.TRN", "PLAYER9.TRN"}};
    EXPECT_EQ(turnFilesAtRun, expectedFiles);
    // The session is left at the race compiled last.
    EXPECT_EQ(CurrentSession().race, 9);
    EXPECT_TRUE(warnings.empty());
}

// A race whose compile writes no turn file is named in one warning, with
// the log line that says why, once every race is compiled and before the
// last hook; the other races' turns are written. A message file whose count
// names a message it does not hold is no reason: that race's turn is written.
TEST_F(RaceListTest, MakeTurnSaysWhichRacesGotNoTurnFile) {
    for (const int race : {4, 6, 9}) {
        test::RaceFolderFixture fixture;
        fixture.race = race;
        fixture.timestamp = kNow;
        fixture.ships = {test::FixtureShip(10 + race, race)};
        fixture.messages = {{true, "100000000000", "first"}, {true, "010000000000", "second"}};
        fixture.write(work);
    }
    // Each race is spoilt differently: race 4 gets a count of -1, race 6 loses its second message,
    // and race 9 loses its ship file.
    const auto messageFile = [this](int race) { return work / ("MESS35" + std::to_string(race) + ".DAT"); };
    Bytes negative = test::ReadFile(messageFile(4));
    PutInt16(negative, 1, -1);
    test::WriteFile(messageFile(4), negative);
    const Bytes whole = test::ReadFile(messageFile(6));
    test::WriteFile(messageFile(6), Bytes(whole.begin(), whole.begin() + 635));  // count 2, one message held
    fs::remove(work / "SHIP9.DIS");
    test::WriteFile(work / "TURNPROC.BAT", "echo");
    std::size_t warningsAtHook = 0;
    recorder.onRun = [&](const ProgramRun&) { warningsAtHook = warnings.size(); };

    // The result lists the races that were tried, so 4 and 9 are in it although they end up
    // without a turn file.
    EXPECT_EQ(MakeTurns({program, work, turns, kNow, "Nebula"}), (std::vector<int>{4, 6, 9}));
    // One warning carries both races, with a carriage return between their lines.
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "No turn file was written for race 4: MESS354.DAT is damaged (count -1, holds 2). "
                            "Its log MT4.TXT tells more.\r"
                            "No turn file was written for race 9: SHIP9.DIS is missing. Its log MT9.TXT tells more."});
    EXPECT_EQ(warningsAtHook, 1u);
    EXPECT_FALSE(fs::exists(turns / "PLAYER4.TRN"));
    EXPECT_FALSE(fs::exists(turns / "PLAYER9.TRN"));
    const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER6.TRN"));
    ASSERT_TRUE(turn.has_value());
    ASSERT_EQ(turn->withCode(60).size(), 1u);
    EXPECT_EQ(test::PayloadInt16(turn->withCode(60)[0].payload, 2), 1);
}

// Each way a compile can end without writing the turn names its race, with
// the reason, while the race beside it gets its turn.
TEST_F(RaceListTest, EveryCompileThatWritesNoTurnNamesItsRace) {
    using Spoil = std::function<void(const fs::path& work, const fs::path& turns)>;
    // One way to stop race 4's compile: spoil damages its files, and reason is the text expected
    // just before the pointer to the log.
    struct Row {
        const char* what;
        Spoil spoil;
        const char* reason;
    };
    const Row rows[] = {
        {"no checksum file", [](const fs::path& w, const fs::path&) { fs::remove(w / "CONTRL4.DAT"); },
         "V3.5 Data files not found."},
        {"a ship file missing", [](const fs::path& w, const fs::path&) { fs::remove(w / "SHIP4.DIS"); },
         "SHIP4.DIS is missing."},
        {"a damaged data file",
         [](const fs::path& w, const fs::path&) { test::WriteFile(w / "PDATA4.DAT", Bytes{5, 0}); },
         "PDATA4.DAT is damaged."},
        {"an unreadable data file",
         [](const fs::path& w, const fs::path&) {
             // A folder under the file's name exists but cannot be read as a file, which gives a
             // different reason from a missing one.
             fs::remove(w / "PDATA4.DIS");
             fs::create_directory(w / "PDATA4.DIS");
         },
         "PDATA4.DIS is a folder, not a file."},
        {"a turn file that cannot be written",
         [](const fs::path&, const fs::path& t) { fs::create_directory(t / "PLAYER4.TRN"); },
         "PLAYER4.TRN could not be written."},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        warnings.clear();
        // Each row has folders of its own, so the damage of one cannot reach the next.
        const std::string folder = "row" + std::to_string(++n);
        const fs::path rowWork = dir.makeDir(folder + "/KRWORK1");
        const fs::path rowTurns = dir.makeDir(folder + "/turns");
        for (const int race : {4, 6}) {
            test::RaceFolderFixture fixture;
            fixture.race = race;
            fixture.timestamp = kNow;
            fixture.ships = {test::FixtureShip(10 + race, race)};
            fixture.planets = {test::FixturePlanet(20 + race, race)};
            fixture.write(rowWork);
        }
        // Must follow the fixtures, which write the very files that are damaged here.
        row.spoil(rowWork, rowTurns);

        EXPECT_EQ(MakeTurns({program, rowWork, rowTurns, kNow, "Nebula"}), (std::vector<int>{4, 6}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(warnings[0].starts_with("No turn file was written for race 4: ")) << warnings[0];
        EXPECT_TRUE(warnings[0].ends_with(std::string(row.reason) + " Its log MT4.TXT tells more.")) << warnings[0];
        // Asks for a regular file and not for mere existence, because the last row leaves a folder
        // named PLAYER4.TRN.
        EXPECT_FALSE(fs::is_regular_file(rowTurns / "PLAYER4.TRN"));
        EXPECT_TRUE(fs::is_regular_file(rowTurns / "PLAYER6.TRN"));
    }
}

// Make TRN while a race is loaded (the race list reached meanwhile): the
// loaded race keeps its data files open and writes each record's sum into
// its checksum file as it goes, a file the compile would replace under it.
// Nothing is compiled and no hook runs; a warning names the race. The sums
// the loaded race writes afterwards reach the checksum file on disk, and
// once the race is left, Make TRN compiles it.
TEST_F(RaceListTest, MakeTurnWaitsUntilTheLoadedRaceIsLeft) {
    const test::LoadedUniverse loaded(test::Universe::Small(4));
    const fs::path game = loaded.gameFolder();
    test::RaceFolderFixture status;
    status.race = 4;
    status.timestamp = kNow;
    // Gives race 4 the current timestamp, so that being loaded is the one thing that keeps it from
    // being compiled; the same input succeeds at the end.
    test::WriteFile(game / "GEN4.DAT", status.genFile());
    test::WriteFile(game / "PRETURN.BAT", "echo");
    const fs::path sums = game / "CONTRL4.DAT";
    // Kept to show that the refused call leaves the checksum file as it was, byte for byte.
    const Bytes sumsBefore = test::ReadFile(sums);
    const MakeTurnsInput input{loaded.programFolder(), game, turns, kNow, "Nebula"};

    EXPECT_TRUE(MakeTurns(input).empty());
    EXPECT_EQ(warnings, std::vector<std::string>{RaceStillLoadedText(4, SlotFileWork::MakeTurns)});
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(fs::exists(turns / "PLAYER4.TRN"));
    EXPECT_EQ(test::ReadFile(sums), sumsBefore);
    EXPECT_EQ(CurrentSession().race, 4);

    // The loaded race gives an order on planet 10: its sum is in the file.
    RecordState& records = CurrentRecords();
    const std::int16_t k = CurrentRaceTables().planets[10].PlanetRecordIndex;
    records.CurrentPlanetId = 10;
    ReadPlanet(records, k);
    // The record has to change, or a sum left over from before would pass the check below.
    records.WorkPlanet.Mines = static_cast<std::int16_t>(records.WorkPlanet.Mines + 5);
    WritePlanetRecord(records, k);
    const Bytes written = test::ReadFile(sums);
    // The sum of planet p is a 32-bit word at 4 * p + 1997: for planet 10 that is positions 2037
    // to 2040, so the file must hold at least 2040 bytes.
    ASSERT_GE(written.size(), 4u * 10 + 2000);
    EXPECT_EQ(GetInt32(written, 4 * 10 + 1997), RecordChecksum(records.WorkPlanet));

    // Left, the race is compiled.
    records.slots.closeAll();
    warnings.clear();
    EXPECT_EQ(MakeTurns(input), std::vector<int>{4});
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(fs::exists(turns / "PLAYER4.TRN"));
}

TEST(SkippedTurns, OneLineForEachRace) {
    // The leading "Error:" with its blanks is dropped, and the closing exclamation mark becomes a
    // full stop.
    EXPECT_EQ(SkippedTurnsText({{3, "Error:  V3.5 Data files not found!"}}),
              "No turn file was written for race 3: V3.5 Data files not found. Its log MT3.TXT tells more.");
    // Without a reason the sentence ends after the race number. The lines keep the order given,
    // here 11 before 2.
    EXPECT_EQ(SkippedTurnsText({{11, ""}, {2, "Error:  GEN2.DAT is damaged!"}}),
              "No turn file was written for race 11. Its log MT11.TXT tells more.\r"
              "No turn file was written for race 2: GEN2.DAT is damaged. Its log MT2.TXT tells more.");
}

TEST_F(RaceListTest, MakeTurnWithoutATurnFolderWritesNothing) {
    test::RaceFolderFixture fixture;
    fixture.race = 4;
    fixture.timestamp = kNow;
    fixture.write(work);
    // Race 4 has the current timestamp and would be compiled; without a turn folder the call ends
    // with one warning and an empty list.
    EXPECT_TRUE(MakeTurns({program, work, std::nullopt, kNow, "Nebula"}).empty());
    EXPECT_EQ(warnings, std::vector<std::string>{kNoTurnFolderText});
    EXPECT_TRUE(fs::is_empty(turns));
}

}  // namespace
}  // namespace vk
