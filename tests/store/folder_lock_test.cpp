#include "store/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace vk {
namespace folder_lock_test {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// A child process that takes the lock of `folder`, says so through a pipe
// and then waits to be killed; its id, once it holds the lock.
pid_t ChildHoldingTheLock(const fs::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        std::string error;
        auto lock = FolderLock::Take(folder, error, milliseconds(0));
        const char answer = lock ? '1' : '0';
        (void)!::write(ready[1], &answer, 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = '0';
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (told && answer == '1') return child;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

void Kill(pid_t child) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

TEST(FolderLockTest, AnotherProcessHoldingItKeepsTheFolderBusyUntilItEndsHoweverItEnds) {
    test::TempDir dir;
    const pid_t child = ChildHoldingTheLock(dir.path());
    ASSERT_GT(child, 0);
    std::string error;
    EXPECT_FALSE(FolderLock::Take(dir.path(), error, milliseconds(50)));
    EXPECT_EQ(error, FolderBusyMessage(dir.path()));
    EXPECT_FALSE(HoldsFolderLock(dir.path()));
    Kill(child);
    error.clear();
    const auto lock = FolderLock::Take(dir.path(), error, milliseconds(0));
    ASSERT_TRUE(lock) << error;
    EXPECT_TRUE(lock->held());
    EXPECT_TRUE(HoldsFolderLock(dir.path()));
    EXPECT_TRUE(fs::is_regular_file(dir / kFolderLockFileName));
}

TEST(FolderLockTest, TheHoldingThreadTakesItAgainAndReleasesItWithTheLast) {
    test::TempDir dir;
    std::string error;
    std::optional<FolderLock> outer = FolderLock::Take(dir.path(), error, milliseconds(0));
    ASSERT_TRUE(outer) << error;
    {
        // The same folder spelled another way is the same lock.
        const auto inner = FolderLock::Take(dir.path() / ".", error, milliseconds(0));
        ASSERT_TRUE(inner) << error;
    }
    EXPECT_TRUE(HoldsFolderLock(dir.path()));
    const pid_t busy = ChildHoldingTheLock(dir.path());
    EXPECT_EQ(busy, -1) << "another process took a held lock";
    outer.reset();
    EXPECT_FALSE(HoldsFolderLock(dir.path()));
    const pid_t child = ChildHoldingTheLock(dir.path());
    EXPECT_GT(child, 0) << "the lock outlived its last holder";
    if (child > 0) Kill(child);
}

TEST(FolderLockTest, AnotherThreadWaitsForItAndTakesItOnceReleased) {
    test::TempDir dir;
    std::string error;
    std::optional<FolderLock> held = FolderLock::Take(dir.path(), error, milliseconds(0));
    ASSERT_TRUE(held);
    bool busyWhileHeld = false;
    std::thread([&] {
        std::string threadError;
        busyWhileHeld = !FolderLock::Take(dir.path(), threadError, milliseconds(20));
    }).join();
    EXPECT_TRUE(busyWhileHeld);
    std::optional<bool> takenAfterRelease;
    std::thread waiter([&] {
        std::string threadError;
        takenAfterRelease = FolderLock::Take(dir.path(), threadError, std::chrono::seconds(30)).has_value();
    });
    held.reset();
    waiter.join();
    EXPECT_EQ(takenAfterRelease, true);
}

TEST(FolderLockTest, ALinkInPlaceOfTheLockFileOrAMissingFolderIsRefused) {
    test::TempDir dir;
    const fs::path elsewhere = dir / "elsewhere";
    const fs::path folder = dir.makeDir("race");
    fs::create_symlink(elsewhere, folder / kFolderLockFileName);
    std::string error;
    EXPECT_FALSE(FolderLock::Take(folder, error, milliseconds(0)));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(elsewhere));
    error.clear();
    EXPECT_FALSE(FolderLock::Take(dir / "missing", error, milliseconds(0)));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

}  // namespace folder_lock_test
}  // namespace vk
