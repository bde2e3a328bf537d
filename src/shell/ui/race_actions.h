// What the race window's and the tool bar's companion buttons do: start a
// companion tool of the program folder.
#pragma once

#include <string>

namespace vk {

// Starts a companion tool of the program folder without waiting, with the
// game folder and "/" + race as its arguments; false when it is missing or
// cannot be started.
bool StartCompanionTool(const std::string& tool);

}  // namespace vk
