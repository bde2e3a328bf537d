/*
 * Puts unusual things where a file is expected, runs code against them and checks that it left the
 * folder alone. ForEachOddForm drives this: for each form it restores the file, makes the form
 * with PutOdd, takes a snapshot, runs the body and compares. Since root can read a file whatever
 * its mode, the unreadable form goes through HandToTestUser and RunAsTestUser, which run the body
 * in a child without root's rights.
 */
#include "support/odd_files.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "store/folder_lock.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

const char* OddName(Odd odd) {
    switch (odd) {
        case Odd::Folder: return "folder";
        case Odd::Fifo: return "FIFO";
        case Odd::DanglingLink: return "dangling link";
        case Odd::HugeSparse: return "huge sparse file";
        case Odd::Empty: return "empty file";
        case Odd::Unreadable: return "file without read permission";
    }
    return "?";
}

// Whatever stood at the path goes first, even a full folder. Growing an empty file leaves a hole,
// so a large size needs hardly any disk space.
bool PutSparseFile(const fs::path& path, std::uintmax_t size) {
    std::error_code error;
    fs::remove_all(path, error);
    WriteFile(path, "");
    fs::resize_file(path, size, error);
    return !error;
}

// /dev/zero never reports an end, so a reader that goes on until end of file would not finish.
bool PutDeviceLink(const fs::path& path) {
    std::error_code error;
    fs::remove_all(path, error);
    fs::create_symlink("/dev/zero", path, error);
    return !error;
}

bool PutOdd(const fs::path& path, Odd odd) {
    std::error_code ec;
    if (odd == Odd::Unreadable) {
        // An existing regular file keeps its content and loses only its permissions.
        if (!fs::is_regular_file(fs::symlink_status(path, ec))) WriteFile(path, "unreadable");
        return ::chmod(path.c_str(), 0) == 0;
    }
    // Removes a file, a link or an empty folder but not a full one, so callers have to clear that
    // beforehand, as ForEachOddForm does.
    fs::remove(path, ec);
    switch (odd) {
        case Odd::Folder:
            if (!fs::create_directory(path, ec)) return false;
            WriteFile(path / "inside", "x");  // not empty, so it cannot simply be replaced
            return true;
        case Odd::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case Odd::DanglingLink:
            fs::create_symlink(path.parent_path() / "nowhere", path, ec);
            return !ec;
        case Odd::HugeSparse: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return false;
            // 3 GiB, more than a signed 32-bit size can hold. The shift is done in off_t because
            // the value would overflow an int.
            const bool ok = ::ftruncate(fd, off_t{3} << 30) == 0;
            ::close(fd);
            return ok;
        }
        case Odd::Empty:
            WriteFile(path, "");
            return true;
        case Odd::Unreadable:
            break;  // made above, without removing the file
    }
    return false;
}

bool TestsRunAsRoot() { return ::geteuid() == 0; }

void HandToTestUser(const fs::path& root) {
    if (!TestsRunAsRoot()) return;
    const auto hand = [](const fs::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return;
        // A file without any permission stays root's: as its owner, the test user could simply
        // change the mode back.
        if (S_ISREG(info.st_mode) && (info.st_mode & 07777) == 0) return;
        // Changes the owner of a link itself, not of what it points to.
        EXPECT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
    };
    hand(root);
    for (const auto& entry : fs::recursive_directory_iterator(root)) hand(entry.path());
}

// As root, the body runs in a forked child, so variables it changes keep their old values in the
// caller. Its failures come back only as the exit status.
void RunAsTestUser(const std::function<void()>& body) {
    if (!TestsRunAsRoot()) {
        body();
        return;
    }
    constexpr int kCannotDropRoot = 77;
    // Output still buffered at the fork would otherwise be printed by both processes.
    std::fflush(nullptr);
    const ::pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The order counts: once setuid has given root up, the groups can no longer be changed.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        if (!dropped) ::_exit(kCannotDropRoot);
        body();
        // _exit does not flush the stdio buffers, so the child's failure messages would be lost
        // without this.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A body that crashes ends by a signal and fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "root cannot be given up here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the run as another user failed (see above)";
}

FifoReaderWatch::FifoReaderWatch(fs::path path)
    : watcher_([this, path = std::move(path)](std::stop_token stop) {
          while (!stop.stop_requested()) {
              // Opens only while a reader has the FIFO open or waits in its open.
              const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              // Without a reader, a non-blocking open for writing fails at once. A success also
              // frees a reader stuck in its own open, and the close then gives it end of file.
              // `seen_` counts successful looks, so one reader may be counted several times.
              if (fd >= 0) {
                  ++seen_;
                  ::close(fd);
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(2));
          }
      }) {}

FifoReaderWatch::~FifoReaderWatch() = default;

void RunWithOddForm(Odd odd, const fs::path& root, const std::function<void()>& body) {
    if (odd != Odd::Unreadable) {
        body();
        return;
    }
    HandToTestUser(root);
    RunAsTestUser(body);
}

// Maps each path below the folder to its content, or to its type where reading would be wrong: a
// FIFO could block and a link would lead elsewhere. Owners and modes are not recorded, so handing
// the files to the test user does not show as a change.
std::map<std::string, std::string> SnapshotEntries(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();  // a link by its own name
        const auto status = entry.symlink_status();
        // The lock file is left out, since taking the folder's lock may create it without that
        // being a change to the game's files.
        if (fs::is_regular_file(status) && entry.path().filename() == kFolderLockFileName) continue;
        // Files of 16 MiB (1 << 24 bytes) or more are described by size alone, which keeps the
        // huge sparse file out of memory.
        if (fs::is_regular_file(status) && entry.file_size() < (std::uintmax_t{1} << 24)) {
            const Bytes bytes = ReadFile(entry.path());
            out[name] = std::string(bytes.begin(), bytes.end());
        } else {
            out[name] = "type " + std::to_string(static_cast<int>(status.type())) +
                        (fs::is_regular_file(status) ? " size " + std::to_string(entry.file_size()) : "");
        }
    }
    return out;
}

void ForEachOddForm(const fs::path& root, const fs::path& file, std::span<const Odd> odds,
                    const std::function<void(Odd)>& run) {
    // Only the file is put back between the forms, so that files the code
    // under test holds open stay the files below `root`.
    std::error_code ec;
    // Looks at the entry itself, so a link counts as no file and is not put back afterwards.
    const bool existed = fs::is_regular_file(fs::symlink_status(file, ec));
    const Bytes original = existed ? ReadFile(file) : Bytes{};
    const auto putBack = [&] {
        // Removing first matters: the folder form is not empty, and writing to a link or FIFO
        // would not restore a plain file.
        fs::remove_all(file, ec);
        if (existed) WriteFile(file, original);
    };
    for (const Odd odd : odds) {
        SCOPED_TRACE(file.filename().string() + " as a " + OddName(odd));
        putBack();
        ASSERT_TRUE(PutOdd(file, odd));
        // Taken after the odd form is in place, so that the form itself has to survive the run
        // too.
        const auto before = SnapshotEntries(root);
        RunWithOddForm(odd, root, [&] { run(odd); });
        EXPECT_EQ(SnapshotEntries(root), before);
    }
    putBack();
}

}  // namespace vk::test
