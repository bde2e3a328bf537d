// Procedures of other windows that the race window, the tool bar and the
// screen openers call: the ship, planet and starbase screens' refresh and
// drawing steps and picture loaders, the new-password dialog, help, sound,
// music and the pasted-command handler. Each is a replaceable entry: the
// window that owns the procedure installs its own at start-up; until then a
// small stand-in runs (help, sound, music and the pasted-command handler are
// the real ones; tests replace them to record the calls).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vk {

struct ScreenProcedures {
    // Ship screen.
    std::function<void()> RefreshShipScreen;
    std::function<void()> DrawShipScanMap;
    std::function<void()> ShowShipNavigation;
    std::function<void(std::int16_t state)> setButtonLoadTorps;
    std::function<void()> checkIfLoadButtonMaybeEnabled;
    std::function<void(const std::string& path, std::int16_t action)> UpdateShipPicture;
    // The waypoint window's selected waypoint and its cmdUpdateScroll.
    std::function<std::int16_t()> SelectedWaypoint;
    std::function<void()> PressWaypointUpdateScroll;

    // Planet screen and its windows.
    std::function<void()> RefreshPlanetScreen;
    std::function<void()> DrawPlanetScanMap;
    std::function<void()> DescribePlanetPoint;
    std::function<void(const std::string& path, std::int16_t action)> UpdatePlanetPicture;
    std::function<void(const std::string& path, const std::string& name, std::int16_t action)> UpdateSurveyPicture;

    // Starbase screen.
    std::function<void()> RefreshBaseScreen;
    std::function<void()> DescribeBasePoint;
    std::function<void()> DrawBaseScanMap;

    // Shell procedures of other windows.
    std::function<void()> ShowNewPassword;      // frmNewPass, modal; the result in PickedId (0, 1, 2)
    std::function<void(int topic)> ShowHelpContents;
    std::function<void(int slot)> PlaySoundEffectWait;
    std::function<void(int slot)> PlayMidi;
    std::function<void()> ProcessPastedCommand;  // reads frmRace's txtLINK
};

// The procedures in use; every entry is set (to its stand-in by default).
ScreenProcedures& Procedures();
// The defaults, for tests that replace one entry and restore the others.
ScreenProcedures StandInProcedures();

}  // namespace vk
