// Operations of the planet screen in their least form until the screen owns
// them: making another planet current, and its note marker.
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

// Least form: the planet screen shows no note marker yet.
void ShowPlanetNoteMarker(bool shown) { VK_OVERRIDABLE(ShowPlanetNoteMarker, shown); }

const operations::Registration kLeastOperations{VK_LEAST_FORM(SwitchToPlanet), VK_LEAST_FORM(ShowPlanetNoteMarker)};

}  // namespace vk::planets
