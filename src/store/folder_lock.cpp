#include "store/folder_lock.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vk {

namespace fs = std::filesystem;

// One open lock file of this process, locked with flock: the lock belongs to
// the open file, so the system drops it when the process ends.
struct FolderLock::Hold {
    int fd = -1;
    std::pair<dev_t, ino_t> key;
    std::thread::id owner;
    pid_t process = 0;  // a child forked without exec holds nothing of its parent's
    ~Hold();
};

namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(10);

// The holds this process has, by the lock file's device and inode, so that
// one file named two ways is one lock.
struct Holds {
    std::mutex lock;
    std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderLock::Hold>> byFile;
};

// Never destroyed: a lock kept by another static object (an open race's
// files) is let go at the program's end after this table would be gone.
Holds& ProcessHolds() {
    union Forever {
        Holds holds;
        Forever() : holds() {}
        ~Forever() {}
    };
    static Forever forever;
    return forever.holds;
}

// Opens the lock file itself (a link in its place is refused): made when
// missing where the folder allows, else opened for reading, which is all a
// flock needs. -1 with errno set when neither can be done.
int OpenLockFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    const int refused = errno;
    const int readOnly = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (readOnly < 0 && errno == ENOENT) errno = refused;  // no lock file, and none may be made
    return readOnly;
}

bool NobodyMayWrite(int error) { return error == EACCES || error == EROFS || error == EPERM; }

enum class Attempt { Taken, Busy, Failed };

// One try at the lock file open as `fd`: joins this thread's hold, or takes
// the system's lock when no thread of this process holds it.
Attempt TryHold(int fd, std::pair<dev_t, ino_t> key, std::shared_ptr<FolderLock::Hold>& hold) {
    Holds& holds = ProcessHolds();
    std::lock_guard guard(holds.lock);
    if (auto existing = holds.byFile[key].lock(); existing && existing->process == ::getpid()) {
        if (existing->owner != std::this_thread::get_id()) return Attempt::Busy;
        hold = std::move(existing);
        return Attempt::Taken;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? Attempt::Busy : Attempt::Failed;
    hold = std::make_shared<FolderLock::Hold>();
    // The caller closes its own descriptor; the lock stays with the open
    // file. The copy is closed on exec too: a program started meanwhile (a
    // hook, another run) must not keep the lock after this run lets it go.
    hold->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    hold->key = key;
    hold->owner = std::this_thread::get_id();
    hold->process = ::getpid();
    holds.byFile[key] = hold;
    return Attempt::Taken;
}

std::string FailureMessage(const fs::path& folder, int error) {
    return "The folder " + folder.string() + " cannot be locked: " + std::strerror(error) + ".";
}

std::atomic<std::chrono::milliseconds::rep> waitInForce{kFolderLockWait.count()};

}  // namespace

std::chrono::milliseconds FolderLockWait() { return std::chrono::milliseconds(waitInForce.load()); }

std::chrono::milliseconds SetFolderLockWait(std::chrono::milliseconds wait) {
    return std::chrono::milliseconds(waitInForce.exchange(wait.count()));
}

FolderLock::Hold::~Hold() {
    Holds& holds = ProcessHolds();
    std::lock_guard guard(holds.lock);
    const auto found = holds.byFile.find(key);
    if (found != holds.byFile.end() && found->second.expired()) holds.byFile.erase(found);
    if (fd >= 0) ::close(fd);  // the last descriptor of the open file: the lock goes with it
}

FolderLock::FolderLock(fs::path folder, std::shared_ptr<Hold> hold)
    : folder_(std::move(folder)), hold_(std::move(hold)) {}

FolderLock::~FolderLock() = default;

std::optional<FolderLock> FolderLock::Take(const fs::path& folder, std::string& error,
                                           std::chrono::milliseconds wait) {
    const int fd = OpenLockFile(folder / kFolderLockFileName);
    if (fd < 0) {
        const int openError = errno;
        std::error_code ec;
        if (NobodyMayWrite(openError) && fs::is_directory(folder, ec)) return FolderLock(folder, nullptr);
        error = FailureMessage(folder, openError);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = FailureMessage(folder, EINVAL);
        return std::nullopt;
    }
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::shared_ptr<Hold> hold;
    for (;;) {
        const Attempt attempt = TryHold(fd, key, hold);
        if (attempt == Attempt::Taken) break;
        const int tryError = errno;
        if (attempt == Attempt::Failed || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            error = attempt == Attempt::Failed ? FailureMessage(folder, tryError) : FolderBusyMessage(folder);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kRetryPause);
    }
    ::close(fd);
    return FolderLock(folder, std::move(hold));
}

std::string FolderBusyMessage(const fs::path& folder) {
    return "The folder " + folder.string() + " is in use by another run of the program; try again when it has ended.";
}

bool HoldsFolderLock(const fs::path& folder) {
    struct stat st {};
    if (::lstat((folder / kFolderLockFileName).c_str(), &st) != 0) return false;
    Holds& holds = ProcessHolds();
    std::lock_guard guard(holds.lock);
    const auto found = holds.byFile.find({st.st_dev, st.st_ino});
    if (found == holds.byFile.end()) return false;
    const auto hold = found->second.lock();
    return hold && hold->process == ::getpid() && hold->owner == std::this_thread::get_id();
}

}  // namespace vk
