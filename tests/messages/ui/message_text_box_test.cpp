// The message editor's text box as the player types or pastes into it: a
// character the message file cannot hold is refused as it comes, so that
// what the box shows is what the file holds, byte for byte; line ends come in.
#include "messages/outgoing_messages.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "platform/ansi_text.h"
#include "store/preferences.h"
#include "support/ui/storable_entries.h"
#include "message_window_fixture.h"

namespace vk {
namespace message_text_box_test {

class MessageTextBox : public test::MessageWindowTest {};

// Stored without the old code page's letters, the file holds the text's own bytes.
TEST_F(MessageTextBox, WhatTheBoxShowsIsWhatTheFileHolds) {
    CurrentPreferences().TranslateLettersOption = 0;
    messages::ShowMessageEditor();
    frmSendMess& editor = frmSendMess::Default();
    std::vector<test::StorableEntry> entries = test::StorableEntries(20);
    entries.push_back({"pasted lines", QStringLiteral("Two\r\nLines\nand more"), true, -1});
    entries.push_back({"typed lines", QStringLiteral("Two\rLines"), false, -1});
    int message = 0;
    for (const test::StorableEntry& e : entries) {
        SCOPED_TRACE(e.what);
        editor.cmdNew->Press();
        ++message;
        test::EnterOverBox(*editor.txtMess, test::StorableEntry{"the start", test::StorableEntryStart(), false, -1});
        test::EnterOverBox(*editor.txtMess, e);
        // Its lines are the message's own: no text is cut, a line end comes in.
        const bool refused = e.bad >= 0 && e.text.at(e.bad) != u'\r';
        QString expected = refused ? test::StorableEntryStart() : e.text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        EXPECT_EQ(editor.txtMess->Text(), expected);
        editor.cmdClose->Press();  // stores the message shown
        test::ProcessEvents();
        const OutgoingMessageFile file{game() / OutgoingMessageFileName(test::kMessageRace), MessageTextShift(), false};
        const std::string stored = file.read(message).text;
        const std::string shown = platform::ToAnsi(QString(expected).replace(u'\n', QStringLiteral("\r\n")));
        EXPECT_EQ(stored.substr(0, shown.size()), shown);
        EXPECT_EQ(stored.find_first_not_of(' ', shown.size()), std::string::npos) << "blanks after the text";
        messages::ShowMessageEditor();
    }
}

}  // namespace message_text_box_test
}  // namespace vk
