// The demo folder, laid out by vorkand-demo, starts the real program on a
// real X server: the start-up checks pass and the game list opens.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Starts the program and collects its output until every text is there, it
// ends, or the time is up; a program still running is then killed.
QByteArray RunUntil(const QStringList& arguments, const QStringList& texts, int milliseconds = 20000) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VORKAND_PATH), arguments);
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    const auto allThere = [&] {
        return std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return output.contains(t.toUtf8()); });
    };
    while (clock.elapsed() < milliseconds && !allThere() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += process.readAll();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    return output + process.readAll();
}

TEST(DemoProgram, StartsAndOpensTheGameList) {
    test::TempDir dir;
    const fs::path program = dir / "demo";
    const test::CommandRun demo = test::RunCommand({VORKAND_DEMO_PATH, "--program", program.string()}, dir.path(), 120);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    for (const char* file : {"bmp/qrx14.bmp", "ENGSPEC.DAT", "HULLSPEC.DAT", "BEAMSPEC.DAT", "TORPSPEC.DAT",
                             "RACE.NM", "PLANET.NM", "XYPLAN.DAT", "vorkand.ini", "results/PLAYER1.RST"}) {
        EXPECT_TRUE(fs::exists(program / file)) << file;
    }

    const QByteArray output = RunUntil({QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                                        QStringLiteral("--test-trace"), QStringLiteral("--test-press"),
                                        QStringLiteral("frmMain.cmdStart")},
                                       {QStringLiteral("shown frmGLIST"), QStringLiteral("hidden frmMain")});
    EXPECT_TRUE(output.contains("shown frmGLIST")) << output.toStdString();
    EXPECT_FALSE(output.contains("fatal")) << output.toStdString();
    EXPECT_FALSE(output.contains("shown frmErr")) << output.toStdString();
}

}  // namespace
}  // namespace vk
