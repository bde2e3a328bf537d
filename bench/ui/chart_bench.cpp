// A full chart redraw into a 1000 x 800 image at each zoom factor (500
// planets, 999 ships, 500 contacts, 500 minefields, 50 storms, 1000 markers,
// every layer on), timed against one plain fill of the same image in the same
// run. Goal: under 4 ms and no more than 20 plain fills at every zoom.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdlib>

#include "chart/chart_draw.h"
#include "chart/scene_fixture.h"
#include "chart/ui/qt_chart_canvas.h"
#include "qt_bench_main.h"

namespace vk {
namespace {

// TransformAt uses the same two constants as the images, so the transform and the picture keep the
// same size.
constexpr int kWidth = 1000;
constexpr int kHeight = 800;
using test::kPlayer;

// Scatters values over 1000 to 2999 without random numbers. 7919 shares no factor with 2000, so
// the 500 planets get 500 different X values; the salt shifts the sequence for each use. Planet 1
// has X from (7919 + 104729) % 2000 = 648, so 1648, and Y 2377.
std::int16_t Spread(int i, int salt) { return static_cast<std::int16_t>(1000 + (i * 7919 + salt * 104729) % 2000); }

// Fills the fixture's tables directly, so each count has to be set beside its entries. Ids start
// at 1 and slot 0 stays unused, except in notes.
struct FullUniverse : test::SceneFixture {
    FullUniverse() {
        marks = {1900, 1900, 2100, 2050};
        stormFile = std::string(1000, 'n');
        names.assign(501, "Planet name");
        for (int id = 1; id <= kMaxPlanetId; ++id) {
            auto& p = tables.planets[static_cast<std::size_t>(id)];
            p.X = Spread(id, 1);
            p.Y = Spread(id, 2);
            p.Owner = static_cast<std::int16_t>(id % 3 ? kPlayer : 6);
            p.BaseRecordIndex = static_cast<std::int16_t>(id % 5 == 0 ? id : 0);
            planetColors[static_cast<std::size_t>(id)] = static_cast<std::int16_t>(id % 16);
            // Stored as the number 0 to 9, not as a digit character.
            tables.nativeRaceMap[static_cast<std::size_t>(id)] = static_cast<char>(id % 10);
            // The notes are indexed from 0, so planet 1 has position 0, unlike the tables around
            // it.
            notes[static_cast<std::size_t>(id - 1)] = id % 7 ? '.' : 'X';
        }
        for (int id = 1; id <= kMaxShipId; ++id) {
            auto& s = tables.ships[static_cast<std::size_t>(id)];
            // Ships copy planet positions, so the planet loop must come first. Odd ids land on
            // even planets, two ships to each: ships 1 and 501 both stand on planet 2.
            const auto& at = tables.planets[static_cast<std::size_t>(id % kMaxPlanetId + 1)];
            s.X = id % 2 ? at.X : Spread(id, 3);
            s.Y = id % 2 ? at.Y : Spread(id, 4);
            s.Owner = static_cast<std::int16_t>(id % 3 ? kPlayer : 1 + id % 11);
            // Tests the owner and not id % 3, because 1 + id % 11 can also come out as the player.
            // Owner must therefore be set first.
            s.RecordIndex = static_cast<std::int16_t>(s.Owner == kPlayer ? id : 0);
            s.HyperjumpMark = static_cast<std::int16_t>(id % 50 == 0 ? 1000 : 0);
            // Offsets run from -40 to 40 here and from -30 to 30 below, so the waypoints point in
            // all directions.
            s.WaypointDx = static_cast<std::int16_t>(id % 81 - 40);
            s.WaypointDy = static_cast<std::int16_t>(id % 61 - 30);
        }
        tables.shipCount = kMaxShipId;
        // Contact ids start at 1001, above the highest ship id, so none is also a ship.
        for (int i = 1; i <= kMaxContacts; ++i)
            contacts.entries[static_cast<std::size_t>(i)] = {static_cast<std::int16_t>(1000 + i), 7, 5, Spread(i, 5),
                                                             Spread(i, 6), 15, 90, "Contact"};
        contacts.count = kMaxContacts;
        for (int i = 1; i <= kMaxMinefields; ++i)
            objects.minefields[static_cast<std::size_t>(i)] = {Spread(i, 7), Spread(i, 8),
                                                               static_cast<std::int16_t>(10 + i % 150),
                                                               static_cast<std::int16_t>(1 + i % 12), "abc"};
        objects.minefieldCount = kMaxMinefields;
        for (int i = 1; i <= kMaxIonStorms; ++i)
            objects.ionStorms[static_cast<std::size_t>(i)] = {Spread(i, 9), Spread(i, 10),
                                                              static_cast<std::int16_t>(50 + i * 3),
                                                              static_cast<std::int16_t>(100 + i), 6, 90, 10, 20};
        objects.ionStormCount = kMaxIonStorms;
        for (int i = 1; i <= kMaxExplosions; ++i) objects.explosions[static_cast<std::size_t>(i)] = {Spread(i, 11), Spread(i, 12)};
        objects.explosionCount = kMaxExplosions;
        for (int i = 1; i <= kMaxUfos; ++i) {
            auto& u = objects.ufos[static_cast<std::size_t>(i)];
            u.record.Colour = static_cast<std::int16_t>(1 + i % 15);
            u.record.X = Spread(i, 13);
            u.record.Y = Spread(i, 14);
            // Runs from 0 to 39, so every fortieth marker has radius 0.
            u.record.Radius = static_cast<std::int16_t>(i % 40);
            u.MoveDx = 5;
            u.MoveDy = -5;
        }
        objects.ufoCount = kMaxUfos;
        plot.PlotMode = 1;
        plot.PlotThresholds = {0, 100, 200, 400, 800, 1600, 3200, 6400};
        // Values run from 13 to 6500, so every interval between the thresholds has planets and the
        // last eight, from 493 * 13 = 6409, lie above 6400.
        for (int id = 1; id <= kMaxPlanetId; ++id) plot.PlotValue[static_cast<std::size_t>(id)] = id * 13;
        rings.Add(2000, 2000);
        rings.Add(1500, 2500);
    }

};

// Only the zoom differs between cases; 2000, 2000 is the middle of the range Spread fills.
ChartTransform TransformAt(std::int32_t zoom) {
    return ChartTransform({kWidth * 15.0, kHeight * 15.0, 0, 0, zoom, 2000, 2000});
}

// Shared by BM_PlainFill and PlainFillSeconds, so both time the same operation.
void Fill(QImage& image) { image.fill(QColor(Qt::black)); }

// Seconds of one plain fill, measured over many.
double PlainFillSeconds(QImage& image) {
    // One fill is too short to time well with a single pair of clock readings, so the mean of 200
    // is taken.
    constexpr int kRounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) Fill(image);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

void BM_PlainFill(benchmark::State& state) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        Fill(image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
    const auto zoom = static_cast<std::int32_t>(state.range(0));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    FullUniverse universe;
    const auto transform = TransformAt(zoom);
    // Measured in the same run and on the same image, so the ratio below depends less on the speed
    // of the machine than a time does.
    const double fill = PlainFillSeconds(image);
    double total = 0;
    for (auto _ : state) {
        // Timed by hand as well, because the plain_fills counter needs the duration inside this
        // function. Collecting the scene and setting up the canvas count as part of a redraw.
        const auto start = std::chrono::steady_clock::now();
        auto scene = universe.Scene();
        QtChartCanvas canvas(image);
        auto result = DrawChart(canvas, scene, transform, universe.rings, universe.marks);
        benchmark::DoNotOptimize(result);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perRedraw = total / static_cast<double>(state.iterations());
    // A redraw of 3 ms against a fill of 0.2 ms gives 15, within the goal of 20.
    state.counters["plain_fills"] = perRedraw / fill;
    state.counters["fill_ms"] = fill * 1000;
}
BENCHMARK(BM_FullRedraw)->ArgName("zoom")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

// Qt needs a QGuiApplication for fonts; no widget is created, so a QApplication is not required.
int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<QGuiApplication>(argc, argv); }
