// A race whose race window was stored far wider than any screen (2,000,000
// twips), loaded by the program on an X display without a window manager,
// where nothing but the program itself keeps a window on the screen: the
// race window shows at once, as wide as the screen and as high as stored,
// its whole frame on the screen. (This program runs under a window manager;
// the program under test gets an X server of its own without one.) Left,
// the race stores the size shown.
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/startup.h"
#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace stored_size_beyond_screen_test {

namespace fs = std::filesystem;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr int kStartMs = 10000;
// The program reaches its race window in a few seconds; a window being made
// 133,333 pixels wide holds it up for about a minute.
constexpr int kReachRaceWindowMs = 30000;
constexpr int kShowMs = 10000;

// An X server of the test's own, without a window manager, ended with the
// test.
class BareDisplay {
public:
    BareDisplay() {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (!said.contains('\n') && clock.elapsed() < kStartMs && server_.waitForReadyRead(kStartMs)) {
            said += server_.readAllStandardOutput();
        }
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        if (ok) name_ = QStringLiteral(":%1").arg(number);
    }
    ~BareDisplay() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
    BareDisplay(const BareDisplay&) = delete;
    BareDisplay& operator=(const BareDisplay&) = delete;

    // ":n", or empty when the server did not start.
    const QString& Name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// What an X tool says, or nothing when it fails.
std::optional<std::string> ToolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0) return std::nullopt;
    return process.readAllStandardOutput().toStdString();
}

struct WindowOnDisplay {
    int x = 0, y = 0, width = 0, height = 0;
};

// The viewable top-level window with the caption on the display (without a
// window manager the program's windows are the root's own children).
std::optional<WindowOnDisplay> ViewableWindow(const QString& display, const QString& caption) {
    const auto tree = ToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                             QStringLiteral("-root"), QStringLiteral("-children")});
    if (!tree) return std::nullopt;
    const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\".*?(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)")
                                      .arg(QRegularExpression::escape(caption)),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromStdString(*tree)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto state = ToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                                  QStringLiteral("-id"), m.captured(1)});
        if (!state || state->find("IsViewable") == std::string::npos) continue;
        return WindowOnDisplay{m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    }
    return std::nullopt;
}

constexpr std::int32_t kStoredHeight = 9000;  // 600 pixels

// Slot 1 of a program folder plays race 1, whose race window was stored
// 2,000,000 twips wide; the program runs on the bare display to the race
// window, pressing `more` as it goes.
class StoredSizeBeyondTheScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(display_.Name().isEmpty()) << "the X server of the test did not start";
        ASSERT_NO_FATAL_FAILURE(
            test::MakeSlotOneWithAResult(program_, dir_.makeDir("results"), dir_.makeDir("turns"), "12-02-202609:30:00"));
        Preferences stored;
        stored.WindowPlacement[kSlotRace] = {0, 0, 2000000, kStoredHeight, kWindowNormal};
        fs::create_directories(game_);
        test::WriteFile(game_ / PreferencesFileName(1), PackPreferences(stored));
    }

    std::unique_ptr<test::RunningChild> RunToTheRaceWindow(const std::vector<const char*>& more) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program_.string()),
                              QStringLiteral("--test-trace")};
        std::vector<const char*> presses{"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                                         "frmRacePick.cmdRace"};
        presses.insert(presses.end(), more.begin(), more.end());
        for (const char* press : presses) arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
        auto run = std::make_unique<test::RunningChild>(QStringLiteral(VORKAND_PATH), arguments,
                                                        test::WithRuntimeFolder(env, dir_ / "run"));
        EXPECT_TRUE(run->WaitForOutput("shown frmRace\n", 1, kReachRaceWindowMs)) << run->output();
        return run;
    }

    BareDisplay display_;
    test::TempDir dir_;
    const fs::path program_ = dir_ / "program";
    const fs::path game_ = program_ / "KRWORK1";
};

TEST_F(StoredSizeBeyondTheScreen, TheRaceWindowShowsFittedWithoutAWindowManager) {
    const auto run = RunToTheRaceWindow({});
    ASSERT_FALSE(HasFailure());
    const QString caption = QString::fromStdString(VersionText());
    std::optional<WindowOnDisplay> shown;
    ASSERT_TRUE(run->WaitUntil([&] { return (shown = ViewableWindow(display_.Name(), caption)).has_value(); }, kShowMs))
        << "the race window never showed\n" << run->output();
    EXPECT_EQ(shown->width, kScreenWidth) << "a stored width beyond the screen takes the screen's";
    EXPECT_EQ(shown->height, kStoredHeight / 15) << "a stored height that fits is kept";
    EXPECT_GE(shown->x, 0);
    EXPECT_GE(shown->y, 0);
    EXPECT_LE(shown->x + shown->width, kScreenWidth);
    EXPECT_LE(shown->y + shown->height, kScreenHeight);
}

// Back leaves the race: its preference file then holds the size shown.
TEST_F(StoredSizeBeyondTheScreen, LeavingTheRaceStoresTheSizeShown) {
    const auto run = RunToTheRaceWindow({"frmRace.cmdBack"});
    ASSERT_TRUE(run->WaitForOutput("shown frmRacePick\n", 2, kReachRaceWindowMs)) << run->output();
    Preferences read;
    ReadPreferenceBytes(read, test::ReadFile(game_ / PreferencesFileName(1)));
    EXPECT_EQ(read.WindowPlacement[kSlotRace], (WindowSlot{0, 0, kScreenWidth * 15, kStoredHeight, kWindowNormal}))
        << read.WindowPlacement[kSlotRace].Width << " x " << read.WindowPlacement[kSlotRace].Height;
}

}  // namespace stored_size_beyond_screen_test
}  // namespace vk
