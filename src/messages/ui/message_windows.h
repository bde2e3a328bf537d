// The message reader, the message editor and the note windows, as far as
// the race window, the tool bar and the screens open them. (Least forms: the
// message and note windows are still to be built.)
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmReadMess : public FlaggedWindow<frmReadMess> {
public:
    frmReadMess();
    platform::CommandButton* cmdRefresh;  // fills the message categories
    platform::ListBox* lstCategories;
    void cmdRefresh_Click();
};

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

}  // namespace vk
