// Making the planet or ship under the chart cursor the program's current
// one: the records of the one that was current are written back first, then
// the new one's records are read into the working copies.
#pragma once

#include <cstdint>

#include "chart/chart_scene.h"
#include "chart/chart_view.h"

namespace vk {

struct RecordState;

// The first planet at the cursor (own planets only unless `anyOwner`), or 0.
std::int32_t PlanetAtCursor(const ChartScene& scene, const ChartViewState& view, bool anyOwner);
// The first own ship at the cursor, or 0.
std::int32_t OwnShipAtCursor(const ChartScene& scene, const ChartViewState& view);

// Writes back the current ship (record and automation) when it has a record,
// makes `shipId` current and reads its records when it has one.
void SwitchCurrentShip(RecordState& records, const ShipTable& ships, std::int16_t shipId);

}  // namespace vk
