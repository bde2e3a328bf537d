// The ship screen's ways into windows that other parts of the program own
// or that are still to come: each is a hook whose default reaches the
// window where one exists and is quiet otherwise, so the screen works on
// its own and the owners (and tests) connect the real windows. Dialog hooks read and answer through the shared dialog
// parameters, as the dialogs themselves do.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vk {

struct ShipScreenLinks {
    // Star chart and its panel centred on the current ship (cmdChart).
    std::function<void()> showChartOnShip;
    // The chart's cursor, when the chart has one (cmdLock is offered inside 701..3299).
    std::function<std::optional<std::array<std::int32_t, 2>>()> chartCursor;
    // Whether the chart panel draws waypoints (chkWayPoint).
    std::function<bool()> chartShowsWaypoints;

    // Cargo transfer windows: with the planet (after ScreenOpenFlags entry 4
    // := 1), with the ship or foreign planet named by PickedId, jettison, the
    // active transfers list. All modal but the list.
    std::function<void()> showPlanetTransfer;
    std::function<void()> showShipTransfer;
    std::function<void()> showJettison;
    std::function<void()> showTransferList;

    // Other windows: waypoint window, visual scan of PickedId, finder, ship
    // note of the current ship, mineral detection of planet PickedId, survey,
    // structures (modal), torpedo loading (modal), fleet, help topic.
    std::function<void()> showWaypointWindow;
    std::function<void()> updateWaypointWindow;  // shows the current ship's slot (cmdUpdateScroll)
    std::function<void()> reloadShipNote;        // saves the note shown, loads the current ship's
    std::function<void()> unloadWaypointWindow;
    std::function<void()> unloadTaskWindow;
    std::function<void()> showVisualScan;
    std::function<void()> showFinder;
    std::function<void()> refreshFinderShips;
    std::function<void()> showShipNote;
    std::function<void()> showMineralDetection;
    std::function<void()> showSurvey;
    std::function<void()> showStructures;
    std::function<void()> showLoadTorpedoes;
    std::function<void()> showFleet;
    std::function<void()> refreshFleet;
    std::function<void()> refreshVisualScan;
    std::function<void(int topic)> showHelp;

    // The planet and starbase screens' refreshes for the current planet.
    std::function<void()> refreshPlanetScreen;
    std::function<void()> refreshBaseScreen;

    // Dialogs, modal, through the dialog parameters: the mission dialog, the
    // friendly-code dialog (Tag "ShipX"), the ship picker with its Tag, the
    // number dialog and the text dialog (Cancel gives back DialogDefault).
    std::function<void()> showMissionDialog;
    std::function<void()> showFriendlyCodeDialog;
    std::function<void(const std::string& tag)> showShipPicker;
    std::function<void()> showNumberDialog;
    std::function<void()> showTextDialog;
};

// The program's links as installed; empty members use the defaults.
ShipScreenLinks& ShipLinks();

// The links in use: the installed ones, and for each empty member its
// default (the least forms and procedures that exist, or nothing).
ShipScreenLinks ShipLinksInUse();

}  // namespace vk
