// The lock of a folder held by another thread, as another run of the
// program would hold it, for the tests of what a run does with a busy folder.
#pragma once

#include <filesystem>
#include <future>
#include <thread>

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

}  // namespace vk::test
