// Compiling a full race in which every ship, planet and starbase changed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "turns/maketurn.h"

namespace {

namespace fs = std::filesystem;
using namespace vk;

// Every field of a received record moved, so every comparison gives a command.
Bytes Changed(Bytes record, std::size_t skipFrom, std::size_t skipTo) {
    for (std::size_t i = 4; i < record.size(); ++i) {
        if (i < skipFrom || i >= skipTo) record[i] = static_cast<std::uint8_t>(record[i] + 1);
    }
    return record;
}

test::RaceFolderFixture FullRace() {
    test::RaceFolderFixture race;
    for (int id = 1; id <= 999; ++id) {
        race.ships.push_back(test::FixtureShip(id, race.race));
        race.receivedShips.push_back(Changed(race.ships.back(), 0, 0));
    }
    for (int id = 1; id <= 500; ++id) {
        race.planets.push_back(test::FixturePlanet(id, race.race));
        race.receivedPlanets.push_back(Changed(race.planets.back(), 0, 0));
        race.bases.push_back(test::FixtureBase(id, race.race));
        race.receivedBases.push_back(Changed(race.bases.back(), 0, 0));
    }
    race.newPassword = std::string("benchmark!");
    race.messages = {{true, "111111111111", "To everyone in the game", 600}};
    return race;
}

// Benchmark files live in memory where the system offers it, so the run
// measures the compile rather than the disk.
fs::path ScratchRoot() {
    const fs::path shm = "/dev/shm";
    std::error_code ec;
    return fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
}

// fresh: a new compiler state per compile, as the first compile of a program
// run (its cost is mostly the system handing out fresh memory pages);
// otherwise the state is kept, as between the races of one Make turn.
void RunFullRace(benchmark::State& state, bool fresh) {
    const fs::path root = ScratchRoot() / ("vorkand-bench-" + std::to_string(::getpid()));
    const fs::path work = root / "work";
    const fs::path turns = root / "turns";
    fs::create_directories(work);
    fs::create_directories(turns);
    FullRace().write(work);

    MakeTurnState compiler;
    MakeTurnRequest rq;
    rq.workFolder = work;
    rq.turnFolder = turns;
    rq.race = 3;
    rq.raceFullName = "Bench Race";
    rq.adjectives.fill("Bench");
    rq.trailer.blockA = Bytes(208, 0);
    rq.trailer.blockB = Bytes(204, 0);
    rq.messageShift = 13;
    rq.random = [] { return 0.5; };
    for (auto _ : state) {
        if (fresh) compiler = MakeTurnState{};
        if (MakeTurnFile(rq, compiler) != MakeTurnOutcome::Written) state.SkipWithError("no turn file written");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(turns / "PLAYER3.TRN"));
    fs::remove_all(root);
}
void BM_MakeTurnFullRace(benchmark::State& state) { RunFullRace(state, false); }
void BM_MakeTurnFullRaceFreshState(benchmark::State& state) { RunFullRace(state, true); }
BENCHMARK(BM_MakeTurnFullRace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeTurnFullRaceFreshState)->Unit(benchmark::kMillisecond);

}  // namespace
