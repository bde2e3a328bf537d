#include <QLocalSocket>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "shell/ui/race_link.h"
#include "support/odd_files.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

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

// Idle connections past the cap are dropped, the longest idle first; the
// link goes on listening and a pasted line still arrives.
TEST_F(RaceLinkTest, MoreConnectionsThanTheCapStillLetALineThrough) {
    ASSERT_TRUE(link_.Listen(Path()));
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    const std::size_t many = platform::kMaxHeldConnections + 40;
    for (std::size_t i = 0; i < many; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(Path());
        ASSERT_TRUE(idle.back()->waitForConnected(1000)) << i;
        ASSERT_TRUE(test::WaitFor([&] { return link_.HeldCount() == std::min(i + 1, platform::kMaxHeldConnections); }))
            << i;
    }
    EXPECT_EQ(link_.HeldCount(), platform::kMaxHeldConnections);
    // The first ones were dropped, the last ones are still held.
    EXPECT_TRUE(test::WaitFor([&] { return idle.front()->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(idle.back()->state(), QLocalSocket::ConnectedState);
    Send("after many\n");
    ASSERT_TRUE(test::WaitFor([&] { return lines_.size() == 1; }));
    EXPECT_EQ(lines_[0], "after many");
}

// Without a runtime folder of the user's alone the link lies in the user's
// own folder below the temporary folder; one that another user made first
// is refused and left alone, as is one of the user's own that others may
// enter.
TEST_F(RaceLinkTest, TheFallbackFolderMustBeTheUsersAlone) {
    const std::filesystem::path temp = dir_.path() / "tmp";
    std::filesystem::create_directory(temp);
    std::filesystem::permissions(temp, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const QString tempFolder = QString::fromStdString(temp.string());
    const std::filesystem::path own = temp / ("vorkand-" + std::to_string(::geteuid()));

    std::string problem;
    const QString path = RaceLink::PathIn({}, tempFolder, &problem);
    EXPECT_EQ(path.toStdString(), (own / "vorkand-VORKANDRACE").string()) << problem;
    struct stat info {};
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // A runtime folder is used only when it is the user's alone; a missing
    // one is not (more in single_copy_test.cpp).
    const std::filesystem::path runtime = dir_.path() / "run";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    EXPECT_EQ(RaceLink::PathIn(QString::fromStdString(runtime.string()), tempFolder).toStdString(),
              (runtime / "vorkand-VORKANDRACE").string());
    EXPECT_EQ(RaceLink::PathIn(QString::fromStdString((dir_.path() / "missing").string()), tempFolder).toStdString(),
              (own / "vorkand-VORKANDRACE").string());

    // Open to others: refused, and not made private behind the player's back.
    ::chmod(own.c_str(), 0777);
    EXPECT_TRUE(RaceLink::PathIn({}, tempFolder, &problem).isEmpty());
    EXPECT_NE(problem.find("other users"), std::string::npos) << problem;
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0777u);
    RaceLink refused([](const QByteArray&) {});
    EXPECT_FALSE(refused.Listen(RaceLink::PathIn({}, tempFolder)));
    std::filesystem::remove(own);

    if (!test::TestsRunAsRoot()) GTEST_SKIP() << "another user is needed to make the folder first";
    // Another user makes the folder first, open to all, before this user starts.
    const std::string name = own.string();
    test::RunAsTestUser([&] { EXPECT_EQ(::mkdir(name.c_str(), 0777), 0); ::chmod(name.c_str(), 0777); });
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    ASSERT_EQ(info.st_uid, test::kNobody);
    problem.clear();
    EXPECT_TRUE(RaceLink::PathIn({}, tempFolder, &problem).isEmpty());
    EXPECT_NE(problem.find("another user"), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::is_empty(own));  // nothing was put into it
    ASSERT_EQ(::stat(own.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, test::kNobody);
}

}  // namespace
}  // namespace vk
