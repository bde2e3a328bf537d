/*
 * Fills the empty links of the ship screen with calls that open, refresh or unload the cargo and
 * waypoint windows. Values pass through shared state: the ship transporter reads its target from
 * the shell's dialog fields, and the waypoint window its index from PickedId. A later call leaves
 * links already set as they are.
 */
#include "ships/ui/cargo_waypoint_links.h"

#include <functional>

#include "shell/shell_state.h"
#include "ships/ui/frmINFO.h"
#include "ships/ui/frmJettison.h"
#include "ships/ui/frmPTrans.h"
#include "ships/ui/frmSTrans.h"
#include "ships/ui/frmWayPoint.h"
#include "ships/ui/ship_links.h"
#include "ships/ui/ship_local_map.h"

namespace vk {
namespace {

void KeepOrSet(std::function<void()>& link, std::function<void()> window) {
    if (!link) link = std::move(window);
}

}  // namespace

void InstallCargoAndWaypointLinks() {
    ShipScreenLinks& links = ShipLinks();
    KeepOrSet(links.showPlanetTransfer, [] { OpenPlanetTransporter(); });
    KeepOrSet(links.showShipTransfer,
              [] { OpenShipTransporter(Shell().Dialog.PickedId, Shell().Dialog.DialogText); });
    KeepOrSet(links.showJettison, [] { OpenJettison(); });
    KeepOrSet(links.showTransferList, [] { ShowTransferInfo(); });
    KeepOrSet(links.showWaypointWindow, [] { OpenWaypointWindow(); });
    // The scroll button is pressed only after PickedId holds the current waypoint index; without a
    // loaded window nothing happens.
    KeepOrSet(links.updateWaypointWindow, [] {
        if (!frmWayPoint::IsLoaded()) return;
        Shell().Dialog.PickedId = CurrentWaypointState().AuxIndex;
        frmWayPoint::Default().cmdUpdateScroll->Press();
    });
    KeepOrSet(links.unloadWaypointWindow, [] { frmWayPoint::UnloadDefault(); });
    // After the local map's pick: the window centres on the new ship and shows its main waypoint.
    if (!MapLinks().waypointWindowOnNewShip) {
        // The centre is stored before the update. AuxIndex returns to 0 only after it, so the
        // update still runs with the former index.
        MapLinks().waypointWindowOnNewShip = [](std::int16_t x, std::int16_t y) {
            WaypointWindowState& state = CurrentWaypointState();
            state.WaypointMapCenterX = x;
            state.WaypointMapCenterY = y;
            if (ShipLinks().updateWaypointWindow) ShipLinks().updateWaypointWindow();
            state.AuxIndex = 0;
            UpdateWaypointInfo(0);
        };
    }
    InstallWaypointProcedures();
}

}  // namespace vk
