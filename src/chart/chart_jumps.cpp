// The planet or own ship under the chart cursor.
#include "chart/chart_jumps.h"

#include "store/race_tables.h"

namespace vk {

// Scans the planets or ships in ascending id for an exact match with the cursor, so the lowest id
// wins and 0 means none.
std::int32_t PlanetAtCursor(const ChartScene& s, const ChartViewState& v, bool anyOwner) {
    for (int id = 1; id <= kMaxPlanetId; ++id) {
        const auto& p = (*s.planets)[static_cast<std::size_t>(id)];
        if (p.X != v.CursorX || p.Y != v.CursorY) continue;
        if (anyOwner || (p.Owner > 0 && p.Owner == s.currentPlayer)) return id;
    }
    return 0;
}

std::int32_t OwnShipAtCursor(const ChartScene& s, const ChartViewState& v) {
    for (int id = 1; id <= std::min<int>(s.shipCount, kMaxShipId); ++id) {
        const auto& ship = (*s.ships)[static_cast<std::size_t>(id)];
        // The test for an owner above 0 keeps unowned ships out when the current player is 0.
        if (ship.X == v.CursorX && ship.Y == v.CursorY && ship.Owner > 0 && ship.Owner == s.currentPlayer) return id;
    }
    return 0;
}

}  // namespace vk
