#include "platform/end_watchdog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <semaphore.h>
#include <thread>
#include <utility>

namespace vk::platform {
namespace {

std::atomic<bool> endRequested{false};
// The living watchdog's semaphore, posted when the end is asked for.
std::atomic<sem_t*> watchdogWakeUp{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<sem_t*>::is_always_lock_free,
              "the flags are set in a signal handler");

// Waits on the semaphore until it is posted; false when the deadline (when
// given) passed first.
bool Wait(sem_t& semaphore, const timespec* deadline) {
    for (;;) {
        const int result = deadline ? sem_clockwait(&semaphore, CLOCK_MONOTONIC, deadline) : sem_wait(&semaphore);
        if (result == 0) return true;
        if (errno == ETIMEDOUT) return false;
    }
}

timespec DeadlineFromNow(std::chrono::milliseconds wait) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds);
    timespec deadline{now.tv_sec + static_cast<time_t>(seconds.count()), now.tv_nsec + static_cast<long>(nanoseconds.count())};
    if (deadline.tv_nsec >= 1'000'000'000L) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1'000'000'000L;
    }
    return deadline;
}

// The watchdog's thread takes none of the termination signals: they go to
// the threads that handle them.
void BlockSignalsHere() {
    sigset_t set;
    sigfillset(&set);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

}  // namespace

bool EndRequested() { return endRequested.load(); }

void RequestEnd() noexcept {
    if (endRequested.exchange(true)) return;
    if (sem_t* wakeUp = watchdogWakeUp.load()) sem_post(wakeUp);
}

void ForgetEndRequest() noexcept { endRequested.store(false); }

struct EndWatchdog::Thread {
    sem_t wakeUp{};
    std::atomic<bool> stopping{false};
    std::thread thread;
};

EndWatchdog::EndWatchdog(std::chrono::milliseconds deadline, std::function<void()> forcedEnd)
    : thread_(std::make_unique<Thread>()) {
    Thread& state = *thread_;
    sem_init(&state.wakeUp, 0, 0);
    state.thread = std::thread([&state, deadline, forcedEnd = std::move(forcedEnd)] {
        BlockSignalsHere();
        Wait(state.wakeUp, nullptr);
        if (state.stopping) return;
        const timespec end = DeadlineFromNow(deadline);
        // A later post (a second request, the destructor's) waits on
        // unless the watchdog is going.
        while (Wait(state.wakeUp, &end)) {
            if (state.stopping) return;
        }
        forcedEnd();
    });
    watchdogWakeUp.store(&state.wakeUp);
    if (EndRequested()) sem_post(&state.wakeUp);
}

EndWatchdog::~EndWatchdog() {
    watchdogWakeUp.store(nullptr);
    thread_->stopping = true;
    sem_post(&thread_->wakeUp);
    thread_->thread.join();
    sem_destroy(&thread_->wakeUp);
}

}  // namespace vk::platform
