// What other windows may ask of the planet screen and the planet windows:
// the opener, the refresh, scan map and point description, the picture
// loaders, the structures, survey and mineral detection windows.
#pragma once

#include <cstdint>
#include <string>

namespace vk::platform {
class Form;
}

namespace vk::planets {

// The opener of the race window and the tool bar.
void ShowPlanetScreen();
// Loads the screen (hidden) when it is not loaded, for placing and colouring.
platform::Form& LoadPlanetScreen();
// Fills the screen for the current planet (else the last shown, else an own
// planet with a record) and loads its records; the current planet's orders
// in hand are written first, never read over (LoadCurrentPlanet).
void RefreshPlanetScreen();
// The note marker of the open planet screen (the current planet's note).
void ShowPlanetNoteMarker(bool shown);
// The scan map around the current planet, with the clicked point.
void DrawPlanetScanMap();
// The two labels describing the scan map's point.
void DescribePlanetPoint();
// Puts the screen's scroll bar on the current planet without stepping.
void SetPlanetScreenPlanet(std::int16_t planetId);
// Moves the screen's scroll bar by delta (the planet screen then steps to
// the next or previous own planet, wrapping); nothing at the ends of its range.
void StepPlanetScreen(int delta);
// The one way to make another planet current: closes the ship build order
// window (it commits into the planet being left), writes the current
// planet's records, then reads the new planet's; then the open planet screen
// follows it (filled for it, or closed when it is not an own planet) and so
// does the open starbase screen (its base shown, or the screen closed when
// it has none); the open survey and planet note show the new planet, with
// the planet screen open or not, and the open mineral report shows its own
// planet again from the records. Only a planet with a record (number 1 or more) becomes
// current; false (and nothing changes) for any other. For the planet already
// current its records are written once more, the open starbase screen
// follows it, and nothing else is closed or filled again.
bool MakePlanetCurrent(std::int16_t planetId);
// The screen's Close, when it is open: writes the current planet with its
// automation record and starbase, and hides the screen.
void ClosePlanetScreen();
// The delayed picture loaders (1 announce, 2 tick, 3 forget): the planet
// screen's, the survey window's and the structures window's.
void UpdatePlanetPicture(const std::string& path, std::int16_t action);
void UpdateSurveyPicture(const std::string& path, const std::string& name, std::int16_t action);
void UpdateBuildPicture(const std::string& path, std::int16_t action);
// The structures window on the current planet, modal.
void ShowStructures();
// The structures window on the current planet beside the planet screen
// (modeless); an open one is refreshed.
void OpenStructures();
// Closes the structures window when it is loaded, committing what its boxes
// hold into the current planet's records first.
void CloseStructures();
// The survey window on the current planet.
void ShowSurvey();
// The survey window's Close, when it is open.
void CloseSurvey();
// Hides the survey window's planet spinner (a window that opened the survey
// for its own planet), until the survey's next refresh shows it again.
void DisableSurveySpin();
// Shows the survey window's planet spinner again.
void EnableSurveySpin();
// The mineral detection window on a planet.
void ShowMineralDetection(std::int16_t planetId);
// Re-lays the mineral detection window out at its text size, when it is open.
void RelayoutMineralDetection();
// The mineral detection window's Close, when it is open.
void CloseMineralDetection();
// While the planet-side transporter moves a cargo row (1..7), or another
// order changes the current planet's stock: the open planet screen, mineral
// detection window (on that planet), survey and structures window show the
// planet's new amount, each whether or not the others are open.
void ShowTransporterCargo(int row, std::int32_t planetAmount);
// After the transporter sold supplies: the open planet screen offers to undo the sale.
void OfferUndoSale();

}  // namespace vk::planets
