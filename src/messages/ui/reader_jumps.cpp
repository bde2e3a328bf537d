#include "messages/ui/reader_jumps.h"

#include "chart/ui/chart_ops.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/form.h"
#include "shell/shell_state.h"
#include "store/notify.h"
#include "ships/ui/ship_screen_ops.h"
#include "ships/waypoint_map.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk::messageui {
namespace {

constexpr int kChartSound = 4;

const PlanetEntry* OwnPlanetWithRecord(int id) {
    if (!IsPlanetId(id)) return nullptr;
    const PlanetEntry& p = CurrentRaceTables().planets[static_cast<std::size_t>(id)];
    const bool own = p.Owner > 0 && p.Owner == CurrentSession().race && p.PlanetRecordIndex > 0;
    return own ? &p : nullptr;
}

void RefreshBase() {
    starbases::RefreshBaseScreen();
    starbases::DrawBaseScanMap();
    starbases::DescribeBasePoint();
}

void RefreshPlanet() {
    planets::RefreshPlanetScreen();
    planets::DrawPlanetScanMap();
    planets::DescribePlanetPoint();
}

}  // namespace

void ShowOnChart(MessageObjectKind kind, int id) {
    if (!IsOpen(Screen::Chart)) PlaySoundEffect(kChartSound);
    chart::FindOnChart(static_cast<std::int16_t>(kind), id);
}

void JumpToOwnShip(int shipId) {
    if (!IsOpen(Screen::Ship)) ships::ShowShipScreen();
    if (!IsShipId(shipId)) return;
    const ShipTable& ships = CurrentRaceTables().ships;
    const ShipEntry& target = ships[static_cast<std::size_t>(shipId)];
    if (target.RecordIndex <= 0 || target.Owner != CurrentSession().race) return;
    if (!ships::MakeShipCurrent(static_cast<std::int16_t>(shipId))) return;
    WaypointWindowState& waypoint = CurrentWaypointState();
    waypoint.WaypointMapCenterX = target.X;
    waypoint.WaypointMapCenterY = target.Y;
    if (IsOpen(Screen::Waypoint)) {
        waypoint.AuxIndex = 0;
        ships::SelectMainWaypoint();
        waypoint.AuxIndex = 0;
    }
    ships::LoadShipScreen().Show();
}

void JumpToOwnPlanet(int planetId) {
    const PlanetEntry* planet = OwnPlanetWithRecord(planetId);
    if (!planet) return;
    planets::MakePlanetCurrent(static_cast<std::int16_t>(planetId));  // open planet and starbase screens follow
    if (IsOpen(Screen::Planet)) return;
    MarkOpen(Screen::Planet);
    planets::LoadPlanetScreen().Show();
    RefreshPlanet();
    planets::SetPlanetScreenPlanet(static_cast<std::int16_t>(planetId));
}

void JumpToOwnStarbase(int planetId) {
    const PlanetEntry* planet = OwnPlanetWithRecord(planetId);
    if (!planet || planet->BaseRecordIndex <= 0) return;
    planets::MakePlanetCurrent(static_cast<std::int16_t>(planetId));
    starbases::LoadBaseScreen().Show();
    RefreshBase();
    MarkOpen(Screen::Starbase);
}

}  // namespace vk::messageui
