// A full battle of two heavily armed carriers, from set-up to its end.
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

void BM_CarrierBattle(benchmark::State& bench) {
    const vk::CombatRules rules = vk::test::TestCombatRules();
    const vk::VcrRecord record = CarrierBattle();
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
BENCHMARK(BM_CarrierBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
