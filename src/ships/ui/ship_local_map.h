// The ship screen's local map in its picture box: the scan map and the
// ship-pick map drawn there, and the handlers of its mouse clicks, arrow
// keys, the pick button (cmdX) and the two lock buttons (cmdLock, cmdUFO).
// The ship screen calls these from its own handlers.
#pragma once

#include <cstdint>

#include "platform/picture_box.h"
#include "ships/ship_map.h"

namespace vk {

// Draws the scan map of the current ship (WorkShip) into the box: what
// DrawShipScanMap does with the ship screen's three warp-circle boxes. The
// navigation hook runs when a planet or ship stands at the waypoint.
void DrawShipScanMapInto(platform::PictureBox& map, WarpCircles circles);

// PicMap_MouseDown, PicMap_KeyDown, cmdX_Click, cmdLock_Click, cmdUFO_Click.
void ShipMapMouseDown(platform::PictureBox& map, int button, int shift, int x, int y);
void ShipMapKeyDown(platform::PictureBox& map, int keyCode, int shift);
void ShipMapPickButton(platform::PictureBox& map);
void ShipMapLockOnCursor(platform::PictureBox& map);
void ShipMapLockOnMarker(platform::PictureBox& map);

// DrawShipLocalMap: mode 0 starts the pick map on the current ship, 1 picks
// the own ship nearest (x, y), 2 re-centres on (x, y); other modes nothing.
void DrawShipLocalMap(platform::PictureBox& map, int mode, int x, int y);
// The ship-pick map around its centre as it stands.
void DrawShipPickMap(platform::PictureBox& map);

}  // namespace vk
