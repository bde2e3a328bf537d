// A whole universe of chart primitives (5,000 circles, lines and pixels) on a
// 400 x 300 picture box, timed against one plain clear of the same box in the
// same run. Goal: under 250 ms a universe.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <chrono>

#include "platform/console_colors.h"
#include "platform/picture_box.h"
#include "qt_bench_main.h"

namespace vk::platform {
namespace {

constexpr int kPrimitives = 5000;

struct Box {
    QWidget parent;
    PictureBox box{&parent, "picMap"};
    Box() {
        box.resize(400, 300);
        box.SetBackColor(ConsoleColor(0));
    }
};

void DrawUniverse(PictureBox& box) {
    for (int i = 0; i < kPrimitives; ++i) {
        const int x = (i * 37) % 400, y = (i * 53) % 300;
        box.Circle(x, y, 3, ConsoleColor(i % 16));
        box.Line(x, y, x + 5, y - 5, ConsoleColor(12));
        box.Pixel(x, y, ConsoleColor(15));
    }
    benchmark::DoNotOptimize(box.Picture().constBits());
}

// Seconds of one plain clear, measured over many.
double PlainClearSeconds(PictureBox& box) {
    constexpr int kRounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        box.Cls();
        benchmark::DoNotOptimize(box.Picture().constBits());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_PlainClear(benchmark::State& state) {
    Box b;
    for (auto _ : state) {
        b.box.Cls();
        benchmark::DoNotOptimize(b.box.Picture().constBits());
    }
}
BENCHMARK(BM_PlainClear)->Unit(benchmark::kMillisecond);

void BM_WholeUniverse(benchmark::State& state) {
    Box b;
    const double clear = PlainClearSeconds(b.box);
    for (auto _ : state) DrawUniverse(b.box);
    state.counters["clear_ms"] = clear * 1000;
}
BENCHMARK(BM_WholeUniverse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk::platform

int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<QApplication>(argc, argv); }
