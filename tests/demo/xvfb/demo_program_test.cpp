// The demo folder, laid out by vorkand-demo, runs the real program on a real
// X server: the start-up checks pass, the game list opens on the demo slot,
// and a player's round of Unpack, Play, each race and Make turn ends in turn
// files the host can read.
#include <gtest/gtest.h>

#include <QProcess>

#include "support/demo_game.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    std::string output;  // standard output and error together
};

ProgramRun RunProgram(const QStringList& arguments) {
    QProcess process;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VORKAND_PATH), arguments);
    ProgramRun run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll().toStdString();
    return run;
}

TEST(DemoProgram, StartsAndPlaysEveryRaceToATurnFile) {
    test::TempDir dir;
    const fs::path program = dir / "demo";
    const test::CommandRun demo = test::RunCommand({VORKAND_DEMO_PATH, "--program", program.string()}, dir.path(), 120);
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    for (const char* file : {"bmp/qrx14.bmp", "ENGSPEC.DAT", "HULLSPEC.DAT", "BEAMSPEC.DAT", "TORPSPEC.DAT",
                             "RACE.NM", "PLANET.NM", "XYPLAN.DAT", "TRUEHULL.DAT", "vorkand.ini", "GAMESTAT.DAT"}) {
        EXPECT_TRUE(fs::exists(program / file)) << file;
    }

    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    // Each button is pressed once whenever its window shows: Make turn
    // writes every race's turn file before a race is loaded, then a race is
    // played and the program left. (Were Make turn pressed again while the
    // race is loaded, a warning would refuse it; it would be closed.)
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdMakeTurn", "frmRacePick.cmdRace", "frmRacePick.cmdExit",
                              "frmWarning.cmdClose", "frmBye.cmdBye"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    const ProgramRun run = RunProgram(arguments);
    ASSERT_TRUE(run.finished) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("fatal"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("shown frmErr"), std::string::npos) << run.output;
    for (const char* shown : {"shown frmGLIST", "shown frmUnpack", "shown frmRacePick", "shown frmRace",
                              "shown frmMakeTurn", "shown frmBye"}) {
        EXPECT_NE(run.output.find(shown), std::string::npos) << shown << "\n" << run.output;
    }
    const auto makeTurn = run.output.find("shown frmMakeTurn");
    EXPECT_EQ(run.output.find("shown frmMakeTurn", makeTurn + 1), std::string::npos) << "Make turn pressed twice\n"
                                                                                      << run.output;
    EXPECT_EQ(run.output.find("shown frmWarning"), std::string::npos) << run.output;

    for (int race : test::kDemoRaces) {
        SCOPED_TRACE(race);
        std::string error;
        const auto turn = test::DecodeTurn(test::ReadFile(program / "turns" / ("PLAYER" + std::to_string(race) + ".TRN")), &error);
        ASSERT_TRUE(turn.has_value()) << error;
        EXPECT_EQ(turn->race, race);
        EXPECT_EQ(turn->timestamp, test::kDemoTimestamp);
    }
}

}  // namespace
}  // namespace vk
