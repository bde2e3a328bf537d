// Connects the core's reporting hooks to the windows: a fatal error shows
// frmErr and ends the program, a warning shows frmWarning, a beep beeps and
// long loops let pending window events run; and makes the program's end
// remove the temporary files under way.
#pragma once

namespace vk {

void InstallWindowHooks();

}  // namespace vk
