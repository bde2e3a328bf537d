// The message editor and the note windows, as far as
// the race window, the tool bar and the screens open them. (Least forms: the
// message and note windows are still to be built.)
#pragma once

#include <string>

#include "shell/ui/flagged_window.h"

namespace vk {

class frmSendMess : public FlaggedWindow<frmSendMess> {
public:
    frmSendMess();
};

// The planet note window on the note of the planet in NoteOf.
class frmNote : public FlaggedWindow<frmNote> {
public:
    frmNote();
    std::int16_t NoteOf = 0;
};

// The ship note window on the note of the ship in NoteOf.
class frmNoteS : public FlaggedWindow<frmNoteS> {
public:
    frmNoteS();
    std::int16_t NoteOf = 0;
};

namespace messageui {
// The reader's Forward: the editor shown with a new message holding the text.
void ForwardToEditor(const std::string& text);
}  // namespace messageui

}  // namespace vk
