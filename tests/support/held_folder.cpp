#include "support/held_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "store/folder_lock.h"

namespace vk::test {

FolderHeldElsewhere::FolderHeldElsewhere(const std::filesystem::path& folder) {
    std::promise<std::string> taken;
    std::future<std::string> answer = taken.get_future();
    holder_ = std::thread([folder, &taken, released = release_.get_future()]() mutable {
        std::string error;
        const auto lock = FolderLock::Take(folder, error);
        taken.set_value(lock ? std::string{} : error);
        if (lock) released.wait();
    });
    const std::string error = answer.get();
    EXPECT_EQ(error, "") << "the lock of " << folder << " could not be taken";
}

FolderHeldElsewhere::~FolderHeldElsewhere() {
    release_.set_value();
    holder_.join();
}

}  // namespace vk::test
