// The program started on an X display where no D-Bus session bus runs (no
// bus named, none in a runtime folder: a plain X session, ssh) starts none:
// no dbus-launch or dbus-daemon of its outlives it, and it makes no
// ~/.dbus.
#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace vk {
namespace no_session_bus_test {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The running dbus-launch and dbus-daemon processes whose HOME is `home`:
// those that a program started with that home left.
std::vector<pid_t> BusProcessesOf(const fs::path& home) {
    const std::string homeEntry = "HOME=" + home.string();
    std::vector<pid_t> found;
    std::error_code error;
    for (fs::directory_iterator entry("/proc", error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string command = ReadWhole(entry->path() / "comm");
        if (!command.starts_with("dbus-launch") && !command.starts_with("dbus-daemon")) continue;
        const std::string environment = ReadWhole(entry->path() / "environ");
        if (environment.starts_with(homeEntry + '\0') || environment.find('\0' + homeEntry + '\0') != std::string::npos) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

TEST(NoSessionBus, TheProgramStartsNoBusWhereNoneRuns) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::TempDir dir;
    const fs::path home = dir.makeDir("home");
    const fs::path program = dir.makeDir("prog");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(home.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));

    // An empty program folder: the program shows its fatal error, which is
    // closed, and ends.
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VORKAND_PATH),
                  {QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                   QStringLiteral("--test-trace"), QStringLiteral("--test-press"), QStringLiteral("frmErr.cmdBye")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QByteArray output = process.readAll();
    EXPECT_TRUE(output.contains("shown frmErr")) << output.toStdString();

    const std::vector<pid_t> left = BusProcessesOf(home);
    EXPECT_TRUE(left.empty()) << left.size() << " bus processes left running";
    for (const pid_t pid : left) ::kill(pid, SIGKILL);  // what the program started goes
    EXPECT_FALSE(fs::exists(home / ".dbus"));
}

}  // namespace no_session_bus_test
}  // namespace vk
