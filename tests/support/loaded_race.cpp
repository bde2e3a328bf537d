/*
 * Runs LoadRace against fresh local tables and copies the outcome into a plain LoadedRace. Each
 * call builds its own state, so loads in one test cannot affect each other. Failures reach the
 * result through a view that collects their texts, and the counts are read from the tables after
 * the load.
 */
#include "support/loaded_race.h"

#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk::test {
namespace loaded_race {

// Stands in for the failure boxes, so a load that fails needs nobody to answer it.
class FailureView : public RaceLoadView {
public:
    void showLoadFailure(const std::string& text) override { failures.push_back(text); }
    std::vector<std::string> failures;
};

}  // namespace loaded_race

LoadedRace LoadRaceOf(const std::filesystem::path& game, const std::filesystem::path& program, int slot,
                      std::int16_t race) {
    RaceTables tables;
    RecordState records;
    ContactTable contacts;
    MapObjects mapObjects;
    SpecTables specTables;
    NotesAutoState notes;
    // One element more than the highest ship id, so ids can be used as indexes directly.
    std::vector<std::uint8_t> hullMemory(kMaxShipId + 1, 0);
    loaded_race::FailureView view;
    RaceLoadEnv env{game, program, slot, tables, records, contacts, mapObjects, specTables, notes, hullMemory, {},
                    view, {}};
    LoadRace(env, race);
    // The slots are closed before returning, so that the load's record access does not outlast the
    // call.
    records.slots.closeAll();
    LoadedRace loaded{view.failures, tables.shipCount, tables.baseCount, contacts.count, mapObjects.ufoCount,
                      tables.raceLoaded, {}};
    // Contact entries count from 1, so the last one is `count` itself.
    for (int k = 1; k <= contacts.count; ++k) loaded.contactIds.push_back(contacts.entries[Index(k)].Id);
    return loaded;
}

}  // namespace vk::test
