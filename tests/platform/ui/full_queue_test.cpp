// A copy whose single-copy socket has a full queue of connections (a
// program of the same user that floods it, and holds every connection)
// still runs: a later start takes it for the running copy and ends, and
// neither that start nor anything that makes room for a socket removes the
// running copy's socket. Only a socket that nobody listens on is cleared.
#include <QLocalSocket>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/single_copy.h"
#include "platform/user_socket.h"
#include "support/scoped_variable.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"
#include "support/ui/single_copy_claims.h"
#include "support/ui/window_helpers.h"
#include "support/user_sockets.h"

namespace vk {
namespace full_queue_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::SingleCopy;
using test::ClaimName;

// The inode of the socket at `path`; 0 when no socket stands there.
ino_t SocketInode(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return 0;
    return info.st_ino;
}

// The claim of a start made on another thread while this one runs the
// first copy's events.
SingleCopy::Claim ClaimWhileServing(const fs::path& program) {
    std::atomic<bool> done = false;
    SingleCopy::Claim claim = SingleCopy::Claim::Unguarded;
    std::thread start([&] {
        SingleCopy later;
        claim = later.ClaimFor(program);
        done = true;
    });
    const bool ended = test::WaitFor([&] { return done.load(); }, 30000);
    start.join();
    EXPECT_TRUE(ended);
    return claim;
}

class FullQueueTest : public ::testing::Test {
protected:
    fs::path Runtime() const {
        const fs::path runtime = dir_.makeDir("run");
        EXPECT_EQ(::chmod(runtime.c_str(), 0700), 0);
        return runtime;
    }
    static fs::path Program() { return "/nowhere/vorkand-program"; }
    test::TempDir dir_;
    test::ScopedVariable runtime_{"XDG_RUNTIME_DIR", Runtime().string()};
    test::ScopedVariable link_{"VORKAND_LINK_SOCKET", std::nullopt};
};

TEST_F(FullQueueTest, ALaterStartAgainstAFullQueueEndsAndTheCopysSocketStays) {
    // No connection is dropped for the waiting ones while the test runs.
    SingleCopy first(nullptr, {platform::kMaxHeldConnections, 1h, 1h});
    ASSERT_STREQ(ClaimName(first.ClaimFor(Program())), "first");
    int forward = 0;
    QObject::connect(&first, &SingleCopy::ComeForward, &first, [&] { ++forward; });
    const fs::path name = SingleCopy::ServerName(Program()).toStdString();
    const ino_t inode = SocketInode(name);
    ASSERT_NE(inode, 0u);

    test::FullQueue flood(name.string());
    ASSERT_TRUE(flood.FillFor([] { test::ProcessEvents(); })) << flood.Count() << " connected";
    EXPECT_EQ(first.HeldCount(), platform::kMaxHeldConnections);

    // Here the first copy's events do not run: its queue stays full.
    SingleCopy later;
    EXPECT_STREQ(ClaimName(later.ClaimFor(Program())), "second");
    EXPECT_EQ(SocketInode(name), inode);
    EXPECT_FALSE(platform::MakeRoomForSocket(QString::fromStdString(name.string())));
    EXPECT_EQ(SocketInode(name), inode);

    // Once the flood ends, a later start reaches the copy and brings it forward.
    flood.Close();
    // The connections that ended, held and waiting, give their places up.
    EXPECT_TRUE(test::WaitFor([&] { return first.HeldCount() == 0; })) << first.HeldCount() << " held";
    EXPECT_STREQ(ClaimName(ClaimWhileServing(Program())), "second");
    EXPECT_TRUE(test::WaitFor([&] { return forward == 1; })) << forward;
    EXPECT_EQ(SocketInode(name), inode);
}

// What a connect finds at a path, and what may be cleared away there.
TEST_F(FullQueueTest, OnlyASocketThatNobodyListensOnIsClearedAway) {
    const fs::path stale = dir_ / "stale";
    ASSERT_TRUE(test::PutStaleSocket(stale));
    EXPECT_EQ(platform::QuickConnection(QString::fromStdString(stale.string())).Result(),
              platform::ConnectResult::NoListener);
    EXPECT_EQ(platform::QuickConnection(QString::fromStdString((dir_ / "missing").string())).Result(),
              platform::ConnectResult::Missing);
    EXPECT_TRUE(platform::MakeRoomForSocket(QString::fromStdString(stale.string())));
    EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
    EXPECT_TRUE(platform::MakeRoomForSocket(QString::fromStdString((dir_ / "missing").string())));

    SingleCopy first(nullptr, {platform::kMaxHeldConnections, 1h, 1h});
    ASSERT_STREQ(ClaimName(first.ClaimFor(Program())), "first");
    const QString name = SingleCopy::ServerName(Program());
    EXPECT_EQ(platform::QuickConnection(name).Result(), platform::ConnectResult::Connected);
    EXPECT_FALSE(platform::MakeRoomForSocket(name));
    test::FullQueue flood(name.toStdString());
    ASSERT_TRUE(flood.FillFor([] { test::ProcessEvents(); }));
    EXPECT_EQ(platform::QuickConnection(name).Result(), platform::ConnectResult::QueueFull);
    EXPECT_FALSE(platform::MakeRoomForSocket(name));
    EXPECT_NE(SocketInode(name.toStdString()), 0u);
}

}  // namespace full_queue_test
}  // namespace vk
