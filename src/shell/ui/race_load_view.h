// The race load's windows: the race list hides, the race window shows in
// the middle of the load with its score board and the screen buttons the
// race can use, and gets the focus at its end; the screens take the race's
// colour, and a failure during the load is shown in a message box.
#pragma once

#include <memory>
#include <string>

#include "store/race_load.h"

namespace vk {

inline constexpr const char* kLoadFailureTitle = "Race load";

// The race load's view on the windows.
std::shared_ptr<RaceLoadView> MakeWindowRaceLoadView();

// Connects the race load to the windows (the race list does so when it loads).
void InstallRaceLoadView();

}  // namespace vk
