// Work that must be done however the program ends through EndProgram, which
// ends the process at once without running destructors: a socket the
// program listens on is removed, for instance. An EndAction keeps its work
// registered for as long as it lives.
#pragma once

#include <functional>

namespace vk::platform {

class EndAction {
public:
    explicit EndAction(std::function<void()> work);
    ~EndAction();
    EndAction(const EndAction&) = delete;
    EndAction& operator=(const EndAction&) = delete;

private:
    int id_;
};

// Runs the work of every living EndAction once, the latest first; later
// calls run nothing (EndProgram calls it just before the process ends).
void RunEndActions();

}  // namespace vk::platform
