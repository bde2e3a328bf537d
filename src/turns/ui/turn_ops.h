// What the shell's windows ask of the unpacker's and the turn compiler's
// log windows.
#pragma once

namespace vk::turns {

// Before the first race of a Make turn: the compiler's log window (not modal).
void ShowMakeTurnWindow();
// After the last race: unloads it, so that the next use builds a fresh one.
void UnloadMakeTurnWindow();
// After the game list's unpack run: unloads the unpacker's log window.
void UnloadUnpackWindow();

}  // namespace vk::turns
