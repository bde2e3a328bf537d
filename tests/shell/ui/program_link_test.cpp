// The program itself, run as a child process offscreen, taking command lines
// from a companion program through its real link socket: "ORM" opens a
// message box on the race window, and "BOO", come while that box waits,
// takes the player back to the race list once the box is answered. The
// program must go on (under the sanitizers too): the box is answered before
// the race window goes, the race list comes back, a race is loaded again and
// the link takes lines again. Lines that come while a box waits are held
// only up to a bound: the companion waits, the program's memory stays put,
// and the program still ends in order.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "shell/game_slots.h"
#include "shell/ui/race_link.h"
#include "support/result_writer.h"
#include "support/socket_clients.h"
#include "support/temp_dir.h"
#include "support/ui/companion_line.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"
#include "support/ui/running_program.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace program_link_test {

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

constexpr int kReachMs = 180000;  // a loaded machine and a sanitizer build are slow
constexpr int kEndWithinMs = 10000;
constexpr std::size_t kFloodBytes = 24u << 20;

// The resident size of a process, in bytes (VmRSS in its status).
std::size_t ResidentBytesOf(pid_t process) {
    std::FILE* status = std::fopen(("/proc/" + std::to_string(process) + "/status").c_str(), "r");
    if (!status) return 0;
    std::size_t kilobytes = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %zu kB", &kilobytes) == 1) break;
    }
    std::fclose(status);
    return kilobytes * 1024;
}

TEST(ProgramLink, TwentyFourMegabytesOfLinesBehindAnOpenBoxAreHeldWithinBoundsAndTheProgramEndsInOrder) {
    test::TempDir dir;
    const fs::path program = dir / "program", results = dir.makeDir("results"), turns = dir.makeDir("turns");
    ASSERT_NO_FATAL_FAILURE(test::MakeSlotOneWithAResult(program, results, turns, "12-02-202609:30:00"));
    const fs::path link = dir.makeDir("link") / "race";
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLinkPathVariable), QString::fromStdString(link.string()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(program.string()),
                          QStringLiteral("--test-trace")};
    for (const char* press : {"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack", "frmGLIST.cmdPlay",
                              "frmRacePick.cmdRace"}) {
        arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
    }
    test::RunningChild run(QStringLiteral(VORKAND_PATH), arguments, env);
    ASSERT_TRUE(run.WaitForOutput("shown frmRace\n", 1, kReachMs)) << run.output();
    // A note that nobody answers.
    ASSERT_TRUE(test::SendCompanionLine(QString::fromStdString(link.string()), "ORM A note left open"));
    ASSERT_TRUE(run.WaitForOutput("shown dialog MsgBox", 1, kReachMs)) << run.output();
    const std::size_t before = ResidentBytesOf(run.ProcessId());

    // The companion sends lines that do nothing, until all are sent or the
    // program has ended.
    std::string lines;
    for (int number = 0; lines.size() < kFloodBytes; ++number) lines += "ZZZ " + std::to_string(number % 1000) + "\n";
    std::atomic<std::size_t> sent = 0;
    std::thread companion([&] {
        test::SocketClient client(link.string(), std::chrono::seconds(600));
        constexpr std::size_t kPiece = 64 * 1024;
        for (std::size_t at = 0; at < lines.size() && client.Send(std::string_view(lines).substr(at, kPiece)); at += kPiece)
            sent = std::min(at + kPiece, lines.size());
    });
    // Until all is sent, or the companion has got no further for some 30
    // turns of this loop: it waits for the program.
    std::size_t last = 0;
    int still = 0;
    run.WaitUntil([&] {
        still = sent == last ? still + 1 : 0;
        last = sent;
        return sent == lines.size() || still >= 30;
    }, kReachMs);
    const std::size_t after = ResidentBytesOf(run.ProcessId());
    EXPECT_LT(sent, lines.size()) << "the companion waits";
    EXPECT_LT(after, before + (16u << 20)) << "grew by " << (after - before) / 1024 << " KiB";

    ASSERT_TRUE(run.SignalWithin(SIGTERM, kEndWithinMs)) << run.output();
    companion.join();
    EXPECT_EQ(run.ExitCode(), 0) << run.output();
    EXPECT_FALSE(fs::exists(link)) << run.output();
}

}  // namespace program_link_test
}  // namespace vk
