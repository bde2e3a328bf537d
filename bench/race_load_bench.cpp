// Loading a full race (999 ships: 599 own and 400 contacts; 500 planets with
// starbases, 500 minefields, 1000 objects) into the per-id tables, and giving the
// race's minefields their friendly codes. Both must stay well below 10 ms;
// the load below 1.2 ms, shown beside a plain read of the race's folders.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include <memory>
#include <vector>

#include "store/notes_auto.h"
#include "store/race_load.h"
#include "store/record_access.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr int kRace = 4;

test::Universe FullUniverse() {
    test::Universe u(kRace);
    constexpr int kOwnShips = 599;
    for (int id = 1; id <= kOwnShips; ++id) {
        const auto at = u.planetPosition(static_cast<std::int16_t>(id % kMaxPlanetId + 1));
        u.addShip(static_cast<std::int16_t>(id), at.X, static_cast<std::int16_t>(at.Y + id % 3), 15 + id % 30);
        u.setPosition(static_cast<std::int16_t>(id), {at.X, at.Y, kRace, 100});
    }
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        u.addPlanet(static_cast<std::int16_t>(id)).Natives = id % 2 ? 1000 : 0;
        u.planets.back().NativeRace = static_cast<std::int16_t>(id % 10);
        u.addStarbase(static_cast<std::int16_t>(id));
    }
    for (int id = kOwnShips + 1; id <= kMaxShipId; ++id) {
        const int k = id - kOwnShips;
        auto& contact = u.addContact(static_cast<std::int16_t>(id), 6, 1500, static_cast<std::int16_t>(1000 + k));
        contact.Warp = 7;
        contact.Heading = static_cast<std::int16_t>(k % 360);
        u.setPosition(contact.Id, {contact.X, contact.Y, contact.Owner, 200});
    }
    for (int m = 1; m <= kMaxMinefields; ++m)
        u.mapObjects->minefields[m] = {static_cast<std::int16_t>(1000 + 3 * m), static_cast<std::int16_t>(1000 + 2 * m),
                                       40, kRace, "   "};
    for (int s = 1; s <= kMaxIonStorms; ++s) u.mapObjects->ionStorms[s] = {2000, 2000, 100, 50, 5, 45, 0, 0};
    for (int o = 1; o <= kUfosInMapFile; ++o) {
        UfoRecord ufo;
        ufo.Colour = 3;
        ufo.X = ufo.Y = 1500;
        ufo.Warp = 4;
        u.mapObjects->ufos[o] = ufo;
    }
    u.extraObjects = test::ExtraObjectFile{};
    u.extraObjects->objects.assign(900, u.mapObjects->ufos[1]);
    return u;
}

// The files of one full race and the state a load fills.
struct LoadedRace {
    LoadedRace() : game(dir.makeDir("KRWORK1")) {
        FullUniverse().write(game, dir.path());
        load();  // creates the notes and automation files once
    }
    RaceLoadEnv env() {
        return RaceLoadEnv{game, dir.path(), 1, tables, records, contacts, mapObjects, spec, notes, hullMemory,
                           {}, view, {}};
    }
    void load() {
        auto e = env();
        LoadRace(e, kRace);
    }

    test::TempDir dir;
    std::filesystem::path game;
    RaceTables tables;
    RecordState records;
    ContactTable contacts;
    MapObjects mapObjects;
    SpecTables spec;
    NotesAutoState notes;
    std::vector<std::uint8_t> hullMemory = std::vector<std::uint8_t>(kMaxShipId + 1, 0);
    RaceLoadView view;
};

LoadedRace& Race() {
    static const auto race = std::make_unique<LoadedRace>();
    return *race;
}

void BM_LoadFullRace(benchmark::State& state) {
    auto& race = Race();
    for (auto _ : state) {
        race.load();
        benchmark::DoNotOptimize(race.tables.shipCount);
    }
    if (race.tables.raceLoaded != 1 || race.tables.shipCount != kMaxShipId || race.mapObjects.ufoCount != kMaxUfos)
        state.SkipWithError("the full race did not load");
}
BENCHMARK(BM_LoadFullRace)->Unit(benchmark::kMillisecond);

// The reference for a load: every file of the game folder and of the folder
// above it read whole with plain system calls, nothing decoded.
void BM_PlainReadOfTheRaceFolders(benchmark::State& state) {
    auto& race = Race();
    std::vector<std::filesystem::path> files;
    for (const auto& folder : {race.game, race.dir.path()})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        for (const auto& path : files) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            while (::read(fd, buffer.data(), buffer.size()) > 0) {
            }
            ::close(fd);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_PlainReadOfTheRaceFolders)->Unit(benchmark::kMillisecond);

// The minefield codes at the largest tables the files hold: 500 own
// minefields, 500 own planets.
void BM_AssignMinefieldCodes(benchmark::State& state) {
    auto& race = Race();
    for (auto _ : state) {
        AssignMinefieldCodesTo(race.mapObjects, race.tables.planets, kRace, [&](std::int16_t planetId) {
            ReadPlanetB(race.records, race.tables.planets[static_cast<std::size_t>(planetId)].PlanetRecordIndex);
            return race.records.WorkPlanet2.FriendlyCode;
        });
    }
}
BENCHMARK(BM_AssignMinefieldCodes)->Unit(benchmark::kMillisecond);

void BM_MarkShipsAtPlanets(benchmark::State& state) {
    auto& race = Race();
    for (auto _ : state) MarkShipsOnPlanets(race.tables.ships, race.tables.planets, kRace);
}
BENCHMARK(BM_MarkShipsAtPlanets)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vk

namespace vk {
namespace {

// A load after which every ship has a new hull: each ship's note is cleared.
void BM_LoadFullRaceAllHullsNew(benchmark::State& state) {
    auto& race = Race();
    for (auto _ : state) {
        std::fill(race.hullMemory.begin(), race.hullMemory.end(), std::uint8_t{0});
        race.load();
    }
}
BENCHMARK(BM_LoadFullRaceAllHullsNew)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk
