// The program itself, run as a child process offscreen: after the race is
// loaded, the race window's Starbase button shows the starbase screen and
// its Close button hides it again.
#include <gtest/gtest.h>

#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_program.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

TEST(BaseScreenProgram, TheRaceWindowShowsTheScreenAndItsCloseButtonHidesIt) {
    test::TempDir dir;
    const fs::path program = dir / "program", results = dir.makeDir("results"), turns = dir.makeDir("turns");
    const std::string stamp = "12-02-202609:30:00";
    ASSERT_NO_FATAL_FAILURE(test::MakeSlotOneWithAResult(program, results, turns, stamp));
    // The same result with both planets and the starbase on planet 1 the player's own.
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 1;
    spec.timestamp = stamp;
    spec.turnNumber = 8;
    spec.planets = {test::PlanetRecordBytes(1, 1), test::PlanetRecordBytes(2, 1)};
    spec.starbases = {test::StarbaseRecordBytes(1, 1)};
    test::WriteFile(results / "PLAYER1.RST", test::BuildResult(spec).bytes);
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdRace", "frmRace.cmdBase", "frmSbase.cmdClose"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    test::RunningProgram run(QStringLiteral(VORKAND_PATH), arguments);
    const auto said = [&] { return run.Output().toStdString(); };
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("shown frmSbase\n"), 1)) << said();
    ASSERT_TRUE(run.WaitForCount(QStringLiteral("hidden frmSbase\n"), 1)) << said();
    EXPECT_TRUE(run.Running()) << said();
    EXPECT_FALSE(run.Output().contains("ERROR")) << said();
}

}  // namespace
}  // namespace vk
