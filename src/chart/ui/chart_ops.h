// What other windows may ask of the star chart and its control panel.
#pragma once

#include <cstdint>

namespace vk::chart {

// The chart opener of the race window and the tool bar: shows the chart and
// its panel (marking the chart open) and asks for a redraw.
void ShowStarChart();
// Puts the chart cursor on an object, centres the chart there and asks for a
// redraw, opening the chart first when it is not open (the panel's
// cmdFindRefresh). Kinds: 1 ship, 2 planet, 3 starbase, 4 minefield, 5 ion
// storm, 6 explosion.
void FindOnChart(std::int16_t kind, std::int32_t id);
// Whether the chart panel draws waypoints (its chkWayPoint).
bool ChartShowsWaypoints();
// Redraws the whole chart at once, when it is open.
void BlueMap();
// The palette's pick for the chart panel: marks the selected planet.
void SetPlanetColour(std::int16_t colour);
// Re-lays the panel out at its text size, when the chart is open.
void RelayoutChartPanel();
// Brings the open chart to the front, its panel above it.
void BringChartForward();

}  // namespace vk::chart
