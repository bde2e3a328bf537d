// Lines that a companion sends on the race link while a message box waits
// for the player: 24 MB of short command lines sent behind the box, which
// is left open until the sender is done or for 3 seconds, and then answered;
// beside it, as the reference, the same lines with no box open. Reported:
// the resident size the held lines add while the box is open and after all
// lines have run (goal: well under 64 MiB; the link holds a bounded number
// of lines and the sender waits), the time the held lines take to run once
// the box is answered, and the longest wait of a posted event meanwhile
// (goal: a few milliseconds; the held work runs in slices with the events
// between).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "qt_bench_main.h"
#include "resident_bytes.h"
#include "platform/main_loop_queue.h"
#include "shell/ui/race_link.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

constexpr std::size_t kBytes = 24u << 20;
constexpr qint64 kBoxOpenMs = 3000;

using bench::ResidentBytes;

void RunEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// "NOT 1", "NOT 2", ... up to kBytes.
std::string Lines(std::size_t& count) {
    std::string text;
    text.reserve(kBytes + 32);
    for (count = 0; text.size() < kBytes; ++count) text += "NOT " + std::to_string(count % 1000) + "\n";
    return text;
}

// Posts an event that posts the next when it runs, noting the longest time
// one waited, until stopped.
class EventProbe {
public:
    void Start() {
        running_ = true;
        Post();
    }
    void Stop() { running_ = false; }
    double LongestWaitMs() const { return static_cast<double>(longestNs_) / 1e6; }

private:
    void Post() {
        clock_.start();
        QMetaObject::invokeMethod(qApp, [this] {
            longestNs_ = std::max(longestNs_, clock_.nsecsElapsed());
            if (running_) Post();
        }, Qt::QueuedConnection);
    }
    QElapsedTimer clock_;
    qint64 longestNs_ = 0;
    bool running_ = false;
};

void BM_LinesBehindAnOpenBox(benchmark::State& state) {
    test::TempDir dir;
    std::size_t count = 0;
    const std::string text = Lines(count);
    std::size_t ran = 0;
    RaceLink link([&](const QByteArray&) { ++ran; });
    const QString path = QString::fromStdString((dir.path() / "race").string());
    if (!link.Listen(path)) return state.SkipWithError("the link does not listen");
    for (auto _ : state) {
        ran = 0;
        const std::size_t residentBefore = ResidentBytes();
        std::size_t residentBehindTheBox = 0;
        std::optional<test::ClientBurst> sender;
        {
            std::optional<platform::HandlerEventsScope> box;  // as a message box left open does
            if (state.range(0) != 0) box.emplace();
            sender.emplace(path.toStdString(), 1, [&](test::SocketClient& client, int) { return client.Send(text); }, 0,
                           std::chrono::seconds(600));
            QElapsedTimer open;
            open.start();
            while (!sender->Finished() && open.elapsed() < kBoxOpenMs) RunEvents();
            residentBehindTheBox = ResidentBytes();
        }
        EventProbe probe;
        probe.Start();
        QElapsedTimer drain;
        drain.start();
        constexpr qint64 kGiveUpMs = 600000;
        while ((ran < count || !sender->Finished()) && drain.elapsed() < kGiveUpMs) RunEvents();
        if (ran < count) return state.SkipWithError("not every line ran");
        const double drainSeconds = static_cast<double>(drain.nsecsElapsed()) / 1e9;
        probe.Stop();
        RunEvents();
        const auto grownMiB = [&](std::size_t after) {
            return (static_cast<double>(after) - static_cast<double>(residentBefore)) / (1 << 20);
        };
        state.counters["lines"] = static_cast<double>(count);
        state.counters["resident_MiB_grown_behind_box"] = grownMiB(residentBehindTheBox);
        state.counters["resident_MiB_grown_after"] = grownMiB(ResidentBytes());
        state.counters["drain_s"] = drainSeconds;
        state.counters["longest_event_wait_ms"] = probe.LongestWaitMs();
        if (!sender->Failures().empty()) return state.SkipWithError(sender->Failures().front().c_str());
    }
}
// box:0 is the reference: the same lines with no box open, run as they come.
BENCHMARK(BM_LinesBehindAnOpenBox)->ArgName("box")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace vk

int main(int argc, char** argv) { return vk::bench::RunQtBenchmarks<QCoreApplication>(argc, argv); }
