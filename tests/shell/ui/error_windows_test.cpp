/*
 * Checks how warnings and fatal errors reach the player, from the text handed in to the window
 * shown and the way the program ends. A warning travels through Shell().Dialog.DialogText, which
 * its window reads at activation; a fatal error gets its own window, and closing that ends the
 * program with kFatalExitCode. Both calls block, so a press or a zero timer is armed before them
 * and runs in the window's event loop. Inside this process a recorder takes the place of the real
 * ending; the last group runs the program as a child and reads its exit code.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "platform/auto_press.h"
#include "platform/console_colors.h"
#include "shell/shell_state.h"
#include "shell/ui/frmErr.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/shell_ops.h"
#include "shell/ui/window_hooks.h"
#include "store/fatal.h"
#include "store/notify.h"
#include "store/settings.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

using platform::ShowMode;
using test::ProcessEvents;
using test::WaitFor;

class ErrorWindows : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        // A press stays armed until cancelled, and one left over would close a window of the next
        // test.
        platform::CancelAutoPress();
        frmWarning::UnloadDefault();
        ProcessEvents();
    }
};

TEST_F(ErrorWindows, WarningShowsDialogTextAtEveryActivation) {
    Shell().Dialog.DialogText = "Transfer cancelled";
    frmWarning& warning = frmWarning::Default();
    EXPECT_EQ(warning.Caption(), "Warning");
    EXPECT_EQ(warning.cmdClose->Caption(), "&Close");
    EXPECT_EQ(warning.palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(warning.lblText->palette().color(QPalette::Window), QColor(192, 192, 192));
    warning.Show();
    // The flag turns 1 when the window is activated, so the caption is read only after the text
    // has been filled in.
    ASSERT_TRUE(WaitFor([&] { return Shell().WindowActivatedFlag == 1; }));
    EXPECT_EQ(warning.lblText->Caption(), "Transfer cancelled");

    // Another window takes the focus; the text changes meanwhile; the
    // warning shows the new text when it is active again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return other.isActiveWindow(); }));
    Shell().Dialog.DialogText = "Password has been changed\rIt will take effect next turn";
    // Set back to 0 so that the check at the end proves a second activation and does not see the
    // first one's value.
    Shell().WindowActivatedFlag = 0;
    warning.activateWindow();
    ASSERT_TRUE(WaitFor([&] { return warning.lblText->Caption().startsWith("Password has been changed"); }));
    EXPECT_EQ(Shell().WindowActivatedFlag, 1);
}

TEST_F(ErrorWindows, WarningTextIsPlainTextInItsSingleByteForm) {
    // One byte, E9, stands for the accented letter, and the tags must appear as typed. The escape
    // ends before the "<" because that is no hex digit.
    Shell().Dialog.DialogText = "<b>Caf\xE9</b>";
    frmWarning& warning = frmWarning::Default();
    warning.Show();
    ASSERT_TRUE(WaitFor([&] { return !warning.lblText->Caption().isEmpty(); }));
    EXPECT_EQ(warning.lblText->text(), QString::fromUtf8("<b>Caf\u00e9</b>"));
    EXPECT_EQ(warning.lblText->textFormat(), Qt::PlainText);
}

TEST_F(ErrorWindows, WarningCloseButtonUnloadsAndModalShowReturns) {
    // Armed first, since the call below does not return until the window has been closed.
    platform::PressWhenShown("frmWarning", "cmdClose");
    shell::ShowWarningWindow("No universe here");
    EXPECT_FALSE(frmWarning::IsLoaded());
    EXPECT_EQ(Shell().Dialog.DialogText, "No universe here");

    // Each showing loads the window afresh.
    int shown = 0;
    // Runs while the window is up and notes that it is loaded. It closes nothing: the press armed
    // above is still in force and ends this showing too.
    QTimer::singleShot(0, [&] { shown = frmWarning::IsLoaded(); });
    shell::ShowWarningWindow("again");
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(frmWarning::IsLoaded());
}

TEST_F(ErrorWindows, CoreWarningsReachTheWarningWindow) {
    // The earlier hooks are kept to be put back, because InstallWindowHooks replaces them, and
    // with them the fatal handler, which is cleared at the end.
    const NotifyHooks previous = SetNotifyHooks({});
    InstallWindowHooks();
    platform::PressWhenShown("frmWarning", "cmdClose");
    ShowWarning("from the core");
    EXPECT_EQ(Shell().Dialog.DialogText, "from the core");
    EXPECT_FALSE(frmWarning::IsLoaded());
    SetNotifyHooks(previous);
    SetFatalHandler({});
}

TEST_F(ErrorWindows, FatalWindowLooksAsSpecifiedAndByeEndsTheProgram) {
    test::EndProgramRecorder ends;
    QString shownMessage;
    int left = 0, top = 0;
    QColor back;
    // The window is unloaded by the time ShowFatalError returns, so its looks are checked or
    // copied to locals here, while it is still up.
    QTimer::singleShot(0, [&] {
        frmErr& window = frmErr::Default();
        shownMessage = window.lblErr->Caption();
        left = window.Left();
        top = window.Top();
        back = window.palette().color(QPalette::Window);
        EXPECT_EQ(window.Caption(), "ERROR!");
        EXPECT_EQ(window.cmdBye->Caption(), "Bye");
        EXPECT_EQ(window.lblErr->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(window.lblErr->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        EXPECT_EQ(window.cmdBye->text(), "Bye");
        window.cmdBye->Press();
    });
    ShowFatalError("PROGRAM ERROR: Ship ghosting.");
    EXPECT_EQ(shownMessage, "PROGRAM ERROR: Ship ghosting.");
    // 2000 twips is 133 pixels, 1995 twips.
    EXPECT_NEAR(left, 2000, 15);
    EXPECT_NEAR(top, 2000, 15);
    EXPECT_EQ(back, QColor(255, 0, 0));
    // The button ends the program once: a second request, say from the closing that follows the
    // press, would make the list longer.
    EXPECT_EQ(ends.codes(), std::vector<int>{kFatalExitCode});
    EXPECT_FALSE(frmErr::IsLoaded());
}

TEST_F(ErrorWindows, ClosingTheFatalWindowAnyWayEndsTheProgram) {
    test::EndProgramRecorder ends;
    // No button is pressed here, so the fatal exit code must come from the closing itself.
    QTimer::singleShot(0, [] { frmErr::Default().close(); });
    ShowFatalError("File Not Found!");
    EXPECT_EQ(ends.codes(), std::vector<int>{kFatalExitCode});
    EXPECT_FALSE(frmErr::IsLoaded());
}

TEST_F(ErrorWindows, CoreFatalErrorsShowTheFatalWindow) {
    test::EndProgramRecorder ends;
    InstallWindowHooks();
    platform::PressWhenShown("frmErr", "cmdBye");
    // With the recorder in place the program goes on after Bye, and RaiseFatal then throws, so its
    // caller never continues past the error.
    EXPECT_THROW(RaiseFatal("Stale or Damaged game data. Unable to load."), FatalStop);
    ASSERT_FALSE(ends.codes().empty());
    EXPECT_EQ(ends.codes().front(), kFatalExitCode);
    SetFatalHandler({});
    SetNotifyHooks({});
}

// A text of the settings file saved as UTF-8 reaches the fatal window as
// written.
TEST_F(ErrorWindows, TheFatalWindowShowsASettingsValueAsTheFileHasIt) {
    test::TempDir dir;
    // The letter takes two bytes here, C3 A9, as UTF-8 has it. It also makes the value unreadable
    // as a number, which gives the problem text to show.
    test::WriteFile(dir / kSettingsFileName, std::string("host.turn_sum_start=700 \xC3\xA9\n"));
    std::string problem;
    LoadSettings(dir.path(), &problem);
    ASSERT_FALSE(problem.empty());
    test::EndProgramRecorder ends;
    QString shownMessage;
    QTimer::singleShot(0, [&] {
        frmErr& window = frmErr::Default();
        shownMessage = window.lblErr->Caption();
        window.cmdBye->Press();
    });
    ShowFatalError(UnreadableSettingsText(problem));
    // The two bytes must come out as the one character U+00E9. Read byte by byte, as the warning
    // text above is, they would show as two.
    EXPECT_TRUE(shownMessage.contains(QStringLiteral("host.turn_sum_start \"700 \u00E9\", not a whole number")))
        << shownMessage.toStdString();
    EXPECT_EQ(ends.codes(), std::vector<int>{kFatalExitCode});
}

// The program itself, run as a child process. The fixture has a namespace of
// its own: the program's vk::ProgramRun shares its name.
namespace child {

// Gives each test a temporary folder of its own, so no child finds a program folder left by
// another.
class ProgramRun : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ProgramRun, ByeOnAFatalErrorEndsTheProgram) {
    // The child has no player, so the press is given on its command line as window and control;
    // without it the fatal window would wait on.
    const auto result = test::RunChild(VORKAND_PATH, {"--program-folder", QString::fromStdString((dir / "prog").string()),
                                                      "--test-fatal", "ERROR!: DATA ENCRIPT ERROR!",
                                                      "--test-press", "frmErr.cmdBye"});
    // Checked first because an exit code means something only for a child that has ended by
    // itself.
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, kFatalExitCode) << result.output.toStdString();
}

// A new program folder has no pictures yet: the start-up stops there.
TEST_F(ProgramRun, StartsCreatesTheProgramFolderAndChecksItsPictures) {
    // Neither level exists yet, so the start-up has to make both. The folder must be there
    // afterwards even though the missing pictures stop the program.
    const auto folder = dir / "new" / "folder";
    const auto result = test::RunChild(VORKAND_PATH, {"--program-folder", QString::fromStdString(folder.string()),
                                                      "--test-press", "frmErr.cmdBye"});
    ASSERT_TRUE(result.finished) << result.output.toStdString();
    EXPECT_EQ(result.exitCode, kFatalExitCode) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("BMP Files missing")) << result.output.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(ProgramRun, ProgramFolderFromTheEnvironment) {
    const auto folder = dir / "from_env";
    // Starts from the system's environment and adds one variable, so the child keeps what it needs
    // to run. No folder is given on the command line, which leaves the variable to decide.
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("VORKAND_PROGRAM_FOLDER", QString::fromStdString(folder.string()));
    const auto result = test::RunChild(VORKAND_PATH, {"--test-press", "frmErr.cmdBye"}, env);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, kFatalExitCode) << result.output.toStdString();
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(ProgramRun, AProgramFolderThatCannotBeMadeIsAFatalError) {
    // A plain file stands where the parent folder would be, so no folder can be made below it,
    // whatever rights the user has.
    test::WriteFile(dir / "plainfile", "x");
    // Both windows get a press, so neither a warning nor the fatal window can keep the child
    // waiting.
    const auto result = test::RunChild(VORKAND_PATH, {"--program-folder", QString::fromStdString((dir / "plainfile" / "sub").string()),
                                                      "--test-press", "frmErr.cmdBye", "--test-press", "frmWarning.cmdClose"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, kFatalExitCode) << result.output.toStdString();
}

}  // namespace child
}  // namespace
}  // namespace vk
