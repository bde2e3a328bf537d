// The note windows, as far as the screens open them. (Least forms: the note
// windows are still to be built.)
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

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
