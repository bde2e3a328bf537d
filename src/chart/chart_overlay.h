// The chart cursor and the highlight of the selection, drawn over the chart
// (mode 1) or taken away again (mode 0: the same figures in black, then the
// objects standing exactly at the cursor drawn anew).
#pragma once

#include <functional>
#include <optional>

#include "chart/chart_canvas.h"
#include "chart/chart_scene.h"
#include "chart/chart_view.h"
#include "store/records.h"

namespace vk {

// The own ship's record as the overlay needs it for the hyperjump line.
using OverlayShipReader = std::function<std::optional<ShipRecord>(std::int32_t shipId)>;

// Brings the cursor and the centre into 0..4000.
void ClampChartView(ChartViewState& view, std::int32_t& centreX, std::int32_t& centreY);

// Draws (mode 1) or erases (any other mode) the overlay; mode 0 then
// redraws the objects at the cursor. `view` must be clamped already.
void DrawCursorOverlay(ChartCanvas& canvas, const ChartScene& scene, const ChartTransform& transform,
                       const ChartViewState& view, int mode, const OverlayShipReader& readShip);

// The end of the hyperjump line of an own ship with this record: the jump
// of 350 light years toward its waypoint, snapped to a planet within a
// squared distance of 200. Nothing unless the code is "HYP", the waypoint is
// more than 20 light years away and 50 kt of fuel are aboard.
std::optional<ChartPoint> OverlayHyperjump(const ShipRecord& record, const ShipEntry& ship, const PlanetTable& planets);

}  // namespace vk
