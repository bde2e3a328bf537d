// Notes saved while a race is loaded are there when the race is loaded again.
#include <gtest/gtest.h>

#include "messages/notes.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

class NotesAcrossLoads : public ::testing::Test {
protected:
    NotesAcrossLoads() : game(dir.makeDir("KRWORK1")) { universe.write(game, dir.path()); }

    // One load of the race into fresh tables; the hull memory is kept, as
    // the colour file keeps it between loads.
    void load() {
        records = std::make_unique<RecordState>();
        tables = std::make_unique<RaceTables>();
        mapObjects = std::make_unique<MapObjects>();
        notes = NotesAutoState{};
        RaceLoadEnv env{game, dir.path(), 1, *tables, *records, contacts, *mapObjects, spec, notes, hullMemory, {}, view, {}};
        LoadRace(env, static_cast<std::int16_t>(universe.race()));
    }
    RandomAccessFile& file() { return records->slots[DataSlot::Notes]; }

    test::TempDir dir;
    std::filesystem::path game;
    test::Universe universe = test::Universe::Small(3);
    std::unique_ptr<RaceTables> tables;
    std::unique_ptr<RecordState> records;
    ContactTable contacts;
    std::unique_ptr<MapObjects> mapObjects;
    SpecTables spec;
    NotesAutoState notes;
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    RaceLoadView view;
};

TEST_F(NotesAcrossLoads, PlanetAndShipNotesSurvive) {
    load();
    ASSERT_TRUE(file().isWritable());
    ASSERT_EQ(SavePlanetNote(file(), 20, "Natives here", "tax them gently"), true);
    ASSERT_EQ(SaveShipNote(file(), 120, "Scout, keep it cloaked"), true);
    ASSERT_EQ(SaveShipNote(file(), 700, "Seen near the border"), true);
    records.reset();  // the race is left: its files close

    load();
    EXPECT_EQ(LoadPlanetNote(file(), 20), (PlanetNote{"Natives here", "tax them gently"}));
    EXPECT_EQ(LoadShipNote(file(), 120), "Scout, keep it cloaked");
    EXPECT_EQ(LoadShipNote(file(), 700), "Seen near the border");
    EXPECT_EQ(notes.PlanetNoteIndex[19], 'X');
    EXPECT_EQ(std::count(notes.PlanetNoteIndex.begin(), notes.PlanetNoteIndex.end(), 'X'), 1);
}

}  // namespace
}  // namespace vk
