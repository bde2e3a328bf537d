// Leaving a race and ending the program: UnloadRaceWindows writes the
// current planet, ship and starbase back and closes the race's windows;
// CloseRace shows the goodbye window, rewrites the game status sums, unloads
// the main windows and ends the program through the goodbye handshake.
#pragma once

namespace vk {

// Safe to call again: a second call writes nothing (the selection is 0 then).
void UnloadRaceWindows();

// The program's exit. Runs once: a call made while it runs (from a window's
// unload handler) or after it has finished returns at once.
void CloseRace();

// Whether CloseRace has begun (the program is on its way out).
bool ExitSequenceStarted();

// The exit side of the goodbye handshake: ends the program when the
// goodbye window's Close step has run, else marks the work as done.
void ExitHandshake();

}  // namespace vk
