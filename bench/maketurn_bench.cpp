// Compiling a full race in which every ship, planet and starbase changed:
// with the compiler's memory kept (as between the races of one Make turn),
// from an empty state on a heap handed back to the system (as the first
// compile of a program run), and as a whole `turnkit maketurn` process
// beside `turnkit --help` (the cost of starting a process at all).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "store/bytes.h"
#include "support/spec_builder.h"
#include "support/temp_dir.h"
#include "support/turn_fixture.h"
#include "turns/maketurn.h"

extern char** environ;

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

// A program folder with the race's files in its second game slot.
struct Folders {
    Folders() {
        fs::create_directories(work);
        fs::create_directories(turns);
        FullRace().write(work);
        test::WriteFile(program / "RACE.NM", test::SpecFileSet::Standard().raceNameFile());
        test::WriteFile(program / "GAMESTAT.DAT", Bytes(1648, ' '));
    }
    ~Folders() { fs::remove_all(root); }

    const fs::path root = ScratchRoot() / ("vorkand-bench-" + std::to_string(::getpid()));
    const fs::path program = root / "program";
    const fs::path work = program / "KRWORK2";
    const fs::path turns = root / "turns";
};

MakeTurnRequest Request(const Folders& folders) {
    MakeTurnRequest rq;
    rq.workFolder = folders.work;
    rq.turnFolder = folders.turns;
    rq.race = 3;
    rq.raceFullName = "Bench Race";
    rq.adjectives.fill("Bench");
    rq.trailer.blockA = Bytes(208, 0);
    rq.trailer.blockB = Bytes(204, 0);
    rq.messageShift = 13;
    rq.random = [] { return 0.5; };
    return rq;
}

// fresh: a new compiler state per compile on a heap whose free memory went
// back to the system, as in the first compile of a program run; otherwise
// the state is kept.
long MinorFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void RunFullRace(benchmark::State& state, bool fresh) {
    const Folders folders;
    const MakeTurnRequest rq = Request(folders);
    MakeTurnState compiler;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            compiler = MakeTurnState{};
            ::malloc_trim(0);
            state.ResumeTiming();
        }
        if (MakeTurnFile(rq, compiler) != MakeTurnOutcome::Written) state.SkipWithError("no turn file written");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(folders.turns / "PLAYER3.TRN"));
    // Pages the system had to hand out per compile (each costs microseconds).
    state.counters["page_faults"] =
        benchmark::Counter(static_cast<double>(MinorFaults() - faultsBefore), benchmark::Counter::kAvgIterations);
}
void BM_MakeTurnFullRace(benchmark::State& state) { RunFullRace(state, false); }
void BM_MakeTurnFullRaceFreshState(benchmark::State& state) { RunFullRace(state, true); }
BENCHMARK(BM_MakeTurnFullRace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeTurnFullRaceFreshState)->Unit(benchmark::kMillisecond);

#ifdef TURNKIT_PATH
// Runs turnkit with an argument list and waits for it; its exit code, and
// the processor time it took in `cpuMs` where given.
int RunTurnkit(std::vector<std::string> args, double* cpuMs = nullptr) {
    args.insert(args.begin(), TURNKIT_PATH);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    if (cpuMs) {
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
        *cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    }
    return WEXITSTATUS(status);
}

void BM_TurnkitHelpProcess(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RunTurnkit({"--help"}));
}
BENCHMARK(BM_TurnkitHelpProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TurnkitMakeTurnProcess(benchmark::State& state) {
    const Folders folders;
    const std::vector<std::string> args = {"maketurn", "--program", folders.program.string(), "--game",
                                           folders.work.string(), "--turns", folders.turns.string(), "--race", "3"};
    if (RunTurnkit(args) != 0) state.SkipWithError("turnkit maketurn failed");  // makes the race's entries once
    for (auto _ : state) {
        if (RunTurnkit(args) != 0) state.SkipWithError("turnkit maketurn failed");
    }
}
BENCHMARK(BM_TurnkitMakeTurnProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One turnkit run: milliseconds from start to exit, and of processor time.
struct RunTimes {
    double wallMs = 0;
    double cpuMs = 0;
};
RunTimes TimedTurnkitRun(const std::vector<std::string>& args, int expectedExit, benchmark::State& state) {
    RunTimes times;
    const auto start = std::chrono::steady_clock::now();
    if (RunTurnkit(args, &times.cpuMs) != expectedExit) state.SkipWithError("turnkit ended unexpectedly");
    times.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return times;
}

// `turnkit --help` and `turnkit maketurn` run in turns, so that both meet the
// same load of a shared machine. The counters are medians over all runs, of
// the time from start to exit and of the processor time (which a loaded
// machine disturbs less): each process alone, and the difference within each
// pair (what the compile adds to a process that only starts and ends).
void BM_TurnkitMakeTurnBesideHelp(benchmark::State& state) {
    const Folders folders;
    const std::vector<std::string> make = {"maketurn", "--program", folders.program.string(), "--game",
                                           folders.work.string(), "--turns", folders.turns.string(), "--race", "3"};
    const std::vector<std::string> help = {"--help"};
    if (RunTurnkit(make) != 0) state.SkipWithError("turnkit maketurn failed");  // makes the race's entries once
    std::vector<double> helpWall, makeWall, addedWall, helpCpu, makeCpu, addedCpu;
    for (auto _ : state) {
        const RunTimes h = TimedTurnkitRun(help, 2, state);
        const RunTimes m = TimedTurnkitRun(make, 0, state);
        helpWall.push_back(h.wallMs);
        makeWall.push_back(m.wallMs);
        addedWall.push_back(m.wallMs - h.wallMs);
        helpCpu.push_back(h.cpuMs);
        makeCpu.push_back(m.cpuMs);
        addedCpu.push_back(m.cpuMs - h.cpuMs);
    }
    state.counters["help_ms"] = Median(helpWall);
    state.counters["maketurn_ms"] = Median(makeWall);
    state.counters["added_ms"] = Median(addedWall);
    state.counters["help_cpu_ms"] = Median(helpCpu);
    state.counters["maketurn_cpu_ms"] = Median(makeCpu);
    state.counters["added_cpu_ms"] = Median(addedCpu);
}
BENCHMARK(BM_TurnkitMakeTurnBesideHelp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
#endif

}  // namespace
