#include "messages/ui/message_windows.h"

#include "messages/ui/message_ops.h"
#include "platform/operations.h"

namespace vk {

frmNote::frmNote()
    : FlaggedWindow({.name = "frmNote", .caption = "Planet Note", .screen = Screen::PlanetNote, .slot = kSlotNote}) {}

frmNoteS::frmNoteS()
    : FlaggedWindow({.name = "frmNoteS", .caption = "Ship Note", .screen = Screen::ShipNote, .slot = kSlotNoteS}) {}

namespace messages {

// Least form: the window shows no note text yet.
void ShowNoteWindow(std::int16_t planetId) {
    VK_OVERRIDABLE(ShowNoteWindow, planetId);
    frmNote& note = frmNote::Default();
    note.NoteOf = planetId;
    note.Show();
    MarkOpen(Screen::PlanetNote);
}

// Least form: the window shows no note text yet, so there is nothing to save.
void ShowShipNoteWindow(std::int16_t shipId) {
    VK_OVERRIDABLE(ShowShipNoteWindow, shipId);
    frmNoteS& note = frmNoteS::Default();
    note.NoteOf = shipId;
    note.Show();
    note.raise();
    MarkOpen(Screen::ShipNote);
}

const operations::Registration kOperations{VK_LEAST_FORM(ShowNoteWindow), VK_LEAST_FORM(ShowShipNoteWindow)};

}  // namespace messages
}  // namespace vk
