// The frame every automation batch runs in: the loaded race as the batches
// see it, which planets and ships are the player's own, the commit and the
// restore of the current planet and ship around a batch, and the writes of
// a batch, which stop at the first file that cannot be written and say why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/spec_tables.h"

namespace vk {

// The loaded race's tables, files and working records.
struct AutomationRace {
    RaceTables& tables;
    RecordState& records;
    NotesAutoState& notes;
    SpecTables& spec;
    std::int16_t player = 0;               // CurrentPlayer
    std::filesystem::path gameFolder;      // where TASK<n>.DAT lies
    bool transportSafety = false;          // "Transport Safety (No Risks)"
};

// The program's loaded race.
AutomationRace LoadedAutomationRace();

// A planet id 1..500 of the player with an own record; a ship id 1..999 of
// the player with an own record.
bool IsOwnPlanet(const AutomationRace& race, int id);
bool IsOwnShip(const AutomationRace& race, int id);

// Progress of a batch: the id it is at (the window's gauge).
using BatchProgress = std::function<void(int id)>;

// How a batch ended. A batch that could not write a file stops there;
// `problem` then says which file and where it stopped.
struct BatchOutcome {
    bool complete = true;
    std::string problem;
};

// The files a batch may write, as a set of flags. The checksum file goes
// with every record file.
enum BatchFiles : unsigned {
    kBatchShips = 1u << 0,
    kBatchPlanets = 1u << 1,
    kBatchStarbases = 1u << 2,
    kBatchAutomation = 1u << 3,
};

// The writes of one batch. Before the first write it checks that every file
// the batch may write can be written, so a read-only race changes nothing;
// each write then checks its file again and, when it cannot be written,
// stops the batch: that write and every later one do nothing.
class BatchWrites {
public:
    BatchWrites(AutomationRace& race, unsigned files);

    bool stopped() const { return !outcome_.complete; }
    const BatchOutcome& outcome() const { return outcome_; }

    // The working record (WorkPlanet, WorkBase, WorkShip, WorkAutoBuild,
    // WorkShipAuto) to its place; false once the batch has stopped.
    bool planet(int recordIndex);
    bool starbase(int recordIndex);
    bool ship(int recordIndex);
    bool autoBuild(int planetId);
    bool shipAuto(int shipId);

private:
    using RecordWriter = void (*)(RecordState&, int);
    bool record(DataSlot slot, const char* stem, const char* what, int id, RecordWriter write, int recordIndex);
    bool stop(const std::string& file, const char* what, int id);
    bool recordFileWritable(DataSlot slot) const;

    AutomationRace& race_;
    BatchOutcome outcome_;
};

// The current planet and ship before a batch: written back (the planet with
// its starbase and, unless asked not to, its automation record) and
// remembered.
std::int16_t CommitCurrentPlanet(AutomationRace& race, BatchWrites& writes, bool withAutomation = true);
std::int16_t CommitCurrentShip(AutomationRace& race, BatchWrites& writes);

// After a batch: the remembered planet or ship becomes current again; with
// none remembered the last one the batch handled stays current. Either way
// the current object's whole working set is read again (record, automation
// record, starbase or hull), so no window later writes one object's
// automation record under another object's id.
void RestoreCurrentPlanet(AutomationRace& race, std::int16_t remembered);
void RestoreCurrentShip(AutomationRace& race, std::int16_t remembered);

// Reads the current planet's record, automation record and starbase, and the
// current ship's record, automation record and hull, where they exist.
void ReloadCurrentPlanet(AutomationRace& race);
void ReloadCurrentShip(AutomationRace& race);

// Sets the warp of every own ship to 0 and writes each record. The current
// ship becomes the highest own ship.
BatchOutcome ZeroWarpAllShips(AutomationRace& race);

}  // namespace vk
