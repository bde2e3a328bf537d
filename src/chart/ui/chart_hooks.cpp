// The chart panel's hooks joined to the windows that now exist: the visual
// scan beside the panel and the waypoint window's main view.
#include "chart/ui/chart_hooks.h"

#include "chart/ui/frmChartPan.h"
#include "shell/shell_state.h"
#include "shell/ui/window_placement.h"
#include "ships/ui/frmVScan.h"
#include "ships/ui/frmWayPoint.h"
#include "store/record_access.h"

namespace vk {
namespace {

constexpr int kScanFlag = 8;

// The scan of PickedId: a scan window not yet open is placed beside the
// panel (below the middle of the screen when the panel stands in its upper
// half, else at the top), then shown and refreshed.
void ShowScanBesideThePanel() {
    if (!IsScreenOpen(kScanFlag)) {
        const frmChartPan& panel = frmChartPan::Default();
        const int half = ScreenSizeTwips().height / 2;
        frmVScan::Default().Move(panel.Left(), panel.Top() < half ? half : 0);
    }
    ShowVisualScan();
}

// The waypoint window switches to the main waypoint of the new current ship.
void ShowMainWaypoint() {
    WaypointWindowState& state = CurrentWaypointState();
    state.WaypointMapCenterX = CurrentRecords().WorkShip.X;
    state.WaypointMapCenterY = CurrentRecords().WorkShip.Y;
    if (!frmWayPoint::IsLoaded()) return;
    state.AuxIndex = 0;
    frmWayPoint& window = frmWayPoint::Default();
    if (window.optMain->Value()) window.ShowWaypointSlot(0);
    else window.optMain->SetValue(true);  // its click shows the main view
    state.AuxIndex = 0;
}

template <class Hook>
void KeepOrSet(Hook& hook, Hook window) {
    if (!hook) hook = std::move(window);
}

}  // namespace

void InstallChartWindowHooks() {
    ChartWindowHooks& hooks = CurrentChartHooks();
    KeepOrSet<std::function<void(std::int32_t)>>(hooks.visualScan, [](std::int32_t) { ShowScanBesideThePanel(); });
    KeepOrSet<std::function<void()>>(hooks.selectMainWaypoint, &ShowMainWaypoint);
}

}  // namespace vk
