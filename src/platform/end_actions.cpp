#include "platform/end_actions.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vk::platform {
namespace {

struct Registered {
    int id;
    std::function<void()> work;
};

// The registered work and the last id given, behind one lock.
struct Registry {
    std::mutex lock;
    std::vector<Registered> actions;
    int lastId = 0;
};

Registry& Actions() {
    static Registry registry;
    return registry;
}

// Held while the work runs: one run at a time.
std::mutex& RunLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

EndAction::EndAction(std::function<void()> work) {
    Registry& registry = Actions();
    const std::lock_guard guard(registry.lock);
    id_ = ++registry.lastId;
    registry.actions.push_back(Registered{id_, std::move(work)});
}

EndAction::~EndAction() {
    Registry& registry = Actions();
    const std::lock_guard guard(registry.lock);
    std::erase_if(registry.actions, [this](const Registered& entry) { return entry.id == id_; });
}

std::function<void()> RemovingFile(std::string path) {
    return [path = std::move(path)] { ::unlink(path.c_str()); };
}

void RunEndActions() {
    const std::lock_guard running(RunLock());
    // Taken out first: a piece of work may end the life of another action.
    std::vector<Registered> due;
    {
        Registry& registry = Actions();
        const std::lock_guard guard(registry.lock);
        due = std::exchange(registry.actions, {});
    }
    std::for_each(due.rbegin(), due.rend(), [](const Registered& entry) { entry.work(); });
}

void ForceProgramEnd(int exitCode) {
    RunEndActions();
    std::_Exit(exitCode);
}

}  // namespace vk::platform
