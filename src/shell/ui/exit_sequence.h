// Leaving a race and ending the program: UnloadRaceWindows writes the
// current planet, ship and starbase back and closes the race's windows;
// CloseRace shows the goodbye window, rewrites the game status sums, unloads
// the main windows and ends the program through the goodbye handshake;
// EndOnTerminationSignal does all that without a player.
#pragma once

namespace vk {

// Safe to call again: a second call writes nothing (the selection is 0 then).
void UnloadRaceWindows();

// The program's exit. Runs once: a call made while it runs (from a window's
// unload handler) or after it has finished returns at once.
void CloseRace();

// Whether the program is on its way out: CloseRace has begun, or a
// termination signal came.
bool ExitSequenceStarted();

// The exit side of the goodbye handshake: ends the program when the
// goodbye window's Close step has run (or a termination signal came), else
// marks the work as done.
void ExitHandshake();

// The end on a termination signal (log-out, shut-down): the loaded race is
// left as Back leaves it, the game list and race list as their Exit leaves
// them, and the program ends without waiting for a player. Warnings go to
// standard error meanwhile; an exit already under way ends when it is done;
// with the fatal error window up the program ends at once. Runs once.
void EndOnTerminationSignal();

}  // namespace vk
