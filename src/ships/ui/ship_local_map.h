// The ship screen's local map in its picture box: the scan map and the
// ship-pick map drawn there, and the handlers of its mouse clicks, arrow
// keys, the pick button (cmdX) and the two lock buttons (cmdLock, cmdUFO).
// The ship screen calls these from its own handlers; what they need of the
// ship screen and of windows owned elsewhere comes through ShipMapLinks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/picture_box.h"
#include "ships/ship_map.h"

namespace vk {

// An empty member uses the ship screen (its cmdX, its focus, its chart links
// and ship picker) or the shell's Procedures() entries (the ship screen's
// refresh, map and navigation, the waypoint window's update).
struct ShipMapLinks {
    // The ship screen's own procedures: DrawShipScanMap, ShowShipNavigation,
    // RefreshShipScreen, and enabling its cmdX; giving it the focus back.
    std::function<void()> drawScanMap;
    std::function<void()> showNavigation;
    std::function<void()> refreshShipScreen;
    std::function<void(bool enabled)> enablePickButton;
    std::function<void()> focusShipScreen;
    // The waypoint window, while it is open: show the current ship's slot
    // (PickedId := AuxIndex, cmdUpdateScroll); after a pick, centre its map
    // on the new ship and put it on the main waypoint (AuxIndex := 0,
    // UpdateWaypointInfo 0).
    std::function<void()> updateWaypointWindow;
    std::function<void(std::int16_t x, std::int16_t y)> waypointWindowOnNewShip;
    // The chart: whether its panel draws waypoints, and its cursor.
    std::function<bool()> chartShowsWaypoints;
    std::function<std::optional<std::array<std::int32_t, 2>>()> chartCursor;
    // The ship picker, modal, with the Tag given; PickedId in and out.
    std::function<void(const char* tag)> showShipPicker;
};
ShipMapLinks& MapLinks();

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

}  // namespace vk
