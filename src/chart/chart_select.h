// What a click on the chart selects: hits per kind of object near the
// cursor, the single-hit selection, snapping the cursor to the selection,
// the lines of the map-object picker and the reading of a picked line; and
// the panel's selection moves (next ship at the cursor, centring, an object
// chosen in another window).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/chart_view.h"

namespace vk {

enum class ChartObjectKind { Planet, Ship, Minefield, Storm, Explosion, Marker, Contact };
inline constexpr int kChartObjectKinds = 7;

struct SelectionHits {
    std::array<int, kChartObjectKinds> count{};
    std::array<std::int32_t, kChartObjectKinds> found{};  // the hit of a kind with exactly one hit
    int Total() const;
    void Add(ChartObjectKind kind, std::int32_t id);
};

// T of the click: 210 - 10 * zoom.
std::int32_t ClickThreshold(std::int32_t zoom);

// Hits of a left click at the cursor; with any of Shift, Ctrl or Alt held
// (shift != 0) minefields and storms are not counted.
SelectionHits LeftClickHits(const ChartScene& scene, ChartPoint cursor, std::int32_t zoom, int shift);
// Own planets and own ships near a right click.
SelectionHits RightClickHits(const ChartScene& scene, ChartPoint cursor, std::int32_t zoom);

// Sets the field of each kind with exactly one hit.
void SelectSingleHits(ChartViewState& view, const SelectionHits& hits);
// The cursor moves onto the selected object: ship, planet, minefield, storm,
// explosion, marker, contact, the first that is selected.
void SnapCursorToSelection(ChartViewState& view, const ChartScene& scene);

// The picker's lines near the cursor, in their order.
std::vector<std::string> PickerLines(const ChartScene& scene, ChartPoint cursor,
                                     const std::function<std::string(std::int32_t shipId)>& shipName);
// "007" for 7, "123" for 123, "000" for 1000.
std::string PickerNumber(std::int32_t number);
// Applies a picked line: clears the selection and sets the field its letter
// names; false (selection unchanged) for a number of 0 or a line too short.
bool ApplyPickedLine(ChartViewState& view, const std::string& line);

// True when ship `id` (1..shipCount) is a ship at all (an empty slot of the
// table has owner 0) and stands at (x, y).
bool ShipStandsAt(const ChartScene& scene, int id, std::int32_t x, std::int32_t y);
// The number of ships standing at (x, y).
int ShipsStandingAt(const ChartScene& scene, std::int32_t x, std::int32_t y);

// The next ship standing at the cursor after the selected one, up to the
// last ship of the table and then again from 1; 0 when none stands there.
std::int32_t NextShipAtCursor(const ChartScene& scene, const ChartViewState& view);

// Where the panel's Center button puts the centre.
ChartPoint CentreForSelection(const ChartScene& scene, const ChartViewState& view);

// Takes over an object chosen elsewhere (kind 1 ship, 2 or 3 planet, 4
// minefield, 5 storm, 6 explosion): selects it, centres on it and puts the
// cursor there. False for another kind (the five ids are cleared all the same).
bool TakeOverFoundObject(ChartViewState& view, const ChartScene& scene, std::int32_t kind, std::int32_t id,
                         std::int32_t& centreX, std::int32_t& centreY);

}  // namespace vk
