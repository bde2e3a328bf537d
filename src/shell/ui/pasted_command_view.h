// Runs the command line a companion program put into the race window's link
// box, with the windows the commands act on.
#pragma once

namespace vk {

// Takes the text of frmRace's txtLINK, empties the box and runs the command.
void ProcessPastedCommand();

}  // namespace vk
