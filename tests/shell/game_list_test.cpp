#include "shell/game_list.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <functional>
#include <map>

#include "shell/options.h"
#include "shell/processes.h"
#include "shell/zip_results.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "turns/snooker.h"
#include "turns/unpack.h"
#include "support/result_writer.h"
#include "support/gen_file.h"
#include "support/held_folder.h"
#include "support/leftover_files.h"
#include "support/odd_files.h"
#include "support/run_recorder.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTurn10 = "03-10-200012:00:00";
constexpr const char* kTurn11 = "03-11-200012:00:00";

class RecordingView : public GameListView {
public:
    void ShowRaceColour(int race, RaceTextColour colour) override { colours[race] = colour; }
    void ShowRaceTicked(int race, bool ticked) override { ticks[race] = ticked; }
    void ShowResultDates(const ResultDatesShown& s) override {
        if (s.status) status = *s.status;
        shown = s;
    }
    void ShowFolders(const std::string& r, const std::string& t) override { folders = {r, t}; }
    void ShowMessage(const std::string& text, const std::string& title) override { messages.push_back(text); }

    std::map<int, RaceTextColour> colours;
    std::map<int, bool> ticks;
    std::string status;
    ResultDatesShown shown;
    std::pair<std::string, std::string> folders;
    std::vector<std::string> messages;
};

Bytes ResultBytes(int race, const std::string& stamp, int turn) {
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = static_cast<std::int16_t>(race);
    spec.timestamp = stamp;
    spec.turnNumber = static_cast<std::int16_t>(turn);
    return test::BuildResult(spec).bytes;
}

// A zip archive at `path` holding the entries in their order.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, Bytes>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

void WriteZippedResult(const fs::path& path, const Bytes& result) { WriteZip(path, {{path.filename().string(), result}}); }

class GameListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Session& s = CurrentSession();
        s = Session{};
        CurrentSlotRecord() = GameSlotRecord{};
        s.programFolder = dir.makeDir("program");
        ASSERT_FALSE(list.InitGameSlots().has_value());
        work = s.programFolder / "KRWORK1";
    }
    void TearDown() override {
        CurrentSession() = Session{};
    }

    // Slot 1 with the given folders and races played.
    void setUpSlot(const std::string& resultFolder, const std::string& turnFolder, std::initializer_list<int> races) {
        GameSlotRecord record = DefaultSlotRecord(1);
        record.ResultFolder = PadText(resultFolder, 80);
        record.TurnFolder = PadText(turnFolder, 80);
        for (int race : races) record.RacePlayed[static_cast<std::size_t>(race - 1)] = kRacePlayed;
        ASSERT_TRUE(WriteSlotRecord(CurrentSession().programFolder, 1, record));
    }

    test::TempDir dir;
    fs::path results = dir.makeDir("results"), turns = dir.makeDir("turns"), work;
    RecordingView view;
    GameList list{view};
    test::RunRecorder recorder;
    std::vector<std::string>& warnings = recorder.warnings;
    std::vector<int>& sounds = recorder.sounds;
    std::vector<ProgramRun>& runs = recorder.runs;
};

// A slot name holding a control character (as a paste may bring) is refused:
// the slot keeps its name; the ticks are saved all the same.
TEST_F(GameListTest, ANameWithAControlCharacterIsRefused) {
    setUpSlot(results.string(), turns.string(), {3});
    list.SelectSlot(1);
    std::array<bool, kSlotRaceCount> ticks{};
    ASSERT_TRUE(list.SaveSlotRecord(1, "Nebula", ticks));
    ticks[4] = true;
    for (const char* pasted : {"Neb\tula", "Neb\r\nula", "\x01"}) {
        EXPECT_TRUE(list.SaveSlotRecord(1, pasted, ticks));
        const GameSlotRecord saved = ReadSlotRecord(CurrentSession().programFolder, 1);
        EXPECT_EQ(saved.GameName, PadText("Nebula", kSlotNameLength)) << pasted;
        EXPECT_TRUE(saved.plays(5));
    }
}

// A slot table that stands in the program folder but cannot be read is
// never replaced by one holding only the slot saved: saving is refused with
// a warning that names it, and nothing anywhere changes.
TEST_F(GameListTest, AnUnreadableSlotTableIsNeverReplaced) {
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    list.SelectSlot(1);
    const fs::path table = CurrentSession().programFolder / "GAMESTAT.DAT";
    const Bytes pristine = test::ReadFile(table);
    for (const test::Odd odd : test::kOddsAndUnreadable) {
        if (odd == test::Odd::Empty) continue;  // a readable table, if an empty one
        SCOPED_TRACE(test::OddName(odd));
        fs::remove_all(table);
        test::WriteFile(table, pristine);
        ASSERT_TRUE(test::PutOdd(table, odd));
        warnings.clear();
        test::RunWithOddForm(odd, dir.path(), [&] {
            const auto before = test::SnapshotEntries(dir.path());
            std::array<bool, kSlotRaceCount> ticks{};
            ticks[4] = true;
            EXPECT_FALSE(list.SaveSlotRecord(1, "Renamed", ticks));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("GAMESTAT.DAT"), std::string::npos) << warnings[0];
            const auto problem = list.InitGameSlots();
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find("GAMESTAT.DAT"), std::string::npos) << *problem;
            EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        });
        fs::remove_all(table);
    }
}

// A status file GEN<n>.DAT that stands there but cannot be read says nothing
// of the turn its race's files belong to: the unpack run names it, removes
// none of the race's files and does not unpack its result.
TEST_F(GameListTest, AnUnreadableStatusFileKeepsItsRaceWhole) {
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteGenFile(work, 3, kTurn10, 10);
    for (const char* stem : {"SHIP", "PDATA", "BDATA", "MDATA"}) test::WriteFile(work / (stem + std::string("3.DAT")), "old");
    WriteUnpackedFlag(work, kSlotRaceCount, 0);  // INIT.TMP holds every race's flag
    WriteUnpackedFlag(work, 3, 1);
    test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    test::WriteFile(turns / "PLAYER3.TRN", "turn");
    const fs::path pristine = dir.path() / "pristine";
    fs::copy(work, pristine);
    for (const test::Odd odd : test::kOddsAndUnreadable) {
        if (odd == test::Odd::Empty) continue;  // a readable status file of turn 0
        SCOPED_TRACE(test::OddName(odd));
        fs::remove_all(work);
        fs::copy(pristine, work);
        ASSERT_TRUE(test::PutOdd(GenFilePath(work, 3), odd));
        warnings.clear();
        test::RunWithOddForm(odd, dir.path(), [&] {
            list.SelectSlot(1);  // the authenticity entry of the new results is made here
            const auto before = test::SnapshotEntries(dir.path());
            list.UnpackRun();
            ASSERT_FALSE(warnings.empty());
            EXPECT_NE(warnings[0].find("GEN3.DAT"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("race 3 are kept"), std::string::npos) << warnings[0];
            EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        });
    }
}

// RN.DAT that stands there but cannot be read: which race names to keep is
// unknown, so the run unpacks nothing and removes nothing.
TEST_F(GameListTest, AnUnreadableRaceNamesSwitchUnpacksNothing) {
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteGenFile(work, 3, kTurn10, 10);
    test::WriteFile(work / "SHIP3.DAT", "old");
    WriteUnpackedFlag(work, kSlotRaceCount, 0);
    test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    for (const test::Odd odd : test::kOddsAndUnreadable) {
        if (odd == test::Odd::Empty) continue;  // no switch: names are taken
        SCOPED_TRACE(test::OddName(odd));
        ASSERT_TRUE(test::PutOdd(work / "RN.DAT", odd));
        warnings.clear();
        test::RunWithOddForm(odd, dir.path(), [&] {
            list.SelectSlot(1);
            const auto before = test::SnapshotEntries(dir.path());
            list.UnpackRun();
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("RN.DAT"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("Nothing was unpacked"), std::string::npos) << warnings[0];
            EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
        });
        fs::remove_all(work / "RN.DAT");
    }
}

TEST_F(GameListTest, TheRaceNamesSwitchDecidesWhetherTheUnpackReplacesRaceNm) {
    setUpSlot(results.string(), turns.string(), {3});
    const std::string oldNames(20, 'x');
    CurrentUnpackState() = UnpackState{};
    for (const std::int16_t value : {0, 1}) {  // 0 keeps the race names
        SCOPED_TRACE(value);
        test::WriteGenFile(work, 3, kTurn10, 10);
        test::WriteFile(work / "RACE.NM", oldNames);
        ASSERT_TRUE(WriteRaceNamesSwitch(work, value));
        test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
        list.SelectSlot(1);
        list.UnpackRun();
        std::string stamp;
        std::int16_t turn = 0;
        ReadSlotGenInfo(work, 3, stamp, turn);
        ASSERT_EQ(turn, 11) << "unpacked";
        EXPECT_EQ(test::ReadFile(work / "RACE.NM") == Bytes(oldNames.begin(), oldNames.end()), value == 0);
    }
}

TEST_F(GameListTest, ASlotWithResultsOfSeveralRacesIsScannedDatedAndUnpackedBetweenTheHooks) {
    setUpSlot(results.string(), turns.string(), {3, 5, 7, 9});
    // Work data of turn 10 for races 3 and 7; race 4 unpacked but not played.
    for (int race : {3, 4, 7}) {
        test::WriteGenFile(work, race, kTurn10, 10);
        test::WriteFile(work / ("SHIP" + std::to_string(race) + ".DAT"), "old");
        WriteUnpackedFlag(work, race, 1);
    }
    test::WriteFile(work / "PREF3.DAT", "kept");
    // Turn 11 results: race 3 zipped, race 5 plain, race 7 of the old turn, race 9 damaged.
    WriteZippedResult(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    test::WriteFile(results / "PLAYER5.RST", ResultBytes(5, kTurn11, 11));
    test::WriteFile(results / "PLAYER7.RST", ResultBytes(7, kTurn10, 10));
    test::ResultSpec damagedSpec = test::FullResultSpec(3, 2, 1, 1, 1);
    damagedSpec.player = 9;
    damagedSpec.timestamp = kTurn11;
    damagedSpec.turnNumber = 11;
    const Bytes damaged = test::Damaged(test::BuildResult(damagedSpec), test::Damage::PlanetSum);
    test::WriteFile(results / "PLAYER9.RST", damaged);
    for (int race : {3, 4, 9}) test::WriteFile(turns / ("PLAYER" + std::to_string(race) + ".TRN"), "turn");
    for (const char* hook : {"UNPROC1.BAT", "UNPROC2.BAT"}) test::WriteFile(work / hook, "echo");
    for (const char* hook : {"RZPROC.BAT", "RZPROC.EXE"}) test::WriteFile(CurrentSession().programFolder / hook, "echo");

    list.SelectSlot(1);
    EXPECT_EQ(view.status, "NEW RST File(s) Found");
    EXPECT_EQ(CurrentSession().resultTimestamp, kTurn11);
    EXPECT_FALSE(IsZipFile(results / "PLAYER3.RST"));  // extracted by the scan
    EXPECT_TRUE(view.shown.playVisible);
    EXPECT_TRUE(view.shown.lampVisible);
    EXPECT_EQ(view.shown.date, "03-11-2000");
    EXPECT_EQ(view.shown.time, "12:00:00");
    EXPECT_EQ(view.colours[3], RaceTextColour::Green);
    EXPECT_EQ(view.colours[4], RaceTextColour::Black);
    EXPECT_EQ(view.colours[6], RaceTextColour::Grey);
    EXPECT_TRUE(view.ticks[9]);
    EXPECT_FALSE(view.ticks[4]);

    const auto workBefore = test::SnapshotFolder(work);
    list.UnpackRun();

    EXPECT_EQ(sounds, std::vector<int>{4});
    const ProgramRun expectedRuns[] = {
        {"sh", {(work / "UNPROC1.BAT").string()}},
        {"sh", {(CurrentSession().programFolder / "RZPROC.BAT").string()}},
        {"sh", {(CurrentSession().programFolder / "RZPROC.EXE").string(), work.string() + "/"}},
        {"sh", {(work / "UNPROC2.BAT").string()}},
    };
    ASSERT_EQ(runs.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(runs[i], expectedRuns[i]) << i;

    // Races 3 and 5 carry turn 11; the turn-10 work files of 4 and 7 are gone.
    for (int race : {3, 5}) {
        std::string stamp;
        std::int16_t turn = 0;
        ReadSlotGenInfo(work, race, stamp, turn);
        EXPECT_EQ(stamp, kTurn11) << race;
        EXPECT_EQ(turn, 11) << race;
        EXPECT_FALSE(fs::exists(results / ("PLAYER" + std::to_string(race) + ".RST"))) << race;
    }
    for (int race : {4, 7}) EXPECT_FALSE(fs::exists(GenFilePath(work, race))) << race;
    EXPECT_EQ(ReadUnpackedFlags(work), (UnpackedFlags{0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
    // The old and the damaged results stay as they were; the damaged race gets no work file.
    EXPECT_EQ(test::ReadFile(results / "PLAYER7.RST"), ResultBytes(7, kTurn10, 10));
    EXPECT_EQ(test::ReadFile(results / "PLAYER9.RST"), damaged);
    const auto workAfter = test::SnapshotFolder(work);
    for (const auto& [name, bytes] : workAfter) {
        EXPECT_EQ(name.find('9'), std::string::npos) << name;
        const bool touched = name.find('3') != std::string::npos || name.find('5') != std::string::npos ||
                             name == "INIT.TMP" || name == "RACE.NM";
        if (!touched) {
            EXPECT_EQ(bytes, workBefore.at(name)) << name;
        }
    }
    EXPECT_EQ(workAfter.at("PREF3.DAT"), workBefore.at("PREF3.DAT"));
    // Turn files of the races given to the unpacker go, whatever its outcome.
    EXPECT_FALSE(fs::exists(turns / "PLAYER3.TRN"));
    EXPECT_FALSE(fs::exists(turns / "PLAYER9.TRN"));
    EXPECT_TRUE(fs::exists(turns / "PLAYER4.TRN"));
    SnookerValueSet values{};
    EXPECT_EQ(FindSnookerEntry(CurrentSession().programFolder, kTurn11, values), SnookerFind::Found);
    EXPECT_EQ(view.status, "RST file(s)date are current");
    EXPECT_TRUE(view.messages.empty());
}

// The temporaries that killed runs left in the result folder go with the
// next scan; nothing else there is touched.
TEST_F(GameListTest, AScanClearsWhatKilledRunsLeftInTheResultFolder) {
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    const test::PlantedLeftovers planted = test::PlantLeftovers(results, /*ownTemporary=*/true);
    list.SelectSlot(1);
    EXPECT_EQ(test::PlantedEntriesNow(results, planted), planted.staying);
    EXPECT_EQ(view.colours[3], RaceTextColour::Green);
}

// An extraction killed while it writes its second file leaves its staged
// files; the next scan clears them away and extracts the archive whole.
TEST_F(GameListTest, AScanAfterAKilledExtractionLeavesOnlyTheExtractedFiles) {
    setUpSlot(results.string(), turns.string(), {3});
    const Bytes result = ResultBytes(3, kTurn11, 11);
    const Bytes pad(result.size() + 4096, 7);
    WriteZip(results / "PLAYER3.RST", {{"PLAYER3.RST", result}, {"PLAYER4.RST", pad}});
    const pid_t killed = test::RunKilledInAWrite(result.size(), [&] { ExtractZipResult(results / "PLAYER3.RST", results); });
    ASSERT_EQ(test::TemporariesOf(results, killed).size(), 2u) << "the extraction was not killed in its second file";
    ASSERT_TRUE(IsZipFile(results / "PLAYER3.RST"));

    list.SelectSlot(1);
    EXPECT_TRUE(view.messages.empty());
    const auto now = test::SnapshotFolder(results);
    EXPECT_EQ(now, (std::map<std::string, Bytes>{{"PLAYER3.RST", result}, {"PLAYER4.RST", pad}}));
}

// A zipped result whose folder is the program folder or the work folder,
// where the hooks, the settings and the tables live: only the result comes
// out of the archive, so no hook of the archive runs at Unpack and no file
// of the program is replaced. The scan shows no window for what was left;
// the unpack log names it, and the archive keeps it.
TEST_F(GameListTest, AZippedResultBringsNoHookSettingsOrTableFile) {
    const char* const hostile[] = {"RZPROC.BAT", "RZPROC.EXE", "UNPROC1.BAT", "UNPROC2.BAT", "vorkand.ini",
                                   "GAMESTAT.DAT", "SNOOKER.DAT", "HULLSPEC.DAT"};
    const Bytes owned{'e', 'c', 'h', 'o', ' ', 'o', 'w', 'n', 'e', 'd'};
    int windowsShown = 0;
    const UnpackWindowHooks previous = SetUnpackWindowHooks({[&] { ++windowsShown; }, {}});
    for (const fs::path& folder : {CurrentSession().programFolder, work}) {
        SCOPED_TRACE(folder.string());
        fs::create_directories(folder);
        setUpSlot(folder.string(), turns.string(), {3});
        std::vector<std::pair<std::string, Bytes>> entries{{"PLAYER3.RST", ResultBytes(3, kTurn11, 11)}};
        for (const char* name : hostile) entries.emplace_back(name, owned);
        WriteZip(folder / "PLAYER3.RST", entries);
        CurrentUnpackState().log = UnpackLogLines{};
        windowsShown = 0;
        runs.clear();

        list.SelectSlot(1);
        EXPECT_TRUE(view.messages.empty());
        EXPECT_EQ(windowsShown, 0);
        const std::string log = CurrentUnpackState().log.text();
        EXPECT_NE(log.find("PLAYER3.RST was zipped with more than results:"), std::string::npos) << log;
        EXPECT_NE(log.find("not taken: RZPROC.BAT"), std::string::npos) << log;
        EXPECT_TRUE(IsZipFile(folder / "temp3.zip"));
        list.UnpackRun();
        EXPECT_TRUE(runs.empty()) << runs.front().program << " ran";
        for (const char* name : hostile) EXPECT_NE(test::ReadFile(folder / name), owned) << name;
        std::string stamp;
        std::int16_t turn = 0;
        ReadSlotGenInfo(work, 3, stamp, turn);
        EXPECT_EQ(turn, 11);
        EXPECT_FALSE(fs::exists(folder / "PLAYER3.RST"));
    }
    SetUnpackWindowHooks(previous);
}

// What a zipped result held besides its result is named in the unpack
// run's one warning, whether the archive was extracted by an earlier scan
// or by the run's own; a name longer than a log line whole. The next run
// names it no more.
TEST_F(GameListTest, TheUnpackWarningNamesWhatAZippedResultHeldBesides) {
    struct Case {
        const char* what;
        bool scannedBefore;  // extracted as the slot was chosen, else by the run
        std::vector<std::string> others;
    };
    const std::string longName = "folder/" + std::string(70, 'n') + ".txt";
    const Case cases[] = {
        {"extracted by an earlier scan", true, {"readme.txt", "notes/"}},
        {"extracted by the run's own scan", false, {"readme.txt"}},
        {"a name longer than a log line", true, {longName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(results);
        fs::create_directories(results);
        setUpSlot(results.string(), turns.string(), {3});
        std::vector<std::pair<std::string, Bytes>> entries{{"PLAYER3.RST", ResultBytes(3, kTurn11, 11)}};
        for (const std::string& name : c.others) entries.emplace_back(name, Bytes{'x'});
        if (c.scannedBefore) WriteZip(results / "PLAYER3.RST", entries);
        list.SelectSlot(1);
        if (!c.scannedBefore) WriteZip(results / "PLAYER3.RST", entries);
        warnings.clear();
        list.UnpackRun();
        ASSERT_EQ(warnings.size(), 1u);
        const std::string& warning = warnings.front();
        EXPECT_NE(warning.find("PLAYER3.RST was zipped with more than results:"), std::string::npos) << warning;
        for (const std::string& name : c.others)
            EXPECT_NE(warning.find("\r  not taken: " + name), std::string::npos) << warning;
        EXPECT_NE(warning.find("kept as temp3.zip"), std::string::npos) << warning;

        warnings.clear();
        list.UnpackRun();
        for (const std::string& later : warnings) EXPECT_EQ(later.find("zipped"), std::string::npos) << later;
    }
}

TEST_F(GameListTest, DateCheckOutcomes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> results;  // race, stamp (turn 11)
        std::vector<std::pair<int, const char*>> work;
        std::initializer_list<int> played;
        std::string status;
        std::string timestamp;
    };
    const Case cases[] = {
        {"stale results", {{3, kTurn10}}, {{3, kTurn11}}, {3}, "Stale RST files(s) found", kTurn11},
        {"results only", {{2, kTurn11}, {7, kTurn11}}, {}, {2, 7}, "RST File(s) Found", kTurn11},
        {"work only", {}, {{4, kTurn10}}, {4}, "No new RST file(s) found", kTurn10},
        {"nothing ticked", {}, {{4, kTurn10}}, {}, "No Race(s) Selected", kTurn10},
        {"a result of another race number", {{5, kTurn11}}, {}, {6}, "Nothing usable found", "before"},
        {"a result of a race not played", {{5, kTurn11}}, {}, {6}, "Nothing usable found", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(results)) fs::remove(e.path());
        for (const auto& e : fs::directory_iterator(work)) fs::remove(e.path());
        setUpSlot(results.string(), turns.string(), c.played);
        for (const auto& [race, stamp] : c.results) {
            const int number = std::string(c.what).find("race number") != std::string::npos ? race + 1 : race;
            test::WriteFile(results / ("PLAYER" + std::to_string(number) + ".RST"), ResultBytes(race, stamp, 11));
        }
        for (const auto& [race, stamp] : c.work) test::WriteGenFile(work, race, stamp, 10);
        CurrentSession().resultTimestamp = "before";
        list.SelectSlot(1);
        EXPECT_EQ(view.status, c.status);
        EXPECT_EQ(CurrentSession().resultTimestamp, c.timestamp);
    }
}

TEST_F(GameListTest, FailuresKeepTheSlotsFoldersAndAreShownOnce) {
    const std::string missing = (dir / "not-there").string();
    setUpSlot(missing, turns.string(), {3});
    list.SelectSlot(1);
    list.Rescan();
    list.Rescan();
    EXPECT_EQ(view.messages, std::vector<std::string>{"ERROR 76: That path doesn't exist."});
    EXPECT_EQ(Trim(list.record().ResultFolder), missing);
    EXPECT_EQ(Trim(list.record().TurnFolder), turns.string());

    // A zipped result that cannot be extracted stays, with one message.
    ASSERT_TRUE(list.SetResultFolder(results.string()));
    test::WriteFile(results / "PLAYER3.RST", "PK broken");
    list.Rescan();
    list.Rescan();
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_NE(view.messages[1].find("could not be extracted"), std::string::npos);
    EXPECT_EQ(test::ReadFile(results / "PLAYER3.RST").size(), 9u);

    // A folder longer than the field is refused, the old one kept.
    EXPECT_FALSE(list.SetTurnFolder(std::string(81, 'x')));
    EXPECT_EQ(view.messages.size(), 3u);
    EXPECT_EQ(Trim(list.record().TurnFolder), turns.string());
}

TEST_F(GameListTest, AnUndecidedDateCheckOrABlankFolderRemovesAndWritesNothing) {
    // Work data whose stamp cannot be compared with the result's.
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteGenFile(work, 3, "03/11/200012.00.00", 11);
    test::WriteFile(results / "PLAYER3.RST", ResultBytes(3, kTurn11, 11));
    test::WriteFile(turns / "PLAYER3.TRN", "turn");
    CurrentSession().resultTimestamp = "01-01-199900:00:00";  // left from another slot
    list.SelectSlot(1);
    const auto before = test::SnapshotFolder(dir.path());
    list.UnpackRun();
    EXPECT_EQ(test::SnapshotFolder(dir.path()), before);

    // A blank result folder: nothing looked for or unpacked in the root.
    setUpSlot("", "", {3});
    list.SelectSlot(1);
    list.UnpackRun();
    EXPECT_EQ(view.colours[3], RaceTextColour::Black);
    EXPECT_TRUE(fs::exists(turns / "PLAYER3.TRN"));
}

// An unpack while a race is loaded (the game list reached meanwhile) would
// replace the race's data files under it, files it keeps open and writes
// into. Nothing runs, neither hook nor sound; a warning names the race, and
// its files and the result stay as they were. Once the race is left, the
// unpack runs.
TEST_F(GameListTest, UnpackWaitsUntilTheLoadedRaceIsLeft) {
    const test::LoadedUniverse loaded(test::Universe::Small(3));
    const fs::path game = loaded.gameFolder();
    ASSERT_FALSE(list.InitGameSlots().has_value());
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteGenFile(game, 3, kTurn10, 10);
    test::WriteFile(game / "UNPROC1.BAT", "echo");
    const Bytes result = ResultBytes(3, kTurn11, 11);
    test::WriteFile(results / "PLAYER3.RST", result);
    list.SelectSlot(1);
    const auto before = test::SnapshotFolder(game);

    list.UnpackRun();
    EXPECT_EQ(warnings, std::vector<std::string>{RaceStillLoadedText(3, SlotFileWork::Unpack)});
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(test::ChangedFiles(before, test::SnapshotFolder(game)), std::vector<std::string>{});
    EXPECT_TRUE(test::ReadFile(results / "PLAYER3.RST") == result) << "the result unpacked";

    CurrentRecords().slots.closeAll();
    warnings.clear();
    list.UnpackRun();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    std::string stamp;
    std::int16_t turn = 0;
    ReadSlotGenInfo(game, 3, stamp, turn);
    EXPECT_EQ(turn, 11) << "unpacked";
}

// A work folder another run holds through the wait (another copy of the
// program with the race open, an unpack of turnkit): the scan names it as
// busy, the unpack names it and unpacks nothing, the clear deletes nothing.
TEST_F(GameListTest, AFolderAnotherRunHoldsIsNamedAndNothingIsActedOn) {
    setUpSlot(results.string(), turns.string(), {3});
    test::WriteGenFile(work, 3, kTurn10, 10);
    const Bytes result = ResultBytes(3, kTurn11, 11);
    test::WriteFile(results / "PLAYER3.RST", result);
    list.SelectSlot(1);
    const auto before = test::SnapshotEntries(dir.path());
    const test::ShortFolderLockWait shortWait;
    const test::FolderHeldElsewhere held(work);
    view.messages.clear();

    list.ScanResultFiles();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find(FolderBusyMessage(work)), std::string::npos) << view.messages[0];
    list.UnpackRun();
    list.ClearSlot();
    const std::vector<std::string> expected = {FolderBusyMessage(work) + " Nothing was unpacked.",
                                               FolderBusyMessage(work) + " Nothing was deleted."};
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(test::SnapshotEntries(dir.path()), before);
}

TEST_F(GameListTest, LocalUniverseCheck) {
    GameSlotRecord record = DefaultSlotRecord(1);
    record.ResultFolder = PadText(results.string(), 80);
    record.LocalGameFlag = kLocalGame;
    ASSERT_TRUE(WriteSlotRecord(CurrentSession().programFolder, 1, record));
    list.SelectSlot(1);
    EXPECT_EQ(list.record().LocalGameFlag, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], kLocalUniverseMissingText);

    for (const char* name : {"BDATA.HST", "ship.hst", "PDATA.HST"}) test::WriteFile(results / name, "x");
    ASSERT_TRUE(WriteSlotRecord(CurrentSession().programFolder, 1, record));
    list.SelectSlot(1);
    EXPECT_EQ(list.record().LocalGameFlag, kLocalGame);
    EXPECT_EQ(list.record().TurnFolder, list.record().ResultFolder);
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace vk
