/*
 * Builds the lists of a finder over ships, planets, starbases, minefields, ion storms and
 * explosions, and the texts and button states that go with them. Search hands the lowest filter on
 * to ListAll and sends the others to a function per kind, which walks the ids upward, tests each
 * entry and adds a line. Tests against other objects first collect positions in a PointSet, once
 * per search. Filter numbers tie FilterTexts to the tests, so the two have to change together.
 * FindRecords reads a data file at its first lookup and answers later ones from memory.
 */
#include "tools/find_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "planets/planet_rules.h"
#include "store/race_tables.h"
#include "store/contacts.h"
#include "store/notes_auto.h"
#include "store/record_file.h"
#include "store/session.h"

namespace vk {
namespace {


// Web mine fields: owner 12, laid by race 7.
constexpr std::int16_t kWebMineOwner = 12;
constexpr std::int16_t kWebMineRace = 7;

// Distances are compared squared, so the limits are squares too and no root is taken.
constexpr std::int64_t kHundredSquared = 100 * 100;
constexpr std::int64_t kThreeHundredSquared = 300 * 300;

// --- points ---------------------------------------------------------------------

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

std::int64_t DistanceSquared(Point a, Point b) {
    // Widened to 64 bits first: two 16-bit coordinates can lie 65535 apart, and that squared is
    // 4294836225, which no longer fits a signed 32-bit number.
    const std::int64_t dx = std::abs(std::int64_t{a.x} - b.x);
    const std::int64_t dy = std::abs(std::int64_t{a.y} - b.y);
    return dx * dx + dy * dy;
}

// Packs a point into one number that differs for different points. The cast keeps a negative y
// inside the low 16 bits: (3, -1) gives 196608 + 65535 = 262143, where a plain -1 would overwrite
// the x bits with ones.
std::int64_t Key(Point p) { return (std::int64_t{p.x} << 16) | static_cast<std::uint16_t>(p.y); }

// Points collected once per search, for the tests that compare every object
// with every ship or planet: a plain list for distances and a sorted key list
// for "stands exactly at".
class PointSet {
public:
    void add(Point p) { points_.push_back(p); }
    // Has to run once, after the last add and before contains, which sees no points until then; a
    // second call would add the keys again. anyWithin reads the plain list and does not depend on
    // it.
    void seal() {
        keys_.reserve(points_.size());
        for (const Point p : points_) keys_.push_back(Key(p));
        std::sort(keys_.begin(), keys_.end());
    }
    bool contains(Point p) const { return std::binary_search(keys_.begin(), keys_.end(), Key(p)); }
    // Some point with d² below `limit` (or at most `limit` when `inclusive`).
    bool anyWithin(Point centre, std::int64_t limit, bool inclusive = false) const {
        // Stops at the first point that qualifies, and an empty set gives false.
        return std::any_of(points_.begin(), points_.end(), [&](Point p) {
            const std::int64_t d2 = DistanceSquared(centre, p);
            return inclusive ? d2 <= limit : d2 < limit;
        });
    }

private:
    std::vector<Point> points_;
    std::vector<std::int64_t> keys_;
};

Point ShipPoint(const ShipEntry& s) { return {s.X, s.Y}; }
Point PlanetPoint(const PlanetEntry& p) { return {p.X, p.Y}; }

// The stored count bounds loops over the ship table, so it is held to 0..kMaxShipId; a negative
// count makes them run zero times.
int LastShip(const FindWorld& world) { return std::clamp<int>(world.tables.shipCount, 0, kMaxShipId); }

// Ships among ids 1..last whose entry passes `keep`.
template <class Keep>
PointSet ShipPoints(const FindWorld& world, int last, Keep keep) {
    PointSet set;
    for (int id = 1; id <= last; ++id)
        if (keep(world.tables.ships[Index(id)])) set.add(ShipPoint(world.tables.ships[Index(id)]));
    set.seal();
    return set;
}

template <class Keep>
PointSet PlanetPoints(const FindWorld& world, Keep keep) {
    PointSet set;
    for (int id = 1; id <= kMaxPlanetId; ++id)
        if (keep(world.tables.planets[Index(id)])) set.add(PlanetPoint(world.tables.planets[Index(id)]));
    set.seal();
    return set;
}

PointSet OwnShips(const FindWorld& world, int last) {
    return ShipPoints(world, last, [&](const ShipEntry& s) { return s.Owner == world.player; });
}
PointSet OwnPlanets(const FindWorld& world) {
    return PlanetPoints(world, [&](const PlanetEntry& p) { return p.Owner == world.player; });
}
PointSet ForeignShips(const FindWorld& world) {
    // Owner must be above 0 as well, otherwise entries without an owner would count as foreign.
    return ShipPoints(world, LastShip(world),
                      [&](const ShipEntry& s) { return s.Owner > 0 && s.Owner != world.player; });
}
PointSet AnyShips(const FindWorld& world) {
    return ShipPoints(world, LastShip(world), [](const ShipEntry& s) { return s.Owner > 0; });
}

// --- lines ------------------------------------------------------------------------

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds A to Z only, and compares as unsigned so that bytes above 127 sort after the ASCII letters
// whether or not char is signed.
bool LessIgnoringCase(const FindEntry& a, const FindEntry& b) {
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char x, char y) {
                                            return static_cast<unsigned char>(Lower(x)) <
                                                   static_cast<unsigned char>(Lower(y));
                                        });
}

class Lines {
public:
    explicit Lines(bool nameOrder) { listing_.nameOrder = nameOrder; }

    // A map object: "( 12 ) text".
    void add(int id, const std::string& text) {
        listing_.entries.push_back({static_cast<std::int16_t>(id), "(" + IdText(id) + " ) " + text});
    }
    // A ship, planet or starbase: by id "( 12 ) name", by name "name( 12 )".
    void addNamed(int id, const std::string& name) {
        if (listing_.nameOrder) listing_.entries.push_back({static_cast<std::int16_t>(id), name + "(" + IdText(id) + " )"});
        else add(id, name);
    }

    FindListing done() {
        // Entries arrive in rising id order and the sort is stable, so equal names stay in id
        // order.
        if (listing_.nameOrder) std::stable_sort(listing_.entries.begin(), listing_.entries.end(), LessIgnoringCase);
        return std::move(listing_);
    }

private:
    FindListing listing_;
};

// --- explosions ------------------------------------------------------------------

bool ExplosionPresent(const ExplosionRecord& e) { return e.X > 0; }

// Filters 2 to 5 compare each explosion with own ships or own planets; for a filter the switch
// does not know, near stays empty and nothing is listed.
FindListing Explosions(const FindWorld& world, int filter) {
    std::optional<PointSet> near;
    std::int64_t limit = 0;
    switch (filter) {
        case 2: near = OwnShips(world, kMaxShipId); limit = kHundredSquared; break;
        case 3: near = OwnShips(world, kMaxShipId); limit = kThreeHundredSquared; break;
        case 4: near = OwnPlanets(world); limit = kHundredSquared; break;
        case 5: near = OwnPlanets(world); limit = kThreeHundredSquared; break;
        default: break;
    }
    Lines lines(false);
    for (int id = 1; id <= kMaxExplosions; ++id) {
        const ExplosionRecord& e = world.objects.explosions[Index(id)];
        if (!ExplosionPresent(e)) continue;
        // The limit is strict: an explosion 60 across and 80 up from a ship has a squared distance
        // of 3600 + 6400 = 10000 and fails filter 2.
        if (filter != kFilterAll && !(near && near->anyWithin({e.X, e.Y}, limit))) continue;
        lines.add(id, "Explosion");
    }
    return lines.done();
}

// --- ion storms ---------------------------------------------------------------------

bool StormPasses(const IonStormRecord& s, int filter, const PointSet* near) {
    const std::int64_t r2 = std::int64_t{s.Radius} * s.Radius;
    const Point at{s.X, s.Y};
    switch (filter) {
        case kFilterAll: return true;
        // near is used without a test here, so Storms must have built it for filters 2 to 5. A
        // point counts as inside when it lies closer to the centre than the radius; one exactly on
        // the edge does not.
        case 2: case 3: return near->anyWithin(at, r2);
        case 4: case 5: return near->anyWithin(at, r2 + kHundredSquared);
        case 6: return s.Voltage <= 50;
        case 7: return s.Voltage <= 100;
        case 8: return s.Voltage <= 150;
        case 9: return s.Voltage >= 150;
        case 10: return s.Voltage >= 250;
        default: return false;
    }
}

FindListing Storms(const FindWorld& world, int filter) {
    std::optional<PointSet> near;
    // The pairs are crossed: 2 is over planets and 3 over ships, but 4 is near ships and 5 near
    // planets, unlike the order in Explosions.
    if (filter == 2 || filter == 5) near = OwnPlanets(world);
    if (filter == 3 || filter == 4) near = OwnShips(world, kMaxShipId);
    Lines lines(false);
    for (int id = 1; id <= kMaxIonStorms; ++id) {
        const IonStormRecord& s = world.objects.ionStorms[Index(id)];
        // A slot without voltage counts as no storm, also under All.
        if (s.Voltage <= 0 || !StormPasses(s, filter, near ? &*near : nullptr)) continue;
        lines.add(id, "Storm v =" + IdText(s.Voltage));
    }
    return lines.done();
}

// --- minefields ----------------------------------------------------------------------

bool MinefieldPresent(const MinefieldRecord& m) { return m.Owner > 0 && m.Radius > 0; }

bool OwnMinefield(const MinefieldRecord& m, std::int16_t player) {
    // Web fields carry owner 12 and not 7, so without the second test race 7 would see its own
    // webs as enemy fields.
    return m.Owner == player || (m.Owner == kWebMineOwner && player == kWebMineRace);
}

int LastMinefield(const FindWorld& world) { return std::clamp<int>(world.objects.minefieldCount, 0, kMaxMinefields); }

FindListing AllMinefields(const FindWorld& world, OwnerFilter owner) {
    Lines lines(false);
    for (int id = 1; id <= LastMinefield(world); ++id) {
        const MinefieldRecord& m = world.objects.minefields[Index(id)];
        if (!MinefieldPresent(m)) continue;
        const bool own = OwnMinefield(m, world.player);
        if ((owner == OwnerFilter::MyRace && !own) || (owner == OwnerFilter::Enemy && own)) continue;
        lines.add(id, m.Owner == kWebMineOwner ? "Web Mine Fields" : world.raceName(m.Owner, 1));
    }
    return lines.done();
}

bool MinefieldPasses(const FindWorld& world, const MinefieldRecord& m, int filter, const PointSet* ownShips) {
    if (filter == 2) return m.Owner == kWebMineOwner;
    if (filter == 3) {
        // A field is a threat when an own ship is inside or exactly on its edge, since the
        // comparison is inclusive: radius 50 reaches a squared distance of 2500. FindMinefields
        // sets ownShips for this filter alone.
        return !OwnMinefield(m, world.player) &&
               ownShips->anyWithin({m.X, m.Y}, std::int64_t{m.Radius} * m.Radius, true);
    }
    // Race filters start at 4, so filter 10 means race 7. Web fields are counted in there only
    // when the player is that race; for other players filter 10 leaves them out.
    const int race = filter - 3;
    if (race < 1 || race > kMaxRace) return false;
    return m.Owner == race || (race == world.player && race == kWebMineRace && m.Owner == kWebMineOwner);
}

FindListing FindMinefields(const FindWorld& world, int filter) {
    std::optional<PointSet> ownShips;
    if (filter == 3) ownShips = OwnShips(world, LastShip(world));
    Lines lines(false);
    for (int id = 1; id <= LastMinefield(world); ++id) {
        const MinefieldRecord& m = world.objects.minefields[Index(id)];
        if (!MinefieldPresent(m) || !MinefieldPasses(world, m, filter, ownShips ? &*ownShips : nullptr)) continue;
        lines.add(id, m.Owner == kWebMineOwner ? "Web Mine Fields" : world.raceName(m.Owner, 3) + " mine");
    }
    return lines.done();
}

// --- planets ---------------------------------------------------------------------------

bool OwnPlanetEntry(const FindWorld& world, int id) { return world.tables.planets[Index(id)].Owner == world.player; }

FindListing AllPlanets(const FindWorld& world, OwnerFilter owner, bool nameOrder) {
    Lines lines(nameOrder);
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        // Only MyRace narrows the list; Enemy would give every planet, and ListAllSetUp turns it
        // into AllRaces.
        if (owner == OwnerFilter::MyRace && !OwnPlanetEntry(world, id)) continue;
        lines.addNamed(id, world.planetName(id));
    }
    return lines.done();
}

// Which of the finder's planet tests need which of the points.
struct PlanetSearch {
    const FindWorld& world;
    int filter;
    // Set by FindPlanets for filters 6 and 7 only; passes reads it without a test under those two.
    std::optional<PointSet> ships;

    bool passes(const PlanetEntry& entry, const PlanetRecord& p) const {
        const Point at = PlanetPoint(entry);
        switch (filter) {
            // Few defense posts together with many factories or mines: 10 posts and 16 factories
            // pass, 15 posts never do.
            case 2: return p.DefensePosts < 15 && (p.Factories > 15 || p.Mines > 20);
            case 3:
                // Megacredits and supplies are added in 64 bits and count together, so 500 and 400
                // reach the 900. The other limits are per mineral, and a planet that already has a
                // base record is left out.
                return std::int64_t{p.Megacredits} + p.Supplies >= 900 && p.Tritanium >= 402 && p.Duranium >= 120 &&
                       p.Molybdenum >= 340 && entry.BaseRecordIndex == 0;
            case 4: return p.NativeHappiness < 70;
            case 5: return p.ColonistHappiness < 70;
            case 6: return ships->contains(at);
            case 7: return !ships->contains(at);
            // Filters 8 to 10 list a planet only if it can pay for one more structure at once: the
            // prices 4, 3 and 10 plus one supply are the ones build_goals.cpp charges, so a change
            // there belongs here too.
            case 8: return p.Mines < MaxStructures(StructureKind::Mines, p.Colonists) && p.Megacredits >= 4 && p.Supplies >= 1;
            case 9: return p.Factories < MaxStructures(StructureKind::Factories, p.Colonists) && p.Megacredits >= 3 && p.Supplies >= 1;
            case 10: return p.DefensePosts < MaxStructures(StructureKind::DefensePosts, p.Colonists) && p.Megacredits >= 10 && p.Supplies >= 1;
            // The native rate counts only where there are natives; otherwise a rate of 0 would
            // list each planet that has none.
            case 11: return p.ColonistTax < 5 || (p.Natives > 0 && p.NativeTax < 5);
            case 12: return p.ColonistTax > 10 || (p.Natives > 0 && p.NativeTax > 10);
            default: return false;
        }
    }
};

FindListing FindPlanets(const FindWorld& world, int filter, bool nameOrder) {
    PlanetSearch search{world, filter, std::nullopt};
    if (filter == 6) search.ships = ForeignShips(world);
    if (filter == 7) search.ships = OwnShips(world, LastShip(world));
    Lines lines(nameOrder);
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        if (!OwnPlanetEntry(world, id)) continue;
        const PlanetEntry& entry = world.tables.planets[Index(id)];
        const PlanetRecord* record = world.records.planet(entry.PlanetRecordIndex);
        if (record && search.passes(entry, *record)) lines.addNamed(id, world.planetName(id));
    }
    return lines.done();
}

// --- starbases -------------------------------------------------------------------------

bool OwnStarbase(const FindWorld& world, int id) {
    // Starbases have no ids of their own here: the planet's id stands for the base.
    return OwnPlanetEntry(world, id) && world.tables.planets[Index(id)].BaseRecordIndex > 0;
}

FindListing AllStarbases(const FindWorld& world, bool nameOrder) {
    Lines lines(nameOrder);
    for (int id = 1; id <= kMaxPlanetId; ++id)
        if (OwnStarbase(world, id)) lines.addNamed(id, world.planetName(id));
    return lines.done();
}

FindListing FindStarbases(const FindWorld& world, int filter, bool nameOrder) {
    std::optional<PointSet> ships;
    // Filters 4 and 6 share one test below and differ only in the ships collected here; 5 takes
    // every owned ship and is negated.
    if (filter == 4) ships = ForeignShips(world);
    if (filter == 5) ships = AnyShips(world);
    if (filter == 6) ships = OwnShips(world, LastShip(world));
    Lines lines(nameOrder);
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        if (!OwnStarbase(world, id)) continue;
        const PlanetEntry& entry = world.tables.planets[Index(id)];
        const StarbaseRecord* base = world.records.starbase(entry.BaseRecordIndex);
        if (!base) continue;
        bool passes = false;
        switch (filter) {
            case 2: passes = base->BuildOrder.HullSlot > 0; break;
            case 3: passes = base->BuildOrder.HullSlot == 0; break;
            case 4: case 6: passes = ships->contains(PlanetPoint(entry)); break;
            case 5: passes = !ships->contains(PlanetPoint(entry)); break;
            default: break;
        }
        if (passes) lines.addNamed(id, world.planetName(id));
    }
    return lines.done();
}

// --- ships ----------------------------------------------------------------------------------

constexpr int kFirstRaceShipFilter = 10;  // 10..21: races 1..12
// Race r has filter r + 9, so race 12 has 21; FilterTexts lays out the same row.
constexpr int kLastRaceShipFilter = 21;

bool PassesOwner(const ShipEntry& s, std::int16_t player, OwnerFilter owner) {
    if (owner == OwnerFilter::MyRace) return s.Owner == player;
    // An Owner of 0 would pass as enemy here, so AllShips tests for an owner first.
    if (owner == OwnerFilter::Enemy) return s.Owner != player;
    return true;
}

FindListing AllShips(const FindWorld& world, OwnerFilter owner, bool nameOrder) {
    Lines lines(nameOrder);
    for (int id = 1; id <= LastShip(world); ++id) {
        const ShipEntry& s = world.tables.ships[Index(id)];
        if (s.Owner > 0 && PassesOwner(s, world.player, owner)) lines.addNamed(id, world.shipName(id));
    }
    return lines.done();
}

bool EmptyFreighter(const ShipRecord& s, std::int32_t cargo) {
    // An armed ship is ruled out unless its cargo room is above 400. One with 4 launchers and room
    // for 500 gets through, but 5 launchers fail at the next test whatever the room.
    if ((s.TorpedoLaunchers >= 4 || s.BeamCount >= 5) && cargo <= 400) return false;
    if (cargo < 50 || s.TorpedoLaunchers >= 5 || s.FighterBays >= 5) return false;
    // Fuel is left out of the sum, so a fuelled ship still counts as empty, and up to 9 units
    // aboard are tolerated.
    const std::int32_t aboard = std::int32_t{s.Tritanium} + s.Duranium + s.Molybdenum + s.Supplies + s.Colonists +
                                s.Ammunition;
    return aboard < 10;
}

struct ShipSearch {
    const FindWorld& world;
    int filter;
    // Filled by FindShips for filters 6, 7, 9, 22 and 23, the ones that read it without a test;
    // which points it holds decides what the shared contains test means.
    std::optional<PointSet> points;

    // Filters 2..9: own ships, tested on their records.
    bool passesOwn(const ShipEntry& entry, const ShipRecord& s) const {
        switch (filter) {
            case 2: return EmptyFreighter(s, HullSpecOf(world.spec, s.Hull).Cargo);
            case 3: return s.FriendlyCode == "AAA";
            case 4: return s.Warp == 0;
            case 5: return s.WaypointDx == 0 && s.WaypointDy == 0;
            case 6:
                // The waypoint is kept as an offset from the ship: at (1000, 1200) with offset
                // (30, -20) the target is (1030, 1180), and it must hit a planet's position
                // exactly to be left out. The casts bring the int sums back to 16 bits.
                return !points->contains({static_cast<std::int16_t>(s.X + s.WaypointDx),
                                          static_cast<std::int16_t>(s.Y + s.WaypointDy)});
            case 7: case 9: return points->contains(ShipPoint(entry));
            case 8: return s.Neutronium == 0;
            default: return false;
        }
    }

    // Filters 10..23: every known ship, tested on the tables.
    bool passesAny(const ShipEntry& s) const {
        if (filter >= kFirstRaceShipFilter && filter <= kLastRaceShipFilter)
            return s.Owner == filter - kFirstRaceShipFilter + 1;
        // Standing on exactly the same point is what counts, for planets and for ships alike.
        if (filter == 22 || filter == 23) return s.Owner != world.player && points->contains(ShipPoint(s));
        return false;
    }
};

FindListing FindShips(const FindWorld& world, int filter, bool nameOrder) {
    ShipSearch search{world, filter, std::nullopt};
    switch (filter) {
        case 6: search.points = PlanetPoints(world, [](const PlanetEntry&) { return true; }); break;
        case 7:
            search.points = PlanetPoints(world, [&](const PlanetEntry& p) { return p.Owner != world.player; });
            break;
        case 9: search.points = ForeignShips(world); break;
        case 22: search.points = OwnPlanets(world); break;
        case 23: search.points = OwnShips(world, LastShip(world)); break;
        default: break;
    }
    // Filters 2 to 9 run on ship records and cover own ships only; the higher ones get by with the
    // tables and reach other races too.
    const bool ownOnly = filter >= 2 && filter <= 9;
    Lines lines(nameOrder);
    for (int id = 1; id <= LastShip(world); ++id) {
        const ShipEntry& entry = world.tables.ships[Index(id)];
        bool passes = false;
        if (ownOnly) {
            if (entry.Owner != world.player) continue;
            const ShipRecord* record = world.records.ship(entry.RecordIndex);
            passes = record && search.passesOwn(entry, *record);
        } else {
            passes = entry.Owner > 0 && search.passesAny(entry);
        }
        if (passes) lines.addNamed(id, world.shipName(id));
    }
    return lines.done();
}

}  // namespace

// The leading space is part of the layout: 12 gives " 12", which addNamed and PickedObjectText
// turn into "( 12 )".
std::string IdText(int n) { return " " + std::to_string(n); }

// --- set-up and texts -----------------------------------------------------------------------

FindSetUp ListAllSetUp(FindKind kind, OwnerFilter owner) {
    // Planet and starbase lists cannot show enemies alone, so an Enemy choice falls back to
    // AllRaces; another choice gives nullopt.
    const std::optional<OwnerFilter> allIfEnemy =
        owner == OwnerFilter::Enemy ? std::optional(OwnerFilter::AllRaces) : std::nullopt;
    switch (kind) {
        case FindKind::Explosions:
        case FindKind::IonStorms: return {false, std::nullopt, false, OwnerFilter::AllRaces};
        case FindKind::Minefields: return {true, true, false, std::nullopt};
        case FindKind::Planets: return {true, false, true, allIfEnemy};
        case FindKind::Starbases: return {false, false, true, allIfEnemy};
        case FindKind::Ships: return {true, true, true, std::nullopt};
    }
    return {};
}

FindSetUp SearchSetUp(FindKind kind) {
    const bool ownPlanetsOnly = kind == FindKind::Planets || kind == FindKind::Starbases;
    return {false, std::nullopt, std::nullopt, ownPlanetsOnly ? std::optional(OwnerFilter::MyRace) : std::nullopt};
}

// Map objects have no names to sort by; ListAll and Search use this to drop the name order for
// them.
bool HasNameOrder(FindKind kind) {
    return kind == FindKind::Ships || kind == FindKind::Planets || kind == FindKind::Starbases;
}

std::vector<std::string> FilterTexts(FindKind kind, std::int16_t player,
                                     const std::function<std::string(int race, int kind)>& raceName) {
    // A text's place is its filter number, counted from 1: "Warp zero" is the fourth ship text and
    // case 4 in passesOwn. Inserting or moving a text shifts the filters after it, so the switches
    // must be renumbered too.
    switch (kind) {
        case FindKind::Explosions:
            return {"All", "Less than 100 ly from ship", "Less then 300 ly from ship", "Less than 100 ly from planet",
                    "Less than 300 ly from planet"};
        case FindKind::IonStorms:
            return {"All", "Storms over planets", "Storms over ships", "Less then 100 ly from ship",
                    "Less then 100 ly from planet", "V less than 50", "V less then 100", "V less then 150",
                    "V 150 and greater", "V 250 and greater"};
        case FindKind::Minefields: {
            std::vector<std::string> texts{"All", "Web Mines", "Threats"};
            // Three texts come first, so race r lands on filter r + 3, which MinefieldPasses
            // undoes.
            for (int r = 1; r <= kMaxRace; ++r) texts.push_back(r == player ? "My Mines" : raceName(r, 3) + " mines");
            return texts;
        }
        case FindKind::Planets:
            return {"All", "Detectible", "Starbase can be built", "Unhappy natives", "Unhappy colonists",
                    "Enemy ship In orbit", "No ship in orbit", "Needs mines", "Needs factories", "Needs defense",
                    "Taxes under 5%", "Taxes over 10%"};
        case FindKind::Starbases:
            return {"All", "Building a ship", "Not building a ship", "Enemy ship In orbit", "No ship in orbit",
                    "My ship in orbit"};
        case FindKind::Ships: {
            std::vector<std::string> texts{"All", "Empty freighters", "Default friendly code", "Warp zero",
                                           "No waypoint Set", "Non-planet Waypoint", "Over unowned planet", "No fuel",
                                           "Next to enemy ships"};
            // Nine texts come first, so race 1 is filter 10. The loop has to yield twelve texts
            // for the last two to land on 22 and 23.
            for (int r = 1; r <= kMaxRace + 1; ++r) texts.push_back(r == player ? "My Ships" : raceName(r, 3) + " Ships");
            texts.push_back("Enemy over my planet");
            texts.push_back("Enemy next to my ship");
            return texts;
        }
    }
    return {};
}

std::string NoMatchText(FindKind kind) {
    switch (kind) {
        case FindKind::Ships: return "Search Results: No matching ships";
        case FindKind::Planets: return "Search Results: No Matching Planets";
        case FindKind::Starbases: return "Search Results: No Matching Starbases";
        case FindKind::Minefields: return "Search Results: No matching Mines";
        case FindKind::IonStorms: return "Search Results: No Matching Storms";
        case FindKind::Explosions: return "Search Results: No Matching Explosions";
    }
    return {};
}

// --- records -------------------------------------------------------------------------------

template <class Record>
const Record* FindRecords::record(std::optional<std::vector<Record>>& cache, DataSlot slot, int k) {
    if (!cache) {
        // Filled before the file is tested, so a closed file is remembered as empty: later calls
        // return nullptr and do not try again.
        cache.emplace();
        const RandomAccessFile& file = records_.slots[slot];
        if (file.isOpen()) {
            // The whole file is read at once, and later writes to it are not seen through this
            // object.
            const Bytes bytes = file.read(1, static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0)));
            bool whole = false;
            *cache = ParseHeldRecords<Record>(bytes, whole);
        }
    }
    // Record numbers count from 1, so 0 gives nullptr, as does a number past the end. The cache is
    // not refilled, so a returned pointer stays good as long as the FindRecords object lives.
    if (k < 1 || static_cast<std::size_t>(k) > cache->size()) return nullptr;
    return &(*cache)[static_cast<std::size_t>(k - 1)];
}

const ShipRecord* FindRecords::ship(int k) { return record(ships_, DataSlot::Ship, k); }
const PlanetRecord* FindRecords::planet(int k) { return record(planets_, DataSlot::Planet, k); }
const StarbaseRecord* FindRecords::starbase(int k) { return record(starbases_, DataSlot::Starbase, k); }

// The ship name function captures records by reference, so that object must outlive the returned
// FindWorld; the player is copied and stays what it was at the call.
FindWorld LoadedFindWorld(FindRecords& records) {
    const std::int16_t player = static_cast<std::int16_t>(CurrentSession().race);
    const RaceTables& tables = CurrentRaceTables();
    auto shipName = [&tables, &records, player](int id) {
        const ShipLookup lookup{tables.ships, CurrentContacts(), player,
                                [&](std::int16_t ship) -> std::optional<ShipRecord> {
                                    const ShipRecord* r = records.ship(tables.ships[Index(ship)].RecordIndex);
                                    return r ? std::optional(*r) : std::nullopt;
                                },
                                [](std::int16_t owner) { return RaceName(owner, 3); }};
        return ShipNameOf(lookup, static_cast<std::int16_t>(id));
    };
    return FindWorld{tables,
                     CurrentMapObjects(),
                     CurrentSpecTables(),
                     records,
                     player,
                     [](int race, int kind) { return RaceName(static_cast<std::int16_t>(race), static_cast<std::int16_t>(kind)); },
                     [](int id) { return GetPlanetName(id); },
                     shipName};
}

// --- the two lists ------------------------------------------------------------------------------

FindListing ListAll(const FindWorld& world, FindKind kind, OwnerFilter owner, bool nameOrder) {
    const bool byName = nameOrder && HasNameOrder(kind);
    switch (kind) {
        case FindKind::Ships: return AllShips(world, owner, byName);
        case FindKind::Planets: return AllPlanets(world, owner, byName);
        // The owner has no effect here: the list holds own starbases in any case.
        case FindKind::Starbases: return AllStarbases(world, byName);
        case FindKind::Minefields: return AllMinefields(world, owner);
        case FindKind::IonStorms: return Storms(world, kFilterAll);
        case FindKind::Explosions: return Explosions(world, kFilterAll);
    }
    return {};
}

FindListing Search(const FindWorld& world, FindKind kind, int filter, bool nameOrder) {
    // Any number up to kFilterAll gives the plain list, so the functions for ships, planets and
    // starbases need no case for it.
    if (filter <= kFilterAll) return ListAll(world, kind, OwnerFilter::AllRaces, nameOrder);
    const bool byName = nameOrder && HasNameOrder(kind);
    switch (kind) {
        case FindKind::Ships: return FindShips(world, filter, byName);
        case FindKind::Planets: return FindPlanets(world, filter, byName);
        case FindKind::Starbases: return FindStarbases(world, filter, byName);
        case FindKind::Minefields: return FindMinefields(world, filter);
        case FindKind::IonStorms: return Storms(world, filter);
        case FindKind::Explosions: return Explosions(world, filter);
    }
    return {};
}

// --- picking ------------------------------------------------------------------------------------

std::string PickedObjectText(const FindWorld& world, FindKind kind, int id) {
    const std::string suffix = " (" + IdText(id) + " )";
    switch (kind) {
        case FindKind::Ships: return world.shipName(id) + suffix;
        case FindKind::Planets:
        case FindKind::Starbases: return world.planetName(id) + suffix;
        case FindKind::Minefields: return "Mine Field" + suffix;
        case FindKind::IonStorms: return "Ion Storm" + suffix;
        case FindKind::Explosions: return "Explosion" + suffix;
    }
    return suffix;
}

FindButtons VisibleFindButtons(const RaceTables& tables, std::int16_t player, FindKind kind, int selectedId) {
    FindButtons buttons;
    if (selectedId < 1) return buttons;
    buttons.map = true;
    const bool planetKind = kind == FindKind::Planets || kind == FindKind::Starbases;
    buttons.notes = kind == FindKind::Ships || planetKind;
    // The id test guards the table index; an id outside the range leaves the ship button at its
    // default while map and notes stay on.
    if (kind == FindKind::Ships && IsShipId(selectedId)) buttons.ship = tables.ships[Index(selectedId)].Owner == player;
    if (planetKind && IsPlanetId(selectedId)) {
        const PlanetEntry& planet = tables.planets[Index(selectedId)];
        buttons.planet = planet.Owner == player;
        buttons.starbase = buttons.planet && planet.BaseRecordIndex > 0;
    }
    return buttons;
}

std::optional<int> NoteKindOf(FindKind kind) {
    if (kind == FindKind::Ships) return kNoteKindShip;
    // A starbase shares its planet's notes, having the planet's id; minefields, storms and
    // explosions have none.
    if (kind == FindKind::Planets || kind == FindKind::Starbases) return kNoteKindPlanet;
    return std::nullopt;
}

}  // namespace vk
