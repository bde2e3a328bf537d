// The program itself, run as a child process offscreen, taking command lines
// from a companion program through its real link socket: "ORM" opens a
// message box on the race window, and "BOO" then takes the player back to
// the race list while that box still waits. The program must go on (under
// the sanitizers too): the box goes with the race window, the race list
// comes back, a race is loaded again and the link takes lines again.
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
    // Whenever the race list shows, race 1 is loaded again.
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdRace"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    test::RunningProgram run(QStringLiteral(VORKAND_PATH), arguments, env);
    const auto said = [&] { return run.Output().toStdString(); };
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown frmRace\n"), 1)) << said();

    ASSERT_TRUE(test::SendCompanionLine(link, "ORM A note from a companion"));
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown dialog MsgBox"), 1)) << said();
    ASSERT_TRUE(test::SendCompanionLine(link, "BOO"));
    // The box goes with the race window; the race list is back and loads the race again.
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("hidden dialog MsgBox"), 1)) << said();
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown frmRace\n"), 2)) << said();

    // The new race window takes lines from the link as well.
    ASSERT_TRUE(test::SendCompanionLine(link, "ORM Still here"));
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown dialog MsgBox"), 2)) << said();
    EXPECT_TRUE(run.Running()) << said();
    EXPECT_FALSE(run.Output().contains("AddressSanitizer")) << said();
    EXPECT_FALSE(run.Output().contains("runtime error")) << said();
}

}  // namespace
}  // namespace vk
