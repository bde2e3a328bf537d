// Memory kept by loading a race and leaving it again, as a player does it
// over a long session: the race picked in the race list, its race window
// shown (alone, or with one of the windows that show an own ship opened on
// it: the visual scan with the ship's picture, the ship's note), then Back to
// the race list, 500 times. Reported as the heap in use
// (mallinfo2's uordblks) and the resident size each load and Back adds, beside
// a reference in the same run: the same loop with only the race list shown
// and its events run, loading nothing. Goal: a load and Back keeps nothing,
// its figures within the reference's noise (a few bytes a load).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "qt_bench_main.h"
#include "resident_bytes.h"
#include "platform/form.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/window_hooks.h"
#include "messages/ui/message_ops.h"
#include "ships/ship_display.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/ship_screen_ops.h"
#include "planets/ui/frmPlanet.h"
#include "starbases/ui/frmSbase.h"
#include "store/gen_record.h"
#include "store/race_tables.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/demo_game.h"
#include "support/temp_dir.h"
#include "support/ui/slot_folders.h"

namespace vk {
namespace {

constexpr int kLoads = 500;
// The first loads fill the caches of fonts, glyphs and the style, which level
// off within some 200 loads (a quarter of a megabyte); the measure starts
// after them.
constexpr int kWarmUpLoads = 250;
constexpr int kRace = 1;

// Every pending window event, deferred deletes included.
void RunEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

std::size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

using bench::ResidentBytes;

// Every hull picture the scan may ask for, as a bitmap of the scan's size.
void WriteHullPictures(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    QImage picture(113, 97, QImage::Format_RGB888);
    for (int number = 1; number <= 160; ++number) {
        picture.fill(QColor(number, 255 - number, 80));
        picture.save(QString::fromStdString((folder / HullPictureFileName(number)).string()), "BMP");
    }
}

// The race's first own ship, 0 when it has none.
std::int16_t FirstOwnShip() {
    const RaceTables& tables = CurrentRaceTables();
    for (int id = 1; id <= kMaxShipId; ++id) {
        const ShipEntry& ship = tables.ships[static_cast<std::size_t>(id)];
        if (ship.Owner == kRace && ship.RecordIndex > 0) return static_cast<std::int16_t>(id);
    }
    return 0;
}

// The demo's race 1 unpacked in game slot 1 of a temporary program folder,
// the three screens loaded in advance as the start-up window does, and the
// race list shown.
class RaceList {
public:
    RaceList() {
        InstallWindowHooks();
        const test::SlotFolders folders = test::UseSlotFolders(dir_);
        test::DemoUniverse(kRace).write(folders.game, folders.program);
        WriteUnpackedFlag(folders.game, kRace, 1);
        WriteHullPictures(folders.program / "bmp");
        ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders());
        Shell().Dialog.PickedId = kPickedIdScreenOpening;
        frmShip::Default();
        frmPlanet::Default();
        frmSbase::Default();
        Shell() = ShellState{};
        CurrentSession().pictureFolder = folders.program / "bmp";
        frmRacePick::Default().Show();
        RunEvents();
    }
    ~RaceList() {
        for (int round = 0; round < 3 && !platform::LoadedForms().empty(); ++round) {
            for (platform::Form* form : platform::LoadedForms()) form->Unload();
            RunEvents();
        }
    }
    RaceList(const RaceList&) = delete;
    RaceList& operator=(const RaceList&) = delete;

    // The race picked in the list, its window shown, and Back pressed.
    static bool LoadAndBack() {
        return LoadOpenAndBack([] { return true; });
    }
    // The same with the visual scan opened on an own ship, its picture shown.
    static bool LoadScanAndBack() {
        return LoadOpenAndBack([] {
            ships::ShowVisualScan(FirstOwnShip());
            return frmVScan::IsLoaded() && !frmVScan::Default().imgShip->pixmap().isNull();
        });
    }
    // The same with the note window opened on an own ship.
    static bool LoadNoteAndBack() {
        return LoadOpenAndBack([] {
            messages::ShowShipNoteWindow(FirstOwnShip());
            return true;
        });
    }
    // The race loaded, `open` run on its window, and Back pressed.
    template <class Open>
    static bool LoadOpenAndBack(Open open) {
        frmRacePick::Default().cmdRace(kRace).Press();
        RunEvents();
        if (!frmRace::IsLoaded() || !open()) return false;
        RunEvents();
        frmRace::Default().cmdBack->Press();
        RunEvents();
        return !frmRace::IsLoaded();
    }
    // The race list as it waits for the player: its events run, nothing loaded.
    static bool ListOnly() {
        frmRacePick::Default().Show();
        RunEvents();
        return frmRacePick::Default().isVisible();
    }

private:
    test::TempDir dir_;
};

// Runs `step` kLoads times after the warm-up and reports what each one kept.
template <class Step>
void MeasureKept(benchmark::State& state, Step step) {
    RaceList list;
    for (int i = 0; i < kWarmUpLoads; ++i)
        if (!step()) return state.SkipWithError("the race did not load and leave");
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    for (auto _ : state)
        if (!step()) return state.SkipWithError("the race did not load and leave");
    const auto perStep = [&](std::size_t after, std::size_t before) {
        return (static_cast<double>(after) - static_cast<double>(before)) / static_cast<double>(state.iterations());
    };
    state.counters["heap_bytes_per_load"] = perStep(HeapInUse(), heapBefore);
    state.counters["resident_bytes_per_load"] = perStep(ResidentBytes(), residentBefore);
}

void BM_RaceLoadAndBack(benchmark::State& state) { MeasureKept(state, &RaceList::LoadAndBack); }
BENCHMARK(BM_RaceLoadAndBack)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

void BM_RaceLoadWithVisualScanAndBack(benchmark::State& state) { MeasureKept(state, &RaceList::LoadScanAndBack); }
BENCHMARK(BM_RaceLoadWithVisualScanAndBack)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

void BM_RaceLoadWithShipNoteAndBack(benchmark::State& state) { MeasureKept(state, &RaceList::LoadNoteAndBack); }
BENCHMARK(BM_RaceLoadWithShipNoteAndBack)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

// The reference: the same loop with only the race list.
void BM_RaceListOnly(benchmark::State& state) { MeasureKept(state, &RaceList::ListOnly); }
BENCHMARK(BM_RaceListOnly)->Iterations(kLoads)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vk

int main(int argc, char** argv) {
    // The offscreen platform's notes on every window shown ("does not support
    // raise()") would bury the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    return vk::bench::RunQtBenchmarks<QApplication>(argc, argv);
}
