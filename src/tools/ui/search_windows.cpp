#include "tools/ui/search_windows.h"

#include "platform/operations.h"
#include "tools/ui/tool_ops.h"

namespace vk {

frmAuto::frmAuto() : FlaggedWindow({.name = "frmAuto", .caption = "Auto"}) {}

frmTask::frmTask() : FlaggedWindow({.name = "frmTask", .caption = "Tasks", .screen = Screen::Task, .slot = kSlotTask}) {}

namespace tools {

void ShowAutoCommands() {
    VK_OVERRIDABLE(ShowAutoCommands);
    frmAuto::Default().Show();
}

void UnloadAutoCommands() {
    VK_OVERRIDABLE(UnloadAutoCommands);
    if (frmAuto::IsLoaded()) frmAuto::UnloadDefault();
}

void ShowTaskWindow() {
    VK_OVERRIDABLE(ShowTaskWindow);
    MarkOpen(Screen::Task);
    frmTask::Default().Show();
    RefreshTaskWindow();
}

// Least form: the task window shows no task yet.
void RefreshTaskWindow() { VK_OVERRIDABLE(RefreshTaskWindow); }

void UnloadTaskWindow() {
    VK_OVERRIDABLE(UnloadTaskWindow);
    if (frmTask::IsLoaded()) frmTask::UnloadDefault();
    MarkUnloaded(Screen::Task);
}

const operations::Registration kOperations{
    VK_OPERATION(ShowAutoCommands), VK_OPERATION(UnloadAutoCommands), VK_OPERATION(ShowTaskWindow),
    VK_LEAST_FORM(RefreshTaskWindow), VK_OPERATION(UnloadTaskWindow),
};

}  // namespace tools
}  // namespace vk
