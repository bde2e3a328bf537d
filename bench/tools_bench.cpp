// The finder's filters and the automation batches over a full race: 999
// ships (599 own, 400 foreign), 500 own planets with 500 starbases, 500
// foreign minefields, 50 storms and 50 explosions. Every filter must stay
// under 5 ms; the batches are measured whole, files written included.
#include <benchmark/benchmark.h>

#include <memory>

#include "store/notes_auto.h"
#include "store/record_access.h"
#include "support/universe_builder.h"
#include "tools/auto_tax.h"
#include "tools/build_goals.h"
#include "tools/find_filters.h"
#include "tools/friendly_codes.h"
#include "tools/ship_automation.h"

namespace vk {
namespace {

constexpr int kRace = 4;
// Ids 1 to 599 are own ships and the contact loop starts at kOwnShips + 1, so the two groups never
// share an id.
constexpr int kOwnShips = 599;

// Brace initialisation refuses to narrow an int that is not a constant, so computed values are
// cast here. Each value must fit 16 bits.
std::int16_t I16(int v) { return static_cast<std::int16_t>(v); }

// Everything follows from the id by fixed arithmetic, with no random numbers, so each run measures
// the same universe.
test::Universe FullUniverse() {
    test::Universe u(kRace);
    for (int id = 1; id <= kOwnShips; ++id) {
        // The remainder plus one stays within 1 to 500: ship 499 goes to planet 500, ship 500 to
        // planet 1. Adding id % 3 to Y leaves every third ship exactly on its planet and the
        // others 1 or 2 off it.
        const auto at = u.planetPosition(I16(id % kMaxPlanetId + 1));
        auto& ship = u.addShip(I16(id), at.X, I16(at.Y + id % 3), I16(15 + id % 30));
        ship.Warp = I16(id % 10);
        ship.FriendlyCode = id % 7 ? "abc" : "123";
        u.setPosition(I16(id), {ship.X, ship.Y, kRace, 100});
    }
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        auto& planet = u.addPlanet(I16(id));
        // Natives live on odd ids only. An odd id ends in an odd digit, so NativeRace is never 0
        // where there are natives.
        planet.Natives = id % 2 ? 1000 : 0;
        planet.NativeRace = I16(id % 10);
        planet.Colonists = 300 + id;
        planet.Megacredits = 5000;
        planet.Supplies = 5000;
        planet.ColonistHappiness = I16(40 + id % 60);
        planet.NativeHappiness = I16(30 + id % 70);
        u.addStarbase(I16(id));
    }
    for (int id = kOwnShips + 1; id <= kMaxShipId; ++id) {
        const auto at = u.planetPosition(I16(id % kMaxPlanetId + 1));
        // Owners run from 1 to 11 with the own race replaced by 5: id 608 gives 608 % 11 = 3, so
        // 4, which becomes 5. No contact belongs to kRace.
        auto& contact = u.addContact(I16(id), I16(1 + id % 11 == kRace ? 5 : 1 + id % 11), at.X, I16(at.Y + id % 2));
        u.setPosition(contact.Id, {contact.X, contact.Y, contact.Owner, 200});
    }
    // The own race's turn goes to 12 here: m = 3 gives 4, so 12. The positions step by (3, 2) from
    // (1003, 1002) to (2500, 2000).
    for (int m = 1; m <= kMaxMinefields; ++m)
        u.mapObjects->minefields[m] = {I16(1000 + 3 * m), I16(1000 + 2 * m), 40, I16(m % 11 + 1 == kRace ? 12 : m % 11 + 1),
                                       "   "};
    for (int s = 1; s <= kMaxIonStorms; ++s) u.mapObjects->ionStorms[s] = {I16(1000 + 40 * s), 2000, 100, I16(5 * s), 5, 45, 0, 0};
    for (int e = 1; e <= kMaxExplosions; ++e) u.mapObjects->explosions[e] = {I16(1000 + 50 * e), I16(3000 - 40 * e)};
    return u;
}

// Built on the first call and then shared by every benchmark in the process, so whatever a batch
// leaves changed in the race is what later iterations and benchmarks start from.
test::LoadedUniverse& Race() {
    static const auto race = std::make_unique<test::LoadedUniverse>(FullUniverse());
    return *race;
}

// --- filters --------------------------------------------------------------------------

void BM_Filter(benchmark::State& state) {
    // Called before the loop so that building and loading the race is not timed, and before
    // CurrentRecords(), which takes no argument and relies on a race being loaded.
    Race();
    const auto kind = static_cast<FindKind>(state.range(0));
    const int filter = static_cast<int>(state.range(1));
    std::size_t lines = 0;
    for (auto _ : state) {
        FindRecords records(CurrentRecords());  // a search reads the record files afresh
        const FindWorld world = LoadedFindWorld(records);
        const FindListing listing = filter == kFilterAll ? ListAll(world, kind, OwnerFilter::AllRaces, true)
                                                         : Search(world, kind, filter, true);
        lines = listing.entries.size();
        benchmark::DoNotOptimize(lines);
    }
    // The size of the last listing, which tells a fast filter from one that found nothing.
    state.counters["lines"] = static_cast<double>(lines);
}

// Registers 70 cases, with filter numbers starting at 1. The counts are kept by hand: a filter
// added to the finder is not measured until its number here is raised.
void EveryFilter(benchmark::internal::Benchmark* b) {
    const std::pair<FindKind, int> kinds[] = {{FindKind::Ships, 23},    {FindKind::Planets, 12},
                                              {FindKind::Starbases, 6}, {FindKind::Minefields, 14},
                                              {FindKind::IonStorms, 10}, {FindKind::Explosions, 5}};
    for (const auto& [kind, filters] : kinds)
        for (int f = 1; f <= filters; ++f) b->Args({static_cast<int>(kind), f});
}
BENCHMARK(BM_Filter)->Apply(EveryFilter)->Unit(benchmark::kMicrosecond);

// --- batches ----------------------------------------------------------------------------

void BM_ZeroWarpAllShips(benchmark::State& state) {
    // Has to precede LoadedAutomationRace(), which is given no race and works on the loaded one.
    // The other batches keep the same order.
    Race();
    auto race = LoadedAutomationRace();
    for (auto _ : state) benchmark::DoNotOptimize(ZeroWarpAllShips(race).complete);
}
BENCHMARK(BM_ZeroWarpAllShips)->Unit(benchmark::kMillisecond);

void BM_ChangeShipFcodes(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    // FullUniverse gives "abc" to all ships but those with an id divisible by 7, so 85 of the 599
    // start with a different code.
    for (auto _ : state) benchmark::DoNotOptimize(ChangeShipFcodes(race, {"abc", true, true}).complete);
}
BENCHMARK(BM_ChangeShipFcodes)->Unit(benchmark::kMillisecond);

void BM_ChangePlanetFcodes(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    for (auto _ : state) benchmark::DoNotOptimize(ChangePlanetFcodes(race, {"abc", true}).complete);
}
BENCHMARK(BM_ChangePlanetFcodes)->Unit(benchmark::kMillisecond);

void BM_ApplyBuildGoals(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    for (auto _ : state) benchmark::DoNotOptimize(ApplyBuildGoals(race, GoalMode::SetAllGoals, {50, 60, 20}).complete);
}
BENCHMARK(BM_ApplyBuildGoals)->Unit(benchmark::kMillisecond);

void BM_AutoBuildStructures(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    // Set outside the loop so that only the building is timed, and set here so that the benchmark
    // does not depend on BM_ApplyBuildGoals having run, as when a filter selects this one alone.
    ApplyBuildGoals(race, GoalMode::SetAllGoals, {1000, 1000, 1000});
    for (auto _ : state)
        benchmark::DoNotOptimize(AutoBuildStructures(race, {}, PlanetRuleMaxima, [](int) {}).complete);
}
BENCHMARK(BM_AutoBuildStructures)->Unit(benchmark::kMillisecond);

void BM_ApplyAutoTax(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    // Only the 250 planets with odd ids have natives.
    for (auto _ : state) benchmark::DoNotOptimize(ApplyAutoTax(race, TaxMode::Natives, {false, 70, 7}).complete);
}
BENCHMARK(BM_ApplyAutoTax)->Unit(benchmark::kMillisecond);

// Every own ship stands on two repeating waypoints that carry a cargo task
// and a mission: six arrivals per ship in every run.
void BM_RunShipAutoTasks(benchmark::State& state) {
    Race();
    auto race = LoadedAutomationRace();
    TaskRecord task;
    task.Amounts[kTaskSupplies] = 5;
    task.Amounts[kTaskMegacredits] = -5;
    // Stored as task 1, the number both waypoints name below, so it must be saved before the first
    // run.
    SaveTask(race.gameFolder, kRace, 1, task);
    RandomAccessFile& autoFile = race.records.slots[DataSlot::Auto];
    for (int id = 1; id <= kOwnShips; ++id) {
        const ShipEntry& ship = race.tables.ships[static_cast<std::size_t>(id)];
        ShipAutoRecord r;
        r.On[0] = r.On[1] = 1;
        // Both waypoints get the ship's own position, so a ship is already where each one sends it
        // and no movement is needed for an arrival.
        r.X[0] = ship.X;
        r.Y[0] = ship.Y;
        r.PopDelete[0] = 1;
        r.Task[0] = 1;
        r.Mission[0] = 4;
        r.X[1] = ship.X;
        r.Y[1] = ship.Y;
        r.PopDelete[1] = 1;
        r.Task[1] = 1;
        WriteShipAutoRecord(autoFile, id, r);
    }
    // The waypoint records are written once, before the loop, so each run works on what the run
    // before left in the file.
    for (auto _ : state) benchmark::DoNotOptimize(RunShipAutoTasks(race, {}).complete);
}
BENCHMARK(BM_RunShipAutoTasks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk
