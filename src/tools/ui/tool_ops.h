// What other windows may ask of the finder, the automation window and the
// task window.
#pragma once

namespace vk::tools {

// The object finder, marked open.
void ShowFinder();
// The open finder rebuilds its ship list (after a ship got a new name).
void RefreshFinderShips();
// The automation window.
void ShowAutoCommands();
// Unloads the automation window (when the race is left).
void UnloadAutoCommands();
// The task window for the waypoint window's automatic waypoint, marked open.
void ShowTaskWindow();
// The open task window shows the task selected now.
void RefreshTaskWindow();
// The open task window follows the waypoint window: moved to another
// automatic waypoint (or another ship, or the waypoint's task changed by
// another order), it takes that waypoint's task as a fresh refresh does;
// on the same one it keeps what is typed. It saves nothing either way.
void FollowWaypointTask();
// Unloads the task window and marks it not loaded.
void UnloadTaskWindow();

}  // namespace vk::tools
