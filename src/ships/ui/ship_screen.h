// The ship screen's display procedures, which other windows call too after
// they change the current ship or its orders: the master refresh, the cargo
// total, the navigation panel and the scan map.
#pragma once

namespace vk {

// Settles the current ship (an own ship with a record), loads it into the
// working copies and fills the ship screen's data labels. With no own ship
// the program stops with "ERROR LOADING SHIP DATA".
void RefreshShipScreen();
// The total cargo label from WorkShip and its hull.
void ShowShipCargo();
// The navigation panel of WorkShip, with the hyperjump offer.
void ShowShipNavigation();
// The map around the current ship.
void DrawShipScanMap();

// Puts the ship screen's procedures into the shell's procedure table, in
// place of the stand-ins the screen openers use until then.
void InstallShipScreenProcedures();

}  // namespace vk
