// Companions on a local socket, each on a thread of its own: blocking
// AF_UNIX stream connections with a deadline on every wait, for tests of
// what a server makes of many connections at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vk::test {

// One connection to the socket at a path; every call returns by its
// deadline.
class SocketClient {
public:
    SocketClient(const std::string& path, std::chrono::seconds deadline);
    ~SocketClient();
    SocketClient(const SocketClient&) = delete;
    SocketClient& operator=(const SocketClient&) = delete;

    // Empty when connected, else what went wrong.
    const std::string& problem() const { return problem_; }
    // Sends all of `bytes`; false, with the reason in problem(), when the
    // server closed the connection (a broken pipe) or the deadline passed.
    bool Send(std::string_view bytes);
    // The next line without its end; false when the connection ends first
    // or the deadline passes.
    bool ReadLine(std::string& line);

private:
    int fd_ = -1;
    std::string problem_;
};

// `count` clients that connect at once, each on its own thread, and each
// runs `talk` on its connection (given its number); what went wrong is
// gathered. With `together`, each client that has connected waits before
// it talks until that many have (a companion that takes a moment after it
// connected), ten seconds at most. The threads are joined at the
// end.
class ClientBurst {
public:
    using Talk = std::function<bool(SocketClient& client, int number)>;
    ClientBurst(const std::string& path, int count, Talk talk, int together = 0,
                std::chrono::seconds deadline = std::chrono::seconds(60));
    ~ClientBurst();
    ClientBurst(const ClientBurst&) = delete;
    ClientBurst& operator=(const ClientBurst&) = delete;

    // True once every client is done.
    bool Finished() const { return done_ == count_; }
    // "number: problem" for every client that failed, in no order.
    std::vector<std::string> Failures() const;

private:
    void WaitForOthers(int together, std::chrono::seconds deadline);

    int count_;
    std::atomic<int> connected_ = 0;
    std::atomic<int> done_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> failures_;
    std::vector<std::thread> threads_;
};

// Connections to a local socket made without waiting and held open, as a
// program that floods the server's queue holds them: Fill connects until a
// connect is refused because the queue of connections waiting to be taken
// is full (EAGAIN), `most` at most in all.
class FullQueue {
public:
    explicit FullQueue(std::string path, std::size_t most = 4096);
    ~FullQueue();
    FullQueue(const FullQueue&) = delete;
    FullQueue& operator=(const FullQueue&) = delete;

    // Connects until the queue is full; how many connected now, or -1 when
    // a connect failed otherwise or `most` are held.
    int Fill();
    // Fills the queue, letting `serve` run (the server's events) before
    // each round, until a round finds it full at once: the server takes no
    // more then. False when it does not stay full within 50 rounds.
    bool FillFor(const std::function<void()>& serve);
    // Closes every connection.
    void Close();
    std::size_t Count() const { return fds_.size(); }

private:
    std::string path_;
    std::size_t most_;
    std::vector<int> fds_;
};

}  // namespace vk::test
