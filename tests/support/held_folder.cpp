/*
 * Keeps a folder's lock busy from a thread or from a forked child, and shortens the wait for it.
 * Both holders report back before their constructor returns, so a test can go straight on to the
 * contended call. The thread lets go when its promise is fulfilled, the child when it is killed.
 */
#include "support/held_folder.h"

#include <gtest/gtest.h>

#include <string>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store/folder_lock.h"

namespace vk::test {

FolderHeldElsewhere::FolderHeldElsewhere(const std::filesystem::path& folder) {
    std::promise<std::string> taken;
    std::future<std::string> answer = taken.get_future();
    // `taken` can be captured by reference because the constructor waits for its answer;
    // `release_` gives its future away, since the thread outlives this call.
    holder_ = std::thread([folder, &taken, released = release_.get_future()]() mutable {
        std::string error;
        const auto lock = FolderLock::Take(folder, error);
        taken.set_value(lock ? std::string{} : error);
        // Without the lock the thread simply ends, and the destructor can still join it.
        if (lock) released.wait();
    });
    const std::string error = answer.get();
    EXPECT_EQ(error, "") << "the lock of " << folder << " could not be taken";
}

FolderHeldElsewhere::~FolderHeldElsewhere() {
    release_.set_value();
    holder_.join();
}

FolderHeldByAnotherProcess::FolderHeldByAnotherProcess(const std::filesystem::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        std::string error;
        const auto lock = FolderLock::Take(folder, error, std::chrono::milliseconds(0));
        const char answer = lock ? '1' : '0';
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = '0';
    // The parent's own write end is closed by now, so a child that dies before answering gives end
    // of file instead of a read that waits forever.
    const bool told = child > 0 && ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (child < 0) return;
    child_ = child;
    if (!told || answer != '1') kill();
}

FolderHeldByAnotherProcess::~FolderHeldByAnotherProcess() { kill(); }

void FolderHeldByAnotherProcess::kill() {
    if (child_ <= 0) return;
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
    // Makes a second call do nothing, so the destructor cannot signal a process that has since
    // been given the same id.
    child_ = -1;
}

ShortFolderLockWait::ShortFolderLockWait(std::chrono::milliseconds wait) : previous_(SetFolderLockWait(wait)) {}

ShortFolderLockWait::~ShortFolderLockWait() { SetFolderLockWait(previous_); }

}  // namespace vk::test
