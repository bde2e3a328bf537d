// The program on an X display without a window manager, where nothing but
// the program itself keeps a window on the screen: an X server of the
// test's own, the program run on it to a race's race window (the race's
// window places stored beforehand), and where the display shows a window.
// The test program itself runs under a window manager; the program under
// test gets the bare display.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/preferences.h"
#include "support/temp_dir.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"

namespace vk::test {

// An X server of the test's own, without a window manager, ended with the
// test.
class BareDisplay {
public:
    BareDisplay(int width, int height) {
        constexpr int kStartMs = 10000;
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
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
inline std::optional<std::string> XToolOutput(const QString& tool, const QStringList& arguments) {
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
inline std::optional<WindowOnDisplay> ViewableWindow(const QString& display, const QString& caption) {
    const auto tree = XToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                              QStringLiteral("-root"), QStringLiteral("-children")});
    if (!tree) return std::nullopt;
    const QRegularExpression line(QStringLiteral("^\\s*(0x[0-9a-f]+) \"%1\".*?(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)")
                                      .arg(QRegularExpression::escape(caption)),
                                  QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromStdString(*tree)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const auto state = XToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display,
                                                                   QStringLiteral("-id"), m.captured(1)});
        if (!state || state->find("IsViewable") == std::string::npos) continue;
        return WindowOnDisplay{m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    }
    return std::nullopt;
}

// A window shown as wide as the screen, as high as stored (pixels), its
// whole frame on the screen.
inline void ExpectScreenWideAsStoredHigh(const WindowOnDisplay& shown, int screenWidth, int screenHeight,
                                         int storedHeight) {
    EXPECT_EQ(shown.width, screenWidth) << "a stored width beyond the screen takes the screen's";
    EXPECT_EQ(shown.height, storedHeight) << "a stored height that fits is kept";
    EXPECT_GE(shown.x, 0);
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.x + shown.width, screenWidth);
    EXPECT_LE(shown.y + shown.height, screenHeight);
}

// A program folder whose slot 1 plays race 1 with the window places stored
// for it, and the program run on a bare display of the given size to the
// race window.
class RaceOnBareDisplay {
public:
    // The program reaches its race window in a few seconds; a window being
    // made 133,333 pixels wide holds it up for about a minute.
    static constexpr int kReachRaceWindowMs = 30000;

    RaceOnBareDisplay(int width, int height, const Preferences& stored) : display_(width, height) {
        MakeSlotOneWithAResult(program_, dir_.makeDir("results"), dir_.makeDir("turns"), "12-02-202609:30:00");
        std::filesystem::create_directories(game_);
        WriteFile(game_ / PreferencesFileName(1), PackPreferences(stored));
    }

    // Runs the program to the race window, pressing `more` as it goes on.
    // Fails the test when the display did not start or the race window
    // never showed.
    std::unique_ptr<RunningChild> RunToTheRaceWindow(const std::vector<const char*>& more) {
        if (display_.Name().isEmpty()) {
            ADD_FAILURE() << "the X server of the test did not start";
            return nullptr;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_.Name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program_.string()),
                              QStringLiteral("--test-trace")};
        std::vector<const char*> presses{"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack",
                                         "frmGLIST.cmdPlay", "frmRacePick.cmdRace"};
        presses.insert(presses.end(), more.begin(), more.end());
        for (const char* press : presses) arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
        auto run = std::make_unique<RunningChild>(QStringLiteral(VORKAND_PATH), arguments,
                                                  WithRuntimeFolder(env, dir_ / "run"));
        EXPECT_TRUE(run->WaitForOutput("shown frmRace\n", 1, kReachRaceWindowMs)) << run->output();
        return run;
    }

    // The program's window with the caption once the display shows it;
    // nothing (the test failed) when it never shows.
    std::optional<WindowOnDisplay> WaitForWindow(RunningChild& run, const QString& caption) const {
        constexpr int kShowMs = 10000;
        std::optional<WindowOnDisplay> shown;
        if (!run.WaitUntil([&] { return (shown = ViewableWindow(display_.Name(), caption)).has_value(); }, kShowMs))
            ADD_FAILURE() << caption.toStdString() << " never showed\n" << run.output();
        return shown;
    }

    const QString& DisplayName() const { return display_.Name(); }
    const std::filesystem::path& GameFolder() const { return game_; }

private:
    BareDisplay display_;
    TempDir dir_;
    const std::filesystem::path program_ = dir_ / "program";
    const std::filesystem::path game_ = program_ / "KRWORK1";
};

}  // namespace vk::test
