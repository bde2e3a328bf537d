// The screen openers the race window and the tool bar call, the structures
// window's picture loader, the scan-map click of the planet and starbase
// screens, and the race summary that fills the race window after a load.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

void ShowShipScreen();
void ShowPlanetScreen();
void ShowBaseScreen();
void ShowStarChart();

// The structures window's delayed picture loader (action 1 announce, 2 tick, 3 reset).
void UpdateBuildPicture(const std::string& path, std::int16_t action);

// A click on a scan map: x and y come in as the click in the map's pixels
// and go out as the map point; kind comes in as 1 for the planet screen and
// anything else for the starbase screen, and goes out as 1 when a ship of the
// race or a contact stands on the point.
void HandleScanMapClick(float& x, float& y, std::int16_t left, std::int16_t right, std::int16_t& kind);

void ShowRaceSummary();

// Lets pending window events run once.
void DoEvents();

}  // namespace vk
