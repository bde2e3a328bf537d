// The locks of the few folders one run reads and changes together (a
// result folder and a race's work folder, the turn folder beside them),
// taken in one fixed order so that two runs asking for the same folders
// never wait on each other crosswise; a folder named twice is locked once.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/folder_lock.h"

namespace vk {

class FolderLocks {
public:
    // Takes the lock of every folder of `folders` (see FolderLock::Take),
    // ordered by their full paths; a folder that is not there (no
    // directory) holds nothing to guard and is passed over. Nothing, with `error` naming the folder
    // (FolderBusyMessage for one another run keeps busy), when one of them
    // cannot be taken; the ones taken before it are let go again.
    // `beforeWaiting` hears of each folder another run holds, before this
    // one waits for it.
    static std::optional<FolderLocks> Take(const std::vector<std::filesystem::path>& folders, std::string& error,
                                           std::chrono::milliseconds wait = FolderLockWait(),
                                           const std::function<void(const std::filesystem::path&)>& beforeWaiting = {});

    // True when this run had to wait for another's lock before it got them all.
    bool waited() const { return waited_; }

private:
    std::vector<FolderLock> locks_;
    bool waited_ = false;
};

// The folders in the order FolderLocks takes them: each by its full path
// (symbolic links and ".." resolved where the folder exists), the same
// folder once.
std::vector<std::filesystem::path> FolderLockOrder(const std::vector<std::filesystem::path>& folders);

}  // namespace vk
