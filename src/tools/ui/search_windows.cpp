#include "tools/ui/search_windows.h"

#include "platform/operations.h"
#include "tools/ui/tool_ops.h"

namespace vk {

frmFind::frmFind()
    : FlaggedWindow({.name = "frmFind", .caption = "Find Object", .screen = Screen::Finder, .slot = kSlotFind,
                     .close = CloseAction::Hide}) {}

frmAuto::frmAuto() : FlaggedWindow({.name = "frmAuto", .caption = "Auto"}) {}

frmTask::frmTask() : FlaggedWindow({.name = "frmTask", .caption = "Tasks", .screen = Screen::Task, .slot = kSlotTask}) {}

namespace tools {

void ShowFinder() {
    VK_OVERRIDABLE(ShowFinder);
    frmFind::Default().Show();
    MarkOpen(Screen::Finder);
}

// Least form: the finder has no ship list yet.
void RefreshFinderShips() { VK_OVERRIDABLE(RefreshFinderShips); }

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
    VK_OPERATION(ShowFinder),          VK_LEAST_FORM(RefreshFinderShips), VK_OPERATION(ShowAutoCommands),
    VK_OPERATION(UnloadAutoCommands),  VK_OPERATION(ShowTaskWindow),      VK_LEAST_FORM(RefreshTaskWindow),
    VK_OPERATION(UnloadTaskWindow),
};

}  // namespace tools
}  // namespace vk
