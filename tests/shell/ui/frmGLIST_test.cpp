/*
 * Drives the game list window on temporary folders and checks what a press or key leaves on the
 * screen, in the session and on disk. The fixture makes the program, result and turn folders. A
 * test then fills them, opens the window, chooses a slot and goes on to unpack, clear, play or
 * leave. Files normally have to be in place before the slot is chosen, because choosing it scans
 * the folders; a later change needs Scan. Dialogs and warnings that would wait for the player are
 * answered by scripted message boxes or by timers set up beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

#include "platform/console_colors.h"
#include "platform/form.h"
#include "platform/main_loop_queue.h"
#include "shell/processes.h"
#include "shell/program_version.h"
#include "shell/ui/exit_sequence.h"
#include "shell/ui/frmBye.h"
#include "shell/shell_state.h"
#include "shell/ui/frmFPath.h"
#include "shell/ui/frmGLIST.h"
#include "shell/ui/frmRacePick.h"
#include "shell/ui/frmWarning.h"
#include "shell/ui/shell_ops.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/session.h"
#include "support/result_writer.h"
#include "support/gen_file.h"
#include "support/run_recorder.h"
#include "support/temp_dir.h"
#include "support/ui/program_state.h"
#include "support/ui/window_helpers.h"
#include "turns/snooker.h"
#include "turns/ui/frmUnpack.h"

namespace vk {
namespace {

namespace fs = std::filesystem;
using platform::MsgAnswer;
using test::ProcessEvents;
using test::WaitFor;

// Ten characters of date followed directly by eight of time, with no blank between. A warning
// further down shows the same stamp split as "04-01-2001 18:30:00".
constexpr const char* kStamp = "04-01-200118:30:00";

// Sends one key to the window's control that has the focus.
void TypeKey(frmGLIST& form, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Events run before the helper returns, so whatever the key has queued is done when the caller
    // checks the result.
    test::TypeKey(form, static_cast<Qt::Key>(key), text, modifiers);
    ProcessEvents();
}

// Acts on the folder dialog once it shows (it is modal).
void WhenFolderDialogShows(std::function<void(frmFPath&)> act) {
    // The press that opens the dialog does not come back until the dialog closes, so the action
    // has to be set up before it. The timer keeps ticking inside the dialog's own event loop and
    // acts from there.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (!frmFPath::IsLoaded() || !frmFPath::Default().isVisible()) return;
        // The timer stops before the action runs: the action presses a button and may let events
        // run, and another tick would then act a second time. It is deleted later and not here,
        // because this function belongs to the timer's own connection and is still running.
        timer->stop();
        timer->deleteLater();
        act(frmFPath::Default());
    });
    timer->start(10);
}

// The tests tell the chosen slot by this colour: console colour 10 on its button, 7 on a button
// that was left.
QColor BackColour(const QWidget& w) { return w.palette().color(QPalette::Button); }

// Gives every test its own folders and a fresh program state. Tests that loop over cases reset the
// state again and point the session at another program folder in each round.
class GameListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::ResetProgramState();
        CurrentSession().programFolder = dir.makeDir("program");
    }
    void TearDown() override {
        // The windows go while the session still names the program folder, since leaving the game
        // list saves its current slot there. The session is cleared last.
        frmFPath::UnloadDefault();
        frmRacePick::UnloadDefault();
        frmUnpack::UnloadDefault();
        frmGLIST::UnloadDefault();
        ProcessEvents();
        CurrentSession() = Session{};
    }
    frmGLIST& open() {
        frmGLIST& form = frmGLIST::Default();
        form.Show();
        ProcessEvents();
        // With the focus on a button, a typed digit chooses a slot. In a name box it would become
        // part of the name.
        form.cmdExit->setFocus();
        return form;
    }
    // Read from the session at each call, so that prepareSlot1 and the checks follow a test that
    // has moved to another program folder.
    fs::path program() const { return CurrentSession().programFolder; }
    // Slot 1 set to the result and turn folders, race 3 played.
    void prepareSlot1() {
        // The record is read, changed and written back, so the fields not set here keep their
        // values. Call this before the slot is chosen in the window.
        GameSlotRecord record = ReadSlotRecord(program(), 1);
        record.ResultFolder = PadText(results.string(), 80);
        record.TurnFolder = PadText(turns.string(), 80);
        // The array counts from 0 and races from 1, so race 3 is entry 2.
        record.RacePlayed[2] = kRacePlayed;
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(WriteSlotRecord(program(), 1, record));
    }

    test::TempDir dir;
    // Both folders are made inside dir while the fixture is being built, so dir has to be declared
    // before them. For the same reason recorder stands before the two references into it.
    fs::path results = dir.makeDir("results"), turns = dir.makeDir("turns");
    test::RunRecorder recorder;
    std::vector<std::string>& warnings = recorder.warnings;
    std::vector<ProgramRun>& runs = recorder.runs;
};

TEST_F(GameListWindow, AFreshFolderShowsEightSlotsAndChoosingOneSavesTheOneLeft) {
    // No answers are scripted because no question is expected; the check for empty requests at the
    // end proves it.
    test::ScriptedMsgBox boxes({});
    // Collects the exit codes, so a test can check both that the program has not ended yet and
    // with which code it ends.
    test::EndProgramRecorder ends;
    frmGLIST& form = open();
    EXPECT_EQ(form.Caption(), QStringLiteral("Game List  V%1.%2.%3").arg(kProgramVersion.major).arg(kProgramVersion.minor).arg(kProgramVersion.revision));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(fs::is_directory(program() / ("KRWORK" + std::to_string(n))));
        EXPECT_EQ(form.txtGame(n).Text(), QStringLiteral("Game  %1").arg(n));
        EXPECT_EQ(form.cmdGame(n).Caption(), QStringLiteral("Game %1").arg(n));
    }
    EXPECT_EQ(form.cmdUnpack->Caption(), "&UNPACK   RST(s)");
    EXPECT_EQ(test::ReadFile(program() / "GAMESTAT.DAT").size(), 1648u);
    for (QWidget* w : std::initializer_list<QWidget*>{form.cmdRST, form.cmdTRN, form.lblRSTPath, form.lblTRNPath,
                                                       form.panRace, form.cmdPlay, form.cmdDel, form.ledUnpack}) {
        EXPECT_FALSE(w->isVisibleTo(&form)) << w->objectName().toStdString();
    }
    // "u" and "e" do nothing while Play is hidden.
    TypeKey(form, Qt::Key_U, "u");
    TypeKey(form, Qt::Key_E, "e");
    EXPECT_TRUE(frmGLIST::IsLoaded());
    EXPECT_TRUE(ends.codes().empty());

    form.cmdGame(5).Press();
    EXPECT_EQ(BackColour(form.cmdGame(5)), platform::ConsoleColor(10));
    EXPECT_TRUE(form.panRace->isVisibleTo(&form));
    EXPECT_TRUE(form.cmdDel->isVisibleTo(&form));
    EXPECT_EQ(form.lblStatus->Caption(), "Nothing usable found");
    // Both edits exist just in the window at first. Choosing slot 3 below leaves slot 5, and that
    // is what writes them to the table.
    form.txtGame(5).SetText("Nebula");
    form.chkPlayer(3).SetValue(1);

    TypeKey(form, Qt::Key_3, "3");
    EXPECT_EQ(CurrentSession().currentSlot, 3);
    EXPECT_EQ(BackColour(form.cmdGame(5)), platform::ConsoleColor(7));
    EXPECT_EQ(BackColour(form.cmdGame(3)), platform::ConsoleColor(10));
    const GameSlotRecord saved = ReadSlotRecord(program(), 5);
    EXPECT_EQ(saved.GameName, PadText("Nebula", 20));
    // plays takes the race number itself, counted from 1, unlike an index into RacePlayed.
    EXPECT_TRUE(saved.plays(3));
    EXPECT_EQ(test::ReadFile(program() / "GAMESTAT.DAT").size(), 1651u);
    EXPECT_EQ(form.chkPlayer(3).Value(), 0);  // slot 3's own ticks

    for (const int slot : {8, 1, 4}) {  // Alt with a digit: both ends of the row
        // Qt's digit keys are consecutive, so Qt::Key_0 + 8 is Qt::Key_8. The loop ends on slot 4,
        // which the next steps edit.
        TypeKey(form, Qt::Key_0 + slot, "", Qt::AltModifier);
        EXPECT_EQ(CurrentSession().currentSlot, slot);
    }
    // Digits typed into a name belong to the name.
    form.txtGame(4).setFocus();
    TypeKey(form, Qt::Key_7, "7");
    EXPECT_EQ(CurrentSession().currentSlot, 4);
    EXPECT_TRUE(boxes.requests().empty());

    // Exit: the game list goes (saving the slot), the goodbye window ends the program.
    form.cmdExit->Press();
    ProcessEvents();
    EXPECT_FALSE(frmGLIST::IsLoaded());
    ASSERT_TRUE(frmBye::IsLoaded() && frmBye::Default().isVisible());
    EXPECT_EQ(frmBye::Default().Tag, "Done");
    // The goodbye window waits for its button: no exit code may be there before Close is pressed.
    EXPECT_TRUE(ends.codes().empty());
    frmBye::Default().cmdBye->Press();
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
    // The fixture's TearDown does not unload the goodbye window, so a test that brings it up takes
    // it down itself.
    frmBye::UnloadDefault();
    // Read from disk after the window has gone, which shows that leaving saved the 7 typed into
    // the name.
    EXPECT_TRUE(ReadSlotRecord(program(), 4).GameName.find('7') != std::string::npos);
}

// Every way of choosing a slot chooses it once: Alt with the digit (sent with
// the digit's character, as the system sends it) leaves the slot table as
// the plain digit and the slot's button leave it.
TEST_F(GameListWindow, AltWithADigitChoosesTheSlotOnce) {
    test::ScriptedMsgBox boxes({});
    struct Way {
        const char* name;
        std::function<void(frmGLIST&)> choose;
    };
    // The button comes first because its table is the one the two key ways are compared with.
    const Way ways[] = {
        {"button", [](frmGLIST& form) { form.cmdGame(5).Press(); }},
        {"digit", [](frmGLIST& form) { test::TypeChar(form, '5'); }},
        {"Alt+digit", [](frmGLIST& form) { test::PressKey(form, Qt::Key_5, Qt::AltModifier); }},
    };
    std::optional<Bytes> byButton;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        test::ResetProgramState();  // a fresh start: no slot chosen yet
        // Each way starts on a folder of its own, so no table written by an earlier round can hide
        // a difference.
        CurrentSession().programFolder = dir.makeDir(std::string("program-") + way.name);
        frmGLIST& form = open();
        way.choose(form);
        ProcessEvents();
        EXPECT_EQ(CurrentSession().currentSlot, 5);
        const Bytes table = test::ReadFile(program() / "GAMESTAT.DAT");
        // In the test before, the table had 1651 bytes once a chosen slot had been left and saved.
        // The size of a fresh table shows that no such save took place here, as a second choice
        // could have caused.
        EXPECT_EQ(table.size(), 1648u);
        // The first round fills the reference and compares it with itself; the real comparison is
        // in the second and third rounds.
        if (!byButton) byButton = table;
        EXPECT_EQ(table, *byButton);
        frmGLIST::UnloadDefault();
        ProcessEvents();
    }
    EXPECT_TRUE(boxes.requests().empty());
}

// At log-out the game list is left as its Exit leaves it: the name typed
// into the current slot and the race ticked are kept.
TEST_F(GameListWindow, ATerminationSignalKeepsTheSlotBeingEdited) {
    test::EndProgramRecorder ends;
    frmGLIST& form = open();
    form.cmdGame(4).Press();
    form.txtGame(4).setFocus();
    TypeKey(form, Qt::Key_7, "7");
    form.chkPlayer(3).setFocus();
    // The space bar ticks the focused box as the player would, and moving the focus there first
    // takes it out of the name box with the 7 still unsaved.
    TypeKey(form, Qt::Key_Space, " ");
    // Without the tick in the window, the check on the saved record would say nothing about the
    // saving.
    ASSERT_EQ(form.chkPlayer(3).Value(), 1);

    EndOnTerminationSignal();

    // The code is there without a press on the goodbye window: a termination signal does not wait
    // for its button.
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
    const GameSlotRecord saved = ReadSlotRecord(program(), 4);
    EXPECT_NE(saved.GameName.find('7'), std::string::npos) << saved.GameName;
    EXPECT_TRUE(saved.plays(3));
}

// The close box leaves the program the way Exit does; the process is never
// left running without a window.
TEST_F(GameListWindow, TheCloseBoxLeavesLikeExit) {
    test::EndProgramRecorder ends;
    frmGLIST& form = open();
    form.cmdGame(2).Press();
    // Goes through the window's close event and not through cmdExit, yet has to end in the same
    // goodbye window.
    form.close();
    ProcessEvents();
    EXPECT_FALSE(frmGLIST::IsLoaded());
    ASSERT_TRUE(frmBye::IsLoaded() && frmBye::Default().isVisible());
    EXPECT_EQ(frmBye::Default().Tag, "Done");
    frmBye::Default().cmdBye->Press();
    EXPECT_EQ(ends.codes(), std::vector<int>{0});
    frmBye::UnloadDefault();
}

TEST_F(GameListWindow, FolderDialogChoosesTheFoldersAndCancelKeepsThem) {
    test::ScriptedMsgBox boxes({});
    // The name is in small letters on purpose: the dialog has to list it, and the scan has to take
    // it as race 3's result.
    test::WriteFile(results / "player3.rst", test::BuildResult(test::ResultSpec{}).bytes);
    test::WriteFile(results / "PLAYER3.TRN", "t");
    frmGLIST& form = open();
    form.cmdGame(1).Press();
    form.chkPlayer(3).SetValue(1);

    // The dialog reports 1 for the result folder and 0 for the turn folder, so -1 means that it
    // has not been acted on yet.
    int mode = -1;
    QStringList listed;
    bool rstLabel = false, trnLabel = false;
    // The values are copied out while the dialog is up, because OK unloads it. The function holds
    // references to the locals above, so the test has to wait until it has run.
    WhenFolderDialogShows([&](frmFPath& dialog) {
        mode = dialog.Mode();
        dialog.Dir1->SetPath(QString::fromStdString(results.string()));
        for (int i = 0; i < dialog.lstFiles->ListCount(); ++i) listed << dialog.lstFiles->List(i);
        rstLabel = dialog.lblRST->isVisibleTo(&dialog);
        trnLabel = dialog.lblTRN->isVisibleTo(&dialog);
        dialog.cmdOK->Press();
    });
    // Alt+R: the result-folder button's access key.
    TypeKey(form, Qt::Key_R, "", Qt::AltModifier);
    ASSERT_TRUE(WaitFor([&] { return mode != -1 && !frmFPath::IsLoaded(); }));
    ProcessEvents();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(listed, QStringList{"player3.rst"});
    EXPECT_TRUE(rstLabel);
    EXPECT_TRUE(trnLabel);
    EXPECT_EQ(form.lblRSTPath->Caption().toStdString(), PadText(results.string(), 80));
    EXPECT_EQ(form.lblStatus->Caption(), "RST File(s) Found");
    EXPECT_TRUE(form.ledUnpack->isVisibleTo(&form));
    EXPECT_EQ(form.lblDate->Caption(), "03-17-1999");
    EXPECT_EQ(form.lblTime->Caption(), "14:05:59");
    EXPECT_EQ(Shell().Dialog.DialogNumber, 0);

    // Mode is still 1 from the first dialog, so the 0 checked below proves that this second action
    // ran.
    WhenFolderDialogShows([&](frmFPath& dialog) {
        mode = dialog.Mode();
        dialog.cmdCancel->Press();
    });
    form.cmdTRN->Press();
    EXPECT_EQ(mode, 0);
    // Cancel leaves the turn folder as it was. None had been chosen, so the label still holds the
    // empty field, 80 blanks.
    EXPECT_EQ(form.lblTRNPath->Caption().toStdString(), std::string(80, ' '));

    // Match takes the result folder over as the turn folder.
    form.cmdMatch->Press();
    EXPECT_EQ(form.lblTRNPath->Caption(), form.lblRSTPath->Caption());
    EXPECT_TRUE(boxes.requests().empty());
}

// A folder named with letters outside the single-byte code page is stored as
// the file system's own bytes: the scan finds the results in it. A folder
// whose name the slot could not give back (a blank at its end) is refused
// with a message, and the slot keeps the folder it had.
TEST_F(GameListWindow, AFolderNamedOutsideTheCodePageIsFoundAgain) {
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the b
    // and e of "ber" would be read as part of \x9C.
    const fs::path umlaut = dir.makeDir("\xC3\x9C" "ber Ergebnisse");  // "Über Ergebnisse"
    test::WriteFile(umlaut / "PLAYER3.RST", test::BuildResult(test::ResultSpec{}).bytes);
    frmGLIST& form = open();
    form.cmdGame(1).Press();
    form.chkPlayer(3).SetValue(1);
    const auto choose = [&](const fs::path& folder) {
        bool done = false;
        WhenFolderDialogShows([&](frmFPath& dialog) {
            dialog.Dir1->SetPath(QString::fromStdString(folder.string()));
            dialog.cmdOK->Press();
            done = true;
        });
        form.cmdRST->Press();
        // Waits for the flag as well as the unload: before the dialog has come up it is not loaded
        // either, and that alone would pass at once.
        ASSERT_TRUE(WaitFor([&] { return done && !frmFPath::IsLoaded(); }));
        ProcessEvents();
    };
    {
        // The inner block ends this message box before the next one is set up, so the count of
        // requests below starts at none.
        test::ScriptedMsgBox boxes({});
        choose(umlaut);
        EXPECT_TRUE(boxes.requests().empty());
    }
    EXPECT_EQ(Trim(CurrentSlotRecord().ResultFolder), umlaut.string());  // its UTF-8 bytes
    EXPECT_EQ(form.lblRSTPath->Caption().trimmed(), QString::fromUtf8(umlaut.string().c_str()));
    EXPECT_EQ(form.lblStatus->Caption(), "RST File(s) Found");
    EXPECT_TRUE(form.ledUnpack->isVisibleTo(&form));

    // A slot stores its folder padded with blanks and trims it when reading. "results " would come
    // back as "results", which is another folder that exists here, so the choice has to be
    // refused.
    const fs::path blankEnd = dir.makeDir("results ");
    test::ScriptedMsgBox boxes({});
    choose(blankEnd);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_TRUE(boxes.requests()[0].prompt.contains(QStringLiteral("ends with a blank")));
    EXPECT_EQ(Trim(CurrentSlotRecord().ResultFolder), umlaut.string());
    // The refusal leaves the earlier scan's finding standing as well as the folder.
    EXPECT_EQ(form.lblStatus->Caption(), "RST File(s) Found");
}

TEST_F(GameListWindow, ClearAsksAndKeepsBatchFilesThenPlayOpensTheRaceList) {
    prepareSlot1();
    const fs::path work = program() / "KRWORK1";
    fs::create_directories(work);
    test::WriteFile(work / "UNPROC1.BAT", "echo");
    test::WriteFile(work / "ABC", "x");
    // Race 3 is ticked in the slot and has its data file in the working folder, which is what
    // makes Play appear below without a result to unpack.
    test::WriteGenFile(work, 3, kStamp, 10);
    frmGLIST& form = open();
    form.cmdGame(1).Press();
    EXPECT_TRUE(form.cmdPlay->isVisibleTo(&form));
    EXPECT_EQ(form.lblStatus->Caption(), "No new RST file(s) found");

    {
        // After No there is the one question and nothing is deleted.
        test::ScriptedMsgBox boxes({MsgAnswer::No});
        form.cmdDel->Press();
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].prompt,
                  "Are you sure that you want to clear game slot 1\r ( All auto task commands and notes will be lost )");
        EXPECT_EQ(boxes.requests()[0].title, "Clear Slot");
        EXPECT_EQ(boxes.requests()[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_TRUE(fs::exists(work / "ABC"));
    }
    {
        // Two answers are needed: Yes to the question, then Ok to the notice that the batch file
        // was kept.
        test::ScriptedMsgBox boxes({MsgAnswer::Yes, MsgAnswer::Ok});
        form.cmdDel->Press();
        ASSERT_EQ(boxes.requests().size(), 2u);
        EXPECT_EQ(boxes.requests()[1].prompt,
                  "*.BAT, *.EXE, *.PIF and/or *.INI files found in slot  1\rThese files were not deleted.\r"
                  "All game data has been deleted.");
        EXPECT_EQ(boxes.requests()[1].title, "BAT, EXE, PIF, INI files saved");
        EXPECT_EQ(boxes.requests()[1].icon, platform::MsgIcon::Information);
    }
    EXPECT_FALSE(fs::exists(work / "ABC"));
    EXPECT_FALSE(fs::exists(GenFilePath(work, 3)));
    EXPECT_TRUE(fs::exists(work / "UNPROC1.BAT"));
    EXPECT_FALSE(form.cmdPlay->isVisibleTo(&form));

    // Play: the slot's own picture folder, its authenticity entry, the race list.
    test::WriteGenFile(work, 3, kStamp, 10);
    WriteUnpackedFlag(work, 3, 1);
    // Slot 1 looks for its pictures in bmp1 under the program folder; the check on pictureFolder
    // below depends on it.
    fs::create_directories(program() / "bmp1");
    SnookerValueSet values{};
    // The entry is made under the stamp of race 3's data file. The values it hands out are kept,
    // because Play has to bring the same ones into the session.
    ASSERT_EQ(AddSnookerEntry(program(), kStamp, CurrentClockText(), ProgramRandomUnit, values), SnookerAdd::Added);
    // The files were put back while the window was open, and Play is hidden since the clear. Scan
    // makes the window look at the folder again.
    form.cmdScan->Press();
    // The name and the tick for race 5 are set after the scan and saved by nothing before Play, so
    // finding them on disk proves that Play wrote the slot.
    form.txtGame(1).SetText("Nova Game");
    form.chkPlayer(5).SetValue(1);
    TypeKey(form, Qt::Key_P, "p");
    // Play writes the slot: its name, tick boxes and folders, and Make turn takes that name.
    const GameSlotRecord stored = ReadSlotRecord(program(), 1);
    EXPECT_EQ(stored.GameName, PadText("Nova Game", kSlotNameLength));
    // Entry 2 is race 3, ticked by prepareSlot1; entry 4 is race 5, ticked in the window just now.
    EXPECT_EQ(stored.RacePlayed[2], kRacePlayed);
    EXPECT_EQ(stored.RacePlayed[4], kRacePlayed);
    EXPECT_EQ(stored.ResultFolder, PadText(results.string(), 80));
    EXPECT_EQ(stored.TurnFolder, PadText(turns.string(), 80));
    EXPECT_EQ(CurrentSlotRecord().GameName, stored.GameName);
    EXPECT_EQ(CurrentSession().gameFolder, work);
    EXPECT_EQ(CurrentSession().pictureFolder, program() / "bmp1");
    EXPECT_EQ(SnookerValues(), values);
    EXPECT_TRUE(frmRacePick::IsLoaded() && frmRacePick::Default().isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(GameListWindow, TheRaceListTitleKeepsASparePixelBesideItsWidestLine) {
    frmRacePick& list = frmRacePick::Default();
    list.Show();
    // The label has its final width once the events of showing the window have run.
    test::ProcessEvents();
    const QLabel& title = *list.lblRaceOrm;
    int widest = 0;
    for (const QString& line : title.text().split(QLatin1Char('\n')))
        widest = std::max(widest, title.fontMetrics().horizontalAdvance(line));
    // A title whose widest line measures 200 pixels needs at least 202 inside the label's frame.
    EXPECT_GE(title.contentsRect().width(), widest + 2);
}

TEST_F(GameListWindow, UnpackRunsBetweenTheHooksAndGivesTheWindowBack) {
    test::ScriptedMsgBox boxes({});
    prepareSlot1();
    test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
    spec.player = 3;
    spec.timestamp = kStamp;
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
    // A turn file from the turn before: unpacking a new result for the race has to remove it, as
    // checked below.
    test::WriteFile(turns / "PLAYER3.TRN", "old turn");
    test::WriteFile(program() / "RZPROC.EXE", "echo");
    frmGLIST& form = open();
    form.cmdGame(1).Press();
    EXPECT_EQ(form.lblStatus->Caption(), "RST File(s) Found");
    // A result is waiting but nothing is unpacked yet, so there is nothing to play. After the
    // unpack both findings are reversed.
    EXPECT_FALSE(form.cmdPlay->isVisibleTo(&form));
    form.cmdUnpack->Press();
    // The press returns when the unpack is over. By then the game list has to take input again and
    // the unpack window has to be gone.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(frmUnpack::IsLoaded());
    ASSERT_EQ(runs.size(), 1u);
    // The outside program gets the slot's working folder as its last argument, closed with a
    // slash.
    EXPECT_EQ(runs[0].arguments.back(), (program() / "KRWORK1").string() + "/");
    EXPECT_TRUE(fs::exists(GenFilePath(program() / "KRWORK1", 3)));
    EXPECT_FALSE(fs::exists(turns / "PLAYER3.TRN"));
    EXPECT_EQ(form.lblStatus->Caption(), "No new RST file(s) found");
    EXPECT_TRUE(form.cmdPlay->isVisibleTo(&form));
    EXPECT_TRUE(boxes.requests().empty());
}

// Race 3's result holds an own planet or starbase whose number no planet
// has (its sums right), race 5's is sound: the unpack shows a warning naming
// the record and leaves race 3 as it was, its result in the folder, and race
// 5 is unpacked.
TEST_F(GameListWindow, UnpackRefusesAResultWithAPlanetNumberNoPlanetHasAndUnpacksTheOtherRace) {
    struct Case {
        bool starbase;
        int id;
        const char* named;
    };
    const Case cases[] = {{false, 600, "planet 600"}, {true, 600, "starbase 600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        test::ResetProgramState();
        CurrentSession().programFolder = dir.makeDir(std::string("program of ") + c.named);
        test::ScriptedMsgBox boxes({});
        test::RunRecorder shown;  // the reset took the fixture's hooks away
        prepareSlot1();
        GameSlotRecord record = ReadSlotRecord(program(), 1);
        record.RacePlayed[4] = kRacePlayed;
        ASSERT_TRUE(WriteSlotRecord(program(), 1, record));
        test::ResultSpec bad = test::FullResultSpec(3, 2, 1, 1, 1);
        bad.timestamp = kStamp;
        // The two cases differ just in the list that takes the extra record, so a reference picks
        // the list and the rest is shared.
        auto& records = c.starbase ? bad.starbases : bad.planets;
        records.push_back(c.starbase ? test::StarbaseRecordBytes(c.id) : test::PlanetRecordBytes(c.id));
        // The file is built after the record was added, so its sums cover the record and the
        // number alone is wrong.
        const Bytes badBytes = test::BuildResult(bad).bytes;
        test::WriteFile(results / "PLAYER3.RST", badBytes);
        test::ResultSpec good = test::FullResultSpec(3, 2, 1, 1, 1);
        good.player = 5;
        good.timestamp = kStamp;
        test::WriteFile(results / "PLAYER5.RST", test::BuildResult(good).bytes);

        frmGLIST& form = open();
        form.cmdGame(1).Press();
        ASSERT_EQ(form.lblStatus->Caption(), "RST File(s) Found");
        form.cmdUnpack->Press();

        EXPECT_EQ(shown.warnings.size(), 1u);
        for (const std::string& warning : shown.warnings) {
            // rfind with position 0 looks at the start of the text alone, so a result of 0 means
            // that the warning begins with these words.
            EXPECT_EQ(warning.rfind(std::string("PLAYER3.RST holds ") + c.named + ";", 0), 0u) << warning;
        }
        const fs::path work = program() / "KRWORK1";
        for (const auto& [name, bytes] : test::SnapshotFolder(work)) {
            // Race 3's files carry its number before the dot, as GEN3.DAT does. None may be left
            // behind by the refused result.
            EXPECT_EQ(name.find("3."), std::string::npos) << name;
        }
        // The refused result stays byte for byte as it was, whereas the sound one is gone from the
        // folder once unpacked.
        EXPECT_EQ(test::ReadFile(results / "PLAYER3.RST"), badBytes);
        EXPECT_TRUE(fs::exists(GenFilePath(work, 5)));
        EXPECT_FALSE(fs::exists(results / "PLAYER5.RST"));
        // One flag for each of the eleven races, race n at entry n - 1: the 1 at entry 4 is race
        // 5, and race 3 at entry 2 stays 0.
        EXPECT_EQ(ReadUnpackedFlags(work), (UnpackedFlags{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(form.isEnabled());
        EXPECT_TRUE(form.cmdPlay->isVisibleTo(&form));
        EXPECT_TRUE(boxes.requests().empty());
        frmGLIST::UnloadDefault();
        ProcessEvents();
    }
}

// Every result of a played race that an Unpack leaves in the folder is
// named with why, in one warning: one the unpacker refused, one naming
// another race, a damaged one and one of another turn. The sound result is
// unpacked; an unplayed race's result is not named.
TEST_F(GameListWindow, UnpackNamesEveryResultItLeftInOneWarning) {
    test::ScriptedMsgBox boxes({});
    test::RunRecorder shown;  // the reset took the fixture's hooks away
    prepareSlot1();
    GameSlotRecord record = ReadSlotRecord(program(), 1);
    // Race 3 is already ticked by prepareSlot1. Race 8 is left out on purpose, so that its result
    // must not be named.
    for (const int race : {4, 5, 6, 7}) record.RacePlayed[static_cast<std::size_t>(race - 1)] = kRacePlayed;
    ASSERT_TRUE(WriteSlotRecord(program(), 1, record));
    const auto result = [](int player, const char* stamp) {
        test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
        spec.player = static_cast<std::int16_t>(player);
        spec.timestamp = stamp;
        return spec;
    };
    test::ResultSpec twice = result(3, kStamp);
    // The full result already holds a ship 2, so this one makes the number appear twice.
    twice.ships.push_back(test::ShipRecordBytes(2, 3, "AGAIN"));
    test::WriteFile(results / "PLAYER3.RST", test::BuildResult(twice).bytes);
    // The file is named for race 4, but the result inside is race 6's.
    test::WriteFile(results / "PLAYER4.RST", test::BuildResult(result(6, kStamp)).bytes);
    test::WriteFile(results / "PLAYER5.RST", test::Damaged(test::BuildResult(result(5, kStamp)), test::Damage::PlanetSum));
    test::WriteFile(results / "PLAYER6.RST", test::BuildResult(result(6, kStamp)).bytes);
    // Sound in itself but stamped with another turn than kStamp, which the current results carry.
    test::WriteFile(results / "PLAYER7.RST", test::BuildResult(result(7, "03-17-199914:05:59")).bytes);
    test::WriteFile(results / "PLAYER8.RST", test::BuildResult(result(8, "03-17-199914:05:59")).bytes);

    frmGLIST& form = open();
    form.cmdGame(1).Press();
    form.cmdUnpack->Press();

    // A list with one entry: the four reasons come in one warning, divided by \r and in the order
    // of the races.
    EXPECT_EQ(shown.warnings, std::vector<std::string>{
                                  "PLAYER3.RST holds ship 2 twice. Nothing of it was unpacked.\r"
                                  "PLAYER4.RST was not unpacked: it is the result of race 6.\r"
                                  "PLAYER5.RST was not unpacked: Player  5's .RST file is unsanitary.\r"
                                  "PLAYER7.RST was not unpacked: it is of 03-17-1999 14:05:59, the current results "
                                  "are of 04-01-2001 18:30:00."});
    // Race 6, at entry 5, is the one race unpacked out of the five played.
    EXPECT_EQ(ReadUnpackedFlags(program() / "KRWORK1"), (UnpackedFlags{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(boxes.requests().empty());
}

// Shows every warning window closed by the player, counting what it said.
class WarningsClosed {
public:
    // While this object lives the warning hook is the only one set. The hooks that were there are
    // kept and put back by the destructor.
    WarningsClosed() : previous_(SetNotifyHooks({.warning = [](const std::string& text) {
                          shell::ShowWarningWindow(text);
                      }})) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The player reads it once it is the active window.
            if (!frmWarning::IsLoaded() || QApplication::activeWindow() != &frmWarning::Default()) return;
            // The text is read before Close is pressed, because closing takes the window away.
            texts.push_back(frmWarning::Default().lblText->Caption().toStdString());
            frmWarning::Default().cmdClose->Press();
        });
        // The timer is a member, so its connection, which uses this object, ends together with it.
        timer_.start(10);
    }
    ~WarningsClosed() { SetNotifyHooks(previous_); }
    // A copy would put the old hooks back a second time, and the timer's function would still
    // point at the first object.
    WarningsClosed(const WarningsClosed&) = delete;
    WarningsClosed& operator=(const WarningsClosed&) = delete;

    std::vector<std::string> texts;

private:
    NotifyHooks previous_;
    QTimer timer_;
};

// An authenticity table that cannot be read is named once for each cause:
// the warning closed, the game list is active again and its scan does not
// bring the warning back; Exit then leaves the program.
TEST_F(GameListWindow, AnUnreadableAuthenticityTableIsNamedOnceAndExitLeaves) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& table)> spoil;
    };
    // Two ways to make the table unreadable: a folder standing where the file should be, and a
    // file of 8,388,609 bytes, one more than 8 MiB.
    const Case cases[] = {
        {"a folder", [](const fs::path& table) { fs::create_directory(table); }},
        {"over 8 MiB", [](const fs::path& table) { test::WriteFile(table, Bytes((std::size_t{8} << 20) + 1, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetProgramState();
        CurrentSession().programFolder = dir.makeDir(std::string("program with ") + c.name);
        test::EndProgramRecorder ends;
        prepareSlot1();
        test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
        spec.timestamp = kStamp;
        test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
        c.spoil(program() / "SNOOKER.DAT");
        // Set up before the slot is chosen, since the scan brings up the warning and something has
        // to close it.
        WarningsClosed closed;

        frmGLIST& form = open();
        form.cmdGame(1).Press();
        ASSERT_TRUE(WaitFor([&] { return !closed.texts.empty(); }));
        // Making the list active again is the step under test: it scans once more, and the count
        // has to stay at one.
        ASSERT_TRUE(test::ActivateWindow(form));
        ProcessEvents();
        ASSERT_EQ(closed.texts.size(), 1u);
        EXPECT_EQ(closed.texts.front().rfind("The turn authenticity table cannot be read: ", 0), 0u)
            << closed.texts.front();

        form.cmdExit->Press();
        ProcessEvents();
        EXPECT_FALSE(frmGLIST::IsLoaded());
        ASSERT_TRUE(frmBye::IsLoaded() && frmBye::Default().isVisible());
        frmBye::Default().cmdBye->Press();
        EXPECT_EQ(ends.codes(), std::vector<int>{0});
        frmBye::UnloadDefault();
        // Leaving must not bring the warning back either.
        EXPECT_EQ(closed.texts.size(), 1u);
    }
}

// The close box of the game list, or of the race list that started the
// unpack, pressed while the unpack lets events run: the unpack runs whole
// with its windows standing, and the program is left as their Exit leaves
// it once the unpack has returned.
TEST_F(GameListWindow, TheCloseBoxDuringAnUnpackLeavesOnceTheUnpackHasReturned) {
    struct Case {
        const char* name;
        // A function and not a reference, because the windows are made anew in every round.
        std::function<platform::Form&()> closed;
        bool (*loaded)();  // whether the closed window is loaded
        std::function<void(frmGLIST&)> unpack;
    };
    const std::vector<Case> cases = {
        {"game list", []() -> platform::Form& { return frmGLIST::Default(); }, &frmGLIST::IsLoaded,
         [](frmGLIST& list) { list.cmdUnpack->Press(); }},
        {"race list", []() -> platform::Form& { return frmRacePick::Default(); }, &frmRacePick::IsLoaded,
         [](frmGLIST&) {
             frmRacePick& races = frmRacePick::Default();
             races.Show();
             races.cmdUnpack->Press();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetProgramState();
        CurrentSession().programFolder = dir.makeDir(std::string("program of the ") + c.name);
        test::ScriptedMsgBox boxes({});
        test::EndProgramRecorder ends;
        // Lets events run whenever the unpack asks for it, which gives the close box its chance in
        // the middle of the work.
        SetNotifyHooks(NotifyHooks{.pumpEvents = [] { platform::RunPendingEvents(); }});
        prepareSlot1();
        test::ResultSpec spec = test::FullResultSpec(3, 2, 1, 1, 1);
        spec.player = 3;
        spec.timestamp = kStamp;
        test::WriteFile(results / "PLAYER3.RST", test::BuildResult(spec).bytes);
        test::WriteFile(program() / "RZPROC.EXE", "echo");
        frmGLIST& form = open();
        form.cmdGame(1).Press();

        bool pressed = false;
        platform::SetPendingEventsHook([&] {
            // The flag is set before the window is closed, so the hook closes it once, even if
            // closing lets events run and the hook is called again.
            if (!std::exchange(pressed, true)) c.closed().close();
        });
        c.unpack(form);
        // The hook holds references to this round's locals and must not be called by the event
        // loop further down.
        platform::SetPendingEventsHook({});
        EXPECT_TRUE(pressed) << "the unpack let no events run";
        EXPECT_TRUE(fs::exists(GenFilePath(program() / "KRWORK1", 3)));
        // The close was taken while the unpack ran but has to be held back: the data is written,
        // the window is still loaded and no goodbye window shows.
        EXPECT_TRUE(c.loaded()) << "left while the unpack ran";
        EXPECT_FALSE(frmBye::IsLoaded() && frmBye::Default().isVisible()) << "left while the unpack ran";

        // With the unpack returned, running the events lets the held-back close take effect.
        ProcessEvents();
        EXPECT_FALSE(frmGLIST::IsLoaded() && frmGLIST::Default().isVisible());
        EXPECT_FALSE(frmRacePick::IsLoaded() && frmRacePick::Default().isVisible());
        ASSERT_TRUE(frmBye::IsLoaded() && frmBye::Default().isVisible());
        EXPECT_EQ(frmBye::Default().Tag, "Done");
        frmBye::UnloadDefault();
        SetNotifyHooks({});
    }
}

}  // namespace
}  // namespace vk
