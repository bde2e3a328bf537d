/*
 * Runs race loads on game folders built from a described universe, then compares the filled
 * tables, the open files and the recorded window calls with what that universe holds. The first
 * fixture owns the state of a load and hands it over in an environment, so a test can prepare it,
 * load, change a file and load again with what the earlier load left behind. A universe has to be
 * written before the load, and damage to its files comes between the two. The last tests go
 * through the program-wide state instead, where the view is registered beforehand and whatever a
 * test changes is put back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "store/fatal.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_access.h"
#include "store/rule_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/leftover_files.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

using test::DataFileName;
using test::Universe;

// Records what the load does to the windows.
class RecordingView : public RaceLoadView {
public:
    void hideRaceList() override { calls.push_back("hide race list"); }
    void showRaceWindow() override { calls.push_back("show race window"); }
    void showRaceSummary() override { calls.push_back("summary"); }
    // The three flags become digits in the order planet, ship, base, so "buttons 100" means that
    // only the planet button is enabled.
    void enableScreenButtons(bool planet, bool ship, bool base) override {
        calls.push_back("buttons " + std::to_string(planet) + std::to_string(ship) + std::to_string(base));
    }
    void setScreenBackColour(std::int32_t colour) override { calls.push_back("colour " + std::to_string(colour)); }
    void focusRaceWindow() override { calls.push_back("focus"); }
    // Failures go to a list of their own, so the order of the window calls can be compared whether
    // or not a step failed. A test that needs to know when a box came must add it to `calls`
    // itself.
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }

    std::vector<std::string> calls;
    std::vector<std::string> failures;
};

// A game folder, a program folder and the state one load fills.
class RaceLoadTest : public ::testing::Test {
protected:
    // The game folder lies inside the program folder, yet the two are different paths, so a file
    // looked for in the wrong one is not found there.
    RaceLoadTest() : game(dir.makeDir("KRWORK2")), program(dir.path()) {}

    // Ties a load to the fixture's members, so the tests can look at the results there afterwards.
    // `darkWindows` reads `dark` when it is called, so a test may switch it between loads.
    RaceLoadEnv env() {
        RaceLoadEnv e{game, program, 2, tables, records, contacts, mapObjects, spec, notes, hullMemory, {}, view, steps};
        e.darkWindows = [this] { return dark; };
        return e;
    }
    // Writes the universe and loads its race in one go. A test that has to alter a file first
    // calls `write` and `reload` separately, since another `load` would write the universe's files
    // again.
    void load(const Universe& u) {
        u.write(game, program);
        reload(u.race());
    }
    // Loads from the folder as it stands. Tables, hull memory and preferences are not reset here,
    // so a second load starts from what the first one left.
    void reload(int race) {
        auto e = env();
        LoadRace(e, static_cast<std::int16_t>(race));
    }
    const ShipEntry& ship(int id) const { return tables.ships[static_cast<std::size_t>(id)]; }
    const PlanetEntry& planet(int id) const { return tables.planets[static_cast<std::size_t>(id)]; }
    // Reads through the notes slot, which a load leaves open, so it is of use only after a load.
    std::string shipNote(int id) { return ReadNote(records.slots[DataSlot::Notes], kNoteKindShip, id); }

    // Must stay declared before `game` and `program`: members are built in the order of
    // declaration, and both paths are taken from this folder.
    test::TempDir dir;
    std::filesystem::path game;
    std::filesystem::path program;
    RaceTables tables;
    RecordState records;
    ContactTable contacts;
    MapObjects mapObjects;
    SpecTables spec;
    NotesAutoState notes;
    // One entry for each ship id, used directly as the index, hence the extra place for 0. A hull
    // of 0 means that nothing is remembered for the ship.
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    RecordingView view;
    bool dark = false;
    RaceLoadSteps steps;
    Preferences prefs;
};

// The record indexes checked here count from 1 in the order of the data file, and 0 means no
// record: ships 5, 7 and 120 are records 1, 2 and 3. Later tests rely on the same numbering when
// they read ship 7 as record 2.
TEST_F(RaceLoadTest, SmallUniverseFillsTheTables) {
    const Universe u = Universe::Small(3);
    load(u);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_EQ(tables.raceLoaded, 1);
    EXPECT_EQ(CurrentSession().race, 3);

    // Own ships from their records.
    EXPECT_EQ(ship(5).RecordIndex, 1);
    EXPECT_EQ(ship(5).Owner, 3);
    EXPECT_EQ(ship(5).HyperjumpMark, 1000);  // "hyp" in lower case
    // Ship 5 stands exactly on planet 10, which is what its planet mark reports.
    EXPECT_EQ(ship(5).X, u.planetPosition(10).X);
    EXPECT_EQ(ship(5).AtPlanetMark, 2);
    EXPECT_EQ(ship(7).RecordIndex, 2);
    EXPECT_EQ(ship(7).HyperjumpMark, 0);
    EXPECT_EQ(ship(7).WaypointDx, 30);
    EXPECT_EQ(ship(7).WaypointDy, -40);
    EXPECT_EQ(ship(120).RecordIndex, 3);
    EXPECT_EQ(records.WorkShip.Id, 120);  // the working copy holds the last record read
    // The file keeps the code as written.
    EXPECT_EQ(GetText(test::ReadFile(game / "SHIP3.DAT"), 3 + 4, 3), "hyp");

    // Positions, contacts and what is dropped.
    EXPECT_EQ(ship(200).Owner, 6);
    EXPECT_EQ(ship(200).Mass, 100);
    EXPECT_EQ(ship(300).Owner, 6);
    // Ship 300 is known from a contact and has no record of the race's own; its waypoint offsets
    // are filled as well.
    EXPECT_EQ(ship(300).X, 1700);
    EXPECT_EQ(ship(300).WaypointDx, 50);
    EXPECT_EQ(ship(300).WaypointDy, 0);
    EXPECT_EQ(ship(340).Owner, 8);
    EXPECT_EQ(ship(900).Owner, 0);  // above every id seen
    EXPECT_EQ(ship(900).Mass, 0);
    // The count stays at 900 although that entry has just been emptied: dropping a position does
    // not lower the count.
    EXPECT_EQ(tables.shipCount, 900);
    EXPECT_EQ(contacts.count, 2);

    // Planets and starbases.
    EXPECT_EQ(planet(10).PlanetRecordIndex, 1);
    EXPECT_EQ(planet(10).BaseRecordIndex, 1);
    EXPECT_EQ(planet(20).BaseRecordIndex, 2);
    EXPECT_EQ(planet(30).PlanetRecordIndex, 3);
    EXPECT_EQ(planet(30).BaseRecordIndex, 0);
    EXPECT_EQ(planet(40).Owner, 5);
    // A planet without a record of the race's own keeps index 0.
    EXPECT_EQ(planet(41).PlanetRecordIndex, 0);
    EXPECT_EQ(planet(10).X, u.planetPosition(10).X);
    EXPECT_EQ(planet(10).Y, u.planetPosition(10).Y);
    EXPECT_EQ(tables.nativeRaceMap[20], '\x04');
    EXPECT_EQ(tables.nativeRaceMap[10], '\0');
    // Not the number of bases but the highest planet id that has one: the bases are at planets 10
    // and 20.
    EXPECT_EQ(tables.baseCount, 20);

    // Map objects and the hull and buildable-hull tables.
    EXPECT_EQ(mapObjects.minefieldCount, 4);
    EXPECT_EQ(mapObjects.ionStormCount, 1);
    EXPECT_EQ(mapObjects.ionStorms[1].MoveDy, -16);
    EXPECT_EQ(mapObjects.ufoCount, 1);
    EXPECT_EQ(spec.HullSpecTable[15], u.spec.hulls[15]);
    // The universe keeps buildable hulls for each race, while the loaded table has only the row of
    // the race being loaded, here race 3.
    EXPECT_EQ(spec.TrueHullTable[1], u.spec.trueHulls[3][1]);
    EXPECT_EQ(tables.raceNamesSwitch, -1);  // no RN.DAT
    EXPECT_EQ(records.CurrentShipId, 0);
    EXPECT_EQ(records.CurrentPlanetId, 0);
}

// The temporary files of a run that was killed are cleared away first; only
// those of processes that have ended, nothing else.
TEST_F(RaceLoadTest, ALoadClearsWhatKilledRunsLeftInTheGameFolder) {
    const Universe u = Universe::Small(3);
    u.write(game, program);
    const test::PlantedLeftovers planted = test::PlantLeftovers(game, /*ownTemporary=*/true);
    reload(u.race());
    EXPECT_TRUE(view.failures.empty());
    // The whole list is compared, so an entry removed wrongly fails the test just as one left
    // behind wrongly does.
    EXPECT_EQ(test::PlantedEntriesNow(game, planted), planted.staying);
}

TEST_F(RaceLoadTest, WindowsInTheirOrder) {
    load(Universe::Small(3));
    // 4210752 is 64 + 64 * 256 + 64 * 65536, the same 64 in each colour byte and so a dark grey.
    // With dark windows the value is 0, black.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"hide race list", "show race window", "summary", "buttons 111",
                                                    "colour 4210752", "focus"}));
    dark = true;
    // Without this the second load's calls would follow the first one's, and index 4 would still
    // be the first load's colour.
    view.calls.clear();
    reload(3);
    EXPECT_EQ(view.calls[4], "colour 0");
}

// The load runs to its end before its failures are shown, one box each:
// when a box lets events run, the race window has its focus and every table
// is filled. A load asked for from a box (the race's button pressed again)
// is not started.
TEST_F(RaceLoadTest, FailuresAreShownWhenTheLoadIsDoneAndStartNoSecondLoad) {
    // Both bad ids are in the same ship file, and each gets its own box: a bad record does not end
    // the reading of the records after it.
    Universe u = Universe::Small(3);
    u.addShip(-1, 1000, 1000);  // ids the ship table has no place for
    u.addShip(1000, 1000, 1000);
    u.write(game, program);
    class BoxView : public RecordingView {
    public:
        // The base class keeps failures out of `calls`; adding a mark here shows that the boxes
        // come after the focus.
        void showLoadFailure(const std::string& text) override {
            RecordingView::showLoadFailure(text);
            calls.push_back("failure");
            if (onFailure) onFailure();
        }
        std::function<void()> onFailure;
    } boxes;
    // Planet 30 is record 3 of the planet file, which is read after the ships that fail. Finding 3
    // at both boxes shows that the load had gone past the failing step by then.
    std::vector<int> planetRecordsAtTheBoxes;
    boxes.onFailure = [&] {
        planetRecordsAtTheBoxes.push_back(planet(30).PlanetRecordIndex);
        EXPECT_TRUE(RaceLoadRunning());
        // This environment carries the fixture's own `view`, not `boxes`. A second load would
        // therefore leave its calls in `view.calls`, which has to stay empty.
        auto again = env();
        LoadRace(again, 3);
    };
    // Built by hand because `env()` always passes `view`. No `darkWindows` is set, and the colour
    // is then the light one.
    RaceLoadEnv e{game, program, 2, tables, records, contacts, mapObjects, spec, notes, hullMemory, {}, boxes, steps};
    LoadRace(e, 3);
    EXPECT_FALSE(RaceLoadRunning());
    EXPECT_EQ(boxes.calls, (std::vector<std::string>{"hide race list", "show race window", "summary", "buttons 111",
                                                     "colour 4210752", "focus", "failure", "failure"}));
    EXPECT_EQ(boxes.failures, std::vector<std::string>(2, kLoadFailureText));
    EXPECT_EQ(planetRecordsAtTheBoxes, (std::vector<int>{3, 3}));
    EXPECT_TRUE(view.calls.empty()) << "a second load ran";
    EXPECT_EQ(tables.raceLoaded, 0);
}

TEST_F(RaceLoadTest, ButtonsFollowWhatTheRaceOwns) {
    Universe u(4);
    u.addPlanet(12);
    // `addPlanet` returns the stored record, so the owner is changed in the universe itself.
    // Planet 13 now belongs to race 5 although race 4 has its record.
    u.addPlanet(13).Owner = 5;
    u.addStarbase(13);  // a base on a planet the race no longer owns
    u.addContact(20, 4, 1000, 1000);  // contacts enter the ship table only after the buttons are set
    load(u);
    // Only planet 12 counts. The base on planet 13 does not enable the base button, and the
    // contact of race 4's own ship 20 does not enable the ship button.
    EXPECT_EQ(view.calls[3], "buttons 100");
}

TEST_F(RaceLoadTest, DataFilesStayOpenInTheirSlots) {
    load(Universe::Small(3));
    for (const auto slot : {DataSlot::Ship, DataSlot::Auto, DataSlot::Notes, DataSlot::Planet, DataSlot::Starbase,
                            DataSlot::Scratch, DataSlot::Checksums, DataSlot::PlanetNames}) {
        EXPECT_TRUE(records.slots[slot].isOpen()) << static_cast<int>(slot);
    }
    // The received planet file is held beside the numbered slots, so the loop above does not reach
    // it.
    EXPECT_TRUE(records.slots.receivedPlanetFile.isOpen());
    EXPECT_EQ(records.slots[DataSlot::Ship].path().filename(), "SHIP3.DAT");
    EXPECT_EQ(records.slots[DataSlot::PlanetNames].path().parent_path(), program);
    EXPECT_TRUE(std::filesystem::exists(game / "TEMP.DAT"));
    EXPECT_TRUE(std::filesystem::exists(game / "CONTRL3.DAT"));
    EXPECT_EQ(std::filesystem::file_size(game / "AUTO3.DAT"), kAutoFileSize);

    // Written records reach the ship table's hyperjump mark.
    records.CurrentShipId = 7;
    // Record 2 is ship 7, whose mark is 0 after the load. The 1000 found below can thus only come
    // from writing the changed code.
    ReadShip(records, 2);
    records.WorkShip.FriendlyCode = "HYP";
    WriteShipRecord(records, 2);
    EXPECT_EQ(ship(7).HyperjumpMark, 1000);
}

// Coordinates below -2000 are raised to -2000, while an X of 0 or 5001 empties the whole entry, as
// does a mass of 5001. An owner of 15 and a mass of -5 become 0 and the position stays, so entry
// 13 keeps 100, 100. Owner 12 is still accepted.
TEST_F(RaceLoadTest, ShipPositionsAreNormalised) {
    Universe u(3);
    u.setPosition(11, {-2500, 300, 4, 80});
    u.setPosition(12, {0, 300, 4, 80});
    u.setPosition(13, {100, 100, 15, -5});
    u.setPosition(14, {100, 100, 4, 5001});
    u.setPosition(15, {-3000, -2500, 9, 10});
    u.setPosition(16, {5001, 100, 9, 10});
    u.setPosition(17, {300, 400, 12, 10});
    // Puts the highest id seen at 340. Without it the entries 11 to 17 would be dropped as lying
    // above every id seen, and the rules for single values could not be told from that.
    u.addContact(340, 6, 1000, 1000);
    load(u);
    const auto entry = [&](int id) {
        return ShipPositionEntry{ship(id).X, ship(id).Y, ship(id).Owner, ship(id).Mass};
    };
    EXPECT_EQ(entry(11), (ShipPositionEntry{-2000, 300, 4, 80}));
    EXPECT_EQ(entry(12), ShipPositionEntry{});
    EXPECT_EQ(entry(13), (ShipPositionEntry{100, 100, 0, 0}));
    EXPECT_EQ(entry(14), ShipPositionEntry{});
    EXPECT_EQ(entry(15), (ShipPositionEntry{-2000, -2000, 9, 10}));
    EXPECT_EQ(entry(16), ShipPositionEntry{});
    EXPECT_EQ(entry(17), (ShipPositionEntry{300, 400, 12, 10}));
    EXPECT_EQ(tables.shipCount, 17);  // contacts do not raise the ship count
}

TEST_F(RaceLoadTest, ShipCountRules) {
    {
        SCOPED_TRACE("positions only");
        Universe u(3);
        u.setPosition(17, {300, 400, 2, 10});
        // Owner 0 means no ship, so id 18 does not raise the count and 17 stays the highest.
        u.setPosition(18, {300, 400, 0, 10});
        load(u);
        EXPECT_EQ(tables.shipCount, 17);
    }
    {
        SCOPED_TRACE("own records raise it");
        Universe u(3);
        u.setPosition(17, {300, 400, 2, 10});
        u.addShip(250, 1000, 1000);
        load(u);
        EXPECT_EQ(tables.shipCount, 250);
    }
    {
        SCOPED_TRACE("never above 999");
        Universe u(3);
        u.addShip(999, 1000, 1000);
        // Id 1200 fails its record and shows one box, but the ship with id 999 before it is kept
        // and the count stops at 999.
        u.addShip(1200, 1000, 1000);
        load(u);
        EXPECT_EQ(tables.shipCount, 999);
        EXPECT_EQ(view.failures, std::vector<std::string>{"Error: LoadNewRace error"});
        EXPECT_EQ(tables.raceLoaded, 0);
        EXPECT_EQ(ship(999).RecordIndex, 1);
    }
}

TEST_F(RaceLoadTest, DroppedPositionsStartAboveTheHighestIdSeen) {
    Universe u(3);
    u.addShip(120, 1000, 1000);
    u.addContact(340, 6, 1500, 1500);
    // The contact 340 is the highest id seen, above the own ship 120. Position 300 lies below it
    // and stays; 341 is the first one dropped.
    for (int id : {300, 341, 500, 999}) u.setPosition(static_cast<std::int16_t>(id), {1200, 1200, 5, 50});
    load(u);
    EXPECT_EQ(ship(300).Owner, 5);
    for (int id : {341, 500, 999}) EXPECT_EQ(ship(id).Owner, 0) << id;
    EXPECT_EQ(ship(341).X, 0);
}

TEST_F(RaceLoadTest, ExtraContactsOfTheMapObjectFileCountAsSeen) {
    Universe u = Universe::Small(3);
    TargetRecord extra;
    extra.Id = 650;
    extra.Owner = 7;
    extra.X = 2222;
    extra.Y = 2333;
    extra.Hull = 30;
    extra.Heading = -1;
    extra.Name = "FAR AWAY";
    // The extra contact raises the highest id seen from 340 to 650, which is why position 600 is
    // kept this time while 900 is still dropped.
    u.mapObjects->extraContacts = {extra};
    u.setPosition(600, {1900, 1900, 2, 300});
    load(u);
    // Two contacts come from the contact file and the extra one follows them. Entries count from
    // 1, so it is entry 3.
    EXPECT_EQ(contacts.count, 3);
    EXPECT_EQ(contacts.entries[3].Name, PadText("FAR AWAY", 20));
    EXPECT_EQ(ship(600).Owner, 2);  // below the highest id seen: kept
    EXPECT_EQ(ship(650).Owner, 7);
    EXPECT_EQ(ship(650).X, 2222);
    EXPECT_EQ(ship(900).Owner, 0);
    EXPECT_EQ(hullMemory[650], 30);
}

TEST_F(RaceLoadTest, ContactWithTheHighestIdEntersTheShipTable) {
    Universe u(3);
    auto& contact = u.addContact(999, 9, 1234, 2345);
    contact.Heading = 0;
    contact.Warp = 3;
    load(u);
    EXPECT_EQ(ship(999).Owner, 9);
    EXPECT_EQ(ship(999).X, 1234);
    EXPECT_EQ(ship(999).Y, 2345);
    // The offset is the square of the warp, 3 * 3 = 9, and heading 0 puts it into Y with a
    // positive sign.
    EXPECT_EQ(ship(999).WaypointDy, 9);
}

TEST_F(RaceLoadTest, DuplicatesKeepTheLastRecord) {
    Universe u(3);
    u.addPlanet(8);
    u.addPlanet(8).Natives = 100;
    u.planets.back().NativeRace = 11;  // no such native race: not in the map
    u.addShip(3, 1000, 1000);
    u.addShip(3, 1100, 1100);
    load(u);
    // The index points at the second record for planet 8, and ship 3 likewise takes index and
    // position from its later record.
    EXPECT_EQ(planet(8).PlanetRecordIndex, 2);
    EXPECT_EQ(tables.nativeRaceMap[8], '\0');
    EXPECT_EQ(ship(3).RecordIndex, 2);
    EXPECT_EQ(ship(3).X, 1100);
}

TEST_F(RaceLoadTest, HullMemoryClearsNotesOfChangedShips) {
    Universe u = Universe::Small(3);
    u.write(game, program);
    RandomAccessFile notesFile;
    ASSERT_TRUE(OpenNotesFile(notesFile, game, 3));
    // Ids 6, 8 and 301 are written too because they lie beside the ones to be cleared; a clearing
    // that reached too far would take their text.
    for (int id : {5, 6, 7, 8, 300, 301}) WriteNote(notesFile, kNoteKindShip, id, "remember " + std::to_string(id));
    // The load opens the notes file for itself, so this handle is given up first.
    notesFile.close();

    hullMemory[5] = 15;  // same hull: the note stays
    hullMemory[7] = 12;  // another hull: the note goes
    reload(3);
    EXPECT_EQ(Trim(shipNote(5)), "remember 5");
    EXPECT_EQ(Trim(shipNote(7)), "");
    EXPECT_EQ(Trim(shipNote(300)), "");  // nothing remembered counts as changed
    for (int id : {6, 8, 301}) EXPECT_EQ(Trim(shipNote(id)), "remember " + std::to_string(id));  // neighbours
    // The load also stores the hull it has just seen. For ship 7 the remembered 12 becomes 45, and
    // for ship 300 the 0 does, so the next load finds the same hull and leaves the notes alone.
    EXPECT_EQ(hullMemory[7], 45);
    EXPECT_EQ(hullMemory[300], 45);

    WriteNote(records.slots[DataSlot::Notes], kNoteKindShip, 300, "seen again");
    reload(3);
    EXPECT_EQ(Trim(shipNote(300)), "seen again");
}

TEST_F(RaceLoadTest, RaceNameOption) {
    const Universe u = Universe::Small(3);
    u.write(game, program);
    // The switch has three outcomes: -1 without the file, otherwise the number in it, here 0 and
    // then 1 with the low byte first.
    test::WriteFile(game / "RN.DAT", Bytes{0, 0});
    reload(3);
    EXPECT_EQ(tables.raceNamesSwitch, 0);
    test::WriteFile(game / "rn.dat", Bytes{1, 0});
    // Only the lower-case name is left now, so reading 1 shows that the file is found whatever its
    // case.
    std::filesystem::remove(game / "RN.DAT");
    reload(3);
    EXPECT_EQ(tables.raceNamesSwitch, 1);
}

TEST_F(RaceLoadTest, FileNamesMatchWithoutCase) {
    const Universe u = Universe::Small(3);
    u.write(game, program);
    for (const char* stem : {"SHIP", "PDATA", "BDATA", "TARGET", "SHIPXY"}) {
        const auto upper = game / DataFileName(stem, 3);
        std::string lower = DataFileName(stem, 3);
        // The cast to `unsigned char` is needed because `tolower` is undefined for negative values
        // other than EOF.
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::rename(upper, game / lower);
    }
    reload(3);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_EQ(ship(5).RecordIndex, 1);
}

TEST_F(RaceLoadTest, MissingDataFilesStopTheLoad) {
    for (const auto* name : {"SHIPXY3.DAT", "SHIP3.DAT", "PDATA3.DIS", "PDATA3.DAT", "BDATA3.DAT", "TARGET3.DAT"}) {
        SCOPED_TRACE(name);
        // Writes the complete set again, which brings back the file removed in the round before.
        // Otherwise the load could stop at that one and name the wrong file.
        Universe::Small(3).write(game, program);
        std::filesystem::remove(game / name);
        FatalCapture capture;
        // A load that ends by this exception must not count as still running: the next round's
        // load would then not start, and nothing would be thrown.
        EXPECT_THROW(reload(3), FatalStop);
        EXPECT_EQ(capture.last(), std::string("File Not Found!\r") + name + " is missing.");
    }
}

TEST_F(RaceLoadTest, OptionalFilesMayBeMissing) {
    Universe u = Universe::Small(3);
    // Without map objects the universe has no KORE3.DAT to write. The load creates an empty one,
    // whereas a missing SKORE3.DAT is not created.
    u.mapObjects.reset();
    load(u);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_TRUE(std::filesystem::exists(game / "KORE3.DAT"));  // created empty
    EXPECT_EQ(std::filesystem::file_size(game / "KORE3.DAT"), 0u);
    EXPECT_FALSE(std::filesystem::exists(game / "SKORE3.DAT"));
    EXPECT_EQ(mapObjects.minefieldCount, 0);
    EXPECT_TRUE(std::filesystem::exists(game / "NOTES3.DAT"));
}

// Damaged data files: each damage fails its step with the failure box,
// RaceLoaded drops to 0, and the rest of the race still loads.
struct Damage {
    // Names the row in the test's output. `apply` changes the universe before it is written, and
    // `failures` is the number of boxes expected.
    const char* what;
    void (*apply)(Universe&);
    int failures;
};

// The ids lie just outside or well outside the tables: ships and contacts end at 999, planets and
// bases at 500.
const Damage kDamages[] = {
    {"ship id above 999", [](Universe& u) { u.addShip(1000, 1000, 1000); }, 1},
    {"negative ship id", [](Universe& u) { u.addShip(-4, 1000, 1000); }, 1},
    {"planet id above 500", [](Universe& u) { u.addPlanet(501); }, 1},
    {"starbase id 600", [](Universe& u) { u.addStarbase(600); }, 1},
    {"contact id above 999", [](Universe& u) { u.addContact(4000, 2, 1000, 1000).Heading = 10; }, 1},
    {"too many extra objects", [](Universe& u) {
         u.extraObjects = test::ExtraObjectFile{};
         // More than the 1000 objects the table can hold, so the step fails.
         u.extraObjects->announced = 1200;
         u.extraObjects->minimumSize = 105 + 78 * 1100;
     }, 1},
};

TEST_F(RaceLoadTest, DamagedRecordsFailTheirStep) {
    for (const auto& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        Universe u = Universe::Small(3);
        damage.apply(u);
        // The view gathers failures over the whole loop, so they are cleared for each row. The
        // calls may pile up because only the last one is looked at.
        view.failures.clear();
        load(u);
        EXPECT_EQ(static_cast<int>(view.failures.size()), damage.failures);
        EXPECT_EQ(tables.raceLoaded, 0);
        EXPECT_EQ(ship(5).RecordIndex, 1);  // the rest is there
        EXPECT_EQ(planet(20).BaseRecordIndex, 2);
        EXPECT_EQ(view.calls.back(), "focus");
    }
    // The row with starbase 600 raises the count, and the load after it brings back 20: each load
    // works the count out afresh.
    EXPECT_EQ(tables.baseCount, 20);
}

TEST_F(RaceLoadTest, StarbaseBeyondTheTableCutsTheCount) {
    Universe u = Universe::Small(3);
    u.addStarbase(600);
    load(u);
    // The bad base still raises the count, but only to the end of the table, 500 instead of 600.
    EXPECT_EQ(tables.baseCount, 500);
    EXPECT_EQ(view.failures.size(), 1u);
}

// Damaged files are read as far as their whole records go; a count word
// beyond them fails the step, and the rest of the race loads. Contacts beyond
// the table's 500 are no damage: the first 500 are kept without a failure.
TEST_F(RaceLoadTest, DamagedFilesKeepTheirWholeRecords) {
    // `cut` and `patch` work on files already written, so they belong in `damage` and not in
    // `build`. Position 1 is the first byte, where the count word stands.
    const auto cut = [this](const char* file, std::size_t size) { test::TruncateFile(game / file, size); };
    const auto patch = [this](const char* file, std::int16_t count) { test::PatchInt16(game / file, 1, count); };
    // The number announced takes in the first 100 objects, which are not in this file. With 3 held
    // there are 100 + 3 = 103 in the table although 105 are announced; with 901 held it would be
    // 1001, and the table stops at 1000.
    const auto ufos = [](int held, std::int16_t announced) {
        return [=](Universe& u) {
            u.extraObjects = test::ExtraObjectFile{};
            UfoRecord ufo;
            ufo.Colour = 4;
            u.extraObjects->objects.assign(static_cast<std::size_t>(held), ufo);
            u.extraObjects->announced = announced;
        };
    };
    // `held` contacts in the contact file and `extra` in the map-object file,
    // told apart by X: k for the k-th of the contact file, -k for the k-th
    // extra one.
    const auto contactsHeld = [](int held, int extra) {
        return [=](Universe& u) {
            // Has to be a copy: clearing the list on the next line would leave a reference to its
            // first element dangling.
            TargetRecord contact = u.contacts.front();
            u.contacts.clear();
            for (int k = 1; k <= held; ++k) {
                // The ids wrap round after the highest ship id, so even 2000 contacts have valid
                // ids and fail no step. X keeps them apart where ids repeat.
                contact.Id = static_cast<std::int16_t>(1 + (k - 1) % kMaxShipId);
                contact.X = static_cast<std::int16_t>(k);
                u.contacts.push_back(contact);
            }
            u.mapObjects->extraContacts.clear();
            for (int k = 1; k <= extra; ++k) {
                // Only X changes here, so the extra contacts share the id of the last contact made
                // above.
                contact.X = static_cast<std::int16_t>(-k);
                u.mapObjects->extraContacts.push_back(contact);
            }
        };
    };
    // The table keeps the first 500 of them: the contact file's, then the
    // extra ones.
    const auto keptFirst = [this](int held, int extra) {
        return [=, this] {
            ASSERT_EQ(contacts.count, std::min(held + extra, kMaxContacts));
            for (int i = 1; i <= contacts.count; ++i) {
                // With 498 contacts and 3 extra, entry 499 has X = -(499 - 498) = -1 and entry 500
                // has -2; the third extra contact finds no room.
                const int x = i <= held ? i : -(i - held);
                ASSERT_EQ(contacts.entries[static_cast<std::size_t>(i)].X, x) << "entry " << i;
            }
        };
    };
    // `build` changes the universe before it is written, `damage` changes the files afterwards,
    // and `check` looks at the loaded state. An empty `build` or `damage` is skipped.
    struct Case {
        const char* what;
        std::function<void(Universe&)> build;
        std::function<void()> damage;
        int failures;
        std::function<void()> check;
    };
    // The sizes for cut files are made up of the 2-byte count word, the whole records and a part
    // of the next one. With `2 + 2 * kShipRecordSize + 50`, two ships can be read and the third,
    // ship 120, is lost. A count of 40 still gives the three ships present, and a count of -1
    // gives none.
    const Case cases[] = {
        {"ship count word too large", {}, [&] { patch("SHIP3.DAT", 40); }, 1,
         [this] { EXPECT_EQ(ship(120).RecordIndex, 3); }},
        {"ship count word negative", {}, [&] { patch("SHIP3.DAT", -1); }, 1,
         [this] { EXPECT_EQ(ship(5).RecordIndex, 0); }},
        {"ship file cut inside its third record", {}, [&] { cut("SHIP3.DAT", 2 + 2 * kShipRecordSize + 50); }, 1,
         [this] {
             EXPECT_EQ(ship(7).RecordIndex, 2);
             EXPECT_EQ(ship(120).RecordIndex, 0);
             EXPECT_EQ(view.calls[3], "buttons 111");  // the ship screen can open
             records.CurrentShipId = 7;
             ReadShip(records, 2);
             EXPECT_EQ(records.WorkShip.Id, 7);
         }},
        {"planet count word above 500", {}, [&] { patch("PDATA3.DAT", 501); }, 1,
         [this] { EXPECT_EQ(planet(40).PlanetRecordIndex, 4); }},
        {"starbase file cut inside its second record", {}, [&] { cut("BDATA3.DAT", 2 + kStarbaseRecordSize + 9); }, 1,
         [this] {
             EXPECT_EQ(planet(10).BaseRecordIndex, 1);
             EXPECT_EQ(planet(20).BaseRecordIndex, 0);
         }},
        {"contact count word too large", {}, [&] { patch("TARGET3.DAT", 3); }, 1,
         [this] { EXPECT_EQ(contacts.count, 2); }},
        {"499 contacts", contactsHeld(499, 0), {}, 0, keptFirst(499, 0)},
        {"500 contacts: the table full", contactsHeld(500, 0), {}, 0, keptFirst(500, 0)},
        {"501 contacts: the first 500 kept", contactsHeld(501, 0), {}, 0, keptFirst(501, 0)},
        {"700 contacts", contactsHeld(700, 0), {}, 0, keptFirst(700, 0)},
        {"2000 contacts", contactsHeld(2000, 0), {}, 0, keptFirst(2000, 0)},
        {"497 contacts and 3 extra: the table full", contactsHeld(497, 3), {}, 0, keptFirst(497, 3)},
        {"498 contacts and 3 extra: the last extra left out", contactsHeld(498, 3), {}, 0, keptFirst(498, 3)},
        {"499 contacts and 3 extra", contactsHeld(499, 3), {}, 0, keptFirst(499, 3)},
        {"700 contacts and 3 extra: no extra kept", contactsHeld(700, 3), {}, 0, keptFirst(700, 3)},
        {"1001 extra objects", ufos(901, 1001), {}, 1, [this] { EXPECT_EQ(mapObjects.ufoCount, 1000); }},
        {"105 extra objects announced, 3 held", ufos(3, 105), {}, 1, [this] { EXPECT_EQ(mapObjects.ufoCount, 103); }},
        {"500-byte automation file", {}, [this] { test::WriteFile(game / "AUTO3.DAT", Bytes(500, 0xFF)); }, 0,
         [this] {
             const auto& automation = records.slots[DataSlot::Auto];
             // The short file is brought to its full size, and its 0xFF bytes do not survive as
             // settings: the first records read as default ones. This counts as no failure.
             EXPECT_EQ(automation.size(), static_cast<std::int64_t>(kAutoFileSize));
             EXPECT_EQ(ReadAutoBuild(automation, 1), AutoBuildRecord{});
             EXPECT_EQ(ReadAutoBuild(automation, 62), AutoBuildRecord{});
             EXPECT_EQ(ReadShipAuto(automation, 1), ShipAutoRecord{});
         }},
        {"300-byte preference file", {}, [this] { test::WriteFile(game / "PREF3.DAT", Bytes(300, 0)); }, 0,
         [this] {
             // These options were set to other values just before the load, so the zeros show that
             // a short file does not let the previous race's choices through.
             EXPECT_EQ(prefs.DarkWindowsOption, 0);
             EXPECT_EQ(prefs.LastShipShown, 0);
             EXPECT_EQ(prefs.TransportSafetyOption, 0);
             EXPECT_EQ(prefs.ChartCentreX, 2000);
         }},
    };
    steps.preferenceFile = [this] { LoadPreferences(prefs, game, 3, ScreenTwips{20000, 15000}); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the files the previous case damaged and those its load created. The folder
        // goes with them and has to be made again.
        std::filesystem::remove_all(game);
        std::filesystem::create_directories(game);
        Universe u = Universe::Small(3);
        if (c.build) c.build(u);
        u.write(game, program);
        if (c.damage) c.damage();
        // What the race loaded before left in the options.
        prefs = Preferences{};
        prefs.DarkWindowsOption = -1;
        prefs.LastShipShown = 120;
        prefs.TransportSafetyOption = 1;
        view.failures.clear();
        view.calls.clear();
        reload(3);
        EXPECT_EQ(static_cast<int>(view.failures.size()), c.failures)
            << (view.failures.empty() ? std::string() : view.failures.front());
        // A single failed step is enough to leave the race marked as not loaded, even though the
        // rest of its tables is filled.
        EXPECT_EQ(tables.raceLoaded, c.failures == 0 ? 1 : 0);
        EXPECT_EQ(view.calls.back(), "focus");
        c.check();
    }
}

TEST_F(RaceLoadTest, ShortPositionFileReadsAsEmptyEntries) {
    Universe u = Universe::Small(3);
    u.setPosition(300, {1700, 1800, 6, 70});
    u.write(game, program);
    // An entry is four 16-bit values, 8 bytes, so ten whole entries are left. Those beyond read as
    // empty and the load reports no failure.
    test::TruncateFile(game / "SHIPXY3.DAT", 8 * 10);
    reload(3);
    EXPECT_TRUE(view.failures.empty());
    EXPECT_EQ(ship(5).Owner, 3);     // own record
    EXPECT_EQ(ship(200).Owner, 0);   // beyond the file's end
    // Its position entry had a mass of 70, but it lies beyond the cut, and the contact for ship
    // 300 supplies no mass.
    EXPECT_EQ(ship(300).Mass, 0);
}

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// The load and the look-ups on the program-wide state, as the windows use them.
class ProgramLoadTest : public ::testing::Test {
protected:
    // The body runs after `view` has been built, so the program-wide load gets a finished object.
    // The destructor takes it out again, which keeps later tests from recording into this one.
    ProgramLoadTest() { SetRaceLoadView(view); }
    ~ProgramLoadTest() override { SetRaceLoadView(nullptr); }
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
};

TEST_F(ProgramLoadTest, LoadedRaceAnswersTheLookUps) {
    Universe u = Universe::Small(3);
    u.contacts[0].Name = "  NOVA              ";
    const test::LoadedUniverse loaded(u);
    EXPECT_TRUE(view->failures.empty());
    EXPECT_EQ(CurrentRaceTables().ships[5].RecordIndex, 1);
    EXPECT_EQ(CurrentRaceTables().raceLoaded, 1);

    EXPECT_EQ(GetShipOwner(7), 3);
    EXPECT_EQ(GetShipName(7), "SHIP 7              ");
    EXPECT_EQ(CurrentRecords().WorkShip2.Id, 7);  // read through the second working copy
    // The contact's name comes back with its leading blanks. The display name below drops them and
    // fills up to 20 characters again.
    EXPECT_EQ(GetShipName(300), "  NOVA              ");
    EXPECT_EQ(GetShipDisplayName(300), "NOVA                ");
    // Ship 200 is known only by its position and has no name to show, so one is made from its
    // owner, race 6.
    EXPECT_EQ(GetShipName(200), "Racial 6 Ship");
    EXPECT_EQ(GetShipName(0), "Unknown Ship");
    // Ships 7 and 300 both have hull 45, one by its own record and the other by its contact; ship
    // 5 has hull 15.
    EXPECT_TRUE(ShipHasDoubleSpeedHull(7));
    EXPECT_TRUE(ShipHasDoubleSpeedHull(300));
    EXPECT_FALSE(ShipHasDoubleSpeedHull(5));

    AssignMinefieldCodes();
    EXPECT_EQ(CurrentMapObjects().minefields[1].FriendlyCode, "20 ");
    EXPECT_EQ(CurrentMapObjects().minefields[4].FriendlyCode, "   ");

    std::int16_t count = 0, lastId = 0;
    // The results come back through the last two arguments. One ship is at this point, so `lastId`
    // is that ship's id.
    CountShipsAt(1500, 1500, 1, 1, count, lastId);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lastId, 7);
}

TEST_F(ProgramLoadTest, ShipHelpersOnTheWorkShip) {
    const test::LoadedUniverse loaded(Universe::Small(3));
    auto& records = CurrentRecords();
    records.CurrentShipId = 7;
    records.CurrentPlanetId = 10;
    ReadShip(records, 2);
    // The argument selects the mission, not the ship; the tow target 5 comes from the working
    // copy, so the record must be read first.
    EXPECT_EQ(ShipMissionName(7), "TOWING Ship 5");
    EXPECT_EQ(ShipMissionNameShort(7), "Try to TOW");
    EXPECT_FALSE(ShipAtCurrentPlanet());
    records.CurrentShipId = 5;
    ReadShip(records, 1);
    EXPECT_TRUE(ShipAtCurrentPlanet());

    // The lookup is program-wide, so the earlier one is kept and put back. Mission 1 is "Special"
    // for kind 6 and "EXPLORATION" again afterwards, while mission 9 is a plain mission for this
    // kind too.
    const auto previous = SetRaceKindLookup([](std::int16_t) -> std::int16_t { return 6; });
    EXPECT_EQ(ShipMissionName(1), "Special");
    EXPECT_EQ(ShipMissionName(9), "REPAIR SELF");
    SetRaceKindLookup(previous);
    EXPECT_EQ(ShipMissionName(1), "EXPLORATION");

    std::vector<std::string> warnings;
    NotifyHooks recorder;
    recorder.warning = [&](const std::string& text) { warnings.push_back(text); };
    const auto hooks = SetNotifyHooks(recorder);
    records.WorkShip.ShipTransfer = {0, 0, 0, 0, 0, 4, 7};
    // With `true` the text is only returned; with `false` it goes to the warning hook, as the
    // single recorded warning below shows.
    EXPECT_EQ(TransferCanceledText(true),
              "From ship ID#  5 The transfer to ship ID  7 has been canceled by these new transport orders");
    EXPECT_TRUE(warnings.empty());
    records.WorkShip.PlanetTransfer = {1, 0, 0, 0, 0, 0, 10};
    TransferCanceledText(false);
    EXPECT_EQ(TransferCanceledText(false), "");  // nothing left to cancel: no notice
    // The recorder refers to the local `warnings`, so it must not stay installed after the test.
    SetNotifyHooks(hooks);
    EXPECT_EQ(warnings, std::vector<std::string>{"From ship ID#  5 The transfer to planet ID  10 has been canceled "
                                                 "by these new transport orders"});
    EXPECT_EQ(records.WorkShip.Neutronium, 41);
}

TEST_F(ProgramLoadTest, ColourAndPreferenceFilesTakePart) {
    Universe u = Universe::Small(3);
    const test::LoadedUniverse loaded(u);
    Preferences dark;
    dark.DarkWindowsOption = 1;
    test::WriteFile(loaded.gameFolder() / "PREF3.DAT", PackPreferences(dark));
    // The universe was already loaded once, with its calls recorded in the same view; index 4 has
    // to be the colour of the second load.
    view->calls.clear();
    LoadRaceData(3);
    EXPECT_TRUE(view->failures.empty());
    EXPECT_EQ(CurrentPreferences().DarkWindowsOption, 1);
    EXPECT_EQ(view->calls[4], "colour 0");
    const auto& colours = CurrentRaceColors();
    EXPECT_EQ(colours.RaceColorTable[12], 12);
    EXPECT_EQ(colours.ShipHullMemory[7], 45);    // own ship remembered
    EXPECT_EQ(colours.ShipHullMemory[300], 45);  // contact remembered

    // Leaving the race keeps the memory in the colour file, so the next load
    // finds the same hull and keeps the ship's note.
    WriteNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, 120, "keep me");
    SavePrefsAndCloseFiles();
    // Empties the hull memory held in the program, so the next load can only get ship 120's hull
    // from the colour file. If it were not there, the hull would count as changed and the note
    // would be cleared.
    CurrentRaceColors() = RaceColors{};
    LoadRaceData(3);
    EXPECT_EQ(Trim(ReadNote(CurrentRecords().slots[DataSlot::Notes], kNoteKindShip, 120)), "keep me");
    // Both objects outlive the test, so the dark windows and the remembered hulls are reset for
    // the tests that follow.
    CurrentPreferences() = Preferences{};
    CurrentRaceColors() = RaceColors{};
}

}  // namespace
}  // namespace vk
