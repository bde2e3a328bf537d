// Every limit of the finder's filters, checked exactly at the limit and one
// step past it, and the first and last id of each table the filters walk.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "store/race_tables.h"
#include "store/record_access.h"
#include "support/universe_builder.h"
#include "tools/find_filters.h"

namespace vk::find_filter_bounds_test {

using test::LoadedUniverse;
using test::Universe;
using test::PlanetXY;

constexpr int kPlayer = 3;

std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

std::vector<int> FoundIds(FindKind kind, int filter) {
    FindRecords records(CurrentRecords());
    const FindWorld world = LoadedFindWorld(records);
    std::vector<int> ids;
    for (const auto& e : Search(world, kind, filter, false).entries) ids.push_back(e.id);
    return ids;
}

std::vector<int> ListedIds(FindKind kind) {
    FindRecords records(CurrentRecords());
    const FindWorld world = LoadedFindWorld(records);
    std::vector<int> ids;
    for (const auto& e : ListAll(world, kind, OwnerFilter::AllRaces, false).entries) ids.push_back(e.id);
    return ids;
}

// --- planets ------------------------------------------------------------------------------

// One object of a filter's table: what it changes of the filter's limit
// object and whether the filter still finds it.
template <class Record>
struct Case {
    const char* what;
    std::function<void(Record&)> change;
    bool found;
    bool starbase = false;  // planets: give it a starbase
};

// A filter, an object that passes it standing exactly on every limit, and
// objects one step from it. The limit object stands at the table's first
// and last id, each case at ids 2 and on.
template <class Record>
struct FilterTable {
    int filter;
    std::function<void(Record&)> limit;
    std::vector<Case<Record>> cases;
};

using PlanetFilter = FilterTable<PlanetRecord>;
using ShipFilter = FilterTable<ShipRecord>;

// The names of the objects a filter must find, in id order.
template <class Record>
std::vector<std::string> ExpectedNames(const FilterTable<Record>& f) {
    std::vector<std::string> names{"limit at the first id"};
    for (const auto& c : f.cases)
        if (c.found) names.push_back(c.what);
    names.push_back("limit at the last id");
    return names;
}

// The names of the found ids, `last` being the table's last id.
template <class Record>
std::vector<std::string> FoundNames(const FilterTable<Record>& f, const std::vector<int>& ids, int last) {
    std::vector<std::string> names;
    for (const int id : ids) {
        if (id == 1) names.push_back("limit at the first id");
        else if (id == last) names.push_back("limit at the last id");
        else if (id - 2 < static_cast<int>(f.cases.size())) names.push_back(f.cases[static_cast<std::size_t>(id - 2)].what);
        else names.push_back("id " + std::to_string(id));
    }
    return names;
}

void AddPlanets(Universe& u, const PlanetFilter& f) {
    f.limit(u.addPlanet(1));
    int id = 2;
    for (const auto& c : f.cases) {
        PlanetRecord& p = u.addPlanet(I16(id));
        f.limit(p);
        c.change(p);
        if (c.starbase) u.addStarbase(I16(id));
        ++id;
    }
    f.limit(u.addPlanet(I16(kMaxPlanetId)));
}

void AddShips(Universe& u, const ShipFilter& f) {
    const auto add = [&](int id) -> ShipRecord& {
        ShipRecord& s = u.addShip(I16(id), I16(100 + id), 100);
        f.limit(s);
        return s;
    };
    add(1);
    int id = 2;
    for (const auto& c : f.cases) c.change(add(id++));
    add(kMaxShipId);
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
}

const std::vector<PlanetFilter>& PlanetFilters() {
    using P = PlanetRecord;
    static const std::vector<PlanetFilter> filters{
        {2,  // "Detectible": defense < 15, and factories > 15 or mines > 20
         [](P& p) { p.DefensePosts = 14, p.Factories = 16, p.Mines = 21; },
         {{"15 defense posts", [](P& p) { p.DefensePosts = 15; }, false},
          {"15 factories, 21 mines", [](P& p) { p.Factories = 15; }, true},
          {"16 factories, 20 mines", [](P& p) { p.Mines = 20; }, true},
          {"15 factories, 20 mines", [](P& p) { p.Factories = 15, p.Mines = 20; }, false}}},
        {3,  // "Starbase can be built"
         [](P& p) { p.Megacredits = 899, p.Supplies = 1, p.Tritanium = 402, p.Duranium = 120, p.Molybdenum = 340; },
         {{"899 megacredits and supplies", [](P& p) { p.Supplies = 0; }, false},
          {"900 megacredits, no supplies", [](P& p) { p.Megacredits = 900, p.Supplies = 0; }, true},
          {"401 tritanium", [](P& p) { p.Tritanium = 401; }, false},
          {"119 duranium", [](P& p) { p.Duranium = 119; }, false},
          {"339 molybdenum", [](P& p) { p.Molybdenum = 339; }, false},
          {"a starbase already", [](P&) {}, false, true}}},
        {4,  // "Unhappy natives"
         [](P& p) { p.NativeHappiness = 69, p.ColonistHappiness = 100; },
         {{"natives at 70", [](P& p) { p.NativeHappiness = 70; }, false}}},
        {5,  // "Unhappy colonists"
         [](P& p) { p.ColonistHappiness = 69, p.NativeHappiness = 100; },
         {{"colonists at 70", [](P& p) { p.ColonistHappiness = 70; }, false}}},
        {8,  // "Needs mines": 100 clans allow 100 mines; 4 megacredits and 1 supply
         [](P& p) { p.Colonists = 100, p.Mines = 99, p.Megacredits = 4, p.Supplies = 1; },
         {{"at the mine limit", [](P& p) { p.Mines = 100; }, false},
          {"3 megacredits", [](P& p) { p.Megacredits = 3; }, false},
          {"no supplies", [](P& p) { p.Supplies = 0; }, false},
          {"201 clans allow 201 mines", [](P& p) { p.Colonists = 201, p.Mines = 200; }, true},
          {"202 clans allow 201 mines", [](P& p) { p.Colonists = 202, p.Mines = 201; }, false}}},
        {9,  // "Needs factories": 3 megacredits and 1 supply
         [](P& p) { p.Colonists = 100, p.Factories = 99, p.Megacredits = 3, p.Supplies = 1; },
         {{"at the factory limit", [](P& p) { p.Factories = 100; }, false},
          {"2 megacredits", [](P& p) { p.Megacredits = 2; }, false},
          {"no supplies", [](P& p) { p.Supplies = 0; }, false}}},
        {10,  // "Needs defense": 10 megacredits and 1 supply
         [](P& p) { p.Colonists = 50, p.DefensePosts = 49, p.Megacredits = 10, p.Supplies = 1; },
         {{"at the defense limit", [](P& p) { p.DefensePosts = 50; }, false},
          {"9 megacredits", [](P& p) { p.Megacredits = 9; }, false},
          {"no supplies", [](P& p) { p.Supplies = 0; }, false}}},
        {11,  // "Taxes under 5%"
         [](P& p) { p.ColonistTax = 4, p.NativeTax = 5, p.Natives = 1; },
         {{"colonists taxed 5", [](P& p) { p.ColonistTax = 5; }, false},
          {"natives taxed 4", [](P& p) { p.ColonistTax = 5, p.NativeTax = 4; }, true},
          {"native tax 4, no natives", [](P& p) { p.ColonistTax = 5, p.NativeTax = 4, p.Natives = 0; }, false}}},
        {12,  // "Taxes over 10%"
         [](P& p) { p.ColonistTax = 11, p.NativeTax = 10, p.Natives = 1; },
         {{"colonists taxed 10", [](P& p) { p.ColonistTax = 10; }, false},
          {"natives taxed 11", [](P& p) { p.ColonistTax = 10, p.NativeTax = 11; }, true},
          {"native tax 11, no natives", [](P& p) { p.ColonistTax = 10, p.NativeTax = 11, p.Natives = 0; }, false}}},
    };
    return filters;
}

TEST(FindFilterBounds, PlanetFiltersAtEveryLimit) {
    for (const PlanetFilter& f : PlanetFilters()) {
        SCOPED_TRACE("planet filter " + std::to_string(f.filter));
        Universe u(kPlayer);
        AddPlanets(u, f);
        const LoadedUniverse loaded(u);
        EXPECT_EQ(FoundNames(f, FoundIds(FindKind::Planets, f.filter), kMaxPlanetId), ExpectedNames(f));
    }
}

// Hulls by their cargo room.
constexpr std::int16_t kCargo401 = 1, kCargo400 = 2, kCargo50 = 3, kCargo49 = 4;

const std::vector<ShipFilter>& ShipFilters() {
    using S = ShipRecord;
    static const std::vector<ShipFilter> filters{
        {2,  // "Empty freighters"
         [](S& s) {
             s.Hull = kCargo401, s.TorpedoLaunchers = 4, s.BeamCount = 5, s.FighterBays = 4, s.Supplies = 9;
         },
         {{"cargo 400, armed", [](S& s) { s.Hull = kCargo400; }, false},
          {"cargo 400, 3 launchers, 5 beams", [](S& s) { s.Hull = kCargo400, s.TorpedoLaunchers = 3; }, false},
          {"cargo 400, 4 launchers, 4 beams", [](S& s) { s.Hull = kCargo400, s.BeamCount = 4; }, false},
          {"cargo 400, 3 launchers, 4 beams", [](S& s) { s.Hull = kCargo400, s.TorpedoLaunchers = 3, s.BeamCount = 4; },
           true},
          {"cargo 50, lightly armed", [](S& s) { s.Hull = kCargo50, s.TorpedoLaunchers = 3, s.BeamCount = 4; }, true},
          {"cargo 49, lightly armed", [](S& s) { s.Hull = kCargo49, s.TorpedoLaunchers = 3, s.BeamCount = 4; }, false},
          {"5 launchers", [](S& s) { s.TorpedoLaunchers = 5; }, false},
          {"5 fighter bays", [](S& s) { s.FighterBays = 5; }, false},
          {"10 aboard", [](S& s) { s.Supplies = 0, s.Tritanium = 2, s.Duranium = 2, s.Molybdenum = 2,
                                   s.Colonists = 2, s.Ammunition = 2; }, false},
          {"fuel does not count", [](S& s) { s.Neutronium = 300; }, true}}},
        {3,  // "Default friendly code"
         [](S& s) { s.FriendlyCode = "AAA"; },
         {{"aaa", [](S& s) { s.FriendlyCode = "aaa"; }, false},
          {"AAB", [](S& s) { s.FriendlyCode = "AAB"; }, false}}},
        {4,  // "Warp zero"
         [](S& s) { s.Warp = 0; },
         {{"warp 1", [](S& s) { s.Warp = 1; }, false}}},
        {5,  // "No waypoint Set"
         [](S& s) { s.WaypointDx = 0, s.WaypointDy = 0; },
         {{"one across", [](S& s) { s.WaypointDx = 1; }, false},
          {"one down", [](S& s) { s.WaypointDy = -1; }, false}}},
        {8,  // "No fuel"
         [](S& s) { s.Neutronium = 0; },
         {{"1 fuel", [](S& s) { s.Neutronium = 1; }, false}}},
    };
    return filters;
}

TEST(FindFilterBounds, OwnShipFiltersAtEveryLimit) {
    for (const ShipFilter& f : ShipFilters()) {
        SCOPED_TRACE("ship filter " + std::to_string(f.filter));
        Universe u(kPlayer);
        u.spec.hulls[kCargo401].Cargo = 401;
        u.spec.hulls[kCargo400].Cargo = 400;
        u.spec.hulls[kCargo50].Cargo = 50;
        u.spec.hulls[kCargo49].Cargo = 49;
        AddShips(u, f);
        const LoadedUniverse loaded(u);
        EXPECT_EQ(FoundNames(f, FoundIds(FindKind::Ships, f.filter), kMaxShipId), ExpectedNames(f));
    }
}

// The first and last race entries of the ship filters (races 1 and 12) and
// of the minefield filters (races 1 and 11), over the first and last ids.
TEST(FindFilterBounds, FirstAndLastRaceEntries) {
    Universe u(kPlayer);
    const auto ship = [&](int id, int owner) { u.setPosition(I16(id), {I16(100 + id), 100, I16(owner), 100}); };
    ship(1, 1), ship(2, 2), ship(500, 12), ship(998, 11);
    u.addShip(I16(kMaxShipId), 200, 200);  // positions above the highest own or contact id are dropped
    ship(kMaxShipId, kPlayer);
    auto& m = u.mapObjects->minefields;
    m[1] = {100, 100, 10, 1, "   "};
    m[2] = {200, 100, 10, 2, "   "};
    m[3] = {300, 100, 10, 12, "   "};
    m[kMaxMinefields] = {400, 100, 10, 11, "   "};
    const LoadedUniverse loaded(u);
    struct Row {
        FindKind kind;
        int filter;
        std::vector<int> ids;
    };
    const std::vector<Row> rows{
        {FindKind::Ships, 10, {1}},             {FindKind::Ships, 11, {2}},
        {FindKind::Ships, 9 + kPlayer, {kMaxShipId}},
        {FindKind::Ships, 20, {998}},           {FindKind::Ships, 21, {500}},
        {FindKind::Minefields, 4, {1}},         {FindKind::Minefields, 5, {2}},
        {FindKind::Minefields, 14, {kMaxMinefields}}, {FindKind::Minefields, 15, {}},
        {FindKind::Minefields, 2, {3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) + " filter " + std::to_string(row.filter));
        EXPECT_EQ(FoundIds(row.kind, row.filter), row.ids);
    }
    EXPECT_EQ(ListedIds(FindKind::Minefields), (std::vector<int>{1, 2, 3, kMaxMinefields}));
}


// A ship is at a planet or beside another ship only on exactly the same
// point: one light year across or down is elsewhere. Own planets with
// starbases at the first and last planet ids.
TEST(FindFilterBounds, ExactPointsAndStarbaseIds) {
    Universe u(kPlayer);
    u.addPlanet(1);
    u.addPlanet(2);
    u.addPlanet(I16(kMaxPlanetId));
    u.addStarbase(1).BuildOrder.HullSlot = 1;
    u.addStarbase(2);
    u.addStarbase(I16(kMaxPlanetId)).BuildOrder.HullSlot = 1;
    const PlanetXY p1 = u.planetPosition(1);
    const PlanetXY p500 = u.planetPosition(I16(kMaxPlanetId));
    u.setPosition(10, {p1.X, p1.Y, 5, 100});                    // enemy at planet 1
    u.setPosition(11, {I16(p500.X + 1), p500.Y, 5, 100});       // enemy one across from planet 500
    u.addShip(12, p500.X, p500.Y);                              // own ship at planet 500
    u.addShip(13, p1.X, I16(p1.Y + 1));                         // own ship one down from planet 1
    u.addShip(14, I16(p500.X + 1), p500.Y);                     // own ship beside enemy 11
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    const LoadedUniverse loaded(u);
    struct Row {
        FindKind kind;
        int filter;
        std::vector<int> ids;
    };
    const std::vector<Row> rows{
        {FindKind::Planets, 6, {1}},                  // enemy ship in orbit
        {FindKind::Planets, 7, {1, 2}},               // no own ship in orbit
        {FindKind::Starbases, 2, {1, kMaxPlanetId}},  // building a ship: hull slot 1
        {FindKind::Starbases, 3, {2}},                // hull slot 0
        {FindKind::Starbases, 4, {1}},
        {FindKind::Starbases, 5, {2}},
        {FindKind::Starbases, 6, {kMaxPlanetId}},
        {FindKind::Ships, 9, {14}},                   // next to enemy ships
        {FindKind::Ships, 22, {10}},                  // enemy over my planet
        {FindKind::Ships, 23, {11}},                  // enemy next to my ship
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) + " filter " + std::to_string(row.filter));
        EXPECT_EQ(FoundIds(row.kind, row.filter), row.ids);
    }
    EXPECT_EQ(ListedIds(FindKind::Starbases), (std::vector<int>{1, 2, kMaxPlanetId}));
}

// --- map objects ----------------------------------------------------------------------------

// Storms far from everything, one each side of every voltage limit, at the
// first and last storm ids.
TEST(FindFilterBounds, StormVoltages) {
    Universe u(kPlayer);
    auto& storms = u.mapObjects->ionStorms;
    const std::vector<std::pair<int, int>> voltages{{1, 50}, {2, 51}, {3, 100}, {4, 101}, {5, 149}, {6, 150},
                                                   {7, 151}, {8, 249}, {9, 1},   {10, 0},  {kMaxIonStorms, 250}};
    for (const auto& [id, voltage] : voltages) storms[id] = {100, 100, 10, I16(voltage), 0, 0, 0, 0};
    const LoadedUniverse loaded(u);
    struct Row {
        int filter;
        std::vector<int> ids;
    };
    const std::vector<Row> rows{
        {6, {1, 9}},                 // "V less than 50": 50 included
        {7, {1, 2, 3, 9}},           // "V less then 100"
        {8, {1, 2, 3, 4, 5, 6, 9}},  // "V less then 150"
        {9, {6, 7, 8, kMaxIonStorms}},
        {10, {kMaxIonStorms}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("storm filter " + std::to_string(row.filter));
        EXPECT_EQ(FoundIds(FindKind::IonStorms, row.filter), row.ids);
    }
    EXPECT_EQ(ListedIds(FindKind::IonStorms), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, kMaxIonStorms}));
}

// Own ships at the first and last ship ids, own planets at the first and
// last planet ids, and explosions, storms and minefields exactly at their
// distances and one step nearer or farther.
struct Places {
    PlanetXY ship1{3600, 1000};
    PlanetXY ship999{1000, 3600};
    PlanetXY planet1;
    PlanetXY planet500;
};

ExplosionRecord At(PlanetXY p, int dx, int dy) { return {I16(p.X + dx), I16(p.Y + dy)}; }
IonStormRecord Storm(PlanetXY p, int dx, int dy, int radius) {
    return {I16(p.X + dx), I16(p.Y + dy), I16(radius), 20, 0, 0, 0, 0};
}
MinefieldRecord Field(PlanetXY p, int dx, int dy, int radius, int owner) {
    return {I16(p.X + dx), I16(p.Y + dy), I16(radius), I16(owner), "   "};
}

Universe DistanceUniverse(Places& at) {
    Universe u(kPlayer);
    u.addPlanet(1);
    u.addPlanet(I16(kMaxPlanetId));
    at.planet1 = u.planetPosition(1);
    at.planet500 = u.planetPosition(I16(kMaxPlanetId));
    u.addShip(1, at.ship1.X, at.ship1.Y);
    u.addShip(I16(kMaxShipId), at.ship999.X, at.ship999.Y);
    for (const auto& ship : u.ships) u.setPosition(ship.Id, {ship.X, ship.Y, ship.Owner, 100});
    auto& m = *u.mapObjects;
    m.explosions[1] = At(at.ship1, 99, 0);
    m.explosions[2] = At(at.ship999, 100, 0);
    m.explosions[3] = At(at.ship999, 0, 299);
    m.explosions[4] = At(at.ship1, 0, -300);
    m.explosions[5] = At(at.planet1, -300, 0);
    m.explosions[6] = At(at.planet500, 0, 100);
    m.explosions[7] = At(at.planet500, 299, 0);
    m.explosions[8] = {1, 5};  // an X of 1 is present
    m.explosions[9] = {0, 5};  // an X of 0 is not
    m.explosions[kMaxExplosions] = At(at.planet1, 99, 0);
    m.ionStorms[1] = Storm(at.ship1, 30, 0, 31);
    m.ionStorms[2] = Storm(at.ship999, 30, 0, 30);      // exactly on the edge
    m.ionStorms[3] = Storm(at.ship999, 125, 0, 75);     // 125² = 75² + 100²
    m.ionStorms[4] = Storm(at.ship999, 0, 124, 75);
    m.ionStorms[5] = Storm(at.planet1, 30, 0, 30);
    m.ionStorms[6] = Storm(at.planet500, 0, 29, 30);
    m.ionStorms[7] = Storm(at.planet1, 0, 125, 75);
    m.ionStorms[kMaxIonStorms] = Storm(at.planet500, 124, 0, 75);
    m.minefields[1] = Field(at.ship1, 20, 0, 20, 5);    // ship 1 on its edge
    m.minefields[2] = Field(at.ship1, 0, 21, 20, 1);    // ship 1 just outside
    m.minefields[3] = Field(at.ship1, 0, 0, 50, kPlayer);
    m.minefields[4] = Field(at.ship1, 0, 0, 0, 5);      // no radius: not present
    m.minefields[kMaxMinefields] = Field(at.ship999, 3, 4, 5, 11);  // ship 999 on its edge
    return u;
}

TEST(FindFilterBounds, DistancesOfExplosionsStormsAndMinefields) {
    Places at;
    const LoadedUniverse loaded(DistanceUniverse(at));
    struct Row {
        FindKind kind;
        int filter;
        std::vector<int> ids;
    };
    const std::vector<Row> rows{
        {FindKind::Explosions, 2, {1}},                    // below 100 from a ship
        {FindKind::Explosions, 3, {1, 2, 3}},              // below 300
        {FindKind::Explosions, 4, {kMaxExplosions}},       // below 100 from a planet
        {FindKind::Explosions, 5, {6, 7, kMaxExplosions}},  // below 300
        {FindKind::IonStorms, 2, {6}},                     // over a planet: d² < R²
        {FindKind::IonStorms, 3, {1}},                     // over a ship
        {FindKind::IonStorms, 4, {1, 2, 4}},               // d² < R² + 100²
        {FindKind::IonStorms, 5, {5, 6, kMaxIonStorms}},
        {FindKind::Minefields, 3, {1, kMaxMinefields}},    // threats: d² <= R²
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(row.kind)) + " filter " + std::to_string(row.filter));
        EXPECT_EQ(FoundIds(row.kind, row.filter), row.ids);
    }
    EXPECT_EQ(ListedIds(FindKind::Explosions), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, kMaxExplosions}));
    EXPECT_EQ(ListedIds(FindKind::Minefields), (std::vector<int>{1, 2, 3, kMaxMinefields}));
}

}  // namespace vk::find_filter_bounds_test
