// The lock of a folder held by another thread or another process, as another
// run of the program would hold it, for the tests of what a run does with a
// busy folder; and a shorter wait for such a folder while a test runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include <sys/types.h>

namespace vk::test {

class FolderHeldElsewhere {
public:
    // Returns once the other thread holds the lock (a test failure when it
    // could not take it).
    explicit FolderHeldElsewhere(const std::filesystem::path& folder);
    ~FolderHeldElsewhere();  // lets the lock go
    FolderHeldElsewhere(const FolderHeldElsewhere&) = delete;
    FolderHeldElsewhere& operator=(const FolderHeldElsewhere&) = delete;

private:
    std::promise<void> release_;
    std::thread holder_;
};

// A child process that takes the lock of a folder and holds it until it is
// killed, as a run of the program that ends however it ends.
class FolderHeldByAnotherProcess {
public:
    // Returns once the child holds the lock, or could not take it (held()).
    explicit FolderHeldByAnotherProcess(const std::filesystem::path& folder);
    ~FolderHeldByAnotherProcess();  // kills the child, if it still runs
    FolderHeldByAnotherProcess(const FolderHeldByAnotherProcess&) = delete;
    FolderHeldByAnotherProcess& operator=(const FolderHeldByAnotherProcess&) = delete;

    bool held() const { return child_ > 0; }
    // Kills the child: the system lets its lock go.
    void kill();

private:
    pid_t child_ = -1;
};

// While one lives, a busy folder is waited for `wait` only.
class ShortFolderLockWait {
public:
    explicit ShortFolderLockWait(std::chrono::milliseconds wait = std::chrono::milliseconds(300));
    ~ShortFolderLockWait();
    ShortFolderLockWait(const ShortFolderLockWait&) = delete;
    ShortFolderLockWait& operator=(const ShortFolderLockWait&) = delete;

private:
    std::chrono::milliseconds previous_;
};

}  // namespace vk::test
