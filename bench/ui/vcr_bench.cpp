// A busy battle (fighters, torpedoes, beams, the charge bars on) played in
// the combat player at Fast. On the player's own replay clock: whether the
// screen keeps up with the clock (steps per tick, every step presented in
// its own tick) and what painting the window costs a tick beside the
// tick's length. Ticked by hand as fast as it goes: a tick's whole work and
// its painting. Goal: one step a tick, every step presented in its tick,
// and a step's painting on average under a fifth of the 15 ms tick (a step
// with a torpedo paints each frame of its flight, the longest).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "combat/ui/combat_ops.h"
#include "combat/ui/combat_windows.h"
#include "qt_bench_main.h"
#include "store/preferences.h"
#include "store/session.h"
#include "support/ui/battle_pictures.h"
#include "support/universe_builder.h"
#include "support/vcr_builder.h"

namespace vk {
namespace {

using Clock = std::chrono::steady_clock;
using test::VcrSideBuilder;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Figures {
    int paints = 0;
    double paintSeconds = 0;
    double longestPaint = 0;
    int steps = 0;                // ticks that ran a step
    int stepsPresented = 0;       // ... and painted the window within the tick
    double stepPaintSeconds = 0;  // painting within the step ticks
    double longestStepPaint = 0;  // ... in one tick
    double tickSeconds = 0;       // the step ticks' whole work
};

// Times the window's painting: every update request a window is sent (a
// present paints at once through one; what waits is painted through one
// later), and the ticks of the replay clock that ran a step with the
// painting within them.
class TimingApplication : public QApplication {
public:
    using QApplication::QApplication;

    static inline Figures figures;
    static inline const frmVCR* player = nullptr;

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && depth_ == 0) return timedPaint(receiver, event);
        if (event->type() == QEvent::Timer && player && !inTick_) return timedTick(receiver, event);
        return QApplication::notify(receiver, event);
    }

private:
    bool timedPaint(QObject* receiver, QEvent* event) {
        ++depth_;
        const Clock::time_point start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        const double seconds = SecondsSince(start);
        --depth_;
        ++figures.paints;
        figures.paintSeconds += seconds;
        figures.longestPaint = std::max(figures.longestPaint, seconds);
        return done;
    }
    // A timer's tick; the replay clock's when it ran a step.
    bool timedTick(QObject* receiver, QEvent* event) {
        inTick_ = true;
        const Figures before = figures;
        const std::int16_t step = player->Player().State().StepCount;
        const Clock::time_point start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        const double seconds = SecondsSince(start);
        inTick_ = false;
        if (player->Player().State().StepCount == step) return done;
        ++figures.steps;
        figures.tickSeconds += seconds;
        const double painting = figures.paintSeconds - before.paintSeconds;
        figures.stepPaintSeconds += painting;
        figures.longestStepPaint = std::max(figures.longestStepPaint, painting);
        if (figures.paints > before.paints) ++figures.stepsPresented;
        return done;
    }

    int depth_ = 0;
    bool inTick_ = false;
};

// Two carriers, one with beams, the other with launchers and beams, both
// shielded, heavy enough to last some hundred steps.
VcrRecord BusyBattle() {
    return test::ShipBattleRecord(
        42,
        VcrSideBuilder("Left Carrier").picture(20).owner(3).mass(900).crew(1500).shield(100).beams(6, 8)
            .fighters(10, 60),
        VcrSideBuilder("Right Warship").picture(40).owner(6).mass(900).crew(1500).shield(100).beams(5, 8)
            .torpedoes(6, 8, 60));
}

// The player open on the battle, "Charge" ticked, Fast chosen.
class PlayerOnTheBattle {
public:
    PlayerOnTheBattle() {
        loaded_ = std::make_unique<test::LoadedUniverse>(test::Universe(3));
        Session& session = CurrentSession();
        session.pictureFolder = loaded_->programFolder() / "bmp";
        test::WriteBattlePictures(session.pictureFolder, session.programFolder, 20, 40);
        test::WriteVcrFile(session.gameFolder / "VCR3.DAT", std::vector<VcrRecord>{BusyBattle()});
        CurrentPreferences().SoundSwitch = 0;
        combat::ShowCombatPlayer();
        window().chkCharge->click();
        window().optFast->SetValue(true);
        QApplication::processEvents();
        TimingApplication::player = &window();
    }
    ~PlayerOnTheBattle() {
        TimingApplication::player = nullptr;
        frmVCR::UnloadDefault();
        QApplication::processEvents();
        loaded_.reset();
    }
    PlayerOnTheBattle(const PlayerOnTheBattle&) = delete;
    PlayerOnTheBattle& operator=(const PlayerOnTheBattle&) = delete;

    static frmVCR& window() { return frmVCR::Default(); }
    // Sets the battle up afresh and presses Play.
    static void Start() {
        window().lstVCR->SetListIndex(-1);
        window().lstVCR->SetListIndex(0);
        QApplication::processEvents();
        TimingApplication::figures = {};
        window().cmdPlay->Press();
    }

private:
    std::unique_ptr<test::LoadedUniverse> loaded_;
};

void Report(benchmark::State& state, double wall) {
    const Figures& f = TimingApplication::figures;
    const double steps = std::max(f.steps, 1);
    state.counters["steps"] = f.steps;
    state.counters["tick_ms"] = kReplayTickMilliseconds;
    state.counters["ms_per_step"] = 1000 * wall / steps;
    state.counters["steps_presented_pct"] = 100.0 * f.stepsPresented / steps;
    state.counters["tick_work_ms"] = 1000 * f.tickSeconds / steps;
    state.counters["paint_ms_per_step"] = 1000 * f.stepPaintSeconds / steps;
    state.counters["paint_ms_all_per_step"] = 1000 * f.paintSeconds / steps;
    state.counters["paints_per_step"] = f.paints / steps;
    state.counters["longest_paint_ms"] = 1000 * f.longestPaint;
    state.counters["longest_step_paint_ms"] = 1000 * f.longestStepPaint;
}

// The battle on the player's own replay clock, until it ends.
void BM_FastBattleOnTheReplayClock(benchmark::State& state) {
    PlayerOnTheBattle player;
    double wall = 0;
    for (auto _ : state) {
        PlayerOnTheBattle::Start();
        const Clock::time_point start = Clock::now();
        QEventLoop loop;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&loop] {
            if (!PlayerOnTheBattle::window().timVCR->Enabled()) loop.quit();
        });
        watch.start(5);
        loop.exec();
        wall = SecondsSince(start);
    }
    Report(state, wall);
}
BENCHMARK(BM_FastBattleOnTheReplayClock)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same battle ticked by hand, each tick as soon as the last is done.
void BM_FastBattleTickedByHand(benchmark::State& state) {
    PlayerOnTheBattle player;
    platform::HandClock hand;
    double wall = 0;
    for (auto _ : state) {
        PlayerOnTheBattle::Start();
        frmVCR& w = PlayerOnTheBattle::window();
        const Clock::time_point start = Clock::now();
        QTimer tick;  // a timer of its own, so that its ticks are timed as the clock's are
        QEventLoop loop;
        QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
            if (!w.timVCR->Enabled()) return loop.quit();
            Q_EMIT w.timVCR->Tick();
        });
        tick.start(0);
        loop.exec();
        wall = SecondsSince(start);
    }
    Report(state, wall);
}
BENCHMARK(BM_FastBattleTickedByHand)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<vk::TimingApplication>(argc, argv); }
