// The shell's part of the screens: the click on a planet or starbase scan
// map and the race summary (both operations of shell_ops.h), and a way to
// let pending window events run.
#pragma once

namespace vk {

// Lets pending window events run once.
void DoEvents();

}  // namespace vk
