/*
 * Decides which planet is in hand and moves its records between the files and the shared
 * RecordState. ChooseShownPlanet and StepTarget only work out an id, with 0 for none.
 * LoadCurrentPlanet makes an id current and fills the working copies; CommitCurrentPlanet writes
 * those copies back through the record numbers in the planet table.
 */
#include "planets/planet_selection.h"

#include "store/notes_auto.h"

namespace vk {
namespace {

// An id out of range yields entry 0 instead of indexing past the table, so HasPlanetRecord tests
// the id before it relies on the entry.
const PlanetEntry& EntryOf(const RaceTables& tables, int id) {
    return tables.planets[static_cast<std::size_t>(IsPlanetId(id) ? id : 0)];
}

bool Own(const PlanetTable& planets, std::int16_t player, int id) {
    return planets[static_cast<std::size_t>(id)].Owner == player;
}

// The first own planet from `from` to `to` (either way), or 0.
std::int16_t FirstOwn(const PlanetTable& planets, std::int16_t player, int from, int to) {
    const int step = from <= to ? 1 : -1;
    for (int id = from;; id += step) {
        if (Own(planets, player, id)) return static_cast<std::int16_t>(id);
        if (id == to) return 0;
    }
}

}  // namespace

bool HasPlanetRecord(const RaceTables& tables, int id) { return IsPlanetId(id) && EntryOf(tables, id).PlanetRecordIndex >= 1; }

bool IsShownPlanet(const RaceTables& tables, std::int16_t player, int id) {
    return HasPlanetRecord(tables, id) && player > 0 && EntryOf(tables, id).Owner == player;
}

std::int16_t ChooseShownPlanet(const RaceTables& tables, std::int16_t player, std::int16_t currentId,
                               std::int16_t lastShown) {
    // The last shown planet counts only when currentId is 0; a current planet that may not be
    // shown leads straight to the search from the top.
    const std::int16_t id = currentId == 0 ? lastShown : currentId;
    if (IsShownPlanet(tables, player, id)) return id;
    for (int p = kMaxPlanetId; p >= 1; --p)
        if (IsShownPlanet(tables, player, p)) return static_cast<std::int16_t>(p);
    return 0;
}

std::int16_t StepTarget(const PlanetTable& planets, std::int16_t player, int barValue, std::int16_t currentId) {
    const int v = barValue >= kMaxPlanetId + 1 ? kMaxPlanetId : barValue <= 0 ? 1 : barValue;
    // With own planets 10 and 40, value 39 from 40 leads down to 10; value 9 from 10 finds nothing
    // below, so the search from the top gives 40.
    if (v < currentId) {
        const std::int16_t below = v > 1 ? FirstOwn(planets, player, v, 1) : 0;
        return below > 0 ? below : FirstOwn(planets, player, kMaxPlanetId, v);
    }
    if (v > currentId) {
        const std::int16_t above = FirstOwn(planets, player, v, kMaxPlanetId);
        return above > 0 ? above : FirstOwn(planets, player, 1, v);
    }
    return 0;
}

void CommitCurrentPlanet(RecordState& records, const RaceTables& tables) {
    const std::int16_t id = records.CurrentPlanetId;
    if (!HasPlanetRecord(tables, id)) return;
    const PlanetEntry& entry = EntryOf(tables, id);
    if (entry.BaseRecordIndex >= 1) WriteStarbaseRecord(records, entry.BaseRecordIndex);
    WritePlanetRecord(records, entry.PlanetRecordIndex);
    WriteAutoBuildRecord(id);
}

// Moving to a different id writes nothing, so orders still in the working copies must be committed
// before the call.
bool LoadCurrentPlanet(RecordState& records, const RaceTables& tables, std::int16_t id) {
    if (!HasPlanetRecord(tables, id)) return false;
    // Read again, the planet in hand keeps the player's orders: they reach
    // the files before the files are read.
    if (id == records.CurrentPlanetId && records.WorkPlanet.Id == id) CommitCurrentPlanet(records, tables);
    const PlanetEntry& entry = EntryOf(tables, id);
    records.CurrentPlanetId = id;
    ReadPlanet(records, entry.PlanetRecordIndex);
    ReadAutoBuild(id);
    // Without a starbase the working starbase copy keeps its earlier contents; CommitCurrentPlanet
    // tests the same index, so they are not written for this planet.
    if (entry.BaseRecordIndex >= 1) ReadBase(records, entry.BaseRecordIndex);
    return true;
}

}  // namespace vk
