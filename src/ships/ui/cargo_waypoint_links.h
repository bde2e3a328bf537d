// Connects the ship screen's links to the cargo windows and the waypoint
// window, the local map's pick to the waypoint window, and the shell's
// screen procedures to the waypoint window. Links already installed are kept.
#pragma once

namespace vk {

void InstallCargoAndWaypointLinks();

}  // namespace vk
