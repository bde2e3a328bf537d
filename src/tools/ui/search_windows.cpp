#include "tools/ui/search_windows.h"

namespace vk {

frmFind::frmFind()
    : FlaggedWindow({.name = "frmFind", .caption = "Find Object", .openFlag = 15, .slot = kSlotFind,
                     .close = CloseAction::Hide}) {}

frmAuto::frmAuto() : FlaggedWindow({.name = "frmAuto", .caption = "Auto"}) {}

frmTask::frmTask()
    : FlaggedWindow({.name = "frmTask", .caption = "Tasks", .openFlag = 11, .slot = kSlotTask}) {}

}  // namespace vk
