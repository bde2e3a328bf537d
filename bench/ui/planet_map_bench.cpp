// The planet screen's full scan map of a full universe (500 planets, all
// marked and owned in turn, 999 ships, 1000 markers, everything within the
// picture) into a 600 x 600 image, timed against one plain fill of the same
// image in the same run. Goal: under 2 ms and no more than 20 plain fills.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdlib>

#include "chart/ui/qt_chart_canvas.h"
#include "planets/planet_map.h"
#include "qt_bench_main.h"

namespace vk {
namespace {

constexpr int kSize = 600;
constexpr std::int16_t kPlayer = 3;
// Spread yields 1710 to 2289, offsets of -290 to 289, which stay inside half of kSize.
constexpr std::int16_t kCentre = 2000;

// Spread over the picture around the centre planet.
std::int16_t Spread(int i, int salt) { return static_cast<std::int16_t>(kCentre - 290 + (i * 7919 + salt * 104729) % 580); }

// The arrays are indexed by planet id and by race number, so they have 501 and 13 entries; planet
// slot 0 is unused.
struct FullUniverse {
    RaceTables tables{};
    std::array<std::int16_t, 501> planetColors{};
    std::array<std::int16_t, 13> raceColors{};
    MapObjects objects;
    ScanClickState click{};

    FullUniverse() {
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            auto& p = tables.planets[static_cast<std::size_t>(id)];
            p.X = Spread(id, 1);
            p.Y = Spread(id, 2);
            p.Owner = static_cast<std::int16_t>(id % 3 ? kPlayer : 6);
            // Only the player's planets get a record index, so Owner must be set before this line.
            p.PlanetRecordIndex = static_cast<std::int16_t>(p.Owner == kPlayer ? id : 0);
            p.BaseRecordIndex = static_cast<std::int16_t>(id % 5 == 0 ? id : 0);
            planetColors[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(id % 16);
        }
        // Planet 1 is the one Scene() names in its last value. It is moved after the loop, which
        // would otherwise overwrite the position.
        tables.planets[1].X = kCentre;
        tables.planets[1].Y = kCentre;
        for (int id = 1; id <= kMaxShipId; ++id) {
            auto& s = tables.ships[static_cast<std::size_t>(id)];
            const auto& at = tables.planets[static_cast<std::size_t>(id % kMaxPlanetId + 1)];
            // Odd ids stand on a planet, 500 ships in all, and take over its position from the
            // loop above.
            const bool orbiting = id % 2 != 0;
            s.X = orbiting ? at.X : Spread(id, 3);
            s.Y = orbiting ? at.Y : Spread(id, 4);
            s.Owner = static_cast<std::int16_t>(id % 3 ? kPlayer : 1 + id % 11);
            // 2 marks an own ship at a planet, 1 a foreign one, 0 a ship elsewhere. It goes by the
            // owner just set, since an id divisible by 3 can still be the player's: 24 % 11 = 2
            // gives owner 3.
            s.AtPlanetMark = static_cast<std::int16_t>(orbiting ? (s.Owner == kPlayer ? 2 : 1) : 0);
        }
        tables.shipCount = kMaxShipId;
        for (int r = 0; r <= 12; ++r) raceColors[static_cast<std::size_t>(r)] = static_cast<std::int16_t>(r + 2);
        for (int i = 1; i <= kMaxUfos; ++i) {
            auto& u = objects.ufos[static_cast<std::size_t>(i)].record;
            u.Colour = static_cast<std::int16_t>(1 + i % 15);
            u.X = Spread(i, 5);
            u.Y = Spread(i, 6);
        }
        objects.ufoCount = kMaxUfos;
        // The scan point is an offset from the centre, not a position: planet 7 lies at (1792,
        // 2121), which gives (-208, 121). The planets must already be placed.
        click.ScanPointDx = tables.planets[7].X - kCentre;
        click.ScanPointDy = tables.planets[7].Y - kCentre;
    }

    PlanetMapScene Scene() { return {tables, planetColors, raceColors, objects, kPlayer, 1}; }
};

// The one reference operation, used both by BM_PlainFill and for the ratio in BM_FullScanMap.
void Fill(QImage& image) { image.fill(QColor(Qt::black)); }

// Seconds of one plain fill, measured over many.
double PlainFillSeconds(QImage& image) {
    // The mean of 200 rounds evens out the jitter that a single short fill would show.
    constexpr int kRounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) Fill(image);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_PlainFill(benchmark::State& state) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        Fill(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_FullScanMap(benchmark::State& state) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    // Built once, outside the timing. Its click state is handed to every draw, so a change made by
    // one draw is there for the next.
    FullUniverse universe;
    const double fill = PlainFillSeconds(image);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner block ends the canvas's life before the clock is read, so its destruction
            // counts towards the redraw.
            QtChartCanvas canvas(image, Qt::black);
            const PlanetMapResult result = DrawPlanetMap(canvas, universe.click, universe.Scene());
            benchmark::DoNotOptimize(result);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perRedraw = total / static_cast<double>(state.iterations());
    // The goal of 20 is checked against this ratio: 1.5 ms a redraw with a 0.1 ms fill gives 15.
    state.counters["plain_fills"] = perRedraw / fill;
    state.counters["fill_ms"] = fill * 1000;
}
BENCHMARK(BM_FullScanMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

// The map is drawn into a QImage without any widget, so the GUI application class is enough.
int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<QGuiApplication>(argc, argv); }
