// The planet or own ship under the chart cursor, for the chart's jumps
// (which make it current through the planets' and ships' own switches).
#pragma once

#include <cstdint>

#include "chart/chart_scene.h"
#include "chart/chart_view.h"

namespace vk {

// The first planet at the cursor (own planets only unless `anyOwner`), or 0.
std::int32_t PlanetAtCursor(const ChartScene& scene, const ChartViewState& view, bool anyOwner);
// The first own ship at the cursor, or 0.
std::int32_t OwnShipAtCursor(const ChartScene& scene, const ChartViewState& view);

}  // namespace vk
