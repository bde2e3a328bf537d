// Reading and writing every record of a full race (999 ships, 500 planets,
// 500 starbases): whole files into record tables, one plain read of the same
// bytes for comparison, and single-record reads and writes through the open
// file slots beside plain positioned reads and writes (pread, pwrite) of the
// same bytes at the same places on descriptors opened once. Each benchmark
// reports the time per record.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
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

// The record files and the checksum file opened once as plain descriptors.
struct PlainFiles {
    PlainFiles() {
        for (const char* stem : {kShipFileStem, kPlanetFileStem, kStarbaseFileStem, kChecksumFileStem})
            fds.push_back(::open(Race().file(stem).c_str(), O_RDWR | O_CLOEXEC));
    }
    ~PlainFiles() {
        for (const int fd : fds) ::close(fd);
    }
    std::vector<int> fds;  // ships, planets, starbases, checksums
};

template <std::size_t Size>
void PlainReadRecords(int fd, int count, std::array<std::uint8_t, Size>& bytes) {
    for (int k = 1; k <= count; ++k) {
        if (::pread(fd, bytes.data(), Size, static_cast<off_t>(RecordPosition(Size, k) - 1)) != Size) std::abort();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PlainPositionedReadOfEveryRecord(benchmark::State& state) {
    const PlainFiles files;
    std::array<std::uint8_t, kShipRecordSize> ship{};
    std::array<std::uint8_t, kPlanetRecordSize> planet{};
    std::array<std::uint8_t, kStarbaseRecordSize> base{};
    for (auto _ : state) {
        PlainReadRecords(files.fds[0], kShips, ship);
        PlainReadRecords(files.fds[1], kPlanets, planet);
        PlainReadRecords(files.fds[2], kBases, base);
    }
    PerRecord(state);
}
BENCHMARK(BM_PlainPositionedReadOfEveryRecord);

// The record's bytes at its place, then four bytes of checksum at the id's.
template <class Record>
void PlainWriteRecords(int fd, int checksums, RecordKind kind, int count, Record (*make)(std::int16_t, std::int16_t)) {
    for (int k = 1; k <= count; ++k) {
        const Record record = make(static_cast<std::int16_t>(k), kRace);
        const auto bytes = EncodeToArray(record);
        std::uint8_t sum[4];
        PutInt32(sum, 1, RecordChecksum(record));
        const auto at = static_cast<off_t>(RecordPosition(bytes.size(), k) - 1);
        if (::pwrite(fd, bytes.data(), bytes.size(), at) != static_cast<ssize_t>(bytes.size())) std::abort();
        if (::pwrite(checksums, sum, 4, static_cast<off_t>(*ChecksumPosition(kind, k) - 1)) != 4) std::abort();
    }
}

void BM_PlainPositionedWriteOfEveryRecordAndSum(benchmark::State& state) {
    const PlainFiles files;
    for (auto _ : state) {
        PlainWriteRecords(files.fds[0], files.fds[3], RecordKind::Ship, kShips, &test::MakeShip);
        PlainWriteRecords(files.fds[1], files.fds[3], RecordKind::Planet, kPlanets, &test::MakePlanet);
        PlainWriteRecords(files.fds[2], files.fds[3], RecordKind::Starbase, kBases, &test::MakeStarbase);
    }
    PerRecord(state);
}
BENCHMARK(BM_PlainPositionedWriteOfEveryRecordAndSum);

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
