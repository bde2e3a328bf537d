/*
 * Gives batches a common way to work on the loaded race: the current planet or ship is written
 * back, the ids are walked through the shared working records, and the current object is then read
 * again. Writes go through BatchWrites, whose outcome doubles as the stop flag that a loop tests.
 * A batch that remembers the current object builds BatchWrites first, commits through it, does its
 * own writes and restores last, because the loop overwrites the same working records that the
 * commit has to save.
 */
#include "tools/automation_frame.h"

#include <string>
#include <vector>

#include "store/race_tables.h"
#include "store/notify.h"
#include "store/preferences.h"
#include "store/record_file.h"
#include "store/session.h"

namespace vk {
namespace {


const PlanetEntry& PlanetOf(const AutomationRace& race, int id) { return race.tables.planets[Index(id)]; }
const ShipEntry& ShipOf(const AutomationRace& race, int id) { return race.tables.ships[Index(id)]; }

// What a data-file slot holds, as the player knows the file.
struct SlotFile {
    DataSlot slot;
    const char* stem;
};

constexpr SlotFile kShipFile{DataSlot::Ship, kShipFileStem};
constexpr SlotFile kPlanetFile{DataSlot::Planet, kPlanetFileStem};
constexpr SlotFile kStarbaseFile{DataSlot::Starbase, kStarbaseFileStem};
constexpr SlotFile kAutoFile{DataSlot::Auto, "AUTO"};
constexpr SlotFile kChecksumFile{DataSlot::Checksums, kChecksumFileStem};

// Prefers the name of the path the slot holds and builds one from stem, player and extension only
// when that path is empty, so a message can name a file even for a slot without one.
std::string FileNameOf(const AutomationRace& race, const SlotFile& file) {
    const auto& path = race.records.slots[file.slot].path();
    if (!path.empty()) return path.filename().string();
    return RaceFileName(file.stem, race.player, ".DAT");
}

bool Writable(const AutomationRace& race, const SlotFile& file) { return race.records.slots[file.slot].isWritable(); }

// The files behind a set of batch flags, checksum file last.
std::vector<SlotFile> FilesOf(unsigned files) {
    std::vector<SlotFile> list;
    if (files & kBatchShips) list.push_back(kShipFile);
    if (files & kBatchPlanets) list.push_back(kPlanetFile);
    if (files & kBatchStarbases) list.push_back(kStarbaseFile);
    if (files & kBatchAutomation) list.push_back(kAutoFile);
    if (files & (kBatchShips | kBatchPlanets | kBatchStarbases)) list.push_back(kChecksumFile);
    return list;
}

// Two refused files A and B give "These files cannot be written, so nothing was changed: A, B."; a
// single name switches to the singular opening.
std::string NothingChangedText(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& name : names) list += (list.empty() ? "" : ", ") + name;
    const bool one = names.size() == 1;
    return std::string(one ? "This file cannot be written" : "These files cannot be written") +
           ", so nothing was changed: " + list + ".";
}

}  // namespace

AutomationRace LoadedAutomationRace() {
    const Session& session = CurrentSession();
    // The first four members are references, so a batch changes the program's own working records,
    // while player, folder and safety flag are copies taken at this moment.
    return AutomationRace{CurrentRaceTables(),
                          CurrentRecords(),
                          CurrentNotesAuto(),
                          CurrentSpecTables(),
                          static_cast<std::int16_t>(session.race),
                          session.gameFolder,
                          CurrentPreferences().TransportSafetyOption != 0};
}

bool IsOwnPlanet(const AutomationRace& race, int id) {
    if (!IsPlanetId(id)) return false;
    const PlanetEntry& planet = PlanetOf(race, id);
    // Ownership alone is not enough: batches read and write by record index, and those count from
    // 1, so 0 or less means there is no record to work on.
    return planet.Owner == race.player && planet.PlanetRecordIndex > 0;
}

bool IsOwnShip(const AutomationRace& race, int id) {
    if (!IsShipId(id)) return false;
    const ShipEntry& ship = ShipOf(race, id);
    return ship.Owner == race.player && ship.RecordIndex > 0;
}

// --- writes -------------------------------------------------------------------

BatchWrites::BatchWrites(AutomationRace& race, unsigned files) : race_(race) {
    // All refused files are gathered before giving up, so the message names each of them and not
    // just the first.
    std::vector<std::string> refused;
    for (const SlotFile& file : FilesOf(files))
        if (!Writable(race_, file)) refused.push_back(FileNameOf(race_, file));
    if (refused.empty()) return;
    outcome_.complete = false;
    outcome_.problem = NothingChangedText(refused);
}

// Records the first failure only and returns false in each case, so a write can hand the result
// straight back to its caller.
bool BatchWrites::stop(const std::string& file, const char* what, int id) {
    if (stopped()) return false;
    outcome_.complete = false;
    outcome_.problem = file + " cannot be written. The batch stopped at " + what + " " + std::to_string(id) +
                       "; nothing from there on was changed.";
    return false;
}

bool BatchWrites::recordFileWritable(DataSlot slot) const {
    return race_.records.slots[slot].isWritable() && race_.records.slots[DataSlot::Checksums].isWritable();
}

bool BatchWrites::record(DataSlot slot, const char* stem, const char* what, int id, RecordWriter write,
                         int recordIndex) {
    if (stopped()) return false;
    if (!recordFileWritable(slot)) return stop(FileNameOf(race_, {slot, stem}), what, id);
    write(race_.records, recordIndex);
    return true;
}

// The id named in a stop message is CurrentPlanetId, not one derived from recordIndex, so a loop
// must set the current id before it writes.
bool BatchWrites::planet(int recordIndex) {
    return record(DataSlot::Planet, kPlanetFileStem, "planet", race_.records.CurrentPlanetId, WritePlanetRecord, recordIndex);
}

bool BatchWrites::starbase(int recordIndex) {
    return record(DataSlot::Starbase, kStarbaseFileStem, "starbase", race_.records.CurrentPlanetId, WriteStarbaseRecord, recordIndex);
}

bool BatchWrites::ship(int recordIndex) {
    return record(DataSlot::Ship, kShipFileStem, "ship", race_.records.CurrentShipId, WriteShipRecord, recordIndex);
}

bool BatchWrites::autoBuild(int planetId) {
    if (stopped()) return false;
    RandomAccessFile& file = race_.records.slots[DataSlot::Auto];
    // Automation records are found by planet id, not by record index, and a writer that reports
    // failure stops the batch just as a read-only file does.
    if (!file.isWritable() || !WriteAutoBuildRecord(file, planetId, race_.notes.WorkAutoBuild))
        return stop(FileNameOf(race_, kAutoFile), "planet", planetId);
    return true;
}

bool BatchWrites::shipAuto(int shipId) {
    if (stopped()) return false;
    RandomAccessFile& file = race_.records.slots[DataSlot::Auto];
    if (!file.isWritable() || !WriteShipAutoRecord(file, shipId, race_.notes.WorkShipAuto))
        return stop(FileNameOf(race_, kAutoFile), "ship", shipId);
    return true;
}

// --- commit and restore ---------------------------------------------------------

std::int16_t CommitCurrentPlanet(AutomationRace& race, BatchWrites& writes, bool withAutomation) {
    const std::int16_t id = race.records.CurrentPlanetId;
    // Without a valid current planet nothing is written and 0 is returned, which
    // RestoreCurrentPlanet reads as none remembered.
    if (id <= 0 || !IsPlanetId(id)) return 0;
    const PlanetEntry& planet = PlanetOf(race, id);
    if (planet.PlanetRecordIndex > 0) {
        writes.planet(planet.PlanetRecordIndex);
        if (withAutomation) writes.autoBuild(id);
        if (planet.BaseRecordIndex > 0) writes.starbase(planet.BaseRecordIndex);
    }
    return id;
}

std::int16_t CommitCurrentShip(AutomationRace& race, BatchWrites& writes) {
    const std::int16_t id = race.records.CurrentShipId;
    if (IsShipId(id) && ShipOf(race, id).RecordIndex > 0) {
        writes.ship(ShipOf(race, id).RecordIndex);
        writes.shipAuto(id);
    }
    return id;
}

void ReloadCurrentPlanet(AutomationRace& race) {
    const std::int16_t id = race.records.CurrentPlanetId;
    if (!IsPlanetId(id)) return;
    const PlanetEntry& planet = PlanetOf(race, id);
    if (planet.PlanetRecordIndex <= 0) return;
    ReadPlanet(race.records, planet.PlanetRecordIndex);
    const RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    // A closed automation file gives a blank record, so the previous planet's goals cannot linger
    // under this id.
    race.notes.WorkAutoBuild = autoFile.isOpen() ? ReadAutoBuild(autoFile, id) : AutoBuildRecord{};
    if (planet.BaseRecordIndex > 0) ReadBase(race.records, planet.BaseRecordIndex);
}

void ReloadCurrentShip(AutomationRace& race) {
    const std::int16_t id = race.records.CurrentShipId;
    if (!IsShipId(id) || ShipOf(race, id).RecordIndex <= 0) return;
    ReadShip(race.records, ShipOf(race, id).RecordIndex);
    const RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    race.notes.WorkShipAuto = autoFile.isOpen() ? ReadShipAuto(autoFile, id) : ShipAutoRecord{};
    // The hull comes last because it is looked up by the Hull number that ReadShip has just
    // loaded.
    race.spec.WorkHullSpec = HullSpecOf(race.spec, race.records.WorkShip.Hull);
}

void RestoreCurrentPlanet(AutomationRace& race, std::int16_t remembered) {
    if (remembered > 0) race.records.CurrentPlanetId = remembered;
    ReloadCurrentPlanet(race);
}

void RestoreCurrentShip(AutomationRace& race, std::int16_t remembered) {
    // A remembered ship must still have a record to become current again; otherwise the id the
    // batch left behind stays and is reloaded.
    if (IsShipId(remembered) && ShipOf(race, remembered).RecordIndex > 0) race.records.CurrentShipId = remembered;
    ReloadCurrentShip(race);
}

// --- zero warp --------------------------------------------------------------------

BatchOutcome ZeroWarpAllShips(AutomationRace& race) {
    BatchWrites writes(race, kBatchShips);
    for (int id = 1; id <= kMaxShipId && !writes.stopped(); ++id) {
        if (!IsOwnShip(race, id)) continue;
        const int k = ShipOf(race, id).RecordIndex;
        // Set before the write, so a stop message names this ship and the reload after the loop
        // finds the last one handled.
        race.records.CurrentShipId = static_cast<std::int16_t>(id);
        ReadShip(race.records, k);
        race.records.WorkShip.Warp = 0;
        writes.ship(k);
    }
    ReloadCurrentShip(race);
    return writes.outcome();
}

}  // namespace vk
