#include <QLocalSocket>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/main_loop_queue.h"
#include "shell/ui/race_link.h"
#include "support/odd_files.h"
#include "support/others_entries.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace race_link_test {

// What the link may read ahead of its lines at most: a connection's read
// buffer and a line's worth besides.
constexpr qint64 kReadAheadBound = 2 * platform::kReadAhead + kMaxLinkLine;
// How many companions of a burst have connected before they send: three
// times the cap, fewer than the server's queue and backlog take besides.
constexpr int kConnectedTogether = 3 * static_cast<int>(platform::kMaxHeldConnections);

class RaceLinkTest : public ::testing::Test {
protected:
    QString Path() const { return QString::fromStdString((dir_.path() / "link" / "race").string()); }
    void Send(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(Path());
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    test::TempDir dir_;
    std::vector<QByteArray> lines_;
    RaceLink link_{[this](const QByteArray& line) { lines_.push_back(line); }};
};

TEST_F(RaceLinkTest, OneLinePerMessageAndOverlongLinesDroppedWhole) {
    ASSERT_TRUE(link_.Listen(Path()));
    const QByteArray overlong(kMaxLinkLine + 10, 'x');
    Send("first\r\nsec");
    Send("second\n" + overlong + "\nthird\n");
    ASSERT_TRUE(test::WaitFor([&] { return lines_.size() >= 3; }));
    test::ProcessEvents();
    EXPECT_EQ(lines_, (std::vector<QByteArray>{"first", "second", "third"}));
}

TEST_F(RaceLinkTest, ARunningLinkKeepsItsNameAStaleSocketIsReplacedAndOtherFilesAreKept) {
    ASSERT_TRUE(link_.Listen(Path()));
    RaceLink second([](const QByteArray&) {});
    EXPECT_FALSE(second.Listen(Path()));
    Send("still here\n");
    EXPECT_TRUE(test::WaitFor([&] { return lines_.size() == 1; }));

    // A socket left behind by a copy that ended is replaced.
    const std::string stale = (dir_.path() / "link" / "stale").string();
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    RaceLink third([](const QByteArray&) {});
    EXPECT_TRUE(third.Listen(QString::fromStdString(stale)));

    // A file that is no socket is left alone.
    const auto plain = dir_.path() / "link" / "plain";
    std::ofstream(plain) << "keep me";
    RaceLink fourth([](const QByteArray&) {});
    EXPECT_FALSE(fourth.Listen(QString::fromStdString(plain.string())));
    EXPECT_TRUE(std::filesystem::exists(plain));
}

// A connection from another user is dropped unread, even where the socket's
// folder lets that user in.
TEST_F(RaceLinkTest, AConnectionFromAnotherUserIsDropped) {
    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is only at hand for root";
    ASSERT_TRUE(link_.Listen(Path()));
    const std::string path = Path().toStdString();
    for (const auto& open : {dir_.path(), dir_.path() / "link", std::filesystem::path(path)}) {
        ASSERT_EQ(::chmod(open.c_str(), 0777), 0) << open;
    }
    test::RunAsTestUser([&] {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << "the test user reaches the socket";
        const char text[] = "NOT 12 from another user\n";
        EXPECT_EQ(write(fd, text, sizeof text - 1), static_cast<ssize_t>(sizeof text - 1));
        close(fd);
    });
    Send("own\n");
    ASSERT_TRUE(test::WaitFor([&] { return !lines_.empty() && lines_.back() == "own"; }));
    test::ProcessEvents();
    EXPECT_EQ(lines_, std::vector<QByteArray>{"own"});
}

// Idle connections past the cap wait to be taken; a held one that has sent
// nothing for the grace is dropped for them, the longest idle first, so
// that the link goes on holding no more than the cap and a pasted line
// still arrives.
TEST_F(RaceLinkTest, AnIdleFloodIsHeldUpToTheCapAndStillLetsALineThrough) {
    std::vector<QByteArray> lines;
    RaceLink link([&](const QByteArray& line) { lines.push_back(line); },
                  {platform::kMaxHeldConnections, std::chrono::milliseconds(100)});
    ASSERT_TRUE(link.Listen(Path()));
    std::size_t mostHeld = 0;
    const auto held = [&] {
        mostHeld = std::max(mostHeld, link.HeldCount());
        return link.HeldCount();
    };
    // More than the cap, the server's queue and its backlog take: the last
    // ones get through only as idle ones are dropped.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    const std::size_t many = 3 * platform::kMaxHeldConnections;
    for (std::size_t i = 0; i < many; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(Path());
    }
    ASSERT_TRUE(test::WaitFor([&] {
        held();
        return idle.back()->state() == QLocalSocket::ConnectedState;
    }));
    // The first ones are dropped once idle past the grace.
    EXPECT_TRUE(test::WaitFor([&] {
        held();
        return idle.front()->state() == QLocalSocket::UnconnectedState;
    }));
    // Its connection waits behind the flood: events run meanwhile.
    QLocalSocket sender;
    sender.connectToServer(Path());
    ASSERT_TRUE(test::WaitFor([&] {
        held();
        return sender.state() == QLocalSocket::ConnectedState;
    }));
    sender.write("after many\n");
    sender.flush();
    ASSERT_TRUE(test::WaitFor([&] {
        held();
        return lines.size() == 1;
    }));
    EXPECT_EQ(lines[0], "after many");
    EXPECT_EQ(mostHeld, platform::kMaxHeldConnections);
}

// A link whose queue of connections is full (a program of the user's that
// floods it and holds every connection) listens all the same: another copy
// does not take its name, its socket stays, and once the flood ends a
// companion's line reaches it.
TEST_F(RaceLinkTest, ALinkWithAFullQueueKeepsItsName) {
    std::vector<QByteArray> lines;
    RaceLink link([&](const QByteArray& line) { lines.push_back(line); },
                  {platform::kMaxHeldConnections, std::chrono::hours(1), std::chrono::hours(1)});
    ASSERT_TRUE(link.Listen(Path()));
    struct stat before {};
    ASSERT_EQ(::lstat(Path().toLocal8Bit().constData(), &before), 0);
    test::FullQueue flood(Path().toStdString());
    ASSERT_TRUE(flood.FillFor([] { test::ProcessEvents(); })) << flood.Count() << " connected";
    EXPECT_EQ(link.HeldCount(), platform::kMaxHeldConnections);

    RaceLink other([](const QByteArray&) {});
    EXPECT_FALSE(other.Listen(Path()));
    struct stat after {};
    ASSERT_EQ(::lstat(Path().toLocal8Bit().constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(S_ISSOCK(after.st_mode));

    flood.Close();
    ASSERT_TRUE(test::WaitFor([&] { return link.HeldCount() == 0; }));
    QLocalSocket companion;
    companion.connectToServer(Path());
    ASSERT_TRUE(test::WaitFor([&] { return companion.state() == QLocalSocket::ConnectedState; }));
    companion.write("ORM 12 3\n");
    companion.flush();
    ASSERT_TRUE(test::WaitFor([&] { return !lines.empty(); }));
    EXPECT_EQ(lines, std::vector<QByteArray>{"ORM 12 3"});
}

// Companions that hold every place of the link and more keep no place from
// another companion, whether they each send a byte now and then and never
// end a line (the hold limit far off: they go as idle) or end a line now
// and then (the grace far off: they go at the hold limit): its whole line
// is acted on.
TEST_F(RaceLinkTest, AWholeLineIsActedOnWhileOtherConnectionsHoldEveryPlace) {
    using std::chrono::hours;
    using std::chrono::milliseconds;
    struct Row {
        const char* what;
        QByteArray first;
        QByteArray then;
        platform::ConnectionLimits limits;
    };
    const Row rows[] = {
        {"trickle bytes", "ORM", " ", {platform::kMaxHeldConnections, milliseconds(300), hours(1)}},
        {"end a line now and then", "NOT", "\n", {platform::kMaxHeldConnections, hours(1), milliseconds(300)}},
    };
    constexpr auto kStep = milliseconds(20);  // far within the grace and the hold limit
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<QByteArray> lines;
        RaceLink link([&](const QByteArray& line) { lines.push_back(line); }, row.limits);
        const QString path = Path() + QString::number(++n);
        ASSERT_TRUE(link.Listen(path));
        std::vector<std::unique_ptr<QLocalSocket>> holders;
        for (std::size_t i = 0; i < platform::kMaxHeldConnections + 8; ++i) {
            holders.push_back(std::make_unique<QLocalSocket>());
            holders.back()->connectToServer(path);
            ASSERT_TRUE(holders.back()->waitForConnected(5000)) << i;
            holders.back()->write(row.first);
            holders.back()->flush();
        }
        ASSERT_TRUE(test::WaitFor([&] { return link.HeldCount() == platform::kMaxHeldConnections; }));
        QLocalSocket companion;
        companion.connectToServer(path);
        ASSERT_TRUE(companion.waitForConnected(5000));
        companion.write("ORM 12 3\n");
        companion.flush();
        auto lastSent = std::chrono::steady_clock::now();
        const bool actedOn = test::WaitFor(
            [&] {
                if (std::chrono::steady_clock::now() - lastSent >= kStep) {
                    lastSent = std::chrono::steady_clock::now();
                    for (const auto& holder : holders) {
                        if (holder->state() != QLocalSocket::ConnectedState) continue;
                        holder->write(row.then);
                        holder->flush();
                    }
                }
                return std::count(lines.begin(), lines.end(), QByteArray("ORM 12 3")) == 1;
            },
            30000);
        EXPECT_TRUE(actedOn) << link.HeldCount() << " held";
        // A line never ended is never acted on.
        if (!row.then.contains('\n')) {
            EXPECT_EQ(lines, std::vector<QByteArray>{"ORM 12 3"});
        }
    }
}

// Companions that connect at once and send a line each, a moment after
// they connected, are all taken in turn, however many: none is dropped
// before it had its say.
TEST_F(RaceLinkTest, ABurstOfConnectionsAllGetTheirLinesActedOn) {
    ASSERT_TRUE(link_.Listen(Path()));
    constexpr int kCompanions = 200;
    test::ClientBurst burst(Path().toStdString(), kCompanions, [](test::SocketClient& client, int number) {
        return client.Send("companion " + std::to_string(number) + "\n");
    }, kConnectedTogether);
    ASSERT_TRUE(test::WaitFor([&] { return burst.Finished(); }, 60000));
    EXPECT_TRUE(test::WaitFor([&] { return lines_.size() >= kCompanions; })) << lines_.size() << " lines";
    EXPECT_EQ(burst.Failures(), std::vector<std::string>{});
    std::set<QByteArray> expected;
    for (int number = 0; number < kCompanions; ++number) expected.insert("companion " + QByteArray::number(number));
    EXPECT_EQ(std::set<QByteArray>(lines_.begin(), lines_.end()), expected);
    EXPECT_EQ(lines_.size(), expected.size());
}

// Lines that come while a handler lets events run (a message box left
// open) wait for the main loop only up to a bound: then the link reads no
// more and the sender waits. Once the handler has returned, every line
// runs, in the order it came.
TEST_F(RaceLinkTest, LinesBehindAnOpenBoxAreHeldUpToABoundAndAllRunInOrderAfter) {
    ASSERT_TRUE(link_.Listen(Path()));
    constexpr int kLines = 100000;  // far more than the sockets' buffers take
    std::string text;
    for (int number = 0; number < kLines; ++number) text += "line " + std::to_string(number) + "\n";
    std::optional<test::ClientBurst> sender;
    {
        platform::HandlerEventsScope box;
        sender.emplace(Path().toStdString(), 1, [&](test::SocketClient& client, int) { return client.Send(text); });
        ASSERT_TRUE(test::WaitFor([&] {
            return link_.HeldLines() >= kMaxHeldLinkLines || platform::WorkWaitingForMainLoop() > kMaxHeldLinkLines ||
                   sender->Finished();
        }));
        // Many more turns of the event loop while the box stays open.
        for (int turn = 0; turn < 100; ++turn) test::ProcessEvents();
        EXPECT_EQ(link_.HeldLines(), kMaxHeldLinkLines);
        EXPECT_LE(platform::WorkWaitingForMainLoop(), kMaxHeldLinkLines);
        EXPECT_LE(link_.BytesReadAhead(), kReadAheadBound);
        EXPECT_FALSE(sender->Finished()) << "the sender waits";
        EXPECT_TRUE(lines_.empty());
    }
    ASSERT_TRUE(test::WaitFor([&] { return sender->Finished() && lines_.size() >= kLines; }, 120000))
        << lines_.size() << " lines";
    EXPECT_EQ(sender->Failures(), std::vector<std::string>{});
    ASSERT_EQ(lines_.size(), static_cast<std::size_t>(kLines));
    int outOfOrder = 0;
    for (int number = 0; number < kLines; ++number) {
        if (lines_[static_cast<std::size_t>(number)] != "line " + QByteArray::number(number)) ++outOfOrder;
    }
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(link_.HeldLines(), 0u);
}

// Without a runtime folder of the user's alone the link lies in the user's
// own folder in the home folder, made for the user alone with the folders
// above it that were missing. One there that is not the user's alone is
// passed over and left as it is, as is a home folder of another user's:
// the link lies in a folder of the user's in the temporary folder then.
TEST_F(RaceLinkTest, TheFallbackFolderMustBeTheUsersAlone) {
    namespace fs = std::filesystem;
    const fs::path temp = dir_.path() / "tmp";
    fs::create_directory(temp);
    fs::permissions(temp, fs::perms::all | fs::perms::sticky_bit);
    const fs::path home = dir_.path() / "home";
    fs::create_directory(home);
    const platform::SocketPlaces places{"", (home / ".local" / "state").string(), temp.string()};
    const fs::path own = home / ".local" / "state" / "vorkand";
    const std::string inTemp = "vorkand-" + std::to_string(::geteuid()) + "-";
    const auto modeOf = [](const fs::path& path) {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    };
    const auto isInTemp = [&](const QString& path) {
        const fs::path folder = fs::path(path.toStdString()).parent_path();
        return folder.parent_path() == temp && folder.filename().string().starts_with(inTemp) &&
               modeOf(folder) == 0700u;
    };

    std::string problem;
    EXPECT_EQ(RaceLink::PathIn(places, &problem).toStdString(), (own / "vorkand-VORKANDRACE").string()) << problem;
    for (const fs::path& made : {home / ".local", home / ".local" / "state", own}) {
        EXPECT_EQ(modeOf(made), 0700u) << made;
    }
    // A runtime folder is used only when it is the user's alone; a missing
    // one is not (more in single_copy_test.cpp).
    const fs::path runtime = dir_.path() / "run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    for (const auto& [given, expected] : {std::pair{runtime, runtime}, std::pair{dir_.path() / "missing", own}}) {
        platform::SocketPlaces withRuntime = places;
        withRuntime.runtimeFolder = given.string();
        EXPECT_EQ(RaceLink::PathIn(withRuntime).toStdString(), (expected / "vorkand-VORKANDRACE").string());
    }

    // Open to others: passed over, and not made private behind the player's back.
    ::chmod(own.c_str(), 0777);
    EXPECT_TRUE(isInTemp(RaceLink::PathIn(places, &problem))) << problem;
    EXPECT_EQ(modeOf(own), 0777u);
    EXPECT_TRUE(fs::is_empty(own));
    fs::remove(own);

    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is needed to make the folder first";
    // Another user's folder, link or file in its place.
    for (const test::Theirs what : test::kEveryTheirs) {
        SCOPED_TRACE(test::TheirsName(what));
        ASSERT_TRUE(test::PutTheirs(what, own));
        const std::string before = test::EntryRecord(own);
        EXPECT_TRUE(isInTemp(RaceLink::PathIn(places)));
        EXPECT_EQ(test::EntryRecord(own), before);
        fs::remove_all(own);
        fs::remove_all(own.string() + ".theirs");
    }
    // Another user's home: nothing is made in it.
    const fs::path theirHome = dir_.path() / "theirs";
    fs::create_directory(theirHome);
    ASSERT_EQ(::lchown(theirHome.c_str(), test::kNobody, test::kNobody), 0);
    EXPECT_TRUE(isInTemp(RaceLink::PathIn({"", (theirHome / ".local" / "state").string(), temp.string()})));
    EXPECT_TRUE(fs::is_empty(theirHome));
}

}  // namespace race_link_test
}  // namespace vk
