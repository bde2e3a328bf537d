// The key maps of the message reader, the message editor and the note
// windows pressed as a player presses them, from whichever control the
// window gave the focus (the notes' Escape also from the text being typed).
#include <gtest/gtest.h>

#include "message_window_fixture.h"
#include "messages/ui/frmNote.h"
#include "messages/ui/frmReadMess.h"
#include "messages/ui/frmSendMess.h"
#include "messages/ui/message_ops.h"
#include "shell/ui/shell_ops.h"
#include "support/ui/key_table.h"
#include "support/ui/override.h"
#include "support/ui/window_helpers.h"

namespace vk::message_key_map_test {

using test::CheckModelessKeys;
using test::Closed;
using test::Escape;
using test::Hidden;
using test::NamedKey;

class MessageKeyMap : public test::MessageWindowTest {};

// Home brings the race windows forward (counted in `forward`); the window stays.
template <class Window>
test::KeyRow<Window> HomeRow(int& forward) {
    return {"Home brings the race windows forward", NamedKey(Qt::Key_Home),
            [&forward](Window& w) { return forward == 1 && w.isVisible(); }, [&forward](Window&) { forward = 0; }};
}

TEST_F(MessageKeyMap, ReaderAndEditor) {
    int forward = 0;
    auto home = test::Override(&shell::BringRaceWindowsForward, [&] { ++forward; });
    CheckModelessKeys<frmReadMess>(test::ShownBy<frmReadMess>(&messages::ShowMessageReader),
                                   {HomeRow<frmReadMess>(forward), {"Escape closes", Escape(), Closed<frmReadMess>}});
    CheckModelessKeys<frmSendMess>(test::ShownBy<frmSendMess>(&messages::ShowMessageEditor),
                                   {HomeRow<frmSendMess>(forward), {"Escape hides", Escape(), Hidden<frmSendMess>}});
}

TEST_F(MessageKeyMap, NotesCloseOnEscapeFromTheirText) {
    const auto planetNote = []() -> frmNote& {
        messages::ShowNoteWindow(20);  // an own planet of the small race
        frmNote& note = frmNote::Default();
        note.txtNote->setFocus();
        return note;
    };
    CheckModelessKeys<frmNote>(planetNote, {{"Escape closes", Escape(), Hidden<frmNote>}});
}

}  // namespace vk::message_key_map_test
