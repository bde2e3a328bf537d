// Local sockets for tests of whose sockets a program may use or clear away:
// one left behind by a copy that ended, and one of the test user's that
// listens (a socket of another user's, when the tests run as root).
#pragma once

#include <filesystem>
#include <sys/types.h>

namespace vk::test {

// Binds a socket at `path` and closes it again, as a copy that ended
// abnormally leaves it; false when it cannot be made.
bool PutStaleSocket(const std::filesystem::path& path);

// While one lives, a socket of the test user's (see odd_files.h) listens at
// `path`: bound by root in a child that hands the socket file to that user
// and gives up root before it listens, so that whoever connects finds that
// user at the other end. The child never accepts and reads nothing; the
// socket is left behind, stale, at the end. Only for tests run as root:
// listening() is false when it could not be made.
class TestUsersListener {
public:
    explicit TestUsersListener(const std::filesystem::path& path);
    ~TestUsersListener();
    TestUsersListener(const TestUsersListener&) = delete;
    TestUsersListener& operator=(const TestUsersListener&) = delete;
    bool listening() const { return listening_; }

private:
    pid_t child_ = -1;
    int hold_ = -1;  // the child listens until this end is closed
    bool listening_ = false;
};

}  // namespace vk::test
