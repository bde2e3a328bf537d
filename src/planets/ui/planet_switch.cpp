// Making another planet current (least form until the planet screen owns it).
#include "chart/chart_jumps.h"
#include "planets/ui/planet_screen_ops.h"
#include "platform/operations.h"
#include "starbases/ui/base_screen_ops.h"
#include "store/race_tables.h"
#include "store/record_access.h"

namespace vk::planets {

// Least form: the build order window is closed and the records switched; no
// structures window follows yet.
void SwitchToPlanet(std::int16_t planetId) {
    VK_OVERRIDABLE(SwitchToPlanet, planetId);
    if (!IsPlanetId(planetId)) return;
    starbases::CloseBuildOrderWindow();
    SwitchCurrentPlanet(CurrentRecords(), CurrentRaceTables().planets, planetId);
}

const operations::Registration kSwitchOperations{VK_LEAST_FORM(SwitchToPlanet)};

}  // namespace vk::planets
