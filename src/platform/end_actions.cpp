#include "platform/end_actions.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vk::platform {
namespace {

struct Registered {
    int id;
    std::function<void()> work;
};

std::vector<Registered>& Actions() {
    static std::vector<Registered> actions;
    return actions;
}

int& LastId() {
    static int id = 0;
    return id;
}

}  // namespace

EndAction::EndAction(std::function<void()> work) : id_(++LastId()) {
    Actions().push_back(Registered{id_, std::move(work)});
}

EndAction::~EndAction() {
    std::erase_if(Actions(), [this](const Registered& entry) { return entry.id == id_; });
}

void RunEndActions() {
    // Taken out first: a piece of work may end the life of another action.
    std::vector<Registered> due = std::exchange(Actions(), {});
    std::for_each(due.rbegin(), due.rend(), [](const Registered& entry) { entry.work(); });
}

}  // namespace vk::platform
