// The program at rest: a race loaded and shown in the race window, no other
// window open, nothing touched. Over a fixed idle span the main thread's
// processor time per second of wall time, its voluntary context switches (its
// wake-ups) per second, and how often its event loop went to sleep per
// second; measured as the program runs (the picture timer asleep while no
// picture waits) and beside it with the race window's timer forced to tick
// all the time, as it used to. Goal: idle under 0.5 % of a core and under
// 20 wake-ups a second.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "qt_bench_main.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/race_load_view.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_hooks.h"
#include "store/preferences.h"
#include "support/universe_builder.h"

namespace vk {
namespace {

constexpr std::chrono::milliseconds kIdleSpan{2000};

// The small universe's race 3, loaded as the program loads a race, its race
// window shown and filled; left again as the race window's Back leaves it.
class RaceAtRest {
public:
    RaceAtRest() {
        InstallWindowHooks();
        InstallRaceLoadView();
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe::Small(3));
        frmRace::Default().Show();
        shell::ShowRaceSummary();
        QApplication::processEvents();
    }
    ~RaceAtRest() {
        frmRace::Default().Unload();
        for (platform::Form* form : platform::LoadedForms()) form->Unload();
        QApplication::processEvents();
        loaded_.reset();
    }
    RaceAtRest(const RaceAtRest&) = delete;
    RaceAtRest& operator=(const RaceAtRest&) = delete;

    platform::Timer& timer() { return *frmRace::Default().server; }

private:
    std::unique_ptr<test::LoadedUniverse> loaded_;
};

struct ThreadTimes {
    double cpuSeconds = 0;
    long switches = 0;  // voluntary: the thread went to sleep and woke again
};

ThreadTimes MainThreadTimes() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_nvcsw};
}

// Lets the event loop run undisturbed for the idle span and fills the counters.
void MeasureIdle(benchmark::State& state, const platform::Timer& timer) {
    int sleeps = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto counting =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&sleeps] { ++sleeps; });
    double wall = 0, cpu = 0, switches = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(kIdleSpan, &loop, &QEventLoop::quit);
        const ThreadTimes before = MainThreadTimes();
        const auto start = std::chrono::steady_clock::now();
        loop.exec();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const ThreadTimes after = MainThreadTimes();
        cpu += after.cpuSeconds - before.cpuSeconds;
        switches += static_cast<double>(after.switches - before.switches);
    }
    QObject::disconnect(counting);
    state.counters["cpu_percent"] = 100 * cpu / wall;
    state.counters["wakeups_per_s"] = switches / wall;
    state.counters["loop_sleeps_per_s"] = sleeps / wall;
    state.counters["timer_ms"] = timer.Interval();
}

void BM_IdleRaceWindow(benchmark::State& state) {
    RaceAtRest race;
    if (race.timer().Enabled()) state.SkipWithError("the picture timer runs with no picture waiting");
    MeasureIdle(state, race.timer());
}
BENCHMARK(BM_IdleRaceWindow)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same with the timer ticking whether or not a picture waits.
void BM_IdleRaceWindowTimerForced(benchmark::State& state) {
    RaceAtRest race;
    platform::Timer& timer = race.timer();
    QObject keeper;
    QObject::connect(&timer, &platform::Timer::Tick, &keeper, [&timer] { timer.SetEnabled(true); });
    timer.SetEnabled(true);
    MeasureIdle(state, timer);
}
BENCHMARK(BM_IdleRaceWindowTimerForced)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<QApplication>(argc, argv); }
