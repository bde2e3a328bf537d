// The watch on SIGTERM, SIGHUP and SIGINT: a signal reaches the event loop
// whichever thread the system hands it to (threads that block it, as sound
// threads do, or the main thread blocking it itself) and asks for the end at
// once; a signal ignored before the watch stays ignored; the end actions
// that the program's end runs, from whichever thread; and the watchdog that
// ends the program at the deadline while the main thread runs no events,
// running the end actions as it ends it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "platform/end_actions.h"
#include "platform/end_watchdog.h"
#include "platform/termination_signals.h"
#include "support/temp_dir.h"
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
                                           WatchCase{"HangUpOnAnotherThread", SIGHUP, Taker::OtherThread},
                                           WatchCase{"InterruptOnTheMainThread", SIGINT, Taker::MainThread},
                                           WatchCase{"InterruptOnAnotherThread", SIGINT, Taker::OtherThread}),
                         [](const auto& row) { return std::string(row.param.what); });

// The handler itself asks for the end, before the event loop has read the
// signal: a loop that runs no events (a sound played to its end) sees it.
TEST(TerminationWatchEnd, ASignalAsksForTheEndAtOnce) {
    for (const int number : platform::TerminationSignals::kSignals) {
        SCOPED_TRACE(number);
        platform::TerminationSignals watch;
        EXPECT_FALSE(platform::EndRequested());
        std::raise(number);
        EXPECT_TRUE(platform::EndRequested());
    }
    EXPECT_FALSE(platform::EndRequested()) << "forgotten with the watch";
}

// Started under nohup (or in the background, SIGINT), the program keeps the
// signal ignored.
TEST(TerminationWatchEnd, ASignalIgnoredBeforeTheWatchStaysIgnored) {
    for (const int number : platform::TerminationSignals::kSignals) {
        SCOPED_TRACE(number);
        struct sigaction ignore {}, saved {}, during {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ASSERT_EQ(sigaction(number, &ignore, &saved), 0);
        std::vector<int> arrived;
        {
            platform::TerminationSignals watch;
            QObject::connect(&watch, &platform::TerminationSignals::Arrived, [&](int n) { arrived.push_back(n); });
            sigaction(number, nullptr, &during);
            std::raise(number);
            test::ProcessEvents();
            EXPECT_FALSE(platform::EndRequested());
        }
        EXPECT_TRUE(during.sa_handler == SIG_IGN);
        EXPECT_EQ(arrived, std::vector<int>{});
        struct sigaction after {};
        sigaction(number, &saved, &after);
        EXPECT_TRUE(after.sa_handler == SIG_IGN) << "still ignored once the watch has gone";
    }
}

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

// An end asked for by the test is forgotten at the end of its scope.
class EndAskedHere {
public:
    EndAskedHere() { platform::RequestEnd(); }
    ~EndAskedHere() { platform::ForgetEndRequest(); }
    EndAskedHere(const EndAskedHere&) = delete;
    EndAskedHere& operator=(const EndAskedHere&) = delete;
};

// The watchdog's end: on its own thread, past the deadline, while the main
// thread waits without running events, it runs the end actions (a socket
// file is removed).
TEST(EndWatchdog, EndsAtTheDeadlineWhateverTheMainThreadDoes) {
    test::TempDir dir;
    const std::filesystem::path socket = dir / "socket";
    test::WriteFile(socket, "");
    platform::EndAction removeSocket(platform::RemovingFile(socket.string()));
    std::promise<std::thread::id> ended;
    std::future<std::thread::id> endedOn = ended.get_future();
    {
        platform::EndWatchdog watchdog(std::chrono::milliseconds(20), [&] {
            platform::RunEndActions();
            ended.set_value(std::this_thread::get_id());
        });
        EndAskedHere asked;
        platform::RequestEnd();  // a second request changes nothing
        ASSERT_EQ(endedOn.wait_for(std::chrono::milliseconds(test::kWaitMs)), std::future_status::ready)
            << "the deadline waited for the main thread";
    }
    EXPECT_NE(endedOn.get(), std::this_thread::get_id());
    EXPECT_FALSE(std::filesystem::exists(socket));
}

constexpr int kForcedEndCode = 3;   // the forced end's exit code here
constexpr int kStillStuckCode = 9;  // the watchdog never ended the process

// A child's life until the forced end: it keeps a socket file for removal
// at the end, asks for the end, and its main thread never comes back to end
// the program itself; the watchdog must. Bounded all the same, so that no
// process is left behind when the watchdog fails.
[[noreturn]] void StuckUntilTheForcedEnd(const std::string& socket) {
    platform::EndAction removeSocket(platform::RemovingFile(socket));
    platform::EndWatchdog watchdog(std::chrono::milliseconds(20), [] { platform::ForceProgramEnd(kForcedEndCode); });
    platform::RequestEnd();
    std::this_thread::sleep_for(std::chrono::milliseconds(test::kWaitMs));
    std::_Exit(kStillStuckCode);
}

// The child's exit status once it has ended; none if it has not by the
// deadline (it is killed then).
std::optional<int> StatusWhenEnded(pid_t child) {
    int status = 0;
    const bool ended = test::WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 3 * test::kWaitMs);
    if (ended) return status;
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

// The program's forced end as the watchdog calls it, in a process of its
// own: the end actions ran before the process went (the socket file is
// gone), and the process ended through that end, not its main thread.
TEST(EndWatchdog, TheForcedEndRunsTheEndActions) {
    test::TempDir dir;
    const std::filesystem::path socket = dir / "socket";
    test::WriteFile(socket, "");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1) << "cannot start a process";
    if (child == 0) StuckUntilTheForcedEnd(socket.string());
    const std::optional<int> status = StatusWhenEnded(child);
    ASSERT_TRUE(status) << "the child did not end";
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), kForcedEndCode);
    EXPECT_FALSE(std::filesystem::exists(socket)) << "the forced end left the socket file";
}

// Without a request, or destroyed before its deadline, the watchdog ends nothing.
TEST(EndWatchdog, GoesQuietlyBeforeItsDeadline) {
    std::atomic<int> forcedEnds{0};
    for (const bool requested : {false, true}) {
        SCOPED_TRACE(requested);
        platform::EndWatchdog watchdog(std::chrono::hours(1), [&] { ++forcedEnds; });
        std::optional<EndAskedHere> asked;
        if (requested) asked.emplace();
    }
    EXPECT_EQ(forcedEnds, 0);
}

// The main thread's end and the watchdog's can meet: the second waits until
// the first has run the end actions, so that it does not end the process
// while a file is still being removed.
TEST(EndActions, AnotherThreadWaitsWhileTheyRun) {
    std::promise<void> entered, release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> workDone{false};
    platform::EndAction slow([&] {
        entered.set_value();
        released.wait();
        workDone = true;
    });
    std::thread first([] { platform::RunEndActions(); });
    entered.get_future().wait();
    std::atomic<bool> secondReturned{false};
    std::atomic<bool> workDoneWhenSecondReturned{false};
    std::thread second([&] {
        platform::RunEndActions();
        workDoneWhenSecondReturned = workDone.load();
        secondReturned = true;
    });
    // The second call does not come back while the work runs; it is given
    // some time to show that it would.
    constexpr int kLetTheSecondRunMs = 200;
    EXPECT_FALSE(test::WaitFor([&] { return secondReturned.load(); }, kLetTheSecondRunMs));
    release.set_value();
    first.join();
    second.join();
    EXPECT_TRUE(workDoneWhenSecondReturned);
}

}  // namespace termination_watch_test
}  // namespace vk
