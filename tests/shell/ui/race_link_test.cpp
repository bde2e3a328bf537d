#include <QLocalSocket>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "shell/ui/race_link.h"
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

}  // namespace
}  // namespace vk
