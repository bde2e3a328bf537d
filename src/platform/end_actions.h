// Work that must be done however the program ends through EndProgram, which
// ends the process at once without running destructors: a socket the
// program listens on is removed, for instance. An EndAction keeps its work
// registered for as long as it lives.
//
// The work may run on any thread: when the main thread has not ended the
// program by the end's deadline, the watchdog's thread runs it while the
// main thread is wherever it is. So it only does what is safe from any
// thread at any moment (removing a path, say; not closing a Qt object) and
// needs nothing that the object registering it owns.
#pragma once

#include <functional>
#include <string>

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

// Work for an EndAction that removes the file at `path` (a socket the
// program listens on), safe from any thread.
std::function<void()> RemovingFile(std::string path);

// Runs the work of every living EndAction once, the latest first; later
// calls run nothing (EndProgram calls it just before the process ends).
// Whichever thread comes first runs it; another thread calling meanwhile
// waits until it is done.
void RunEndActions();

// Runs the end actions and ends the process with `exitCode` at once, from
// any thread: no stream is flushed (the main thread may hold a stream's
// lock wherever it is stuck).
[[noreturn]] void ForceProgramEnd(int exitCode);

}  // namespace vk::platform
