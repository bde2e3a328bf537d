// The message editor over a loaded race: writing messages with their
// recipients, moving between them, deleting, the line rule while typing,
// SEND, copy and paste, the hand-over from other windows, hiding and
// reopening, and the messages arriving in the compiled turn.
#include <QTextCursor>

#include "messages/outgoing_messages.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "platform/clipboard.h"
#include "platform/console_colors.h"
#include "shell/ui/shell_ops.h"
#include "support/odd_files.h"
#include "support/turn_fixture.h"
#include "support/turn_reader.h"
#include "support/ui/key_table.h"
#include "support/ui/override.h"
#include "turns/maketurn.h"
#include "message_window_fixture.h"

namespace vk {
namespace {

using test::Char;
using test::MessageWindowTest;
using test::NamedKey;

class EditorTest : public MessageWindowTest {
protected:
    // As the race window's Write Message opens it.
    frmSendMess& Open() {
        messages::ShowMessageEditor();
        return frmSendMess::Default();
    }
    OutgoingMessageFile File() const {
        return {game() / OutgoingMessageFileName(test::kMessageRace), MessageTextShift(), false};
    }
    static void Type(frmSendMess& editor, const QString& text) {
        editor.txtMess->setFocus();
        editor.txtMess->moveCursor(QTextCursor::End);
        editor.txtMess->insertPlainText(text);
    }
    // Types `text` as the player does: key by key into the focused box.
    static void TypeKeys(frmSendMess& editor, std::string_view text) {
        for (char c : text) test::TypeChar(editor, c);
    }
    static bool Chosen(frmSendMess& editor, int i) {
        return editor.cmdR(i).palette().color(QPalette::Button) == platform::ConsoleColor(10);
    }
};

TEST_F(EditorTest, WritesMessagesWithRecipientsIntoTheFile) {
    frmSendMess& editor = Open();
    EXPECT_EQ(editor.Caption(), "Send Messages");
    EXPECT_FALSE(editor.txtMess->isVisible());
    EXPECT_FALSE(editor.cmdDel->isVisible());
    EXPECT_FALSE(editor.cmdSend->isEnabled());
    EXPECT_EQ(editor.cmdR(12).Caption(), "Host");
    EXPECT_FALSE(editor.cmdR(3).Caption().isEmpty());

    editor.cmdNew->Press();
    EXPECT_EQ(sounds, std::vector<int>{12});
    EXPECT_TRUE(editor.txtMess->isVisible());
    EXPECT_EQ(editor.lblNumber->Caption(), " 1 / 1");
    EXPECT_EQ(File().count(), 1);
    Type(editor, QStringLiteral("Peace?\nWe offer a treaty."));
    editor.cmdR(12).Press();
    EXPECT_FALSE(editor.cmdSend->isEnabled());  // the host alone
    editor.cmdR(2).Press();
    EXPECT_TRUE(editor.cmdSend->isEnabled());
    EXPECT_TRUE(Chosen(editor, 2));
    EXPECT_FALSE(Chosen(editor, 4));

    editor.cmdNew->Press();  // the first message is stored on leaving it
    EXPECT_EQ(File().read(1).text.substr(0, 27), "Peace?\r\nWe offer a treaty. ");
    EXPECT_EQ(File().read(1).recipients, (Recipients{false, true, false, false, false, false, false, false, false,
                                                     false, false, true}));
    EXPECT_FALSE(editor.cmdSend->isEnabled());
    Type(editor, QStringLiteral("To everybody else"));
    editor.cmdAll->Press();  // player 3: every race but 3
    EXPECT_FALSE(Chosen(editor, 3));
    EXPECT_TRUE(Chosen(editor, 11));
    EXPECT_FALSE(Chosen(editor, 12));
    EXPECT_EQ(editor.lblNumber->Caption(), " 2 / 2");
    EXPECT_TRUE(editor.cmdDown->isVisible());
    EXPECT_FALSE(editor.cmdUp->isVisible());

    editor.cmdDown->Press();
    EXPECT_EQ(editor.BoxBytes().substr(0, 27), "Peace?\r\nWe offer a treaty. ");
    EXPECT_TRUE(Chosen(editor, 2));
    editor.cmdUp->Press();
    EXPECT_EQ(editor.BoxBytes().substr(0, 17), "To everybody else");

    // Closing hides the window and stores the shown message; reopening shows it again.
    editor.cmdClose->Press();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(OpenState(Screen::MessageEditor), ScreenState::Hidden);
    EXPECT_EQ(File().read(2).text.substr(0, 17), "To everybody else");
    frmSendMess& again = Open();
    EXPECT_EQ(&again, &editor);
    EXPECT_TRUE(IsOpen(Screen::MessageEditor));
    EXPECT_EQ(again.lblNumber->Caption(), " 2 / 2");
    EXPECT_TRUE(Chosen(again, 11));

    // The compiled turn carries both messages.
    test::TempDir other;
    test::RaceFolderFixture fixture;
    fixture.race = test::kMessageRace;
    fixture.ships = {test::FixtureShip(5, test::kMessageRace)};
    fixture.write(other.path());
    std::filesystem::copy_file(File().path(), other / OutgoingMessageFileName(test::kMessageRace),
                               std::filesystem::copy_options::overwrite_existing);
    MakeTurnRequest rq;
    rq.workFolder = other.path();
    rq.turnFolder = other.path();
    rq.race = test::kMessageRace;
    for (int j = 1; j <= 12; ++j) rq.adjectives[static_cast<std::size_t>(j)] = "R" + std::to_string(j);
    rq.trailer = {667, 13, Bytes(208, 0), Bytes(204, 0)};
    rq.messageShift = MessageTextShift();
    rq.random = [] { return 0.5; };
    MakeTurnState state;
    ASSERT_EQ(MakeTurnFile(rq, state), MakeTurnOutcome::Written);
    const auto turn = test::DecodeTurn(test::ReadFile(other / "PLAYER3.TRN"));
    ASSERT_TRUE(turn);
    std::vector<int> recipients;
    for (const auto& c : turn->withCode(60)) recipients.push_back(test::PayloadInt16(c.payload, 2));
    EXPECT_EQ(recipients, (std::vector<int>{2, 12, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(UnshiftMessageText(test::PayloadText(turn->withCode(60)[0].payload, 4, 25), MessageTextShift()),
              "Peace?\rWe offer a treaty.");
}

// The player writes one message to race 11 alone and one to the host alone:
// keys typed into the text, the recipient buttons clicked, Escape to leave.
// Each slot of the file holds exactly its one addressee; SEND is offered
// for the race, not for the host alone.
TEST_F(EditorTest, RaceElevenAloneAndTheHostAloneAreStored) {
    struct Row {
        const char* text;
        int addressee;
        const char* field;  // races 1..11, then the host
        bool send;
    };
    const Row rows[] = {
        {"to race eleven", 11, "000000000010", true},
        {"to the host", 12, "000000000001", false},
    };
    frmSendMess& editor = Open();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        editor.cmdNew->click();
        for (const char* c = row.text; *c != '\0'; ++c) test::TypeChar(editor, *c);
        editor.cmdR(row.addressee).click();
        EXPECT_TRUE(Chosen(editor, row.addressee));
        EXPECT_EQ(editor.cmdSend->isEnabled(), row.send);
        for (int i = 1; i <= kOutgoingRecipients; ++i) {
            if (i != row.addressee) {
                EXPECT_FALSE(Chosen(editor, i)) << i;
            }
        }
    }
    test::PressKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());

    const Bytes stored = test::ReadFile(File().path());
    EXPECT_EQ(GetInt16(stored, 1), 2);
    for (int k = 1; k <= 2; ++k) {
        const Row& row = rows[k - 1];
        SCOPED_TRACE(row.text);
        const std::size_t p = OutgoingSlotPosition(k);
        EXPECT_EQ(GetText(stored, p, 1), "1");
        EXPECT_EQ(GetText(stored, p + 1, 12), row.field);
        EXPECT_EQ(File().read(k).text.substr(0, std::string_view(row.text).size()), row.text);
    }
}

// An outgoing message file of `slots` blank messages to nobody, as the editor
// stores them, with `count` in its count word.
Bytes BlankMessages(int count, int slots) {
    Bytes slot{'1'};
    slot.resize(1 + kOutgoingRecipients, '0');
    slot.resize(slot.size() + 2, 0);
    PutInt16(slot, slot.size() - 1, static_cast<std::int32_t>(kOutgoingTextLength));
    const Bytes text = StoredOutgoingText("", MessageTextShift(), false);
    slot.insert(slot.end(), text.begin(), text.end());
    slot.resize(kOutgoingSlotSize, 0);
    Bytes file(kOutgoingFirstSlot - 1, 0);
    PutInt16(file, 1, count);
    for (int k = 1; k <= slots; ++k) file.insert(file.end(), slot.begin(), slot.end());
    return file;
}

// A file whose count word says fewer messages than none (or one that holds
// as many as a file can): the player's click on "New Message" says why,
// naming the file, in a message box, and no file of the program or game
// folder changes; the message the file holds is not written over.
TEST_F(EditorTest, NewIsRefusedOnADamagedOrFullFile) {
    const std::filesystem::path path = game() / OutgoingMessageFileName(test::kMessageRace);
    const std::string name = path.filename().string();
    const std::string damaged = ": no message can be written to it.";
    struct Row {
        int count;
        int slots;  // whole slots in the file
        std::string opened;  // what the box says when the editor opens; empty: no box
        std::string refused;
    };
    const std::string full = "No new message: " + name + " holds " + std::to_string(kOutgoingMaxCount) +
                             " messages, as many as it can.";
    const auto count = [&name](int c) { return name + " is damaged (count " + std::to_string(c) + ", holds 1)"; };
    const Row rows[] = {
        {-1, 1, count(-1) + damaged, count(-1) + damaged},
        {-32768, 1, count(-32768) + damaged, count(-32768) + damaged},
        {kOutgoingMaxCount, kOutgoingMaxCount, "", full},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("count " + std::to_string(row.count));
        test::WriteFile(path, BlankMessages(row.count, row.slots));
        const auto before = test::SnapshotEntries(loaded->programFolder());

        const test::ScriptedMsgBox boxes({});
        frmSendMess& editor = Open();
        const std::size_t atOpen = row.opened.empty() ? 0 : 1;
        ASSERT_EQ(boxes.requests().size(), atOpen);
        if (atOpen) {
            EXPECT_EQ(boxes.requests()[0].prompt.toStdString(), row.opened);
        }
        ASSERT_TRUE(test::ActivateWindow(editor));
        QTest::mouseClick(editor.cmdNew, Qt::LeftButton);
        ASSERT_EQ(boxes.requests().size(), atOpen + 1);
        EXPECT_EQ(boxes.requests()[atOpen].prompt.toStdString(), row.refused);
        EXPECT_EQ(editor.lblNumber->Caption().toStdString(),
                  atOpen ? " 0 / 0" : " 1 / " + std::to_string(kOutgoingMaxCount));
        frmSendMess::UnloadDefault();
        EXPECT_EQ(test::SnapshotEntries(loaded->programFolder()), before);
    }
}

// A file whose count says 2 while only the first message is in it (635
// bytes: the second message's write failed after its count) opens without a
// word at " 1 / 1", the message it holds, as the turn compiler reads it; New
// makes a second after it, and the file is whole with the count it reads.
TEST_F(EditorTest, ACountBeyondTheFileShowsTheMessagesItHoldsAndTheFileIsMadeWhole) {
    const std::filesystem::path path = game() / OutgoingMessageFileName(test::kMessageRace);
    const Bytes two = test::OutgoingMessageFile(
        {{true, "010000000000", "Hello there", 600}, {true, "001000000000", "lost", 600}}, MessageTextShift());
    Bytes damaged(two.begin(), two.begin() + 635);
    test::WriteFile(path, damaged);

    const test::ScriptedMsgBox boxes({});
    frmSendMess& editor = Open();
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(editor.lblNumber->Caption(), " 1 / 1");
    EXPECT_TRUE(editor.txtMess->isVisible());
    EXPECT_TRUE(editor.txtMess->toPlainText().startsWith("Hello there"));
    EXPECT_TRUE(Chosen(editor, 2));
    EXPECT_FALSE(editor.cmdUp->isVisible());
    ASSERT_TRUE(test::ActivateWindow(editor));
    QTest::mouseClick(editor.cmdNew, Qt::LeftButton);
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_EQ(editor.lblNumber->Caption(), " 2 / 2");
    for (int i = 1; i <= kOutgoingRecipients; ++i) EXPECT_FALSE(Chosen(editor, i)) << i;
    frmSendMess::UnloadDefault();

    const Bytes whole = test::ReadFile(path);
    EXPECT_EQ(GetInt16(whole, 1), 2);
    EXPECT_EQ(whole.size(), OutgoingSlotPosition(2) + 614);
    EXPECT_EQ(GetText(whole, 1, 635).substr(2), GetText(damaged, 1, 635).substr(2));  // message 1 as it was
    const Bytes blank = BlankMessages(1, 1);
    EXPECT_EQ(GetText(whole, OutgoingSlotPosition(2), 615), GetText(blank, OutgoingSlotPosition(1), 615));
    EXPECT_EQ(File().read(1).recipients, (Recipients{false, true}));
}

// The editor opened on an outgoing message file, whole or as a crash or
// another program may leave it, and left by every way with nothing typed
// (paging through its messages or choosing a recipient and unchoosing it
// first) leaves the file byte for byte.
TEST_F(EditorTest, LeftWithNothingTypedTheFileStaysByteForByte) {
    const std::filesystem::path path = game() / OutgoingMessageFileName(test::kMessageRace);
    const Bytes three = test::OutgoingMessageFile({{true, "010000000001", "First\r\nof three", 600},
                                                   {false, "001000000000", "deleted", 600},
                                                   {true, "000100000000", std::string(600, 'w'), 600}},
                                                  MessageTextShift());
    const auto counted = [](Bytes file, int count) {
        PutInt16(file, 1, count);
        return file;
    };
    const std::pair<const char*, Bytes> files[] = {
        {"three messages", three},
        {"count 200 holding 3", counted(three, 200)},
        {"count 13617 holding 3", counted(three, 13617)},
        {"count 20000 holding 3", counted(three, 20000)},
        {"count 3 holding 2", Bytes(three.begin(), three.begin() + 1250)},
        {"one byte", Bytes{5}},
        {"no bytes", Bytes{}},
    };
    const auto close = [](frmSendMess& editor) { editor.cmdClose->Press(); };
    const std::pair<const char*, std::function<void(frmSendMess&)>> ways[] = {
        {"Close", close},
        {"Escape", [](frmSendMess& editor) { test::TypeKey(editor, Qt::Key_Escape, {}); }},
        {"the close box", [](frmSendMess& editor) { editor.close(); }},
        {"unloaded with the race", [](frmSendMess&) { frmSendMess::UnloadDefault(); }},
        {"paged up and down, then Close",
         [close](frmSendMess& editor) {
             while (editor.cmdUp->isVisible()) editor.cmdUp->Press();
             while (editor.cmdDown->isVisible()) editor.cmdDown->Press();
             close(editor);
         }},
        {"a recipient chosen and unchosen, then Close",
         [close](frmSendMess& editor) {
             editor.cmdR(5).Press();
             editor.cmdR(5).Press();
             close(editor);
         }},
    };
    for (const auto& [name, bytes] : files) {
        for (const auto& [way, leave] : ways) {
            SCOPED_TRACE(std::string(name) + ", " + way);
            test::WriteFile(path, bytes);
            frmSendMess& editor = Open();
            ASSERT_TRUE(test::ActivateWindow(editor));
            leave(editor);
            test::ProcessEvents();
            EXPECT_EQ(test::ReadFile(path), bytes);
            frmSendMess::UnloadDefault();
            EXPECT_EQ(test::ReadFile(path), bytes);
        }
    }
}

// An outgoing message file that stands there but cannot be read is named
// once, when the editor opens; New says so again and writes nothing.
TEST_F(EditorTest, AnUnreadableFileIsNamedAndNeverWritten) {
    const std::filesystem::path path = game() / OutgoingMessageFileName(test::kMessageRace);
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink, test::Odd::HugeSparse};
    test::ForEachOddForm(game(), path, kForms, [&](test::Odd) {
        const test::ScriptedMsgBox boxes({});
        frmSendMess& editor = Open();
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests()[0].prompt.toStdString().rfind(path.filename().string(), 0), 0u);
        EXPECT_FALSE(editor.txtMess->isVisible());
        editor.cmdNew->Press();
        EXPECT_EQ(boxes.requests().size(), 2u);
        EXPECT_FALSE(editor.txtMess->isVisible());
        frmSendMess::UnloadDefault();
    });
}

TEST_F(EditorTest, DeletingMessages) {
    frmSendMess& editor = Open();
    for (const char* text : {"one", "two", "three"}) {
        editor.cmdNew->Press();
        Type(editor, QString::fromLatin1(text));
    }
    sounds.clear();
    editor.cmdDel->Press();  // 3 of 3: message 2 shows, 2 of 2
    EXPECT_EQ(sounds, std::vector<int>{8});
    EXPECT_EQ(editor.lblNumber->Caption(), " 2 / 2");
    EXPECT_EQ(editor.BoxBytes().substr(0, 3), "two");
    editor.cmdDown->Press();
    editor.cmdDel->Press();
    EXPECT_EQ(editor.lblNumber->Caption(), " 1 / 1");
    EXPECT_EQ(editor.BoxBytes().substr(0, 3), "two");
    EXPECT_EQ(File().count(), 1);
    editor.cmdDel->Press();
    EXPECT_EQ(File().count(), 0);
    EXPECT_FALSE(editor.txtMess->isVisible());
    EXPECT_FALSE(editor.cmdDel->isVisible());
    EXPECT_FALSE(editor.cmdUp->isVisible());
    EXPECT_FALSE(editor.cmdDown->isVisible());
    EXPECT_FALSE(editor.cmdSend->isEnabled());
}

TEST_F(EditorTest, LineRuleWhileTyping) {
    frmSendMess& editor = Open();
    editor.cmdNew->Press();
    Type(editor, QString(545, QLatin1Char('a')));
    EXPECT_EQ(editor.txtMess->Text().size(), 545);
    Type(editor, QStringLiteral("b"));  // the 546th character ends a 14th line
    EXPECT_EQ(editor.txtMess->Text(), QString(545, QLatin1Char('a')));
    editor.txtMess->clear();
    Type(editor, QString(13, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("x\n")) + QStringLiteral("last"));
    Type(editor, QStringLiteral("\n"));  // a line break on the 14th line is cut away too
    EXPECT_TRUE(editor.txtMess->Text().endsWith(QStringLiteral("last")));
}

TEST_F(EditorTest, SendShowsTheWrappedTextAndKeepsWords) {
    frmSendMess& editor = Open();
    editor.cmdNew->Press();
    Type(editor, QStringLiteral("We come in peace and wish to trade minerals with your fine race"));
    editor.cmdR(5).Press();
    sounds.clear();
    editor.cmdSend->Press();
    EXPECT_EQ(sounds, std::vector<int>{16});
    EXPECT_TRUE(editor.txtMess->Text().startsWith(QStringLiteral("We come in peace and wish to trade \nminerals")));

    QString words;
    for (int i = 0; i < 109; ++i) words += QStringLiteral("abcd ");
    editor.txtMess->setPlainText(words);
    editor.cmdSend->Press();
    EXPECT_EQ(editor.txtMess->Text(), words);  // wrapping would push words past the last line
}

TEST_F(EditorTest, CopyPasteAndHandOver) {
    frmSendMess& editor = Open();
    editor.cmdNew->Press();
    Type(editor, QStringLiteral("abcd"));
    editor.cmdCopy->Press();
    EXPECT_EQ(platform::ClipboardText(), "abcd");
    QTextCursor cursor = editor.txtMess->textCursor();
    cursor.setPosition(2);
    editor.txtMess->setTextCursor(cursor);
    platform::SetClipboardText(QStringLiteral("X") + QChar(0) + QStringLiteral("Y\nZ"));
    editor.cmdPaste->Press();
    EXPECT_EQ(editor.BoxBytes(), "abXY\r\nZcd");

    Shell().Dialog.DialogText = "Handed over text   ";
    Shell().Dialog.PickedId = 7;
    editor.cmdLoad->Press();
    EXPECT_EQ(editor.lblNumber->Caption(), " 2 / 2");
    EXPECT_EQ(editor.BoxBytes(), "Handed over text");
    EXPECT_TRUE(Chosen(editor, 7));
    EXPECT_TRUE(editor.cmdSend->isEnabled());
    EXPECT_EQ(File().read(1).text.substr(0, 9), "abXY\r\nZcd");
}

TEST_F(EditorTest, EscapeHidesAndTheCloseBoxUnloads) {
    frmSendMess& editor = Open();
    editor.cmdNew->Press();
    Type(editor, QStringLiteral("kept"));
    test::TypeKey(editor, Qt::Key_Escape, {});
    EXPECT_FALSE(editor.isVisible());
    EXPECT_TRUE(frmSendMess::IsLoaded());
    EXPECT_EQ(File().read(1).text.substr(0, 4), "kept");

    frmSendMess& again = Open();
    Type(again, QStringLiteral(" too"));
    again.close();
    test::ProcessEvents();
    EXPECT_FALSE(frmSendMess::IsLoaded());
    EXPECT_EQ(OpenState(Screen::MessageEditor), ScreenState::Unloaded);
    EXPECT_EQ(File().read(1).text.substr(0, 8), "kept too");
}


// The message text takes its editing keys: Home and End move in the text
// (the window's Home, which brings the race windows forward, is for when no
// text has the focus), so the letters that follow are typed there too.
TEST_F(EditorTest, HomeAndEndMoveInTheTextAndTheLettersAfterThemAreTyped) {
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    frmSendMess& editor = Open();
    editor.cmdNew->Press();
    ASSERT_TRUE(test::ActivateWindow(editor));
    ASSERT_EQ(QApplication::focusWidget(), editor.txtMess);
    struct Row {
        std::vector<test::Press> keys;
        std::string text;
    };
    const Row rows[] = {
        {{Char('a'), Char('b'), Char('c'), NamedKey(Qt::Key_Home), Char('X'), NamedKey(Qt::Key_End), Char('Y')},
         "XabcY"},
        {{Char(' '), Char('h'), Char('e'), Char('l'), Char('l'), Char('o'), NamedKey(Qt::Key_Home), Char('g'),
          Char('o'), Char('o'), Char('d')},
         "good hello"},
        {{Char('a'), Char('b'), NamedKey(Qt::Key_Left), NamedKey(Qt::Key_Backspace), NamedKey(Qt::Key_Right),
          Char('c'), NamedKey(Qt::Key_Home), NamedKey(Qt::Key_Delete)},
         "c"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        editor.txtMess->clear();
        for (const test::Press& press : row.keys) test::Send(editor, press);
        EXPECT_EQ(editor.txtMess->Text().toStdString(), row.text);
        EXPECT_EQ(forward, 0) << "Home is the text's while it has the focus";
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), editor.txtMess);
    }
    test::PressKey(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible()) << "the window's Escape still closes from the text";
}

// Text typed into a message is kept when the player pages away from it and
// back, up first or down first: in the box on return, in the file on leaving
// and in the file written on closing.
TEST_F(EditorTest, TypedTextIsKeptWhenPagingUpOrDownAndBack) {
    frmSendMess& editor = Open();
    for (const char* text : {"one", "two", "three"}) {
        editor.cmdNew->Press();
        TypeKeys(editor, text);
    }
    editor.cmdDown->Press();
    struct Row {
        const char* name;
        platform::CommandButton* away;
        platform::CommandButton* back;
        const char* typed;
    };
    const Row rows[] = {{"up and back down", editor.cmdUp, editor.cmdDown, "Up "},
                        {"down and back up", editor.cmdDown, editor.cmdUp, "Down "}};
    std::string expected = "two";
    for (const Row& row : rows) {
        ASSERT_EQ(editor.lblNumber->Caption(), " 2 / 3") << row.name;
        TypeKeys(editor, row.typed);  // the cursor stands at the start of the text shown
        expected = row.typed + expected;
        ASSERT_EQ(editor.BoxBytes().substr(0, expected.size()), expected) << row.name;
        row.away->Press();
        EXPECT_NE(editor.lblNumber->Caption(), " 2 / 3") << row.name;
        EXPECT_EQ(File().read(2).text.substr(0, expected.size()), expected) << row.name;
        row.back->Press();
        EXPECT_EQ(editor.lblNumber->Caption(), " 2 / 3") << row.name;
        EXPECT_EQ(editor.BoxBytes().substr(0, expected.size()), expected) << row.name;
    }
    editor.cmdClose->Press();
    EXPECT_EQ(File().read(1).text.substr(0, 4), "one ");
    EXPECT_EQ(File().read(2).text.substr(0, expected.size() + 1), expected + " ");
    EXPECT_EQ(File().read(3).text.substr(0, 6), "three ");
}
}  // namespace
}  // namespace vk
