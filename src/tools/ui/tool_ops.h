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
// The open task window follows the waypoint window showing an automatic
// waypoint: it saves the task selected so far when the player changed it
// (a task looked at writes nothing), then takes that waypoint's task (none
// for a number no task has) as its selection; the same task stays as typed.
void FollowWaypointTask();
// Unloads the task window and marks it not loaded.
void UnloadTaskWindow();

}  // namespace vk::tools
