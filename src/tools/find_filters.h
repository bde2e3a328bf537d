// The object finder's lists: for each kind of object (ships, planets,
// starbases, minefields, ion storms, explosions) the list of every object
// that passes the owner choice, the searches of the kind's filter list with
// their texts and tests, the line of each object and the texts around them.
// Each line keeps the id it was made for, so an id is never read back out
// of a name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/map_objects.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/records.h"
#include "store/spec_tables.h"

namespace vk {

// The object kinds, numbered as the chart numbers them.
enum class FindKind : std::int16_t { Ships = 1, Planets = 2, Starbases = 3, Minefields = 4, IonStorms = 5, Explosions = 6 };

// The owner options.
enum class OwnerFilter : std::int16_t { MyRace = 1, Enemy = 2, AllRaces = 3 };

inline constexpr int kFilterAll = 1;  // the first filter of every kind lists every object

// The digits of n after one blank: " 12".
std::string IdText(int n);

// One line of a result list and the object it stands for.
struct FindEntry {
    std::int16_t id = 0;
    std::string text;
    bool operator==(const FindEntry&) const = default;
};

// A result list in the order shown: by id, or (ships, planets, starbases in
// name order) by the whole line without regard to case.
struct FindListing {
    std::vector<FindEntry> entries;
    bool nameOrder = false;  // shown in the name-ordered list
};

// How a listing sets up the window: which frames show, and the owner option
// a kind forces. Nothing means the control stays as it is.
struct FindSetUp {
    std::optional<bool> raceFrame;    // owner options
    std::optional<bool> enemyOption;  // "Enemy Only"
    std::optional<bool> orderFrame;   // name or id order
    std::optional<OwnerFilter> forcedOwner;
};

// The set-up of a kind's list of every object, given the owner option chosen.
FindSetUp ListAllSetUp(FindKind kind, OwnerFilter owner);
// The set-up of a kind's search.
FindSetUp SearchSetUp(FindKind kind);

bool HasNameOrder(FindKind kind);
// The kind's filter list, "All" first.
std::vector<std::string> FilterTexts(FindKind kind, std::int16_t player,
                                     const std::function<std::string(int race, int kind)>& raceName);
// "Search Results: No Matching Planets" and the like.
std::string NoMatchText(FindKind kind);

// The own records of the loaded race, read whole from their open files the
// first time a search needs them (one read per file), and decoded once.
class FindRecords {
public:
    explicit FindRecords(const RecordState& records) : records_(records) {}

    // Record k (1-based) of its file, or nothing when the file does not hold it.
    const ShipRecord* ship(int k);
    const PlanetRecord* planet(int k);
    const StarbaseRecord* starbase(int k);

private:
    template <class Record>
    const Record* record(std::optional<std::vector<Record>>& cache, DataSlot slot, int k);

    const RecordState& records_;
    std::optional<std::vector<ShipRecord>> ships_;
    std::optional<std::vector<PlanetRecord>> planets_;
    std::optional<std::vector<StarbaseRecord>> starbases_;
};

// What the finder reads of the loaded race.
struct FindWorld {
    const RaceTables& tables;
    const MapObjects& objects;
    const SpecTables& spec;
    FindRecords& records;
    std::int16_t player = 0;
    std::function<std::string(int race, int kind)> raceName;  // kind 1 full, 3 adjective
    std::function<std::string(int id)> planetName;            // trimmed on the right
    std::function<std::string(int id)> shipName;              // 20 characters of an own ship or contact
};

// The finder's view of the program's loaded race; `records` must outlive it.
FindWorld LoadedFindWorld(FindRecords& records);

// Every object of the kind that passes the owner choice.
FindListing ListAll(const FindWorld& world, FindKind kind, OwnerFilter owner, bool nameOrder);
// The objects that pass filter `filter` (2 and on) of the kind.
FindListing Search(const FindWorld& world, FindKind kind, int filter, bool nameOrder);

// The label of a picked object: its name (or kind) and " ( 12 )".
std::string PickedObjectText(const FindWorld& world, FindKind kind, int id);

// Which buttons a picked object offers.
struct FindButtons {
    bool notes = false;
    bool ship = false;
    bool planet = false;
    bool starbase = false;
    bool map = false;
    bool operator==(const FindButtons&) const = default;
};
FindButtons VisibleFindButtons(const RaceTables& tables, std::int16_t player, FindKind kind, int selectedId);

// The note kind of a picked object (1 planet, 2 ship), nothing for the map objects.
std::optional<int> NoteKindOf(FindKind kind);

}  // namespace vk
