/*
 * Drives a Unix-domain stream socket from the client side: one blocking client, a burst of them on
 * threads, or idle connections that fill a listener's queue. A SocketClient reports failure
 * through `problem_`, and its calls fail once `fd_` is negative. ClientBurst's threads share the
 * failure list under `mutex_` and are joined at destruction. FullQueue keeps its connections open
 * until Close, so they go on taking up places in the queue.
 */
#include "support/socket_clients.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <latch>
#include <memory>
#include <utility>

namespace vk::test {
namespace {

// Sets both of a socket's waits (connect and send, receive) to `deadline`.
void SetDeadline(int fd, std::chrono::seconds deadline) {
    timeval limit{};
    // A limit of 0 seconds would mean no limit to the kernel.
    limit.tv_sec = static_cast<time_t>(deadline.count());
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

// How long a client of a burst waits at most for the others to connect.
constexpr std::chrono::seconds kLongestMoment{10};

std::string ErrorText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

SocketClient::SocketClient(const std::string& path, std::chrono::seconds deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Room is kept for the closing zero: with Linux's 108-byte `sun_path`, 107 characters still
    // fit.
    if (path.size() >= sizeof address.sun_path) {
        problem_ = "path too long";
        return;
    }
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        problem_ = ErrorText("socket");
        return;
    }
    // Set before connecting, since connect itself blocks while the listener's queue is full.
    SetDeadline(fd_, deadline);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        problem_ = ErrorText("connect");
        ::close(fd_);
        fd_ = -1;
    }
}

SocketClient::~SocketClient() {
    if (fd_ >= 0) ::close(fd_);
}

bool SocketClient::Send(std::string_view bytes) {
    while (fd_ >= 0 && !bytes.empty()) {
        // With MSG_NOSIGNAL a closed peer gives EPIPE here instead of a SIGPIPE that would end the
        // test process.
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) {
            problem_ = ErrorText("send");
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return fd_ >= 0;
}

bool SocketClient::ReadLine(std::string& line) {
    line.clear();
    char c = 0;
    while (fd_ >= 0) {
        // One byte at a time, so nothing behind the newline is taken from the next ReadLine. The
        // deadline holds for each byte, not for the whole line.
        const ssize_t got = ::recv(fd_, &c, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            problem_ = got == 0 ? "closed before a whole line" : ErrorText("recv");
            return false;
        }
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

ClientBurst::ClientBurst(const std::string& path, int count, Talk talk, int together, std::chrono::seconds deadline)
    : count_(count) {
    // Shared because the threads may still use the latch after the constructor has returned.
    auto start = std::make_shared<std::latch>(count);
    for (int number = 0; number < count; ++number) {
        threads_.emplace_back([=, this] {
            start->arrive_and_wait();  // all connect at once
            SocketClient client(path, deadline);
            if (client.problem().empty()) WaitForOthers(together, deadline);
            const bool talked = client.problem().empty() && talk(client, number);
            if (!talked) {
                const std::lock_guard lock(mutex_);
                failures_.push_back(std::to_string(number) + ": " + client.problem());
            }
            // Counted after the failure is stored, so a client counted as done has its failure
            // listed.
            ++done_;
        });
    }
}

ClientBurst::~ClientBurst() {
    for (std::thread& thread : threads_) thread.join();
}

void ClientBurst::WaitForOthers(int together, std::chrono::seconds deadline) {
    ++connected_;
    // A client that could not connect is never counted, so the others stop waiting here: after 10
    // seconds for a deadline of 30, after 2 for one of 2.
    const auto end = std::chrono::steady_clock::now() + std::min(deadline, kLongestMoment);
    while (connected_ < together && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<std::string> ClientBurst::Failures() const {
    const std::lock_guard lock(mutex_);
    return failures_;
}

FullQueue::FullQueue(std::string path, std::size_t most) : path_(std::move(path)), most_(most) {}

FullQueue::~FullQueue() { Close(); }

// Returns how many connections were added before the queue was full (EAGAIN), or -1 on another
// error or when `most_` are held without reaching that.
int FullQueue::Fill() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.size() >= sizeof address.sun_path) return -1;
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    int connected = 0;
    while (fds_.size() < most_) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            fds_.push_back(fd);
            ++connected;
            continue;
        }
        // Saved first, as close may change errno.
        const int error = errno;
        ::close(fd);
        return error == EAGAIN ? connected : -1;
    }
    return -1;
}

// Each `serve` may let the server take connections off the queue; a round that adds none shows it
// stayed full. Gives up after 50 rounds.
bool FullQueue::FillFor(const std::function<void()>& serve) {
    for (int round = 0; round < 50; ++round) {
        serve();
        const int connected = Fill();
        if (connected < 0) return false;
        if (connected == 0) return true;
    }
    return false;
}

void FullQueue::Close() {
    for (const int fd : fds_) ::close(fd);
    fds_.clear();
}

}  // namespace vk::test
