// Runs the command line a companion program put into the race window's link
// box, with the windows the commands act on.
#pragma once

namespace vk {

// (ProcessPastedCommand, the handler, is an operation of shell_ops.h.)

}  // namespace vk
