// What other windows may ask of the ship screen and the ship windows: the
// screen's opener, refresh, scan map, navigation and picture loader; the
// waypoint window, the visual scan, the fleet screen and the planet-side
// transporter; and the ship dialogs, each returning its answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ships/ship_orders.h"
#include "ships/waypoint.h"

namespace vk::platform {
class Form;
}

namespace vk::ships {

// --- the ship screen ---------------------------------------------------------
// The opener of the race window and the tool bar: shows the screen on the
// current ship, marks it open and fills it; the mass it computes for the
// ship shows at once in the windows that list it.
void ShowShipScreen();
// Loads the screen (hidden) when it is not loaded, for placing and colouring.
platform::Form& LoadShipScreen();
// After another window changed the current ship: settles it, loads its
// records and fills the screen.
void RefreshShipScreen();
// The map around the current ship.
void DrawShipScanMap();
// After a waypoint change: location, waypoint, distance, fuel, and the
// offer of the friendly code "HYP" at hyperjump distance.
void ShowShipNavigation();
// The delayed loader of the screen's hull picture (1 announce, 2 tick, 3 forget).
void UpdateShipPicture(const std::string& path, std::int16_t action);
// Offers the torpedo and fighter loading button when the current ship can
// load at an own planet with a starbase, which then becomes current.
void checkIfLoadButtonMaybeEnabled();
// The note marker of the open ship screen (the current ship's note).
void ShowShipNoteMarker(bool shown);
// After torpedoes or fighters moved aboard the current ship: its ammunition
// label and cargo line follow.
void ShowShipAmmunition();
// When the race is left: an empty map and "X", "Unknown", "?" in the labels.
void ClearShipScreen();
// The chart's cursor moved: the lock button is offered inside the lock range.
void OfferChartCursorLock(bool offered);
// The chart's "w": the waypoint goes onto the chart's cursor (the lock button).
void LockWaypointOnChartCursor();
// After a pasted command changed a ship's orders: the open windows show
// them (as every order, through the shell's FollowOrder).
void ShowPastedShipOrders();
// The screen's Close, when it is open: writes the ship and its automation
// record, hides the screen and unloads the waypoint and task windows.
void CloseShipScreen();
// The one way to make another own ship current from the windows. The windows
// that give orders to the ship being left close first as their own Close
// does (the hyperjump list, the coordinate dialog of a waypoint, the cargo
// transporters, jettison); then the ship being left is written with its
// automation record (when the working ship is its and its record can be
// written) and the new ship is read with its own. The open windows then show
// it: the ship screen and its maps, the waypoint window (its course shown,
// never snapped onto a planet or ship), the ship's note, the transfer list,
// the fleet window, and the visual scan when it showed the ship left; the
// task window is closed. A mass the ship screen computes anew shows at once
// in the windows that list it. No order of any ship changes. Only an own
// ship with a record becomes current; false (and nothing changes) for any
// other. For the ship already current it is written once more and the
// windows show it again.
bool MakeShipCurrent(std::int16_t shipId);

// --- the waypoint window -----------------------------------------------------
// Redraws the open waypoint window's main view (mode 0 may snap the waypoint).
void UpdateWaypointInfo(std::int16_t mode);
// The open waypoint window centres on the current ship and shows its main waypoint.
void SelectMainWaypoint();
// The open waypoint window's task line shows a text (the task window's
// choice, or nothing when it took the task off the waypoint).
void ShowWaypointTaskLine(const std::string& line);
// The open waypoint window's task line names the task its automatic
// waypoint holds, as the library holds it (the task window left without
// an answer).
void ShowWaypointTask();

// --- the visual scan, the fleet screen, the planet-side transporter ----------
// Opens the scan on a ship, or shows that ship on the open scan.
void ShowVisualScan(std::int16_t shipId);
// Refreshes an open scan when it shows the current ship.
void CheckVisualScan();
// Rebuilds the list of an open fleet screen.
void RefreshFleetScreen();
// The cargo windows of the current ship, modal but the list: the planet-side
// transporter at the current planet (marked open); the ship-side transporter
// to a ship (or, negative, to a planet it gives an order to) with the text
// naming a foreign target; jettison; the list of pending transfers.
void ShowPlanetTransporter();
void ShowShipTransporter(std::int16_t target, const std::string& targetText);
void ShowJettison();
void ShowTransferList();
// The transporter's Close: writes its ship and planet and hides it.
void ClosePlanetTransporter();

// --- dialogs -----------------------------------------------------------------
// The mission dialog for WorkShip: the mission picked, mission 0 for "No
// Change to Mission" (what it means is the caller's); nothing when the
// dialog was left by Escape or its close box.
std::optional<MissionAnswer> AskMission();
// The friendly-code dialog, placed beside the window that asks; the code
// typed (blank-padded to three characters, but as typed for the automation
// window), or nothing when it was cancelled or closed.
enum class CodeFor { Ship, Planet, Starbase, AutoWaypoint, AutoCommands };
std::optional<std::string> AskFriendlyCode(CodeFor target, std::string_view code, const platform::Form* asker);
// The primary-enemy dialog: 0 none or a race 1..11; nothing when it was closed.
std::optional<std::int16_t> AskPrimaryEnemy();
// The coordinate dialog for a point given back (the fleet screen's X,Y).
std::optional<MapPoint> AskCoordinates();
// The ship picker in a mode ("xjumpX", "towX", "StransX", "vscansX", ...),
// around the ship given where the mode needs one.
struct ShipPick {
    std::int16_t ship = 0;       // 0: none chosen
    bool fleetOrder = false;     // the fleet entry was chosen (mode "xjump2X")
    std::string target{};        // mode "StransX": the chosen row's text
};
ShipPick PickShip(std::string_view mode, std::int16_t around = 0);

}  // namespace vk::ships
