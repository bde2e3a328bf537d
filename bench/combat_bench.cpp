// Full battles from set-up to their end: two heavily armed carriers, and a
// battle that runs to the step limit.
#include <benchmark/benchmark.h>

#include "combat/battle.h"
#include "support/vcr_builder.h"

namespace {

using vk::test::VcrSideBuilder;

vk::VcrRecord CarrierBattle() {
    return vk::test::ShipBattleRecord(
        17,
        VcrSideBuilder("Left Carrier").owner(3).mass(900).crew(2000).shield(100).beams(10, 10).fighters(14, 160),
        VcrSideBuilder("Right Carrier").owner(6).mass(900).crew(2000).shield(100).beams(10, 10).fighters(12, 180));
}

// Ten beams a side without a beam type: they never fire, yet every beam
// takes all its draws in each of the 2001 steps.
vk::VcrRecord BattleToTheStepLimit() {
    return vk::test::ShipBattleRecord(17, VcrSideBuilder("Left Dud").beams(0, 10).shield(100),
                                      VcrSideBuilder("Right Dud").beams(0, 10).shield(100));
}

void RunBattles(benchmark::State& bench, const vk::VcrRecord& record) {
    const vk::CombatRules rules = vk::test::TestCombatRules();
    int steps = 0;
    for (auto _ : bench) {
        vk::CombatState state;
        state.record = record;
        vk::SetUpBattle(state, rules);
        vk::PlayBattleToEnd(state, rules);
        steps = state.StepCount;
        benchmark::DoNotOptimize(state.RandomIndex);
    }
    bench.counters["steps"] = steps;
}

void BM_CarrierBattle(benchmark::State& bench) { RunBattles(bench, CarrierBattle()); }
void BM_BattleToTheStepLimit(benchmark::State& bench) { RunBattles(bench, BattleToTheStepLimit()); }

BENCHMARK(BM_CarrierBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleToTheStepLimit)->Unit(benchmark::kMicrosecond);

}  // namespace
