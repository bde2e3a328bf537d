/*
 * Checks the store's specification tables: how fixed-size records decode and encode, in which
 * folder each file is looked for, what short or missing files leave behind, and what the start-up
 * sum accepts. Most tests follow one path: a standard set of files is changed in memory, written
 * to the program or game folder, loaded, and compared with that same set. The loaders work on
 * global tables, session and settings, so the fixture saves or empties these around each test.
 * Within a test the order of calls matters, since later loads run over what earlier ones left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store/fatal.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

using test::SpecFileSet;
namespace fs = std::filesystem;

// A record image whose int16 field at offset k holds 1000 + k, and whose
// name field holds a known text.
Bytes NumberedRecord(std::size_t size, std::size_t nameLength, std::string_view name) {
    // Put positions count from 1 while offsets count from 0, hence k + 1. The loop bound keeps the
    // last pair inside the image: size 30 with a 20-byte name fills offsets 20 to 28 with 1020 to
    // 1028.
    Bytes b(size, 0);
    PutText(b, 1, nameLength, name);
    for (std::size_t k = nameLength; k + 2 <= size; k += 2) PutInt16(b, k + 1, static_cast<std::int32_t>(1000 + k));
    return b;
}

// No two number fields hold the same value, so two swapped fields fail here even if decoding and
// encoding swap them alike. Encoding back must give the whole image, name padding included.
TEST(SpecRecords, HullFieldsAtTheirOffsets) {
    const Bytes b = NumberedRecord(HullSpec::kSize, 30, "Little Hull");
    const auto h = DecodeHullSpec(b);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Name, PadText("Little Hull", 30));
    const std::vector<std::pair<std::int16_t, int>> fields{
        {h->PictureNumber, 30}, {h->Reserved, 32}, {h->Tritanium, 34}, {h->Duranium, 36},
        {h->Molybdenum, 38},    {h->FuelTank, 40}, {h->Crew, 42},      {h->EngineCount, 44},
        {h->Mass, 46},          {h->TechLevel, 48}, {h->Cargo, 50},    {h->FighterBays, 52},
        {h->TorpedoLaunchers, 54}, {h->BeamCount, 56}, {h->Cost, 58}};
    for (const auto& [value, offset] : fields) EXPECT_EQ(value, 1000 + offset) << "offset " << offset;
    EXPECT_EQ(EncodeHullSpec(*h), b);
}

TEST(SpecRecords, EngineFieldsWithFuelUseByWarp) {
    // Only the first 30 bytes are numbered, because the fuel figures behind them are 32-bit and
    // would be garbled by int16 values.
    Bytes b = NumberedRecord(30, 20, "Drive");
    b.resize(EngineSpec::kSize, 0);
    // Values above 32767 show that all four bytes are read. Warp 1 starts at position 31 and warp
    // 9 at 63, so the last figure ends at byte 66.
    for (int warp = 1; warp <= 9; ++warp) PutInt32(b, 31 + (warp - 1) * 4, 70000 + warp);
    const auto e = DecodeEngineSpec(b);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, PadText("Drive", 20));
    EXPECT_EQ(e->Cost, 1020);
    EXPECT_EQ(e->Tritanium, 1022);
    EXPECT_EQ(e->Duranium, 1024);
    EXPECT_EQ(e->Molybdenum, 1026);
    EXPECT_EQ(e->TechLevel, 1028);
    for (int warp = 1; warp <= 9; ++warp) EXPECT_EQ(e->FuelUse[warp - 1], 70000 + warp);
    EXPECT_EQ(EncodeEngineSpec(*e), b);
}

// The two layouts look alike but part after the first cost: a torpedo has a launcher cost at 22,
// which moves its minerals two bytes further than a beam's. One expected list per record catches a
// layout used for the other.
TEST(SpecRecords, BeamAndTorpedoFieldsAtTheirOffsets) {
    const Bytes beamBytes = NumberedRecord(BeamSpec::kSize, 20, "Laser");
    const auto beam = DecodeBeamSpec(beamBytes);
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->Name, PadText("Laser", 20));
    EXPECT_EQ((std::vector<int>{beam->Cost, beam->Tritanium, beam->Duranium, beam->Molybdenum, beam->Mass,
                                beam->TechLevel, beam->KillPower, beam->DamagePower}),
              (std::vector<int>{1020, 1022, 1024, 1026, 1028, 1030, 1032, 1034}));
    EXPECT_EQ(EncodeBeamSpec(*beam), beamBytes);

    const Bytes torpBytes = NumberedRecord(TorpedoSpec::kSize, 20, "Mark 1");
    const auto torp = DecodeTorpedoSpec(torpBytes);
    ASSERT_TRUE(torp);
    EXPECT_EQ((std::vector<int>{torp->TorpedoCost, torp->LauncherCost, torp->Tritanium, torp->Duranium,
                                torp->Molybdenum, torp->LauncherMass, torp->TechLevel, torp->KillPower,
                                torp->DamagePower}),
              (std::vector<int>{1020, 1022, 1024, 1026, 1028, 1030, 1032, 1034, 1036}));
    EXPECT_EQ(EncodeTorpedoSpec(*torp), torpBytes);
}

TEST(SpecRecords, ShortRecordDecodesToNothing) {
    // A hull record takes 60 bytes, so 59 is the closest miss. The beam and torpedo spans are
    // likewise one byte short of 36 and 38, and the engine gets an empty span.
    const Bytes b(59, 0);
    EXPECT_FALSE(DecodeHullSpec(b));
    EXPECT_FALSE(DecodeEngineSpec(std::span(b).first(0)));
    EXPECT_FALSE(DecodeBeamSpec(std::span(b).first(35)));
    EXPECT_FALSE(DecodeTorpedoSpec(std::span(b).first(37)));
}

// Program and game folder with warnings and sounds captured.
class SpecFolderTest : public ::testing::Test {
protected:
    // The game folder stands first in the pair, which is the order of the look-up. The old hooks,
    // session and settings are kept before anything is replaced, so that TearDown can put them
    // back.
    void SetUp() override {
        programFolder = dir.makeDir("prog");
        gameFolder = dir.makeDir("prog/KRWORK1");
        folders = {gameFolder, programFolder};
        previousHooks = SetNotifyHooks(NotifyHooks{
            [this](const std::string& text) { warnings.push_back(text); }, {}, {},
            [this](int slot) { sounds.push_back(slot); }});
        savedSession = CurrentSession();
        CurrentSession().programFolder = programFolder;
        CurrentSession().gameFolder = gameFolder;
        savedSettings = ProgramSettings();
        // Tables from an earlier test would hide a load that did nothing, so each test starts with
        // empty ones.
        CurrentSpecTables() = SpecTables{};
    }
    // The captured hooks hold a pointer to this fixture and must be gone before it is destroyed.
    void TearDown() override {
        SetNotifyHooks(previousHooks);
        CurrentSession() = savedSession;
        ProgramSettings() = savedSettings;
        CurrentSpecTables() = SpecTables{};
    }

    test::TempDir dir;
    fs::path programFolder, gameFolder;
    SpecFolders folders;
    SpecFileSet files = SpecFileSet::Standard();
    std::vector<std::string> warnings;
    std::vector<int> sounds;

private:
    NotifyHooks previousHooks;
    Session savedSession;
    Settings savedSettings;
};

// --- look-up order and overrides ----------------------------------------------

using SpecLoadTest = SpecFolderTest;

// Hulls read from the program folder get four changes after the read: new names for 65 and 88, new
// pictures for 104 and 105. The other tables must come through as written, and entry 0 stays empty
// because records count from 1.
TEST_F(SpecLoadTest, ProgramFolderTablesGetTheHullOverrides) {
    files.writeAll(programFolder);
    SpecTables t;
    LoadAllSpecTables(t, folders);
    EXPECT_TRUE(warnings.empty());

    SpecFileSet expected = files;
    expected.hulls[88].Name = PadText("GUARDIAN CLASS DESTROYER", 30);
    expected.hulls[65].Name = PadText("TOPAZ CLASS GUNBOAT", 30);
    expected.hulls[104].PictureNumber = 152;
    expected.hulls[105].PictureNumber = 153;
    EXPECT_EQ(t.HullSpecTable, expected.hulls);
    EXPECT_EQ(t.EngineSpecTable, files.engines);
    EXPECT_EQ(t.BeamSpecTable, files.beams);
    EXPECT_EQ(t.TorpedoSpecTable, files.torpedoes);
    EXPECT_EQ(t.HullSpecTable[0], HullSpec{});
}

TEST_F(SpecLoadTest, GameFolderFilesWinAndKeepTheirHulls) {
    files.writeAll(programFolder);
    SpecFileSet own = files;
    // The changed hulls are among those the overrides touch, so an override applied by mistake
    // would show in the comparison below.
    own.hulls[65].Name = PadText("OWN SIXTY-FIVE", 30);
    own.hulls[104].PictureNumber = 7;
    own.beams[3].KillPower = 99;
    // The game folder spells its names in lower case.
    test::WriteFile(gameFolder / "hullspec.dat", own.hullFile());
    test::WriteFile(gameFolder / "beamspec.dat", own.beamFile());

    SpecTables t;
    const SpecLoad hulls = ReadHullTable(t, folders);
    EXPECT_TRUE(hulls.found);
    EXPECT_TRUE(hulls.fromGameFolder);
    EXPECT_EQ(t.HullSpecTable, own.hulls);  // no overrides at all
    EXPECT_EQ(ReadBeamTable(t, folders).fromGameFolder, true);
    EXPECT_EQ(t.BeamSpecTable[3].KillPower, 99);
    // The look-up goes file by file: with hulls and beams in the game folder, the engines still
    // come from the program folder.
    const SpecLoad engines = ReadEngineTable(t, folders);
    EXPECT_TRUE(engines.found);
    EXPECT_FALSE(engines.fromGameFolder);
    EXPECT_EQ(t.EngineSpecTable, files.engines);
}

TEST_F(SpecLoadTest, MissingFilesLeaveEmptyTablesSilently) {
    SpecTables t;
    // A load without a file must still clear the table, or the hulls of one game would show up in
    // the next.
    t.HullSpecTable[5].Cost = 77;  // from an earlier game
    LoadAllSpecTables(t, folders);
    EXPECT_EQ(t.HullSpecTable, SpecTables{}.HullSpecTable);
    EXPECT_EQ(t.EngineSpecTable, SpecTables{}.EngineSpecTable);
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(ReadRaceNameTable(t, folders).found);
}

TEST_F(SpecLoadTest, ShortFileKeepsWholeRecordsAndWarns) {
    files.writeSpecFiles(gameFolder);
    // This leaves 40 whole records and 17 bytes of the 41st, 2417 bytes in all. The partial record
    // is dropped, not filled up, so entry 41 is empty while entry 40 is complete.
    test::TruncateFile(gameFolder / "HULLSPEC.DAT", 60 * 40 + 17);
    SpecTables t;
    LoadAllSpecTables(t, folders);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              "The file HULLSPEC.DAT is damaged: it holds 2417 bytes where 6300 are needed. "
              "The missing entries are left empty.");
    EXPECT_EQ(t.HullSpecTable[40], files.hulls[40]);
    EXPECT_EQ(t.HullSpecTable[41], HullSpec{});
    EXPECT_EQ(t.HullSpecTable[105], HullSpec{});
}

// A second argument of 0 asks for the full read from file. Here the id serves just as a gate:
// hulls, beams and torpedoes refuse one out of range, while engines beep and read anyway.
TEST_F(SpecLoadTest, FullReadsFollowTheIdRules) {
    files.writeAll(programFolder);
    LoadHullSpecs(0, 0);  // an id below 1 does nothing
    LoadBeamSpecs(11, 0);
    LoadTorpSpecs(0, 0);
    EXPECT_EQ(CurrentSpecTables().HullSpecTable[1], HullSpec{});
    EXPECT_EQ(CurrentSpecTables().BeamSpecTable[1], BeamSpec{});
    EXPECT_EQ(CurrentSpecTables().TorpedoSpecTable[1], TorpedoSpec{});

    LoadEngineSpecs(12, 0);  // a beep, then the full read all the same
    EXPECT_EQ(sounds, std::vector<int>{1});
    EXPECT_EQ(CurrentSpecTables().EngineSpecTable, files.engines);

    LoadHullSpecs(1, 0);
    LoadBeamSpecs(1, 0);
    LoadTorpSpecs(1, 0);
    // One hull outside the overrides is compared, since the whole table differs from the file
    // after a read from the program folder.
    EXPECT_EQ(CurrentSpecTables().HullSpecTable[7], files.hulls[7]);
    EXPECT_EQ(CurrentSpecTables().BeamSpecTable, files.beams);
    EXPECT_EQ(CurrentSpecTables().TorpedoSpecTable, files.torpedoes);
}

// A second argument of 1 copies one entry of the tables in memory to the work record. No files are
// written here, so a form that went back to disk would lose the entries.
TEST_F(SpecLoadTest, SelectingFormsCopyOneEntry) {
    CurrentSpecTables() = files.asTables();
    SpecTables& t = CurrentSpecTables();

    LoadHullSpecs(17, 1);
    EXPECT_EQ(t.WorkHullSpec, files.hulls[17]);
    EXPECT_EQ(t.CurrentHullId, 17);
    // Ids on both sides of the range, 0 and 106, must leave the work hull and the current id as
    // they were.
    LoadHullSpecs(0, 1);
    LoadHullSpecs(106, 1);
    EXPECT_EQ(t.CurrentHullId, 17);
    EXPECT_EQ(t.WorkHullSpec, files.hulls[17]);

    LoadTorpSpecs(4, 1);
    LoadTorpSpecs(11, 1);
    EXPECT_EQ(t.WorkTorpedoSpec, files.torpedoes[4]);
    LoadBeamSpecs(10, 1);
    LoadBeamSpecs(0, 1);
    EXPECT_EQ(t.WorkBeamSpec, files.beams[10]);

    LoadEngineSpecs(9, 1);
    EXPECT_EQ(t.WorkEngineSpec, files.engines[9]);
    EXPECT_TRUE(sounds.empty());
    // Engines treat the two edges differently: 10 lies past the table and leaves the work record
    // alone, but 0 is an entry of its own and overwrites it with blanks.
    LoadEngineSpecs(10, 1);  // beeps, copies nothing
    EXPECT_EQ(t.WorkEngineSpec, files.engines[9]);
    LoadEngineSpecs(0, 1);  // beeps, copies the empty entry 0
    EXPECT_EQ(t.WorkEngineSpec, EngineSpec{});
    EXPECT_EQ(sounds, (std::vector<int>{1, 1}));
}

TEST(SpecTableAccess, NumbersOutsideATableGiveTheEmptyEntry) {
    SpecTables t = SpecFileSet::Standard().asTables();
    t.TrueHullTable[20] = 44;
    EXPECT_EQ(HullSpecOf(t, 105).Cost, 15 * 105);
    for (int bad : {-1, 0, 106, 32767}) {
        EXPECT_EQ(HullSpecOf(t, bad), HullSpec{}) << bad;
        // Slot 0 exists in the row, so 21, the first slot past its end, takes its place as the bad
        // number.
        EXPECT_EQ(TrueHullOf(t, bad == 0 ? 21 : bad), 0) << bad;
    }
    EXPECT_EQ(EngineSpecOf(t, 10), EngineSpec{});
    EXPECT_EQ(BeamSpecOf(t, 11), BeamSpec{});
    EXPECT_EQ(TorpedoSpecOf(t, -3), TorpedoSpec{});
    EXPECT_EQ(TorpedoSpecOf(t, 10).KillPower, 40);
    EXPECT_EQ(TrueHullOf(t, 20), 44);
}

// --- buildable hulls and planet coordinates -------------------------------------

TEST_F(SpecLoadTest, TrueHullsReadTheLoadedRacesRow) {
    // The highest and lowest hull numbers go into the first and last slots, so a range check or a
    // loop that is off by one shows up.
    files.trueHulls[3][1] = 105;
    files.trueHulls[3][20] = 1;
    files.writeAll(programFolder);
    LoadTrueHulls(3);
    const auto& row = CurrentSpecTables().TrueHullTable;
    EXPECT_EQ(row[0], 0);
    for (int slot = 1; slot <= 20; ++slot) EXPECT_EQ(row[slot], files.trueHulls[3][slot]) << slot;
    EXPECT_TRUE(warnings.empty());

    // The row of race 3 is still loaded at this point, so the empty result proves that an unknown
    // race clears it.
    LoadTrueHulls(12);  // no such race: no row at all
    EXPECT_EQ(CurrentSpecTables().TrueHullTable, (std::array<std::int16_t, 21>{}));
}

TEST_F(SpecLoadTest, TrueHullNumberOutsideTheHullTableIsDropped) {
    // 106 is the first number past the hull table and -4 lies below it. Both slots end up empty,
    // but the message names just the first.
    files.trueHulls[11][2] = 106;
    files.trueHulls[11][3] = -4;
    files.writeAll(gameFolder);
    SpecTables t;
    const SpecLoad load = ReadTrueHullTable(t, folders, 11);
    EXPECT_EQ(load.damage, "The file TRUEHULL.DAT is damaged: hull number 106 in slot 2 of race 11. "
                           "That slot is left empty.");
    EXPECT_EQ(t.TrueHullTable[1], files.trueHulls[11][1]);
    EXPECT_EQ(t.TrueHullTable[2], 0);
    EXPECT_EQ(t.TrueHullTable[3], 0);
    EXPECT_EQ(t.TrueHullTable[4], files.trueHulls[11][4]);

    // Good numbers replace the bad ones, so the length is the one damage left for the second read.
    files.trueHulls[11][2] = 5;
    files.trueHulls[11][3] = 6;
    files.writeAll(gameFolder);
    // A race takes 40 bytes, 20 slots of two. Ten full rows and 6 bytes make 406, which leaves
    // race 11 with slots 1 to 3.
    test::TruncateFile(gameFolder / "TRUEHULL.DAT", 10 * 40 + 6);
    const SpecLoad shortLoad = ReadTrueHullTable(t, folders, 11);
    EXPECT_NE(shortLoad.damage.find("holds 406 bytes where 440"), std::string::npos);
    EXPECT_EQ(t.TrueHullTable[3], 6);
    EXPECT_EQ(t.TrueHullTable[4], 0);
}

TEST_F(SpecLoadTest, PlanetCoordinatesIgnoreTheThirdValue) {
    files.writeAll(programFolder);
    SpecFileSet game = files;
    game.planetXY[500] = {4000, -3};
    // The third value of each record is set to -1 in the game's file, so one taken for a
    // coordinate would be noticed.
    for (auto& third : game.planetThird) third = -1;
    test::WriteFile(gameFolder / "xyplan.DAT", game.planetXYFile());
    auto& planets = CurrentRaceTables().planets;
    planets[7].Owner = 4;

    LoadPlanetCoordinates();
    EXPECT_EQ(planets[0].X, 0);
    EXPECT_EQ(planets[1].X, game.planetXY[1].X);
    EXPECT_EQ(planets[1].Y, game.planetXY[1].Y);
    EXPECT_EQ(planets[500].X, 4000);
    EXPECT_EQ(planets[500].Y, -3);
    EXPECT_EQ(planets[7].Owner, 4);  // only the coordinates change
    EXPECT_TRUE(warnings.empty());

    // The cut leaves 4 of the last record's 6 bytes: both coordinates of planet 500 are there, but
    // the record is not whole. It must read as 0, 0 and not keep 4000, -3 from the load before.
    test::TruncateFile(gameFolder / "xyplan.DAT", 6 * 499 + 4);
    LoadPlanetCoordinates();
    EXPECT_EQ(planets[499].Y, game.planetXY[499].Y);
    EXPECT_EQ(planets[500].X, 0);
    EXPECT_EQ(planets[500].Y, 0);
    EXPECT_EQ(warnings.size(), 1u);
    // The fixture does not restore the race tables, so this test empties them itself.
    CurrentRaceTables() = RaceTables{};
}

// --- names ------------------------------------------------------------------

using NameTest = SpecFolderTest;

TEST_F(NameTest, RaceNameKindsAndRangeEdges) {
    files.raceFull[4] = "   Leading Blanks Kept On File";
    files.raceShort[11] = "Last";
    files.raceAdjective[1] = "  First  ";
    files.writeAll(programFolder);
    // Kind 0 loads the names and returns an empty text. The calls below rely on it, as they take
    // their names from the table in memory.
    EXPECT_EQ(RaceName(1, 0), "");

    struct Case { int race, kind; const char* expected; };
    // The race is checked before the kind: race 0 with kind 7 is "Unknown", while race 3 with kind
    // 4 gives an empty text. Blanks at the ends of a name are cut from the answer.
    const Case cases[] = {
        {0, 1, "Unknown"}, {12, 2, "Unknown"}, {-1, 3, "Unknown"}, {0, 7, "Unknown"},
        {3, 4, ""},        {3, -1, ""},        {4, 1, "Leading Blanks Kept On File"},
        {11, 2, "Last"},   {1, 3, "First"},    {2, 1, "The Empire of Race 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaceName(static_cast<std::int16_t>(c.race), static_cast<std::int16_t>(c.kind)), c.expected)
            << c.race << "," << c.kind;
    }
    EXPECT_EQ(CurrentSpecTables().RaceNames.FullNames[4], files.raceFull[4]);  // kept as read
}

TEST_F(NameTest, RaceNamesReloadFromTheGameFolderFirst) {
    files.writeAll(programFolder);
    SpecFileSet game = files;
    game.raceShort[5] = "Game Five";
    test::WriteFile(gameFolder / "race.nm", game.raceNameFile());
    RaceName(1, 0);
    EXPECT_EQ(RaceName(5, 2), "Game Five");

    // Eleven full names of 30 bytes take 330, and four short names of 20 bring that to 410. The 5
    // bytes left of race 5's short name are dropped, and the adjectives lie wholly past the end.
    test::TruncateFile(gameFolder / "race.nm", 330 + 20 * 4 + 5);
    RaceName(1, 0);
    EXPECT_EQ(RaceName(4, 2), "Race 4");
    EXPECT_EQ(RaceName(5, 2), "");
    EXPECT_EQ(RaceName(5, 3), "");
    EXPECT_EQ(RaceName(5, 1), "The Empire of Race 5");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("RACE.NM"), std::string::npos);
}

TEST_F(NameTest, PlanetNamesOneAtATime) {
    files.planetNames[1] = "  Spaced Out";
    files.planetNames[500] = "Exactly Twenty Chars";
    files.writeAll(programFolder);
    test::WriteFile(gameFolder / "planet.nm", files.planetNameFile());
    // 249 names of 20 bytes and 3 bytes more: planet 250 keeps "Pla", where a cut race name would
    // come back empty. Leading blanks also stay, unlike in RaceName.
    test::TruncateFile(gameFolder / "planet.nm", 20 * 249 + 3);

    RandomAccessFile names = OpenPlanetNameFile(folders);
    ASSERT_TRUE(names.isOpen());
    EXPECT_EQ(fs::path(names.path()).filename(), "planet.nm");
    EXPECT_EQ(GetPlanetName(names, 1), "  Spaced Out");
    EXPECT_EQ(GetPlanetName(names, 249), "Planet 249");
    EXPECT_EQ(GetPlanetName(names, 250), "Pla");  // the file ends inside this name
    EXPECT_EQ(GetPlanetName(names, 251), "");
    for (int bad : {0, -1, 501, 32767}) EXPECT_EQ(GetPlanetName(names, bad), "") << bad;

    // The first folder is empty, so the look-up falls through to the program folder, whose file is
    // still whole.
    RandomAccessFile fromProgram = OpenPlanetNameFile({dir.makeDir("empty"), programFolder});
    EXPECT_EQ(GetPlanetName(fromProgram, 500), "Exactly Twenty Chars");
    EXPECT_EQ(GetPlanetName(RandomAccessFile{}, 1), "");
}

// The form without a file argument reads through the current records' slot. The slot is global and
// outlives the test, so it is closed at the end.
TEST_F(NameTest, PlanetNamesFromTheRacesOpenNameFile) {
    files.writeAll(programFolder);
    RandomAccessFile& slot = CurrentRecords().slots[DataSlot::PlanetNames];
    EXPECT_EQ(GetPlanetName(42), "");  // nothing open yet
    slot = OpenPlanetNameFile(SessionSpecFolders());
    EXPECT_EQ(GetPlanetName(42), "Planet 42");
    EXPECT_EQ(GetPlanetName(501), "");
    slot.close();
}

// --- start-up checks ----------------------------------------------------------

using StartUpTest = SpecFolderTest;

// Works out the expected sum apart from the code under test. Each file counts for a fixed number
// of bytes, and a place past its end counts as a blank, 32.
std::uint32_t SumOfHeads(const SpecFileSet& s) {
    struct Head { Bytes data; std::size_t length; };
    const Head heads[] = {{s.engineFile(), 598}, {s.beamFile(), 360}, {s.hullFile(), 6300}, {s.torpedoFile(), 470}};
    std::uint32_t sum = 0;
    for (const Head& h : heads) {
        for (std::size_t i = 0; i < h.length; ++i) sum += i < h.data.size() ? h.data[i] : ' ';
    }
    return sum;
}

TEST_F(StartUpTest, CheckSumAddsTheFileHeadsWithBlanksPastTheEnd) {
    files.engineTail = {200, 201, 202, 203, 204, 205};  // only the first four count
    files.torpedoTail = Bytes(100, 9);                  // only the first 90 count
    files.writeSpecFiles(programFolder);
    const std::uint32_t sum = SpecFileCheckSum(programFolder);
    EXPECT_EQ(sum, SumOfHeads(files));
    // The same sum from whole files: the engine tail's last two bytes, 204 and 205, and ten of the
    // torpedo tail's nines fall outside the heads and are taken off.
    EXPECT_EQ(sum, ByteSum(files.engineFile()) - 204 - 205 + ByteSum(files.beamFile()) +
                       ByteSum(files.hullFile()) + ByteSum(files.torpedoFile()) - 10 * 9);

    test::TruncateFile(programFolder / "BEAMSPEC.DAT", 100);
    fs::remove(programFolder / "TORPSPEC.DAT");
    const Bytes beams = files.beamFile();
    const Bytes torpedoes = files.torpedoFile();
    // The cut beam file keeps 100 of its 360 bytes, so 260 blanks stand in for the rest. The
    // missing torpedo file loses its 380 record bytes and 90 nines and counts as 470 blanks.
    EXPECT_EQ(SpecFileCheckSum(programFolder),
              sum - ByteSum(beams) + ByteSum(std::span(beams).first(100)) + 260 * 32 -
                  ByteSum(std::span(torpedoes).first(380)) - 90 * 9 + 470 * 32);
}

TEST_F(StartUpTest, ExpectedSumIsASettingWithABuiltInDefault) {
    EXPECT_EQ(ExpectedSpecFileSum(), kBuiltInSpecFileSum);
    // The setting is a text and may be hexadecimal: 0x1F is 31.
    ProgramSettings().set(kSpecFileSumKey, "0x1F");
    EXPECT_EQ(ExpectedSpecFileSum(), 31);
}

TEST_F(StartUpTest, TablesComeFromTheProgramFolderWithoutOverrides) {
    files.writeAll(programFolder);
    SpecFileSet game = files;
    game.hulls[3].Cost = 1;
    game.raceFull[2] = "Game Race Two";
    game.writeAll(gameFolder);
    // Without this the built-in sum would apply and the checks would stop the program before
    // loading anything.
    ProgramSettings().set(kSpecFileSumKey, std::to_string(SpecFileCheckSum(programFolder)));

    StartUpChecks();
    const SpecTables& t = CurrentSpecTables();
    // Unlike LoadAllSpecTables, the start-up read leaves out the hull overrides and passes over
    // the game folder, so hull 3 must not show the cost of 1.
    EXPECT_EQ(t.HullSpecTable, files.hulls);  // hulls 65, 88, 104, 105 as on file
    EXPECT_EQ(t.EngineSpecTable, files.engines);
    EXPECT_EQ(t.BeamSpecTable, files.beams);
    EXPECT_EQ(t.TorpedoSpecTable, files.torpedoes);
    EXPECT_EQ(RaceName(2, 1), "Game Race Two");  // race names: game folder first
    EXPECT_EQ(CurrentSession().gameFolder, gameFolder);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(StartUpTest, DamagedSpecificationFileEndsTheProgram) {
    files.writeAll(programFolder);
    // Taken while the files are whole, so each damage below is measured against the same sum.
    const std::string expected = std::to_string(SpecFileCheckSum(programFolder));
    struct SpecDamage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const SpecDamage damages[] = {
        {"changed byte", [](const fs::path& f) { test::PatchInt16(f / "HULLSPEC.DAT", 3001, 12345); }},
        {"short file", [](const fs::path& f) { test::TruncateFile(f / "ENGSPEC.DAT", 500); }},
        {"missing file", [](const fs::path& f) { fs::remove(f / "TORPSPEC.DAT"); }},
    };
    for (const SpecDamage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each round starts from whole files, empty tables and a new capture, so neither the
        // damage nor the message count of one round carries over to the next.
        files.writeSpecFiles(programFolder);
        d.apply(programFolder);
        ProgramSettings().set(kSpecFileSumKey, expected);
        CurrentSpecTables() = SpecTables{};
        FatalCapture capture;
        EXPECT_THROW(StartUpChecks(), FatalStop);
        EXPECT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last(),
                  "ERROR: Main data files have been tampered with.\r"
                  "       Program terminated to avoid a security breach.");
        EXPECT_EQ(CurrentSpecTables().HullSpecTable[1], HullSpec{});  // nothing loaded
    }
}

TEST_F(StartUpTest, BuiltInSumRejectsFilesItWasNotMadeFor) {
    files.writeAll(programFolder);
    // Should the standard files ever add up to the built-in sum, the stop below could not be
    // expected, so the test ends here first.
    ASSERT_NE(SpecFileCheckSum(programFolder), kBuiltInSpecFileSum);
    FatalCapture capture;
    EXPECT_THROW(StartUpChecks(), FatalStop);
    EXPECT_EQ(capture.count(), 1);
}

}  // namespace
}  // namespace vk
