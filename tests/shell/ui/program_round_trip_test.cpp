// The program itself, run as a child process offscreen and driven through
// its windows' buttons: start, game slot 1 (its folders hold a result the
// test built), unpack, play, Make turn with no orders given, race 1, exit
// through the goodbye window. The turn file must decode.
#include <gtest/gtest.h>

#include "shell/game_slots.h"
#include "store/gen_record.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/turn_reader.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/snooker.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramStamp = "12-02-202609:30:00";

TEST(ProgramRoundTrip, StartUnpackPlayMakeTurnExit) {
    test::ResetProgramState();
    test::TempDir dir;
    const fs::path program = dir / "program", results = dir.makeDir("results"), turns = dir.makeDir("turns");
    ASSERT_NO_FATAL_FAILURE(test::MakeSlotOneWithAResult(program, results, turns, kProgramStamp));

    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    // Each button is pressed whenever its window shows, in this order: Make
    // turn before the race is loaded (a press of it that comes while the race
    // is loaded is refused with a warning, which is closed).
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdMakeTurn", "frmRacePick.cmdRace", "frmRacePick.cmdExit",
                              "frmWarning.cmdClose", "frmBye.cmdBye"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    const test::ChildResult run = test::RunChild(QStringLiteral(VORKAND_PATH), arguments, env, 60000);
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    for (const char* shown : {"shown frmGLIST", "shown frmUnpack", "shown frmRacePick", "shown frmRace",
                              "shown frmMakeTurn", "shown frmBye"}) {
        EXPECT_NE(output.find(shown), std::string::npos) << shown << "\n" << output;
    }

    EXPECT_FALSE(fs::exists(results / "PLAYER1.RST"));
    EXPECT_EQ(ReadUnpackedFlags(program / "KRWORK1")[0], 1);
    std::string error;
    const auto turn = test::DecodeTurn(test::ReadFile(turns / "PLAYER1.TRN"), &error);
    ASSERT_TRUE(turn.has_value()) << error << "\n" << output;
    EXPECT_EQ(turn->race, 1);
    EXPECT_EQ(turn->timestamp, kProgramStamp);
    SnookerValueSet values{};
    ASSERT_EQ(FindSnookerEntry(program, kProgramStamp, values), SnookerFind::Found);
    EXPECT_EQ(std::vector<std::int32_t>(turn->tail.begin(), turn->tail.end()),
              std::vector<std::int32_t>(values.begin(), values.end()));
}

}  // namespace
}  // namespace vk
