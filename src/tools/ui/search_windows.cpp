/*
 * Shows and unloads the task window, keeps its screen's open mark in step, and registers the
 * window's three operations in one table.
 */
#include "tools/ui/search_windows.h"

#include "platform/operations.h"
#include "tools/ui/tool_ops.h"

namespace vk {

frmTask::frmTask() : FlaggedWindow({.name = "frmTask", .caption = "Tasks", .screen = Screen::Task, .slot = kSlotTask}) {}

namespace tools {

void ShowTaskWindow() {
    VK_OVERRIDABLE(ShowTaskWindow);
    MarkOpen(Screen::Task);
    frmTask::Default().Show();
    RefreshTaskWindow();
}

// Least form: the task window shows no task yet.
void RefreshTaskWindow() { VK_OVERRIDABLE(RefreshTaskWindow); }

// Unloads only a window that is loaded; the screen is marked unloaded either way, so repeating the
// call is harmless.
void UnloadTaskWindow() {
    VK_OVERRIDABLE(UnloadTaskWindow);
    if (frmTask::IsLoaded()) frmTask::UnloadDefault();
    MarkUnloaded(Screen::Task);
}

const operations::Registration kOperations{
    VK_OPERATION(ShowTaskWindow), VK_LEAST_FORM(RefreshTaskWindow), VK_OPERATION(UnloadTaskWindow),
};

}  // namespace tools
}  // namespace vk
