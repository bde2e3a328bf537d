// The program's end once it was asked for (a termination signal, the
// session manager's quit request): a flag that loops running no events (a
// sound played to its end) look at, and a watchdog thread that ends the
// program itself when the main thread has not ended it within a deadline,
// whatever the main thread is doing.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace vk::platform {

// Whether an end was asked for.
bool EndRequested();

// Asks for the end: sets the flag and starts the living watchdog's
// deadline (once). Safe in a signal handler; a later call changes nothing.
void RequestEnd() noexcept;

// Forgets an end that was asked for (the watcher of the signals goes).
void ForgetEndRequest() noexcept;

// One at a time. Its thread sleeps until an end is asked for, then calls
// `forcedEnd` on that thread when `deadline` has passed, unless the
// watchdog was destroyed first. `forcedEnd` may only do what is safe from
// any thread (ForceProgramEnd).
class EndWatchdog {
public:
    EndWatchdog(std::chrono::milliseconds deadline, std::function<void()> forcedEnd);
    ~EndWatchdog();
    EndWatchdog(const EndWatchdog&) = delete;
    EndWatchdog& operator=(const EndWatchdog&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

}  // namespace vk::platform
