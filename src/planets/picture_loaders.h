// The delayed loaders of the pictures of the planet screen, the ship screen
// and the survey window: a screen hands over the path of its picture, the
// loader hides the old picture and loads the new one on the third tick of
// the race window's timer after the last request, so stepping quickly
// through planets or ships loads nothing until the stepping stops.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "shell/screen_openers.h"

namespace vk {

// The planet and ship loaders.
struct PictureLoaderState {
    std::string ShownPath;    // the picture the image holds ("" at start and after a forget)
    std::string PendingPath;  // the last request
    std::int16_t Ticks = 0;   // 0 idle, 1..3 waiting
};

// One call (action 1 request, 2 tick, 3 forget). Nothing at all while the
// no-bitmaps option is on. A request for the picture already shown shows it
// at once and drops a load still waiting (another planet's picture must not
// replace it later); a request for another picture hides the image and
// starts the count; the tick that makes the count 4 loads: the window then
// loads ShownPath when the file exists (ShowAgain: it only shows it).
PictureStep StepPictureLoader(PictureLoaderState& state, const std::string& path, std::int16_t action,
                              bool noBitmaps);

// The survey window's loader: both of its pictures, loaded again on every
// request.
struct SurveyPictureState {
    std::string PlanetPath;
    std::string RacePath;
    std::int16_t Ticks = 0;
};

struct SurveyPictureStep {
    bool loadPlanet = false;  // load PlanetPath when it exists, show imgPlanet
    bool loadRace = false;    // load RacePath (it ends in "BMP", any case) when it exists
};

SurveyPictureStep StepSurveyLoader(SurveyPictureState& state, const std::string& planetPath,
                                   const std::string& racePath, std::int16_t action, bool noBitmaps);

// The three loaders of the program run.
struct PictureLoaders {
    PictureLoaderState planet;
    PictureLoaderState ship;
    SurveyPictureState survey;
};
PictureLoaders& CurrentPictureLoaders();

// Whether the race window's timer has a picture to count: a loader (the
// structures window's among them) waits for its load tick while its window
// is open. The timer ticks only the loaders of open windows, so a loader
// waiting for a closed one counts nothing until its window announces again.
bool PictureWaiting(const PictureLoaders& loaders, const DelayedPicture& structures);

// The planet's picture file in the picture folder ("qrx" and the picture
// number of the planet, ".BMP").
std::filesystem::path PlanetPicturePath(const std::filesystem::path& pictureFolder, std::int16_t planetId);

}  // namespace vk
