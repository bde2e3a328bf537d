// The message reader over a loaded race: the category list, a category's
// messages, one message with its picture, sound, old mark and jump buttons,
// stepping by line, by category and by number, copy, forward, the jumps and
// the ways the window closes.
#include <QCloseEvent>
#include <QTextCursor>

#include "chart/ui/chart_ops.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/message_ops.h"
#include "messages/ui/frmSendMess.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/clipboard.h"
#include "shell/ui/frmRace.h"
#include "shell/ui/frmbutbar.h"
#include "ships/ui/ship_screen_ops.h"
#include "starbases/ui/base_screen_ops.h"
#include "support/odd_files.h"
#include "support/ui/override.h"
#include "message_window_fixture.h"

namespace vk {
namespace {

using test::MessageWindowTest;

// Reads the rows from top to bottom as UTF-8, so one comparison with a vector checks the number of
// rows, their order and their exact text, leading spaces included.
std::vector<std::string> Lines(const platform::ListBox& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.ListCount(); ++i) lines.push_back(list.List(i).toStdString());
    return lines;
}

class ReaderTest : public MessageWindowTest {
protected:
    // As the race window's Read Messages opens it.
    frmReadMess& Open() {
        // The window is shown first and then fetched through Default(), the same instance the
        // program's own openers use. A reference from here must not be used after UnloadDefault()
        // or after the window closes.
        messages::ShowMessageReader();
        return frmReadMess::Default();
    }
    // Chooses a line of the list and presses Return in it.
    static void Enter(frmReadMess& reader, int line) {
        // The line counts from 0 within whatever list is shown, so the same call opens a category
        // from the category list and a message from a category's list. The choice and the focus
        // come before the key, because TypeKey is given the window and not the list.
        reader.lstMess->SetListIndex(line);
        reader.lstMess->setFocus();
        test::TypeKey(reader, Qt::Key_Return, QStringLiteral("\r"));
    }
    // Line breaks come back as a single "\n" here, unlike the editor's bytes, which hold "\r\n"
    // for the same message.
    static std::string Shown(const frmReadMess& reader) { return reader.txtMess->Text().toStdString(); }
};

// Walks down the three values of ReaderMode and back up: 1 is the category list, 2 the messages of
// one category, 3 a single message. Each step depends on the state the one before it left.
TEST_F(ReaderTest, CategoriesThenMessagesThenOneMessage) {
    frmReadMess& reader = Open();
    EXPECT_EQ(reader.Caption(), "Read Messages");
    EXPECT_EQ(reader.ReaderMode, 1);
    EXPECT_EQ(Lines(*reader.lstMess), (std::vector<std::string>{" 1 Host", " 2 Planets", " 2 Ships", " 1 Ion Storms",
                                                                 " 1 Space dock", " 1 Unsorted"}));
    EXPECT_TRUE(reader.cmdList->isVisible());
    EXPECT_FALSE(reader.txtMess->isVisible());
    // The scroll bar runs over all messages of the file and not over the six rows: 1 + 2 + 2 + 1 +
    // 1 + 1 = 8.
    EXPECT_EQ(reader.vsbMess->maximum(), 8);

    Enter(reader, 1);
    EXPECT_EQ(reader.ReaderMode, 2);
    EXPECT_EQ(reader.lblPick->Caption(), "Planets");
    EXPECT_EQ(Lines(*reader.lstMess), (std::vector<std::string>{"0003 : Natives on planet 20", "0007 : Planet 30 grows"}));
    // A category's list opens with no line chosen, so the reader has to pick one before Return
    // opens a message.
    EXPECT_EQ(reader.lstMess->ListIndex(), -1);

    Enter(reader, 0);
    EXPECT_EQ(reader.ReaderMode, 3);
    EXPECT_TRUE(reader.txtMess->isVisible());
    EXPECT_FALSE(reader.lstMess->isVisible());
    EXPECT_EQ(Shown(reader), "(op4020)Natives on planet 20\nThey trade");
    // The number is the message's place in the whole file, matching the 0003 of its list row,
    // although it is the first message of its category.
    EXPECT_EQ(reader.lblMessNum->Caption(), " 3");
    EXPECT_TRUE(reader.lblOld->isVisible());
    EXPECT_TRUE(reader.imgMess->HasPicture());  // the natives' picture
    EXPECT_TRUE(reader.cmdPlanet->isVisible());
    EXPECT_TRUE(reader.cmdMap->isVisible());
    EXPECT_FALSE(reader.cmdShip->isVisible());
    EXPECT_FALSE(reader.cmdSBase->isVisible());
    // cmdNext and cmdPrev step within the category, so the first of two messages offers only
    // cmdNext. cmdNextMess and cmdPrevMess step between categories, and Planets has a neighbour on
    // both sides.
    EXPECT_TRUE(reader.cmdNext->isVisible());
    EXPECT_FALSE(reader.cmdPrev->isVisible());
    EXPECT_TRUE(reader.cmdNextMess->isVisible());
    EXPECT_TRUE(reader.cmdPrevMess->isVisible());
    EXPECT_TRUE(audio.played.empty());  // the natives' picture has no sound

    // Goes from message 3 straight to message 7, passing over others such as 4 and 5, which belong
    // to Space dock and Ion Storms.
    reader.cmdNext->Press();
    EXPECT_EQ(Shown(reader), "(-p3030)Planet 30 grows");
    EXPECT_FALSE(reader.lblOld->isVisible());
    EXPECT_FALSE(reader.cmdNext->isVisible());
    EXPECT_TRUE(reader.cmdPrev->isVisible());
    EXPECT_FALSE(reader.imgMess->HasPicture());  // sender 3's native picture is not there

    // From a single message cmdList goes up one level, to the list of its category; cmdSubject
    // then leads to the category list.
    reader.cmdList->Press();
    EXPECT_EQ(reader.ReaderMode, 2);
    EXPECT_EQ(Lines(*reader.lstMess).size(), 2u);
    reader.cmdSubject->Press();
    EXPECT_EQ(reader.ReaderMode, 1);
    EXPECT_EQ(Lines(*reader.lstMess).size(), 6u);
}

// An incoming message file that stands there but cannot be read is named
// once as the reader opens, over an empty list; nothing is written.
TEST_F(ReaderTest, AnUnreadableFileIsNamedOnce) {
    const std::filesystem::path file = game() / IncomingMessageFileName(test::kMessageRace);
    constexpr test::Odd kForms[] = {test::Odd::Folder, test::Odd::Fifo, test::Odd::DanglingLink, test::Odd::HugeSparse};
    test::ForEachOddForm(game(), file, kForms, [&](test::Odd) {
        const test::ScriptedMsgBox boxes({});
        frmReadMess& reader = Open();
        // Exactly one box is expected, and the next line indexes it. Inside the lambda a failed
        // ASSERT leaves only the run for the current form.
        ASSERT_EQ(boxes.requests().size(), 1u);
        // rfind with start position 0 can match only at the beginning, so a result of 0 means the
        // prompt starts with the file's name.
        EXPECT_EQ(boxes.requests()[0].prompt.toStdString().rfind(file.filename().string(), 0), 0u);
        EXPECT_EQ(reader.lstMess->ListCount(), 0);
        // The window is unloaded so that the next form of the file meets a newly opened reader;
        // one left loaded would carry its state over.
        frmReadMess::UnloadDefault();
    });
}

TEST_F(ReaderTest, NextAndPreviousCategoryWithPictureAndSound) {
    frmReadMess& reader = Open();
    Enter(reader, 1);
    Enter(reader, 0);
    // Opens the first message of the next category directly, without passing through its list, and
    // sets the list's index to that line.
    reader.cmdNextMess->Press();  // Planets -> Ships
    EXPECT_EQ(reader.lblPick->Caption(), "Ships");
    EXPECT_EQ(Shown(reader), "(-s9005)Ship 5 reports\nAll systems well");
    EXPECT_EQ(reader.lstMess->ListIndex(), 0);
    EXPECT_TRUE(reader.imgMess->HasPicture());
    // The planet message opened before adds no sound, so the single entry belongs to the ship
    // message. The ASSERT guards the indexing below.
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(std::filesystem::path(audio.played[0].file).filename(), "qrx8.wav");
    EXPECT_TRUE(audio.played[0].wait);
    EXPECT_TRUE(reader.cmdShip->isVisible());
    EXPECT_TRUE(reader.cmdMap->isVisible());

    reader.cmdNext->Press();  // the category's second message: a foreign ship
    EXPECT_EQ(Shown(reader).substr(0, 8), "(-s6300)");
    EXPECT_FALSE(reader.cmdShip->isVisible());
    EXPECT_TRUE(reader.cmdMap->isVisible());

    // Pressed on the second message of Ships, it goes to the first message of Planets, neither
    // back to the first of Ships nor to the last of Planets.
    reader.cmdPrevMess->Press();  // Ships -> Planets, its first message
    EXPECT_EQ(reader.lblPick->Caption(), "Planets");
    EXPECT_EQ(Shown(reader).substr(0, 8), "(op4020)");
    reader.cmdPrevMess->Press();
    EXPECT_EQ(reader.lblPick->Caption(), "Host");
    EXPECT_FALSE(reader.cmdPrevMess->isVisible());
    // Five presses from Host pass Planets, Ships, Ion Storms and Space dock and end at Unsorted,
    // the order of the category list.
    for (int i = 0; i < 5; ++i) reader.cmdNextMess->Press();
    EXPECT_EQ(reader.lblPick->Caption(), "Unsorted");
    EXPECT_EQ(Shown(reader), "No header at all\nsecond line");
    EXPECT_FALSE(reader.cmdNextMess->isVisible());
    EXPECT_FALSE(reader.imgMess->HasPicture());
    // A message without a header names no ship, planet or base, so there is nothing to jump to and
    // all four buttons are hidden.
    for (auto* b : {reader.cmdShip, reader.cmdPlanet, reader.cmdSBase, reader.cmdMap}) EXPECT_FALSE(b->isVisible());
}

TEST_F(ReaderTest, ScrollBarStepsByNumber) {
    frmReadMess& reader = Open();
    reader.vsbMess->SetValue(4);  // from the category list: the view opens at message 1
    EXPECT_TRUE(reader.txtMess->isVisible());
    EXPECT_EQ(reader.lblMessNum->Caption(), " 1");
    // The first change only left the category list, so the value has to be set again to reach
    // message 4. Other tests set the same value twice for this reason.
    reader.vsbMess->SetValue(4);
    EXPECT_EQ(reader.lblMessNum->Caption(), " 4");
    EXPECT_EQ(reader.lblPick->Caption(), "Space dock");
    EXPECT_TRUE(reader.cmdSBase->isVisible());
    EXPECT_FALSE(reader.cmdPlanet->isVisible());
    reader.vsbMess->SetValue(5);
    EXPECT_EQ(reader.lblPick->Caption(), "Ion Storms");
    EXPECT_TRUE(reader.cmdMap->isVisible());
    // Stepping by number also moves the current category, so the list holds the one message of Ion
    // Storms and not that of the category shown earlier.
    reader.cmdList->Press();  // the list of the shown message's category
    EXPECT_EQ(Lines(*reader.lstMess), std::vector<std::string>{"0005 : Ion storm 1 ahead"});
}

TEST_F(ReaderTest, CopyAndForward) {
    frmReadMess& reader = Open();
    reader.vsbMess->SetValue(1);
    reader.cmdCopy->Press();  // nothing selected
    EXPECT_TRUE(sounds.empty());
    QTextCursor cursor = reader.txtMess->textCursor();
    // The header "(-s9005)" fills positions 0 to 7, so the selection starts at 8, and the six
    // characters of "Ship 5" end at 14. KeepAnchor holds the start in place; without it nothing
    // would be selected.
    cursor.setPosition(8);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    reader.txtMess->setTextCursor(cursor);
    reader.cmdCopy->Press();
    EXPECT_EQ(platform::ClipboardText(), "Ship 5");
    // One entry proves that only the press with a selection made a sound.
    EXPECT_EQ(sounds, std::vector<int>{13});

    reader.cmdForward->Press();
    EXPECT_TRUE(IsOpen(Screen::MessageEditor));
    frmSendMess& editor = frmSendMess::Default();
    EXPECT_TRUE(editor.isVisible());
    // Forwarding puts one message in the editor, with its header and "\r\n" line breaks but no
    // recipients, so the user still has to choose them.
    EXPECT_EQ(editor.Editor().count(), 1);
    EXPECT_EQ(editor.BoxBytes(), "(-s9005)Ship 5 reports\r\nAll systems well");
    EXPECT_EQ(editor.Editor().message().recipients, Recipients{});
}

// The jumps reach the other screens only through their operations; the
// records switch through the one planet-switch routine.
TEST_F(ReaderTest, JumpsToShipPlanetStarbaseAndChart) {
    std::vector<std::string> calls;
    // The returned function copies the name, since the parameter is gone by the time it is called,
    // but refers to the shared vector, so calls from different screens land in one ordered list.
    auto record = [&calls](std::string name) { return [&calls, name] { calls.push_back(name); }; };
    auto shipScreen = test::Override(&ships::ShowShipScreen, [&] {
        calls.push_back("ShowShipScreen");
        // The replacement stands in for the real opening, so it has to mark the screen open
        // itself.
        MarkOpen(Screen::Ship);
    });
    auto shipRefresh = test::Override(&ships::RefreshShipScreen, record("RefreshShipScreen"));
    auto planetRefresh = test::Override(&planets::RefreshPlanetScreen, record("RefreshPlanetScreen"));
    auto baseRefresh = test::Override(&starbases::RefreshBaseScreen, record("RefreshBaseScreen"));
    auto buildOrder = test::Override(&starbases::CloseBuildOrderWindow, record("CloseBuildOrderWindow"));
    std::int16_t planetScrolled = 0;
    // The planet id is kept apart from the call list, so the expected lists below do not contain
    // this call.
    auto planetScroll = test::Override(&planets::SetPlanetScreenPlanet, [&](std::int16_t id) { planetScrolled = id; });
    std::vector<std::pair<int, int>> found;
    auto chart = test::Override(&chart::FindOnChart, [&](std::int16_t kind, std::int32_t id) {
        found.emplace_back(kind, id);
        MarkOpen(Screen::Chart);
    });

    frmReadMess& reader = Open();
    reader.vsbMess->SetValue(1);
    reader.vsbMess->SetValue(1);
    reader.cmdShip->Press();
    EXPECT_EQ(CurrentRecords().CurrentShipId, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"ShowShipScreen", "RefreshShipScreen"}));

    calls.clear();
    reader.vsbMess->SetValue(3);
    reader.cmdPlanet->Press();
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 20);
    EXPECT_TRUE(IsOpen(Screen::Planet));
    EXPECT_EQ(planetScrolled, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseBuildOrderWindow", "RefreshPlanetScreen"}));

    // The planet screen opened above follows the switch.
    calls.clear();
    // The message concerns planet 10 while planet 20 is current. The switch therefore refreshes
    // the planet screen still open from the step before, and the starbase screen after it.
    reader.vsbMess->SetValue(4);
    reader.cmdSBase->Press();
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 10);
    EXPECT_TRUE(IsOpen(Screen::Starbase));
    EXPECT_EQ(planetScrolled, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"CloseBuildOrderWindow", "RefreshPlanetScreen", "RefreshBaseScreen"}));

    reader.vsbMess->SetValue(5);
    sounds.clear();
    // The first press finds the chart closed and plays sound 4; the replacement then marks it
    // open, so the second press is silent. Both presses still ask for the same object, kind 5 and
    // id 1.
    reader.cmdMap->Press();  // the ion storm, with the chart's sound as it opens
    reader.cmdMap->Press();
    EXPECT_EQ(sounds, std::vector<int>{4});
    EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{5, 1}, {5, 1}}));
}

// A planet without a starbase hides an open starbase screen.
TEST_F(ReaderTest, PlanetWithoutStarbaseHidesTheStarbaseScreen) {
    auto planetRefresh = test::Override(&planets::RefreshPlanetScreen, [] {});
    auto baseRefresh = test::Override(&starbases::RefreshBaseScreen, [] {});
    // The window's visibility and the recorded screen state are separate, so both are set up here
    // and both are checked after the jump.
    starbases::LoadBaseScreen().Show();
    MarkOpen(Screen::Starbase);
    frmReadMess& reader = Open();
    reader.vsbMess->SetValue(7);
    reader.vsbMess->SetValue(7);  // planet 30, no starbase
    ASSERT_TRUE(reader.cmdPlanet->isVisible());
    EXPECT_FALSE(reader.cmdSBase->isVisible());
    reader.cmdPlanet->Press();
    EXPECT_EQ(CurrentRecords().CurrentPlanetId, 30);
    EXPECT_EQ(OpenState(Screen::Starbase), ScreenState::Hidden);
    EXPECT_FALSE(starbases::LoadBaseScreen().isVisible());
}

// The race window and the tool bar open the reader on its category list and
// the editor, each with its sound.
TEST_F(ReaderTest, RaceWindowAndToolBarOpenTheReaderAndTheEditor) {
    frmRace::Default().cmdRead->Press();
    frmReadMess& reader = frmReadMess::Default();
    EXPECT_TRUE(reader.isVisible());
    EXPECT_TRUE(IsOpen(Screen::MessageReader));
    EXPECT_EQ(Lines(*reader.lstMess).size(), 6u);
    reader.cmdClose->Press();
    frmRace::Default().cmdWrite->Press();
    EXPECT_TRUE(frmSendMess::Default().isVisible());
    frmSendMess::Default().cmdClose->Press();

    // Drops the sounds of the race window's buttons, so the list at the end holds only the tool
    // bar's two, 2 for the reader and 7 for the editor.
    sounds.clear();
    frmbutbar& bar = frmbutbar::Default();
    bar.cmdRMess->Press();
    EXPECT_TRUE(frmReadMess::Default().isVisible());
    EXPECT_EQ(frmReadMess::Default().ReaderMode, 1);
    bar.cmdWmess->Press();
    EXPECT_TRUE(frmSendMess::Default().isVisible());
    EXPECT_TRUE(IsOpen(Screen::MessageEditor));
    EXPECT_EQ(sounds, (std::vector<int>{2, 7}));
}

TEST_F(ReaderTest, EscapeAndCloseBoxCloseTheWindow) {
    frmReadMess& reader = Open();
    test::TypeKey(reader, Qt::Key_Escape, {});
    // Lets the events queued by closing run before the checks. Both the window instance and the
    // screen's entry must be gone, or the next Open() would not start from a new window.
    test::ProcessEvents();
    EXPECT_FALSE(frmReadMess::IsLoaded());
    EXPECT_FALSE(IsScreenLoaded(Screen::MessageReader));

    frmReadMess& again = Open();
    again.close();
    test::ProcessEvents();
    EXPECT_FALSE(frmReadMess::IsLoaded());
    EXPECT_FALSE(IsScreenLoaded(Screen::MessageReader));
}

TEST_F(ReaderTest, NoMessagesShowsAnEmptyList) {
    // The empty file is written before the window opens, because the reader loads the messages as
    // it opens.
    WriteIncoming({});
    frmReadMess& reader = Open();
    EXPECT_EQ(reader.lstMess->ListCount(), 0);
    EXPECT_FALSE(reader.cmdList->isVisible());
    // With the file gone altogether, cmdRefresh reads again and ends in the same empty list as a
    // file without messages.
    std::filesystem::remove(game() / IncomingMessageFileName(test::kMessageRace));
    reader.cmdRefresh->Press();
    EXPECT_EQ(reader.lstMess->ListCount(), 0);
}

}  // namespace
}  // namespace vk
