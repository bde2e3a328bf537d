// What the chart panel asks of windows that other parts of the program own:
// the refresh procedures of the planet, starbase and ship screens, the
// structures, survey, visual scan, mineral report and note windows, the
// finder, the map options and the colour palette. Their owners install the
// hooks; an empty hook is skipped (the colour palette has a small stand-in).
#pragma once

#include <cstdint>
#include <functional>

namespace vk {

struct ChartWindowHooks {
    std::function<void()> refreshPlanetScreen;  // refresh, scan map and point description of frmPlanet
    std::function<void()> refreshBaseScreen;    // the same for frmSbase
    std::function<void()> refreshShipScreen;    // refresh, scan map and navigation of frmShip
    std::function<void()> closeBuildOrder;      // unload frmMakeShip
    std::function<void()> showStructures;       // frmBuild, modal, refreshed first
    std::function<void()> showSurvey;           // frmSurvey, refreshed
    std::function<void(std::int32_t shipId)> visualScan;        // frmVScan for PickedId
    std::function<void(std::int32_t planetId)> mineralReport;   // frmMDetect for PickedId
    std::function<void(std::int32_t planetId, std::int32_t shipId)> openNotes;  // frmNote / frmNoteS
    std::function<void()> selectMainWaypoint;   // frmWayPoint's optMain, when that window is open
    std::function<void()> showFinder;           // frmFind
    std::function<void()> showMapOptions;       // frmOptionMap
    std::function<void()> showColorPalette;     // frmColor; the palette presses the panel's cmdSetColor
    std::function<void(int topic)> showHelp;    // the help file at a topic
};

ChartWindowHooks& CurrentChartHooks();

}  // namespace vk
