// Reading and writing every record of a full race (999 ships, 500 planets,
// 500 starbases): whole files into record tables, one plain read of the same
// bytes for comparison, and single-record reads and writes through the open
// file slots. Each benchmark reports the time per record.
#include <benchmark/benchmark.h>

#include <memory>

#include "store/files.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "support/record_builders.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

constexpr int kRace = 1;
constexpr int kShips = kMaxShipId;
constexpr int kPlanets = kMaxPlanetId;
constexpr int kBases = kMaxStarbaseId;
constexpr int kRecords = kShips + kPlanets + kBases;

// One full race on disk, shared by all benchmarks of the run.
struct FullRace {
    FullRace() { test::WriteRaceRecordFiles(dir.path(), test::RaceRecords::Numbered(kRace, kShips, kPlanets, kBases)); }
    std::filesystem::path file(const char* stem) const {
        return ResolveFile(dir.path(), RaceFileName(stem, kRace, ".DAT"));
    }
    test::TempDir dir;
};

const FullRace& Race() {
    static const auto race = std::make_unique<FullRace>();
    return *race;
}

void PerRecord(benchmark::State& state) {
    state.counters["per_record"] =
        benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
    const FullRace& race = Race();
    for (auto _ : state) {
        for (const char* stem : {kShipFileStem, kPlanetFileStem, kStarbaseFileStem}) {
            benchmark::DoNotOptimize(ReadWholeFile(race.file(stem)));
        }
    }
    PerRecord(state);
}
BENCHMARK(BM_PlainReadOfTheSameBytes);

void BM_ReadRaceRecordFiles(benchmark::State& state) {
    const FullRace& race = Race();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadRecordFile<ShipRecord>(race.file(kShipFileStem)));
        benchmark::DoNotOptimize(ReadRecordFile<PlanetRecord>(race.file(kPlanetFileStem)));
        benchmark::DoNotOptimize(ReadRecordFile<StarbaseRecord>(race.file(kStarbaseFileStem)));
    }
    PerRecord(state);
}
BENCHMARK(BM_ReadRaceRecordFiles);

void BM_ReadEveryRecordThroughSlots(benchmark::State& state) {
    RecordState records;
    test::OpenRecordSlots(records, Race().dir.path(), kRace);
    for (auto _ : state) {
        for (int k = 1; k <= kShips; ++k) ReadShip2(records, k);
        for (int k = 1; k <= kPlanets; ++k) ReadPlanetB(records, k);
        for (int k = 1; k <= kBases; ++k) ReadBase2(records, k);
        benchmark::DoNotOptimize(records.WorkBase2);
    }
    PerRecord(state);
}
BENCHMARK(BM_ReadEveryRecordThroughSlots);

void BM_WriteEveryRecordWithItsChecksum(benchmark::State& state) {
    RecordState records;
    test::OpenRecordSlots(records, Race().dir.path(), kRace);
    for (auto _ : state) {
        for (int k = 1; k <= kShips; ++k) {
            records.WorkShip = test::MakeShip(static_cast<std::int16_t>(k), kRace);
            records.CurrentShipId = records.WorkShip.Id;
            WriteShipRecord(records, k);
        }
        for (int k = 1; k <= kPlanets; ++k) {
            records.WorkPlanet = test::MakePlanet(static_cast<std::int16_t>(k), kRace);
            records.CurrentPlanetId = records.WorkPlanet.Id;
            WritePlanetRecord(records, k);
        }
        for (int k = 1; k <= kBases; ++k) {
            records.WorkBase = test::MakeStarbase(static_cast<std::int16_t>(k), kRace);
            records.CurrentPlanetId = records.WorkBase.Id;
            WriteStarbaseRecord(records, k);
        }
    }
    PerRecord(state);
}
BENCHMARK(BM_WriteEveryRecordWithItsChecksum);

}  // namespace
}  // namespace vk
