// Work that may run only while the program is at its main loop. A handler
// that lets events run (a load that keeps the windows painted, a wait, a
// modal window, a message box) can receive a companion's command, a request
// to come forward or a click there; such work waits, in the order it came,
// until the outermost handler has returned, so that no handler below it
// runs on after the work has unloaded its window.
#pragma once

#include <cstddef>
#include <functional>

namespace vk::platform {

// Marks, for as long as it lives, that a handler lets events run: each pump
// (RunPendingEvents) and each nested loop (NestedLoopScope in form.h) holds
// one. When the outermost ends, the work kept meanwhile is handed to the
// event loop.
class HandlerEventsScope {
public:
    HandlerEventsScope();
    ~HandlerEventsScope();
    HandlerEventsScope(const HandlerEventsScope&) = delete;
    HandlerEventsScope& operator=(const HandlerEventsScope&) = delete;
};

// True while a handler lets events run: whatever runs now runs below that
// handler, which goes on afterwards.
bool HandlerRunsEvents();

// How many pieces of kept work run before the event loop gets a turn: the
// windows paint between slices while much work runs.
inline constexpr std::size_t kWorkPerSlice = 16;

// Runs `work` from the event loop once no handler lets events run, after
// the work kept before it, in slices of kWorkPerSlice. Main thread only.
void RunAtMainLoop(std::function<void()> work);
// How many pieces of work wait for the main loop.
std::size_t WorkWaitingForMainLoop();

// Lets the pending events run from inside a handler; every window's pump is
// this one. The handler's code after it must check that its window still
// stands: the close box may have unloaded it meanwhile.
void RunPendingEvents();

// Tests: called at the start of every RunPendingEvents, inside it (empty:
// none); returns the hook it replaces.
using PendingEventsHook = std::function<void()>;
PendingEventsHook SetPendingEventsHook(PendingEventsHook hook);

}  // namespace vk::platform
