// What the chart panel asks of windows that other parts of the program own
// and that are not built yet: the ship build order, the visual scan, the
// mineral report, the note windows and the waypoint window's main-waypoint
// choice. Their owners install the hooks; an empty hook is skipped. (The
// screens' refresh procedures come from the shell's Procedures().)
#pragma once

#include <cstdint>
#include <functional>

namespace vk {

struct ChartWindowHooks {
    std::function<void()> closeBuildOrder;      // unload frmMakeShip
    std::function<void(std::int32_t shipId)> visualScan;        // frmVScan for PickedId
    std::function<void(std::int32_t planetId)> mineralReport;   // frmMDetect for PickedId
    std::function<void(std::int32_t planetId, std::int32_t shipId)> openNotes;  // frmNote / frmNoteS
    std::function<void()> selectMainWaypoint;   // frmWayPoint's optMain, when that window is open
};

ChartWindowHooks& CurrentChartHooks();
// Fills the empty hooks with the windows that exist (run at start-up).
void InstallChartWindowHooks();

}  // namespace vk
