// What other windows may ask of the message and note windows.
#pragma once

#include <cstdint>

namespace vk::messages {

// The message reader, refreshed (race window's Read Messages).
void ShowMessageReader();
// The message editor (race window's Write Message).
void ShowMessageEditor();
// The planet note window on a planet's note.
void ShowNoteWindow(std::int16_t planetId);
// The ship note window on a ship's note; an open one first saves the note it shows.
void ShowShipNoteWindow(std::int16_t shipId);

}  // namespace vk::messages
