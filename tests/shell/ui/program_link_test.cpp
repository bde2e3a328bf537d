// The program itself, run as a child process offscreen, taking command lines
// from a companion program through its real link socket: "ORM" opens a
// message box on the race window, and "BOO", come while that box waits,
// takes the player back to the race list once the box is answered. The
// program must go on (under the sanitizers too): the box is answered before
// the race window goes, the race list comes back, a race is loaded again and
// the link takes lines again.
#include <gtest/gtest.h>

#include "shell/game_slots.h"
#include "shell/ui/race_link.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/ui/companion_line.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_program.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

TEST(ProgramLink, AMessageBoxThenBackToTheRaceListAndTheProgramGoesOn) {
    test::TempDir dir;
    const fs::path program = dir / "program", results = dir.makeDir("results"), turns = dir.makeDir("turns");
    ASSERT_NO_FATAL_FAILURE(test::MakeSlotOneWithAResult(program, results, turns, "12-02-202609:30:00"));

    const QString link = QString::fromStdString((dir.makeDir("link") / "race").string());
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLinkPathVariable), link);
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    // Whenever the race list shows, race 1 is loaded again; the player answers every message box.
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdRace", "MsgBox.OK"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    test::RunningProgram run(QStringLiteral(VORKAND_PATH), arguments, env);
    const auto said = [&] { return run.Output().toStdString(); };
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown frmRace\n"), 1)) << said();

    // One message: the Back has come before the box it follows is shown.
    ASSERT_TRUE(test::SendCompanionLine(link, "ORM A note from a companion\nBOO"));
    // The box is answered first (the player's press; a box the race window
    // took with it is never pressed), then the race window goes; the race
    // list is back and loads the race again.
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown frmRace\n"), 2)) << said();
    const QByteArray& out = run.Output();
    const qsizetype answered = out.indexOf("pressed MsgBox.OK"), left = out.indexOf("hidden frmRace\n");
    EXPECT_TRUE(out.indexOf("shown dialog MsgBox") >= 0 && answered >= 0 && left > answered) << said();

    // The new race window takes lines from the link as well.
    ASSERT_TRUE(test::SendCompanionLine(link, "ORM Still here"));
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown dialog MsgBox"), 2)) << said();
    EXPECT_TRUE(run.Running()) << said();
    EXPECT_FALSE(run.Output().contains("AddressSanitizer")) << said();
    EXPECT_FALSE(run.Output().contains("runtime error")) << said();
}

}  // namespace
}  // namespace vk
