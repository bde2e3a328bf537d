/*
 * Checks the lock that gives one thread of one process at a time the use of a folder. Take waits
 * up to a given time and returns either a lock object, whose lifetime is the hold, or nothing and
 * an error text. The tests compete for it from a second process, from the same thread and from
 * another thread, and then try folders where the lock file cannot be made.
 */
#include "store/folder_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/held_folder.h"
#include "support/temp_dir.h"

namespace vk {
namespace folder_lock_test {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST(FolderLockTest, AnotherProcessHoldingItKeepsTheFolderBusyUntilItEndsHoweverItEnds) {
    test::TempDir dir;
    test::FolderHeldByAnotherProcess other(dir.path());
    ASSERT_TRUE(other.held());
    std::string error;
    EXPECT_FALSE(FolderLock::Take(dir.path(), error, milliseconds(50)));
    EXPECT_EQ(error, FolderBusyMessage(dir.path()));
    EXPECT_FALSE(HoldsFolderLock(dir.path()));
    other.kill();
    // Emptied so that a text shown by the next assertion comes from the second attempt.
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
    // The inner lock has been destroyed by now, and that must not release the folder while the
    // outer one lives.
    EXPECT_TRUE(HoldsFolderLock(dir.path()));
    EXPECT_FALSE(test::FolderHeldByAnotherProcess(dir.path()).held()) << "another process took a held lock";
    outer.reset();
    EXPECT_FALSE(HoldsFolderLock(dir.path()));
    EXPECT_TRUE(test::FolderHeldByAnotherProcess(dir.path()).held()) << "the lock outlived its last holder";
}

TEST(FolderLockTest, AnotherThreadWaitsForItAndTakesItOnceReleased) {
    test::TempDir dir;
    std::string error;
    std::optional<FolderLock> held = FolderLock::Take(dir.path(), error, milliseconds(0));
    ASSERT_TRUE(held);
    bool busyWhileHeld = false;
    std::thread([&] {
        std::string threadError;
        // Joining at once makes the flag readable without a race, and the main thread still holds
        // the lock throughout.
        busyWhileHeld = !FolderLock::Take(dir.path(), threadError, milliseconds(20));
    }).join();
    EXPECT_TRUE(busyWhileHeld);
    std::optional<bool> takenAfterRelease;
    std::thread waiter([&] {
        std::string threadError;
        takenAfterRelease = FolderLock::Take(dir.path(), threadError, std::chrono::seconds(30)).has_value();
    });
    // The waiter may start before or after this release. Either way it gets the lock within its 30
    // seconds, so the result does not depend on timing.
    held.reset();
    waiter.join();
    EXPECT_EQ(takenAfterRelease, true);
}

TEST(FolderLockTest, ALinkInPlaceOfTheLockFileOrAMissingFolderIsRefused) {
    test::TempDir dir;
    const fs::path elsewhere = dir / "elsewhere";
    const fs::path folder = dir.makeDir("race");
    // The link points to a file that does not exist, so creating the lock file through it would
    // leave a file at elsewhere.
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
