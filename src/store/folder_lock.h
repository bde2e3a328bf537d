// The lock of a folder whose files are read or changed as one set (a race's
// files, a slot's work folder): an advisory lock on a lock file in the
// folder, which the system drops when its holder ends, however it ends and
// whatever its process id or namespace. While a run holds it no other run
// reads or changes the set there, so whatever it finds left under way (a
// commit's record, temporaries) is an ended run's.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

// The lock file's name, one in each locked folder. It stays: removing it
// would let a run waiting on the old file and one creating a new file both
// hold "the" lock.
inline constexpr std::string_view kFolderLockFileName = "vorkand.lock";

// How long a run waits for another's lock before it names the folder busy.
inline constexpr std::chrono::milliseconds kFolderLockWait{10000};

// The wait in force: kFolderLockWait unless set otherwise (tests of a busy
// folder, which need not wait as long as a player would). Setting it returns
// the previous wait.
std::chrono::milliseconds FolderLockWait();
std::chrono::milliseconds SetFolderLockWait(std::chrono::milliseconds wait);

class FolderLock {
public:
    // Takes the lock of `folder`, waiting up to `wait` while another process
    // (or another thread of this one) holds it. A thread that holds the lock
    // already takes it again at once; it is released with the last of its
    // FolderLocks. Nothing, with `error` set to a sentence naming the folder,
    // when the folder stays busy through the wait or its lock file cannot be
    // opened. A folder nobody may write to (its lock file can be neither made
    // nor opened, the file system read-only) is locked in name only: no run
    // of this user can change it.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string& error,
                                          std::chrono::milliseconds wait = FolderLockWait());

    FolderLock(FolderLock&&) noexcept = default;
    FolderLock& operator=(FolderLock&&) noexcept = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::filesystem::path& folder() const { return folder_; }
    // False for a folder locked in name only (see Take).
    bool held() const { return static_cast<bool>(hold_); }

    struct Hold;  // the process's one hold of a lock file, shared by its takers

private:
    FolderLock(std::filesystem::path folder, std::shared_ptr<Hold> hold);
    std::filesystem::path folder_;
    std::shared_ptr<Hold> hold_;
};

// The sentence naming a folder that another run keeps busy.
std::string FolderBusyMessage(const std::filesystem::path& folder);

// True while this thread holds the lock of `folder` (a FolderLock of it lives).
bool HoldsFolderLock(const std::filesystem::path& folder);

}  // namespace vk
