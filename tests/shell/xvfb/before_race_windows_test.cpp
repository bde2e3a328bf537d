// The windows a player meets before any race is loaded, on a real X server
// under a window manager, at the normal and the Large text size and at a
// display scale of 1.5 (a second start of this program): the start-up
// window, the game list as Start shows it and with a game slot chosen, the
// folder dialog the game list opens for the result and the turn folder, a
// warning over the game list, and the fatal error window with a short and
// a long message. Each one's frame lies on the screen, no visible control
// is smaller than its text, overlapped by a sibling or has its caption cut,
// and a dialog opens over the window that opened it.
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/ui/frmErr.h"
#include "shell/ui/frmFPath.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmMain.h"
#include "shell/slot_results.h"
#include "shell/ui/shell_ops.h"
#include "store/preferences.h"
#include "store/session.h"
#include "store/settings.h"
#include "store/spec_tables.h"
#include "support/temp_dir.h"
#include "support/ui/program_folder_builder.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "support/ui/window_visits.h"

namespace vk {
namespace before_race_windows_test {


// The faults of a window the visit expects on the screen.
test::Faults Shown(const QWidget& window) {
    test::Faults faults = test::Named(window, test::Settled(window));
    if (!window.isVisible()) faults.push_back(test::Name(window) + ": never shown");
    return faults;
}

// The start-up window once its sequence has run, then the game list Start
// opens: fresh, with game slot 1 chosen, and its folder dialog for each kind
// of folder.
void VisitStartUpAndGameList(const test::Note& note) {
    frmMain& start = frmMain::Default();  // loading runs the start-up sequence
    if (!start.IsReady()) note({"frmMain: the start-up sequence did not finish"});
    note(Shown(start));

    start.cmdStart->Press();
    frmGLIST& list = frmGLIST::Default();
    note(Shown(list));
    list.cmdGame(1).Press();  // the slot's folders, races and buttons show
    note(Shown(list));
    for (platform::CommandButton* folder : {list.cmdRST, list.cmdTRN}) {
        list.activateWindow();  // the player clicks the folder button on the game list
        test::WaitFor([&] { return list.isActiveWindow(); });
        note(test::DialogFaults("frmFPath", &list, [&] { folder->Press(); }));
    }
    list.activateWindow();
    test::WaitFor([&] { return list.isActiveWindow(); });
    note(test::DialogFaults("frmWarning", &list, [] {
        shell::ShowWarningWindow("No result file for this race in the folder chosen.\rChoose another folder.");
    }));
}

// The fatal error window with a message of one line and with the longest the
// program shows; its close box ends the program (recorded here).
void VisitFatalErrorWindow(const test::Note& note) {
    const test::EndProgramRecorder ends;
    for (const char* message : {kFileLockingText, kTamperedText})
        note(test::DialogFaults("frmErr", nullptr, [&] { ShowFatalError(message); }));
    if (ends.codes() != std::vector<int>{kFatalExitCode, kFatalExitCode})
        note({"frmErr: closing it did not end the program each time"});
}

class BeforeRaceWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        test::ResetProgramState();
        test::MakeStartableProgramFolder(dir_.path());
        CurrentSession().programFolder = dir_.path();
        ProgramSettings() = LoadSettings(dir_.path());
    }
    void TearDown() override {
        test::UnloadAllWindows();
        test::ProcessEvents();
        ProgramSettings() = Settings{};
        test::ResetProgramState();
    }

    // Visits every window at each text size; the faults of all, one line each.
    static std::string VisitAll(std::initializer_list<int> percents) {
        return test::VisitAtTextSizes(percents, [](const test::Note& note) {
            const test::ScriptedMsgBox boxes({});  // questions about the slot's folders are left unanswered
            VisitStartUpAndGameList(note);
            VisitFatalErrorWindow(note);
            test::UnloadAllWindows();
            test::ProcessEvents();
        });
    }

private:
    test::TempDir dir_;
};

VORKAND_VISIT_AT_EACH_SIZE(BeforeRaceWindows)

}  // namespace before_race_windows_test
}  // namespace vk
