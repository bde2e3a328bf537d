/*
 * Makes Unix domain sockets for tests, either stale or held open by a forked child under another
 * user. The child reports over one pipe that it listens and waits on a second until the parent
 * closes its end, so the listener lives as long as its object.
 */
#include "support/user_sockets.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/odd_files.h"

namespace vk::test {
namespace {

// A socket bound at `path`, or -1.
int BoundSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero, so one exactly as long as sun_path is refused as
    // well.
    if (path.native().size() >= sizeof address.sun_path) return -1;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// In the forked child: only system calls from here on.
[[noreturn]] void ListenAsTestUser(const std::filesystem::path& path, int ready, int hold) {
    const int fd = BoundSocket(path);
    // The order matters: changing the owner, groups and group id needs root, which setuid gives
    // up.
    const bool listening = fd >= 0 && ::lchown(path.c_str(), kNobody, kNobody) == 0 && ::setgroups(0, nullptr) == 0 &&
                           ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::listen(fd, 8) == 0;
    if (!listening) ::_exit(1);
    const char one = '1';
    if (::write(ready, &one, 1) != 1) ::_exit(1);
    char ignored = 0;
    // Blocks until the last write end of the pipe is closed, then read returns 0.
    while (::read(hold, &ignored, 1) > 0) {
    }
    ::_exit(0);
}

}  // namespace

bool PutStaleSocket(const std::filesystem::path& path) {
    const int fd = BoundSocket(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

TestUsersListener::TestUsersListener(const std::filesystem::path& path) {
    if (!TestsRunAsRoot()) return;
    int ready[2];
    int hold[2];
    // Not inherited by programs a test starts, which would keep the child listening.
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(hold, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        ListenAsTestUser(path, ready[1], hold[0]);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    hold_ = hold[1];
    char answer = 0;
    // If the child fails, it exits without writing; as the parent has closed its own write end,
    // read returns 0 instead of waiting forever.
    listening_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
}

TestUsersListener::~TestUsersListener() {
    ::close(hold_);
    // The hold pipe must be closed first, or this would wait for a child that never ends.
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

}  // namespace vk::test
