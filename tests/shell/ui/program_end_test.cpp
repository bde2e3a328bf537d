// The program's ways out, run as a child process offscreen: a termination
// signal (log-out, shut-down, a closed terminal, Ctrl+C) leaves the loaded
// race as Back leaves it and ends, also while a message box waits; a signal
// ignored by whoever started the program (nohup) stays ignored; and no way
// out leaves the single-copy socket or the race-link socket behind.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/game_slots.h"
#include "shell/ui/race_link.h"
#include "store/preferences.h"
#include "store/temporary_files.h"
#include "support/temp_dir.h"
#include "support/ui/companion_line.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/running_child.h"

namespace vk {
namespace program_end_test {

namespace fs = std::filesystem;

constexpr int kReachMs = 180000;  // a loaded machine and a sanitizer build are slow
constexpr int kEndWithinMs = 10000;
constexpr int kStartPercent = 100;        // the race window's text size in a new preference file
constexpr int kOneClickUpPercent = 120;   // after one click in the size bar's trough
const std::vector<const char*> kToTheRaceList{"frmMain.cmdStart", "frmGLIST.cmdGame", "frmGLIST.cmdUnpack",
                                              "frmGLIST.cmdPlay"};

// A program folder whose game slot 1 plays race 1, with its result waiting.
class ProgramFolder {
public:
    void SetUp() {
        ASSERT_NO_FATAL_FAILURE(test::MakeSlotOneWithAResult(folder, dir.makeDir("results"), dir.makeDir("turns"),
                                                             "12-02-202609:30:00"));
    }
    QStringList Arguments(const std::vector<const char*>& presses) const {
        QStringList arguments{QStringLiteral("--program-folder"), QString::fromStdString(folder.string()),
                              QStringLiteral("--test-trace")};
        for (const char* press : presses) arguments << QStringLiteral("--test-press") << QString::fromLatin1(press);
        return arguments;
    }
    QProcessEnvironment Environment() const {
        auto env = test::WithRuntimeFolder(QProcessEnvironment::systemEnvironment(), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        return env;
    }
    // The race's text size for its race window, as its preference file holds it.
    int RaceWindowTextPercent() const {
        Preferences prefs;
        EXPECT_EQ(LoadPreferences(prefs, SlotWorkFolder(folder, 1), 1, ScreenTwips{15360, 11520}), "");
        return prefs.WindowScalePercents[1];
    }
    // Files of the game folder that a rewrite left half-done.
    std::vector<std::string> LeftTemporaryFiles() const {
        std::vector<std::string> left;
        for (const std::string& name : test::EntryNames(SlotWorkFolder(folder, 1))) {
            if (TemporaryFileProcess(name)) left.push_back(name);
        }
        return left;
    }

    test::TempDir dir;
    fs::path folder = dir / "program";
    fs::path runtime = dir / "run";
};

// --- a signal while a race is loaded -----------------------------------------

struct SignalCase {
    const char* what;
    int signalNumber;
    bool messageBoxOpen;  // a companion program's note waits in a message box on the race window
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.what; }

class SignalWithARaceLoaded : public ::testing::TestWithParam<SignalCase>, protected ProgramFolder {
protected:
    void SetUp() override { ProgramFolder::SetUp(); }
};

// The race window's text size goes one step up in the options window; the
// signal comes with the race window and the options window open.
TEST_P(SignalWithARaceLoaded, LeavesTheRaceAsBackDoesAndEnds) {
    const SignalCase& c = GetParam();
    std::vector<const char*> presses = kToTheRaceList;
    presses.insert(presses.end(), {"frmRacePick.cmdRace", "frmRace.cmdOptions", "frmOptions.hsbText"});
    auto env = Environment();
    const fs::path link = dir.makeDir("link") / "race";
    if (c.messageBoxOpen) env.insert(QString::fromLatin1(kLinkPathVariable), QString::fromStdString(link.string()));

    test::RunningChild run(QStringLiteral(VORKAND_PATH), Arguments(presses), env);
    ASSERT_TRUE(run.WaitForOutput("pressed frmOptions.hsbText\n", 1, kReachMs)) << run.output();
    ASSERT_EQ(test::EntryNames(runtime).size(), c.messageBoxOpen ? 1u : 2u) << "the sockets are not where expected";
    if (c.messageBoxOpen) {
        ASSERT_TRUE(test::SendCompanionLine(QString::fromStdString(link.string()), "ORM A note from a companion"));
        ASSERT_TRUE(run.WaitForOutput("shown dialog MsgBox", 1, kReachMs)) << run.output();
    }
    ASSERT_EQ(RaceWindowTextPercent(), kStartPercent) << "the change was written before the signal";

    ASSERT_TRUE(run.SignalWithin(c.signalNumber, kEndWithinMs)) << run.output();
    EXPECT_EQ(run.ExitCode(), 0) << run.output();
    EXPECT_EQ(RaceWindowTextPercent(), kOneClickUpPercent) << run.output();
    EXPECT_EQ(LeftTemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(test::EntryNames(runtime), std::vector<std::string>{}) << run.output();
    EXPECT_FALSE(fs::exists(link)) << run.output();
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalWithARaceLoaded,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM, false}, SignalCase{"HangUp", SIGHUP, false},
                                           SignalCase{"Interrupt", SIGINT, false},
                                           SignalCase{"TerminateWhileAMessageBoxWaits", SIGTERM, true}),
                         [](const auto& row) { return std::string(row.param.what); });

// --- a signal ignored from the start -------------------------------------------

// Ignores a signal while it lives, as nohup does for the program it starts
// (a started program keeps an ignored signal ignored).
class IgnoredHere {
public:
    explicit IgnoredHere(int signalNumber) : signalNumber_(signalNumber) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(signalNumber_, &ignore, &previous_);
    }
    ~IgnoredHere() { sigaction(signalNumber_, &previous_, nullptr); }
    IgnoredHere(const IgnoredHere&) = delete;
    IgnoredHere& operator=(const IgnoredHere&) = delete;

private:
    int signalNumber_;
    struct sigaction previous_ {};
};

// The signals a process ignores and those it catches, as the system shows
// them (one bit for each signal).
struct SignalHandling {
    std::uint64_t ignored = 0;
    std::uint64_t caught = 0;
    static bool Has(std::uint64_t set, int signalNumber) { return (set >> (signalNumber - 1)) & 1U; }
};

SignalHandling HandlingOf(pid_t process) {
    SignalHandling handling;
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigIgn:", 0) == 0) handling.ignored = std::stoull(line.substr(7), nullptr, 16);
        if (line.rfind("SigCgt:", 0) == 0) handling.caught = std::stoull(line.substr(7), nullptr, 16);
    }
    return handling;
}

class StartedUnderNohup : public ::testing::Test, protected ProgramFolder {
protected:
    void SetUp() override { ProgramFolder::SetUp(); }
};

// Started with SIGHUP ignored, the program leaves it ignored (a closed
// terminal does not end it) and still ends in order on SIGTERM.
TEST_F(StartedUnderNohup, TheHangUpStaysIgnored) {
    std::optional<test::RunningChild> run;
    {
        IgnoredHere ignored(SIGHUP);
        run.emplace(QStringLiteral(VORKAND_PATH), Arguments({"frmMain.cmdStart"}), Environment());
    }
    ASSERT_TRUE(run->WaitForOutput("shown frmGLIST\n", 1, kReachMs)) << run->output();
    const SignalHandling handling = HandlingOf(run->ProcessId());
    EXPECT_TRUE(SignalHandling::Has(handling.ignored, SIGHUP)) << "SIGHUP is caught";
    EXPECT_TRUE(SignalHandling::Has(handling.caught, SIGTERM));
    EXPECT_TRUE(SignalHandling::Has(handling.caught, SIGINT));

    ::kill(run->ProcessId(), SIGHUP);
    ASSERT_TRUE(run->SignalWithin(SIGTERM, kEndWithinMs)) << run->output();
    EXPECT_EQ(run->ExitCode(), 0) << run->output();
    EXPECT_EQ(test::EntryNames(runtime), std::vector<std::string>{}) << run->output();
}

// --- every way out removes the sockets ----------------------------------------

struct WayOut {
    const char* what;
    std::vector<const char*> presses;
    std::vector<const char*> moreArguments;
    int signalNumber;         // 0: the presses end the program
    const char* signalAfter;  // the signal comes once this line was written
    int exitCode;
};

void PrintTo(const WayOut& w, std::ostream* out) { *out << w.what; }

class EveryWayOut : public ::testing::TestWithParam<WayOut>, protected ProgramFolder {
protected:
    void SetUp() override { ProgramFolder::SetUp(); }
};

TEST_P(EveryWayOut, LeavesNoSocketBehind) {
    const WayOut& w = GetParam();
    QStringList arguments = Arguments(w.presses);
    for (const char* more : w.moreArguments) arguments << QString::fromLatin1(more);
    test::RunningChild run(QStringLiteral(VORKAND_PATH), arguments, Environment());
    if (w.signalNumber != 0) {
        // Both sockets are there before the signal.
        ASSERT_TRUE(run.WaitForOutput(w.signalAfter, 1, kReachMs)) << run.output();
        ASSERT_TRUE(run.WaitUntil([&] { return test::EntryNames(runtime).size() == 2; }, kReachMs)) << run.output();
        ASSERT_TRUE(run.SignalWithin(w.signalNumber, kEndWithinMs)) << run.output();
    } else {
        ASSERT_TRUE(run.WaitForEnd(kReachMs)) << run.output();
    }
    EXPECT_EQ(run.ExitCode(), w.exitCode) << run.output();
    EXPECT_EQ(test::EntryNames(runtime), std::vector<std::string>{}) << run.output();
}

std::vector<const char*> Then(std::vector<const char*> presses, std::initializer_list<const char*> more) {
    presses.insert(presses.end(), more);
    return presses;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryWayOut,
    ::testing::Values(
        WayOut{"ExitOnTheStartWindow", {"frmMain.cmdExit"}, {}, 0, "", 0},
        WayOut{"ByeByeFromTheGameList", {"frmMain.cmdStart", "frmGLIST.cmdExit", "frmBye.cmdBye"}, {}, 0, "", 0},
        WayOut{"ByeByeFromTheRaceList", Then(kToTheRaceList, {"frmRacePick.cmdExit", "frmBye.cmdBye"}), {}, 0, "", 0},
        WayOut{"TheFatalErrorWindow", {"frmErr.cmdBye"}, {"--test-fatal", "Broken on purpose"}, 0, "", 1},
        WayOut{"TerminateOnTheStartWindow", {}, {}, SIGTERM, "shown frmMain\n", 0},
        WayOut{"HangUpOnTheGameList", {"frmMain.cmdStart"}, {}, SIGHUP, "shown frmGLIST\n", 0},
        WayOut{"TerminateOnTheRaceList", kToTheRaceList, {}, SIGTERM, "shown frmRacePick\n", 0}),
    [](const auto& row) { return std::string(row.param.what); });

}  // namespace program_end_test
}  // namespace vk
