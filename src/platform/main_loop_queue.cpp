#include "platform/main_loop_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <deque>
#include <utility>

namespace vk::platform {
namespace {

struct MainLoopState {
    int handlersRunningEvents = 0;  // scopes alive
    bool drainPosted = false;       // a call to RunWaiting waits in the event queue
    std::deque<std::function<void()>> waiting;
    PendingEventsHook pendingEventsHook;
};

MainLoopState& State() {
    static MainLoopState state;
    return state;
}

// Runs up to kWorkPerSlice pieces of the kept work, in order, while no
// handler lets events run.
void RunSlice() {
    MainLoopState& state = State();
    for (std::size_t ran = 0; ran < kWorkPerSlice && state.handlersRunningEvents == 0 && !state.waiting.empty(); ++ran) {
        std::function<void()> work = std::move(state.waiting.front());
        state.waiting.pop_front();
        work();
    }
}

void PostDrain();

// Runs a slice and leaves the rest to the event loop's next turn, after the
// events that came meanwhile (the windows paint, timers fire); nothing when
// this call came through a pump or a nested loop: the outermost one's end
// posts it again.
void RunWaiting() {
    MainLoopState& state = State();
    state.drainPosted = false;
    if (state.handlersRunningEvents > 0) return;
    RunSlice();
    PostDrain();
}

void PostDrain() {
    MainLoopState& state = State();
    if (state.drainPosted || state.waiting.empty() || state.handlersRunningEvents > 0) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        // No event loop: nothing can wait below this call.
        while (!state.waiting.empty() && state.handlersRunningEvents == 0) RunSlice();
        return;
    }
    state.drainPosted = true;
    QMetaObject::invokeMethod(app, &RunWaiting, Qt::QueuedConnection);
}

}  // namespace

HandlerEventsScope::HandlerEventsScope() { ++State().handlersRunningEvents; }

HandlerEventsScope::~HandlerEventsScope() {
    if (--State().handlersRunningEvents == 0) PostDrain();
}

bool HandlerRunsEvents() { return State().handlersRunningEvents > 0; }

void RunAtMainLoop(std::function<void()> work) {
    State().waiting.push_back(std::move(work));
    PostDrain();
}

std::size_t WorkWaitingForMainLoop() { return State().waiting.size(); }

void RunPendingEvents() {
    HandlerEventsScope pump;
    if (const PendingEventsHook hook = State().pendingEventsHook) hook();
    QCoreApplication::processEvents();
}

PendingEventsHook SetPendingEventsHook(PendingEventsHook hook) {
    return std::exchange(State().pendingEventsHook, std::move(hook));
}

}  // namespace vk::platform
