// The watch on SIGTERM and SIGHUP: a signal reaches the event loop whichever
// thread the system hands it to (threads that block it, as sound threads
// do, or the main thread blocking it itself), and the end actions that the
// program's end runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "platform/end_actions.h"
#include "platform/termination_signals.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace termination_watch_test {

// Blocks the signal in the calling thread for its lifetime.
class BlockedHere {
public:
    explicit BlockedHere(int signalNumber) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signalNumber);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~BlockedHere() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    BlockedHere(const BlockedHere&) = delete;
    BlockedHere& operator=(const BlockedHere&) = delete;

private:
    sigset_t previous_;
};

// A thread that idles until the end of its scope.
class IdleThread {
public:
    IdleThread()
        : thread_([this] {
              while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }) {}
    ~IdleThread() {
        stop_ = true;
        thread_.join();
    }
    IdleThread(const IdleThread&) = delete;
    IdleThread& operator=(const IdleThread&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

enum class Taker { MainThread, OtherThread };

struct WatchCase {
    const char* what;
    int signalNumber;
    Taker taker;
};

void PrintTo(const WatchCase& c, std::ostream* out) { *out << c.what; }

class TerminationWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(TerminationWatch, TheSignalReachesTheEventLoop) {
    const WatchCase& c = GetParam();
    platform::TerminationSignals watch;
    ASSERT_TRUE(watch.Watching());
    std::vector<int> arrived;
    QObject::connect(&watch, &platform::TerminationSignals::Arrived, [&](int number) { arrived.push_back(number); });
    {
        // Sound threads start with the signals blocked, so the main thread
        // takes them; where the main thread blocks them, another thread does.
        std::optional<BlockedHere> blocked;
        if (c.taker == Taker::MainThread) blocked.emplace(c.signalNumber);
        IdleThread idle;
        blocked.reset();
        if (c.taker == Taker::OtherThread) blocked.emplace(c.signalNumber);
        ::kill(::getpid(), c.signalNumber);
        EXPECT_TRUE(test::WaitFor([&] { return !arrived.empty(); }));
    }
    EXPECT_EQ(arrived, std::vector<int>{c.signalNumber});
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminationWatch,
                         ::testing::Values(WatchCase{"TerminateOnTheMainThread", SIGTERM, Taker::MainThread},
                                           WatchCase{"HangUpOnTheMainThread", SIGHUP, Taker::MainThread},
                                           WatchCase{"TerminateOnAnotherThread", SIGTERM, Taker::OtherThread},
                                           WatchCase{"HangUpOnAnotherThread", SIGHUP, Taker::OtherThread}),
                         [](const auto& row) { return std::string(row.param.what); });

std::atomic<int> earlierHandlerCalls{0};
extern "C" void EarlierHandler(int) { ++earlierHandlerCalls; }

TEST(TerminationWatchEnd, TheSignalsGetTheirEarlierHandlingBack) {
    for (const int number : platform::TerminationSignals::kSignals) {
        SCOPED_TRACE(number);
        struct sigaction earlier {}, saved {};
        earlier.sa_handler = EarlierHandler;
        sigemptyset(&earlier.sa_mask);
        ASSERT_EQ(sigaction(number, &earlier, &saved), 0);
        earlierHandlerCalls = 0;
        { platform::TerminationSignals watch; }
        std::raise(number);
        EXPECT_EQ(earlierHandlerCalls, 1);
        sigaction(number, &saved, nullptr);
    }
}

// The session manager's end at log-out reaches the program as the
// application's quit request: it is taken as SIGTERM, and the event loop
// runs on so that the program can leave its work in order.
TEST(TerminationWatchEnd, AQuitRequestIsTakenAsTerminate) {
    constexpr int kLeftByTheTest = 7;
    platform::TerminationSignals watch;
    std::vector<int> arrived;
    QObject::connect(&watch, &platform::TerminationSignals::Arrived, [&](int number) {
        arrived.push_back(number);
        QCoreApplication::exit(kLeftByTheTest);
    });
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    deadline.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), kLeftByTheTest) << "the quit request ended the loop itself";
    EXPECT_EQ(arrived, std::vector<int>{SIGTERM});
}

TEST(EndActions, RunOnceLatestFirstWhileTheyLive) {
    std::string done;
    platform::EndAction first([&] { done += "1"; });
    {
        platform::EndAction gone([&] { done += "x"; });
    }
    platform::EndAction second([&] { done += "2"; });
    platform::RunEndActions();
    EXPECT_EQ(done, "21");
    platform::RunEndActions();
    EXPECT_EQ(done, "21");
}

}  // namespace termination_watch_test
}  // namespace vk
