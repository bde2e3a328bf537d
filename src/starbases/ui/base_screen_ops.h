// What other windows may ask of the starbase screen and the ship-building
// windows.
#pragma once

namespace vk::platform {
class Form;
}

namespace vk::starbases {

// The opener of the race window and the tool bar.
void ShowBaseScreen();
// Loads the screen (hidden) when it is not loaded, for placing and colouring.
platform::Form& LoadBaseScreen();
// Fills the screen for the current planet's starbase, or the next own one;
// hides it when there is none.
void RefreshBaseScreen();
// The open screen follows the current planet: shows its base, or closes (as
// its Close does) when it has none; nothing while the screen is not open.
// The planet screen's switch routine runs it after every switch.
void FollowCurrentPlanet();
// The note marker of the open starbase screen (the current planet's note).
void ShowBaseNoteMarker(bool shown);
// The scan map around the current planet.
void DrawBaseScanMap();
// The two labels describing the scan map's point.
void DescribeBasePoint();
// Closes the ship build order window when it is open, committing it.
void CloseBuildOrderWindow();
// The ship build order window on the current base (a window open before is
// closed first).
void ShowShipBuildOrder();
// The torpedo and fighter building window on the current base, modal.
void ShowAmmunitionBuilding();
// The screen's Close, when it is open: writes the current starbase, planet
// and automation record, hides the screen and closes the build order window.
void CloseBaseScreen();
// The torpedo and fighter loading window for the current ship, modal.
void ShowLoadTorpedoes();
// The "Build StarBase" dialog for the current planet, modal (the planet
// screen's cmdSBase); the order lands in the working planet record.
void ShowStarbaseFounding();
// After a transfer with the current planet: the open screen shows its stock
// (while a ship is composed, the build order's workspace's, which holds it).
void UpdateBaseTech();
// After a sale in the structures window: the open screen writes the base and
// shows the planet's stock.
void ShowStructuresSaleOnBase();

}  // namespace vk::starbases
