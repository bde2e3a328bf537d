// Which connections a local server holds and reads: a held connection gives
// its place up to one that waits once it has ended no line for the grace
// (bytes that trickle without ending a line do not keep it), or once it has
// been held for the hold limit whatever it sends, never while its lines
// wait for their reader, and keeps it while nobody waits; the server reads a connection
// only a bounded way ahead of its reader, also while it waits to be taken;
// and with Peers::SameUser a connection of another user is closed unread.
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/held_connections.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace held_connections_test {

using namespace std::chrono_literals;
using platform::ConnectionLimits;

// A server that holds its connections through HeldConnections. The taker
// keeps every connection it is given and takes each whole line as it
// comes, except from the connections marked as waiting for their reader,
// whose lines it leaves unread; it reads nothing when `reads` is false.
class HeldServer {
public:
    static constexpr int kBacklog = 1024;

    HeldServer(const QString& path, ConnectionLimits limits, platform::Peers peers = platform::Peers::SameUser,
               bool reads = true)
        : server_(new platform::BoundedLocalServer(peers)), reads_(reads) {
        // The backlog takes every connection a test makes: they wait in
        // the order they connected.
        server_->setListenBacklogSize(kBacklog);
        listening_ = server_->listen(path);
        new platform::HeldConnections(
            *server_, path, [this](QLocalSocket& socket) { Take(socket); }, limits,
            [this](const QLocalSocket& socket) { return waitsForReader_.contains(&socket); });
    }
    bool Listening() const { return listening_; }
    // The connections taken, in the order they were taken.
    const std::vector<QPointer<QLocalSocket>>& Taken() const { return taken_; }
    // True while the `index`th connection taken is held open.
    bool Holds(std::size_t index) const {
        return index < taken_.size() && taken_[index] && taken_[index]->state() == QLocalSocket::ConnectedState;
    }
    void MarkWaitingForReader(std::size_t index) { waitsForReader_.insert(taken_.at(index).data()); }
    const std::vector<QByteArray>& Lines() const { return lines_; }
    // The bytes that the server's connections have read and nobody took.
    qint64 BytesReadAhead() const {
        qint64 bytes = 0;
        for (const QLocalSocket* socket : server_->findChildren<QLocalSocket*>()) bytes += socket->bytesAvailable();
        return bytes;
    }
    std::size_t Connections() const { return server_->findChildren<QLocalSocket*>().size(); }

private:
    void Take(QLocalSocket& socket) {
        taken_.emplace_back(&socket);
        QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [this, &socket] { Read(socket); });
        QObject::connect(&socket, &QLocalSocket::disconnected, &socket, &QObject::deleteLater);
        Read(socket);
        if (socket.state() == QLocalSocket::UnconnectedState) socket.deleteLater();
    }
    void Read(QLocalSocket& socket) {
        if (!reads_ || waitsForReader_.contains(&socket)) return;
        while (socket.canReadLine()) lines_.push_back(socket.readLine().trimmed());
    }

    std::unique_ptr<platform::BoundedLocalServer> server_;
    bool reads_;
    bool listening_ = false;
    std::vector<QPointer<QLocalSocket>> taken_;
    std::set<const QLocalSocket*> waitsForReader_;
    std::vector<QByteArray> lines_;
};

// A companion's connection from this thread.
std::unique_ptr<QLocalSocket> Connect(const QString& path) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(path);
    EXPECT_TRUE(socket->waitForConnected(5000)) << socket->errorString().toStdString();
    return socket;
}

void Write(QLocalSocket& socket, const QByteArray& bytes) {
    socket.write(bytes);
    socket.flush();
}

// How often the companions of a test that go on sending send: far within
// the graces the tests give.
constexpr auto kStep = 20ms;

// Runs events until `done` holds, calling `send` every kStep meanwhile;
// false when `milliseconds` pass first.
bool WaitWhileSending(const std::function<void()>& send, const std::function<bool()>& done, int milliseconds = 30000) {
    auto lastSent = std::chrono::steady_clock::now();
    return test::WaitFor(
        [&] {
            if (std::chrono::steady_clock::now() - lastSent >= kStep) {
                lastSent = std::chrono::steady_clock::now();
                send();
            }
            return done();
        },
        milliseconds);
}

class HeldConnectionsTest : public ::testing::Test {
protected:
    QString Path() const { return QString::fromStdString((dir_ / "server").string()); }
    test::TempDir dir_;
};

// What a held connection does while two others wait for a full cap, and
// whether it gives its place up to them once the grace has passed, the hold
// limit far off. The one whose lines wait for their reader was taken first,
// so that it would be the first to go if its waiting lines were overlooked.
TEST_F(HeldConnectionsTest, OnlyAConnectionThatEndedNoLineForTheGraceGivesItsPlaceUp) {
    enum class Does { WaitsForReader, Silent, Trickles, SendsLines };
    struct Row {
        const char* what;
        Does does;
        bool givesUp;
    };
    const Row rows[] = {
        {"its lines wait for their reader", Does::WaitsForReader, false},
        {"sends nothing", Does::Silent, true},
        {"sends a byte now and then and never ends its line", Does::Trickles, true},
        {"ends a line now and then", Does::SendsLines, false},
    };
    HeldServer server(Path(), {std::size(rows), 300ms, 1h});
    ASSERT_TRUE(server.Listening());
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (const Row& row : rows) {
        held.push_back(Connect(Path()));
        ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() == held.size(); })) << row.what;
        if (row.does == Does::WaitsForReader) {
            // Its line has come before the others are taken.
            const std::size_t index = held.size() - 1;
            server.MarkWaitingForReader(index);
            Write(*held.back(), "a line left unread\n");
            ASSERT_TRUE(test::WaitFor([&] { return server.Taken()[index]->canReadLine(); }));
        }
    }
    // Two more wait for the full cap while the held ones go on as they do.
    std::vector<std::unique_ptr<QLocalSocket>> waiting;
    for (int i = 0; i < 2; ++i) waiting.push_back(Connect(Path()));
    const bool taken = WaitWhileSending(
        [&] {
            for (std::size_t i = 0; i < std::size(rows); ++i) {
                if (rows[i].does == Does::Trickles) Write(*held[i], "x");
                if (rows[i].does == Does::SendsLines) Write(*held[i], "a line\n");
            }
        },
        [&] { return server.Taken().size() == std::size(rows) + waiting.size(); });
    ASSERT_TRUE(taken) << server.Taken().size() << " taken";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(server.Holds(i), !rows[i].givesUp) << rows[i].what;
    }
    EXPECT_TRUE(server.Holds(std::size(rows)));
    EXPECT_TRUE(server.Holds(std::size(rows) + 1));
}

// A whole line from a companion that waits behind connections that hold
// every place is taken, whether they trickle bytes and never end a line (a
// hold limit far off: they go as idle) or end a line now and then (a grace
// far off: they go at the hold limit).
TEST_F(HeldConnectionsTest, ALineGetsThroughConnectionsThatHoldEveryPlace) {
    struct Row {
        const char* what;
        QByteArray first;
        QByteArray then;
        ConnectionLimits limits;
    };
    constexpr std::size_t kCap = 8;
    const Row rows[] = {
        {"trickle bytes and never end a line", "ORM", " ", {kCap, 300ms, 1h}},
        {"end a line now and then", "NOT", "\n", {kCap, 1h, 300ms}},
        {"send empty lines", "", "\n", {kCap, 1h, 300ms}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = QString::fromStdString((dir_ / ("server" + std::to_string(++n))).string());
        HeldServer server(path, row.limits);
        ASSERT_TRUE(server.Listening());
        std::vector<std::unique_ptr<QLocalSocket>> holders;
        for (std::size_t i = 0; i < kCap + 4; ++i) {
            holders.push_back(Connect(path));
            Write(*holders.back(), row.first);
        }
        ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() == kCap; }));
        const auto companion = Connect(path);
        Write(*companion, "ORM 12 3\n");
        const auto actedOn = [&] {
            return std::count(server.Lines().begin(), server.Lines().end(), QByteArray("ORM 12 3")) == 1;
        };
        const bool taken = WaitWhileSending(
            [&] {
                for (const auto& holder : holders) {
                    if (holder->state() == QLocalSocket::ConnectedState) Write(*holder, row.then);
                }
            },
            actedOn);
        EXPECT_TRUE(taken) << server.Taken().size() << " taken";
        // A line never ended is never taken.
        if (!row.then.contains('\n')) {
            EXPECT_EQ(server.Lines(), std::vector<QByteArray>{"ORM 12 3"});
        }
    }
}

// A companion's whole line waits behind many more connections than the cap
// that each end a line now and then, all connected before it: it is taken
// once the places go round, however many they are. Places given up at the
// hold limit and no faster would take one hold limit for every cap's worth
// of them ahead of it; the bound lies a whole hold limit short of that, and
// leaves a loaded machine all the rest to go round them.
TEST_F(HeldConnectionsTest, ALineBehindManyConnectionsEndingLinesIsTakenWithinTheHoldLimit) {
    constexpr std::size_t kLineEnders = 200;
    constexpr std::size_t kCap = platform::kMaxHeldConnections;
    constexpr auto kHold = 2s;
    constexpr auto kLinePeriod = kHold / 4;
    constexpr std::size_t kRoundsAtTheHoldLimit = (kLineEnders - kCap + kCap - 1) / kCap;
    static_assert(kRoundsAtTheHoldLimit >= 5);
    constexpr auto kBound = (kRoundsAtTheHoldLimit - 1) * kHold;
    HeldServer server(Path(), {kCap, 1h, kHold});
    ASSERT_TRUE(server.Listening());
    std::vector<std::unique_ptr<QLocalSocket>> lineEnders;
    for (std::size_t i = 0; i < kLineEnders; ++i) {
        lineEnders.push_back(std::make_unique<QLocalSocket>());
        lineEnders.back()->connectToServer(Path());
    }
    const auto connected = [](const std::unique_ptr<QLocalSocket>& socket) {
        return socket->state() == QLocalSocket::ConnectedState;
    };
    ASSERT_TRUE(test::WaitFor([&] { return std::all_of(lineEnders.begin(), lineEnders.end(), connected); }));
    ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() >= kCap; }));

    const auto start = std::chrono::steady_clock::now();
    QLocalSocket companion;
    companion.connectToServer(Path());
    bool sent = false;
    auto lastLines = start - kLinePeriod;
    const bool taken = test::WaitFor(
        [&] {
            if (std::chrono::steady_clock::now() - lastLines >= kLinePeriod) {
                lastLines = std::chrono::steady_clock::now();
                for (const auto& lineEnder : lineEnders) {
                    if (connected(lineEnder)) Write(*lineEnder, "NOT\n");
                }
            }
            if (!sent && companion.state() == QLocalSocket::ConnectedState) {
                Write(companion, "ORM 12 3\n");
                sent = true;
            }
            return std::count(server.Lines().begin(), server.Lines().end(), QByteArray("ORM 12 3")) == 1;
        },
        60000);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(taken) << server.Taken().size() << " taken";
    EXPECT_LT(waited, kBound) << server.Taken().size() << " taken";
}

// A connection held past the hold limit, ending lines all the while, keeps
// its place while nobody waits, gives it up to one that comes (a connection
// whose lines wait for their reader, held longer, stays), and the one that
// came keeps its place past the hold limit too while nobody waits.
TEST_F(HeldConnectionsTest, TheHoldLimitCountsOnlyWhileOthersWait) {
    constexpr auto kHold = 100ms;
    HeldServer server(Path(), {2, 1h, kHold});
    ASSERT_TRUE(server.Listening());
    const auto unread = Connect(Path());
    ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() == 1; }));
    server.MarkWaitingForReader(0);
    Write(*unread, "a line left unread\n");
    const auto sender = Connect(Path());
    ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() == 2; }));
    std::unique_ptr<QLocalSocket> comer;
    const auto sendLine = [&] {
        for (QLocalSocket* socket : {sender.get(), comer.get()}) {
            if (socket && socket->state() == QLocalSocket::ConnectedState) Write(*socket, "NOT\n");
        }
    };
    // Well past the hold limit, nobody waiting.
    const auto passHoldLimit = [&] {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitWhileSending(sendLine, [&] { return std::chrono::steady_clock::now() - start >= 5 * kHold; }));
    };
    passHoldLimit();
    EXPECT_TRUE(server.Holds(0));
    EXPECT_TRUE(server.Holds(1));

    comer = Connect(Path());
    EXPECT_TRUE(WaitWhileSending(sendLine, [&] { return server.Taken().size() == 3; }));
    ASSERT_TRUE(test::WaitFor([&] { return !server.Holds(1); }));
    EXPECT_TRUE(server.Holds(0));
    EXPECT_TRUE(server.Holds(2));
    passHoldLimit();
    EXPECT_TRUE(server.Holds(0));
    EXPECT_TRUE(server.Holds(2));
    EXPECT_EQ(server.Taken().size(), 3u);
}

// A sender that sends far more than a socket's buffers take, to a held
// connection and to one that waits for the full cap, nobody reading: the
// server reads no more than kReadAhead of each ahead.
TEST_F(HeldConnectionsTest, AConnectionIsReadOnlyABoundedWayAhead) {
    HeldServer server(Path(), {1, 1h}, platform::Peers::SameUser, /*reads=*/false);
    ASSERT_TRUE(server.Listening());
    const QByteArray much(8 * 1024 * 1024, 'x');
    const auto held = Connect(Path());
    ASSERT_TRUE(test::WaitFor([&] { return server.Taken().size() == 1; }));
    const auto waiting = Connect(Path());
    held->write(much);
    waiting->write(much);
    // Both read up to the bound; many more turns of the event loop read no more.
    ASSERT_TRUE(test::WaitFor([&] {
        held->flush();
        waiting->flush();
        return server.Connections() == 2 && server.BytesReadAhead() >= 2 * platform::kReadAhead;
    })) << server.BytesReadAhead();
    for (int turn = 0; turn < 50; ++turn) {
        held->flush();
        waiting->flush();
        test::ProcessEvents();
    }
    EXPECT_EQ(server.Taken().size(), 1u);
    EXPECT_LE(server.BytesReadAhead(), 2 * platform::kReadAhead);
    EXPECT_GT(held->bytesToWrite() + waiting->bytesToWrite(), 0) << "the senders wait";
}

// A connection from another user is closed as it is accepted, unread, with
// Peers::SameUser; with Peers::Any it is taken.
TEST_F(HeldConnectionsTest, AConnectionOfAnotherUserIsClosedUnreadUnlessAnyoneMayConnect) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is only at hand for root";
    for (const platform::Peers peers : {platform::Peers::SameUser, platform::Peers::Any}) {
        const bool any = peers == platform::Peers::Any;
        SCOPED_TRACE(any ? "anyone" : "the same user");
        const QString path = QString::fromStdString((dir_ / (any ? "any" : "same")).string());
        HeldServer server(path, {}, peers);
        ASSERT_TRUE(server.Listening());
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0777), 0);
        ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
        const std::string name = path.toStdString();
        test::RunAsTestUser([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
            ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            const char text[] = "from another user\n";
            EXPECT_EQ(::write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
            ::close(fd);
        });
        const auto own = Connect(path);
        Write(*own, "own\n");
        const std::vector<QByteArray> expected =
            any ? std::vector<QByteArray>{"from another user", "own"} : std::vector<QByteArray>{"own"};
        ASSERT_TRUE(test::WaitFor([&] { return server.Lines().size() >= expected.size(); }));
        test::ProcessEvents();
        EXPECT_EQ(server.Lines(), expected);
    }
}

}  // namespace held_connections_test
}  // namespace vk
