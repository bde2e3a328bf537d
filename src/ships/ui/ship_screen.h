// The ship screen's display procedures that only the ship windows call;
// the others are operations (ship_screen_ops.h).
#pragma once

namespace vk {

// The total cargo label from WorkShip and its hull.
void ShowShipCargo();

}  // namespace vk
