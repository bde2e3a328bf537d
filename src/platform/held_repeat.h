// One press is one act: a control that repeats while the mouse holds it (a
// scroll bar's arrows and track, a spin button's arrows, any auto-repeating
// button) is let go as soon as a window opens, as the system takes the mouse
// from a control when a window opens over it. So an action that opens a
// question, a warning or any other window runs once for the press: the
// repeat runs on neither inside the new window's loop nor after it, and the
// release, which the new window may take, is not waited for.
#pragma once

namespace vk::platform {

// Starts watching the presses and the windows that open; every control calls
// it as it is made (once is enough, later calls do nothing). Needs the
// application object.
void LetGoOfRepeatsWhenWindowsOpen();

}  // namespace vk::platform
