/*
 * Drives the shell's dialogs as a player would and checks both the answer the caller gets and what
 * is left behind in windows and files. A modal question blocks its caller, so each test first arms
 * a step with WhenShown, then asks; the step runs inside the dialog's own event loop and must end
 * by closing it. Windows are reached through their shared default instance, and the session, slot
 * and Shell() state are global, so tests set them up first and put back what they changed. The
 * later tests cover the race list, its ways out and the view used while a race loads.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>

#include "platform/console_colors.h"
#include "shell/shell_state.h"
#include "shell/ui/common_dialogs.h"
#include "shell/ui/frmBye.h"
#include "shell/ui/frmColor.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/shell_ops.h"
#include "store/gen_record.h"
#include "store/host_settings.h"
#include "store/notify.h"
#include "store/session.h"
#include "store/spec_tables.h"
#include "support/result_writer.h"
#include "support/temp_dir.h"
#include "support/ui/activation_switch.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using test::ProcessEvents;

// Types into a control as the player would, the control having the focus.
void Type(QWidget& widget, const QString& text) {
    // Keys are handed to the window, not to the control, so the focus has to be set first. A
    // character outside Latin-1 would arrive as 0, so typed texts must stay within it.
    widget.setFocus();
    for (const QChar c : text) test::TypeChar(*widget.window(), c.toLatin1());
    ProcessEvents();
}
void Key(QWidget& widget, Qt::Key key) {
    widget.setFocus();
    test::PressKey(*widget.window(), key);
    ProcessEvents();
}

// Runs `step` on the dialog once it shows and has been activated (while the
// modal showing waits); a window shown again may not be activated again, so
// a visible one is taken after a while all the same.
template <class Dialog, class Step>
void WhenShown(Step step) {
    // The step is kept by value because WhenShown returns before it runs. It must be armed before
    // the blocking call, whose event loop is what makes the timer fire.
    auto* timer = new QTimer(qApp);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, waited] {
        if (!Dialog::IsLoaded() || !Dialog::Default().isVisible()) return;
        // Only ticks with the dialog visible but inactive are counted. At 5 ms a tick, the 40th
        // comes after about 200 ms and the step then runs without activation.
        if (!Dialog::Default().isActiveWindow() && ++*waited < 40) return;
        // Stopped before the step, because the step processes events itself and a running timer
        // would start it a second time. The timer is still sending its signal here, so it is
        // deleted later.
        timer->stop();
        timer->deleteLater();
        step(Dialog::Default());
    });
    timer->start(5);
}

class DialogWindows : public ::testing::Test {
protected:
    void SetUp() override { test::ResetProgramState(); }
    void TearDown() override {
        // The number and password dialogs only hide when answered, so they are unloaded here to
        // keep one test's text and step out of the next.
        frmGetInt::UnloadDefault();
        frmGetStr::UnloadDefault();
        frmNewPass::UnloadDefault();
        ProcessEvents();
    }
};

TEST_F(DialogWindows, NumberDialogLimitsOnKeysButNotOnItsButton) {
    struct Case {
        QString typed;
        int finish;  // a key, or 0 for the Enter button
        std::int16_t number;
    };
    // Return brings 32500 down to 32000, while the button lets it through because it still fits 16
    // bits. Escape answers with the typed number instead of giving up, and a lone minus sign
    // counts as 0.
    const Case cases[] = {
        {"32500", Qt::Key_Return, 32000},
        {"32500", 0, 32500},
        {"-", 0, 0},
        {"123", Qt::Key_Escape, 123},
        {"99999", 0, 32000},  // beyond what the number holds: the limit, as Enter gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        WhenShown<frmGetInt>([&c](frmGetInt& dialog) {
            EXPECT_EQ(dialog.Caption(), "Enter Data");
            EXPECT_EQ(dialog.lblText->Caption(), "Tow which ship?");
            // Typing must wait for this: a fill that came with a late activation would overwrite
            // the typed number.
            EXPECT_TRUE(test::WaitFor([&] { return dialog.number->Text() == "0"; }));  // activation starts from 0
            dialog.number->setFocus();
            // Emptied so that the typed text does not join the 0 already there.
            dialog.number->SetText(QString());
            Type(*dialog.number, c.typed);
            if (c.finish) {
                Key(*dialog.number, static_cast<Qt::Key>(c.finish));
            } else {
                dialog.cmdEnter->Press();
            }
        });
        EXPECT_EQ(shell::AskNumber("Tow which ship?"), std::optional<std::int16_t>(c.number));
        EXPECT_FALSE(frmGetInt::Default().isVisible());
        // Unloaded so that the next case starts with a newly loaded dialog rather than the hidden
        // one.
        frmGetInt::UnloadDefault();
        ProcessEvents();
    }
    // Closed by its close box it answers nothing, and the caller keeps its own value.
    WhenShown<frmGetInt>([](frmGetInt& dialog) { dialog.close(); });
    EXPECT_EQ(shell::AskNumber("Tow which ship?"), std::nullopt);
}

TEST_F(DialogWindows, TextDialogReturnsTheTextOrNothing) {
    WhenShown<frmGetStr>([](frmGetStr& dialog) {
        EXPECT_EQ(dialog.lblText->Caption(), "New name");
        EXPECT_EQ(dialog.txtText->Text(), "Long default name");  // shown in full
        // All 17 characters are selected, so typing replaces the default. The limit of 5 holds for
        // typing only: "abcdefg" stops at "abcde", though the longer default was shown whole.
        EXPECT_EQ(dialog.txtText->SelLength(), 17);
        Type(*dialog.txtText, "abcdefg");
        EXPECT_EQ(dialog.txtText->Text(), "abcde");
        dialog.cmdCancel->Press();
    });
    EXPECT_EQ(shell::AskText("New name", "Long default name", 5), std::nullopt);
    EXPECT_FALSE(frmGetStr::IsLoaded());

    WhenShown<frmGetStr>([](frmGetStr& dialog) {
        Type(*dialog.txtText, "Vega");
        Key(*dialog.txtText, Qt::Key_Return);
    });
    EXPECT_EQ(shell::AskText("New name", "Long default name", 5), std::optional<std::string>("Vega"));
    EXPECT_FALSE(frmGetStr::IsLoaded());

    // A pasted control character is refused: the dialog stays, its text
    // selected, until the text is mended.
    WhenShown<frmGetStr>([](frmGetStr& dialog) {
        // Set directly, as a paste would, so the tab gets past the keyboard. Return then selects
        // all five characters, the tab included, and the next typing replaces them.
        dialog.txtText->SetText(QStringLiteral("Ve\tga"));
        Key(*dialog.txtText, Qt::Key_Return);
        EXPECT_TRUE(frmGetStr::IsLoaded() && dialog.isVisible());
        EXPECT_EQ(dialog.txtText->SelLength(), 5);
        Type(*dialog.txtText, "Vega");
        Key(*dialog.txtText, Qt::Key_Return);
    });
    EXPECT_EQ(shell::AskText("New name", "Long default name", 5), std::optional<std::string>("Vega"));

    // The close box answers nothing: the prompt never comes back as the text typed.
    WhenShown<frmGetStr>([](frmGetStr& dialog) { dialog.close(); });
    EXPECT_EQ(shell::AskText("New name", "Long default name", 5), std::nullopt);
    EXPECT_FALSE(frmGetStr::IsLoaded());
}

// What the player typed into a question's box stands while another
// program's window is active, and Enter answers with it: the box is filled
// as the dialog opens, not each time it becomes active again.
TEST_F(DialogWindows, TheTypedAnswerStandsWhileAnotherProgramIsActive) {
    test::OtherProgramWindow other;
    // Types over the selected text, takes the activation away and back, and answers with Return. A
    // box filled again on activation would lose the typed text, and one that lost the focus would
    // miss what is typed next.
    const auto typeSwitchAndEnter = [&other](QWidget& dialog, QLineEdit& box, const char* typed) {
        box.selectAll();
        for (const char* c = typed; *c; ++c) test::TypeChar(dialog, *c);
        ASSERT_TRUE(test::SwitchActivationAwayAndBack(dialog, other.window()));
        EXPECT_EQ(box.text().toStdString(), typed);
        EXPECT_EQ(QApplication::focusWidget(), &box) << "the box keeps the focus";
        test::PressKey(dialog, Qt::Key_Return);
    };
    // The second round meets a dialog that is already loaded, so it shows that the box is filled
    // at each opening and not just at loading.
    for (int round = 0; round < 2; ++round) {  // the number dialog stays loaded between questions
        SCOPED_TRACE(round);
        WhenShown<frmGetInt>([&](frmGetInt& dialog) { typeSwitchAndEnter(dialog, *dialog.number, "12"); });
        EXPECT_EQ(shell::AskNumber("Tow which ship?"), std::optional<std::int16_t>(12));
    }
    WhenShown<frmGetStr>([&](frmGetStr& dialog) { typeSwitchAndEnter(dialog, *dialog.txtText, "RENAMED"); });
    EXPECT_EQ(shell::AskText("New name", "Old name", 20), std::optional<std::string>("RENAMED"));
}

TEST_F(DialogWindows, NewPasswordIsMaskedConfirmedAndStored) {
    test::TempDir dir;
    CurrentSession().gameFolder = dir.path();
    CurrentSession().race = 4;
    // The password goes into the file of the session's race, here 4. The bytes kept in `before`
    // show later that a failed confirmation writes nothing.
    test::WriteFile(dir / "GEN4.DAT", Bytes(kGenRecordSize, 0));
    const Bytes before = test::ReadFile(dir / "GEN4.DAT");

    WhenShown<frmNewPass>([&](frmNewPass& dialog) {
        EXPECT_EQ(dialog.Caption(), "New Password");
        EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog.lblPassword->Caption(), "Enter New Password");
        Type(*dialog.txtPassword, "Abc");
        // Return does the work of the OK button: the first entry is taken, the box is emptied and
        // the label asks for the same password again.
        Key(*dialog.txtPassword, Qt::Key_Return);
        EXPECT_EQ(dialog.lblPassword->Caption(), "Confirm NEW Password");
        EXPECT_TRUE(dialog.txtPassword->Text().isEmpty());
        Type(*dialog.txtPassword, "abc");  // differs in case only
        dialog.cmdOK->Press();
        // A mismatch goes back to the first entry, not to a second try at confirming, so the
        // password has to be typed twice more.
        EXPECT_EQ(dialog.Step(), 1);
        EXPECT_EQ(dialog.lblPassword->Caption(), "Enter New Password");
        EXPECT_EQ(test::ReadFile(dir / "GEN4.DAT"), before);
        // The first pass enters the password, the second confirms it, which writes the file and
        // closes the dialog.
        for (int i = 0; i < 2; ++i) {
            Type(*dialog.txtPassword, "Abc");
            dialog.cmdOK->Press();
        }
    });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Changed);
    EXPECT_FALSE(frmNewPass::Default().isVisible());
    GenRecord gen = DecodeGen(test::ReadFile(dir / "GEN4.DAT"));
    EXPECT_EQ(gen.NewPasswordFlag, 13);
    EXPECT_EQ(gen.NewPassword, StoredPasswordForm("Abc"));

    WhenShown<frmNewPass>([](frmNewPass& dialog) { dialog.cmdNoPassword->Press(); });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Removed);
    // Removing a password stores the word NOPASSWORD in the same stored form as a real one; the
    // field is not blanked.
    EXPECT_EQ(DecodeGen(test::ReadFile(dir / "GEN4.DAT")).NewPassword, StoredPasswordForm("NOPASSWORD"));
    // Taken after the removal, so the comparison below shows that Cancel leaves the whole file as
    // it was, byte for byte.
    const Bytes stored = test::ReadFile(dir / "GEN4.DAT");
    WhenShown<frmNewPass>([](frmNewPass& dialog) { dialog.cmdCancel->Press(); });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Unchanged);
    EXPECT_EQ(test::ReadFile(dir / "GEN4.DAT"), stored);
    WhenShown<frmNewPass>([](frmNewPass& dialog) { dialog.close(); });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Unchanged) << "closed: the password stays";
    CurrentSession() = Session{};
}

// The race list without the race load: buttons, colours, keys of disabled
// races, and the way back when no race is unpacked.
// Escape closes the dialogs that give it no meaning of their own, as their
// close box would; Return presses the button that has the focus.
TEST_F(DialogWindows, EscapeClosesAndReturnPressesTheFocusedButton) {
    test::TempDir dir;
    CurrentSession().gameFolder = dir.path();
    CurrentSession().race = 4;
    // The removal further down writes to this file, so it has to exist although the Escape case
    // changes nothing.
    test::WriteFile(dir / "GEN4.DAT", Bytes(kGenRecordSize, 0));

    WhenShown<frmNewPass>([](frmNewPass& dialog) { Key(*dialog.txtPassword, Qt::Key_Escape); });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Unchanged);
    // Either way of closing will do, hidden or unloaded. IsLoaded is asked first so that Default
    // is called only for a loaded dialog.
    EXPECT_FALSE(frmNewPass::IsLoaded() && frmNewPass::Default().isVisible());

    WhenShown<frmWarning>([](frmWarning& dialog) {
        // With no control focused the key goes to the dialog itself, so Escape is tried in both
        // situations.
        QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        Key(*focus, Qt::Key_Escape);
    });
    shell::ShowWarningWindow("Careful!");
    EXPECT_FALSE(frmWarning::IsLoaded());

    // The palette does not block its caller, so it is driven directly after the call, with no step
    // armed beforehand.
    shell::ShowColourPalette(shell::PaletteFor::MapOptions);
    ASSERT_TRUE(frmColor::IsLoaded());
    frmColor& palette = frmColor::Default();
    Key(palette.focusWidget() ? *palette.focusWidget() : static_cast<QWidget&>(palette), Qt::Key_Escape);
    EXPECT_FALSE(frmColor::IsLoaded() && frmColor::Default().isVisible());

    // Return on the focused Cancel cancels; on the focused "no password" button it removes.
    WhenShown<frmNewPass>([](frmNewPass& dialog) {
        dialog.cmdCancel->setFocus();
        Key(*dialog.cmdCancel, Qt::Key_Return);
    });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Unchanged);
    // The same key on another button gives another answer, which shows that Return follows the
    // focus and not one fixed default button.
    WhenShown<frmNewPass>([](frmNewPass& dialog) {
        dialog.cmdNoPassword->setFocus();
        Key(*dialog.cmdNoPassword, Qt::Key_Return);
    });
    EXPECT_EQ(shell::AskNewPassword(), shell::PasswordChange::Removed);
    WhenShown<frmWarning>([](frmWarning& dialog) {
        dialog.cmdClose->setFocus();
        Key(*dialog.cmdClose, Qt::Key_Return);
    });
    shell::ShowWarningWindow("Careful!");
    EXPECT_FALSE(frmWarning::IsLoaded());
}

TEST(RaceListWindow, ButtonsOfUnpackedRacesAndTheWayBackWhenThereIsNone) {
    test::TempDir dir;
    // This test has no fixture to reset the state, so it starts from an empty session and slot and
    // empties the session again at the end.
    CurrentSession() = Session{};
    CurrentSlotRecord() = GameSlotRecord{};
    CurrentSession().programFolder = dir.path();
    CurrentSession().currentSlot = 1;
    const fs::path work = dir.makeDir("KRWORK1");
    CurrentSession().gameFolder = work;
    // Races 2 and 5 get the flag before the window shows, since the flags decide which buttons are
    // enabled.
    WriteUnpackedFlag(work, 2, 1);
    WriteUnpackedFlag(work, 5, 1);
    test::EndProgramRecorder ends;
    test::ScriptedMsgBox boxes({});

    frmRacePick& races = frmRacePick::Default();
    races.Show();
    ProcessEvents();
    EXPECT_EQ(races.Caption(), "Quorvane 3.5");
    EXPECT_TRUE(races.lblRaceOrm->Caption().startsWith("Quorvane 3.5\r"));
    for (int race = 1; race <= 11; ++race) {
        const bool unpacked = race == 2 || race == 5;
        EXPECT_EQ(races.cmdRace(race).isEnabled(), unpacked) << race;
        EXPECT_EQ(races.lblRace(race).palette().color(QPalette::WindowText),
                  platform::ConsoleColor(unpacked ? 10 : 12));
    }
    // Asked relative to the window, so the answer is about the button's own hidden state and does
    // not depend on the window being on screen.
    EXPECT_FALSE(races.cmdUnpack->isVisibleTo(&races));
    EXPECT_FALSE(races.cmdLoadRaces->isVisibleTo(&races));
    // The focus sits on Exit, so no race button has it while the keys arrive. Race 3 is not
    // unpacked, and none of the keys may change the session's race from 0.
    races.cmdExit->setFocus();
    for (char key : {'3', 'a', 'b', '0', '-'}) test::TypeChar(races, key);
    ProcessEvents();
    EXPECT_EQ(CurrentSession().race, 0);

    // No race unpacked any more (an unpack that removed them all): the
    // player is told and is back at the game list; the program goes on.
    fs::remove(work / "INIT.TMP");
    // The button is hidden but can still be pressed from code, which starts the load without a
    // player's click.
    races.cmdLoadRaces->Press();
    ASSERT_TRUE(test::WaitFor([&] { return !boxes.requests().empty(); }));
    EXPECT_EQ(boxes.requests()[0].prompt, "NO PLAYER DATA FILES FOUND\ryou must UNPACK your .RST file");
    EXPECT_FALSE(races.isVisible());
    EXPECT_TRUE(frmGLIST::IsLoaded() && frmGLIST::Default().isVisible());
    // The recorder notes each request to end the program instead of carrying it out. None may come
    // here, because running out of races only leads back to the game list.
    EXPECT_TRUE(ends.codes().empty());

    frmGLIST::UnloadDefault();
    frmRacePick::UnloadDefault();
    ProcessEvents();
    CurrentSession() = Session{};
}

// The race list's close box leaves the program the way Exit does.
TEST(RaceListWindow, TheCloseBoxLeavesLikeExit) {
    test::TempDir dir;
    CurrentSession() = Session{};
    CurrentSession().programFolder = dir.path();
    CurrentSession().currentSlot = 1;
    CurrentSession().gameFolder = dir.makeDir("KRWORK1");
    WriteUnpackedFlag(CurrentSession().gameFolder, 2, 1);
    // The stage is shared by the whole program, so it is set to 0 before and after; a value left
    // by another test could change how this exit runs.
    Shell().ExitSequenceStage = 0;
    test::EndProgramRecorder ends;
    test::ScriptedMsgBox boxes({});

    frmRacePick& races = frmRacePick::Default();
    races.Show();
    ProcessEvents();
    // Closing does not end the program at once: the race list is unloaded and the farewell window
    // comes up, whose button ends it.
    races.close();
    ProcessEvents();
    EXPECT_FALSE(frmRacePick::IsLoaded());
    ASSERT_TRUE(frmBye::IsLoaded());
    frmBye::Default().cmdBye->Press();
    // Exactly one request to end, with code 0, so the close box and the farewell button do not
    // both send one.
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
    frmBye::UnloadDefault();
    ProcessEvents();
    Shell().ExitSequenceStage = 0;
    CurrentSession() = Session{};
}

}  // namespace
}  // namespace vk

#include "shell/ui/frmRace.h"
#include "shell/ui/race_load_view.h"
#include "ships/ui/frmShip.h"

namespace vk {
namespace {

// Calls the view's steps in the order of a load, from hiding the list to reporting a failure, and
// looks at the windows after them.
TEST(RaceLoadWindows, TheLoadHidesTheRaceListShowsTheRaceWindowAndReportsFailures) {
    test::ScriptedMsgBox boxes({});
    test::TempDir dir;
    CurrentSession().gameFolder = dir.path();
    WriteUnpackedFlag(dir.path(), 1, 1);
    const auto view = MakeWindowRaceLoadView();
    frmRacePick::Default().Show();
    // Loads the ship screen without showing it, so that there is a window to take the background
    // colour below.
    frmShip::Default();
    view->hideRaceList();
    EXPECT_FALSE(frmRacePick::Default().isVisible());
    view->showRaceWindow();
    view->showRaceSummary();
    // The three values stand for planet, ship and base in that order; the false in the middle
    // shows that none are swapped.
    view->enableScreenButtons(true, false, true);
    view->focusRaceWindow();
    EXPECT_TRUE(frmRace::Default().isVisible());
    EXPECT_TRUE(frmRace::Default().cmdPlanet->isEnabled());
    EXPECT_FALSE(frmRace::Default().cmdShip->isEnabled());
    EXPECT_TRUE(frmRace::Default().cmdBase->isEnabled());
    // The colour holds blue in its high byte and red in its low one: 0x00FF0000 has FF in bits 16
    // to 23 and so becomes QColor(0, 0, 255).
    view->setScreenBackColour(0x00FF0000);
    EXPECT_EQ(frmShip::Default().palette().color(QPalette::Window), QColor(0, 0, 255));
    view->showLoadFailure("Error: LoadNewRace error");
    // The failure is told once, in a critical box, with the text passed on unchanged.
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].prompt, "Error: LoadNewRace error");
    EXPECT_EQ(boxes.requests()[0].icon, platform::MsgIcon::Critical);
    frmShip::UnloadDefault();
    frmRace::UnloadDefault();
    frmRacePick::UnloadDefault();
    ProcessEvents();
    // Neither hiding the race list nor reporting the failure opens the game list; that way back
    // belongs to the case with no race unpacked.
    EXPECT_FALSE(frmGLIST::IsLoaded());
    CurrentSession() = Session{};
}

}  // namespace
}  // namespace vk
