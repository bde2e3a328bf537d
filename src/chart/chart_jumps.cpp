// Switching the current planet and ship from the chart.
#include "chart/chart_jumps.h"

#include "store/notes_auto.h"
#include "store/record_access.h"

namespace vk {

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
        if (ship.X == v.CursorX && ship.Y == v.CursorY && ship.Owner > 0 && ship.Owner == s.currentPlayer) return id;
    }
    return 0;
}

void SwitchCurrentShip(RecordState& records, const ShipTable& ships, std::int16_t shipId) {
    if (IsShipId(records.CurrentShipId)) {
        const auto index = ships[static_cast<std::size_t>(records.CurrentShipId)].RecordIndex;
        if (index > 0) {
            WriteShipRecord(records, index);
            WriteShipAutoRecord(records.CurrentShipId);
        }
    }
    records.CurrentShipId = shipId;
    const auto index = ships[static_cast<std::size_t>(shipId)].RecordIndex;
    if (index <= 0) return;
    ReadShip(records, index);
    ReadShipAuto(shipId);
}

}  // namespace vk
