#include "planets/picture_loaders.h"

#include <algorithm>
#include <cctype>

#include "shell/race_summary.h"
#include "shell/shell_state.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

constexpr std::int16_t kLoadCount = 4;

bool EndsInBmp(const std::string& path) {
    if (path.size() < 3) return false;
    std::string end = path.substr(path.size() - 3);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::toupper(c); });
    return end == "BMP";
}

}  // namespace

PictureStep StepPictureLoader(PictureLoaderState& state, const std::string& path, std::int16_t action,
                              bool noBitmaps) {
    if (noBitmaps) return PictureStep::Nothing;
    if (action == kPictureTick && state.Ticks == 0) return PictureStep::Nothing;
    if (action == kPictureReset) {
        state.ShownPath.clear();
        state.Ticks = 0;
        return PictureStep::Nothing;
    }
    if (action == kPictureAnnounce) {
        if (path == state.ShownPath) {
            state.Ticks = 0;
            return PictureStep::ShowAgain;
        }
        state.Ticks = 1;
        state.PendingPath = path;
        return PictureStep::Hide;
    }
    if (++state.Ticks < kLoadCount) return PictureStep::Nothing;
    state.Ticks = 0;
    if (state.PendingPath == state.ShownPath) return PictureStep::ShowAgain;
    state.ShownPath = state.PendingPath;  // also when the file is missing
    return PictureStep::Load;
}

SurveyPictureStep StepSurveyLoader(SurveyPictureState& state, const std::string& planetPath,
                                   const std::string& racePath, std::int16_t action, bool noBitmaps) {
    if (noBitmaps) return {};
    if (action == kPictureTick && state.Ticks == 0) return {};
    if (action == kPictureReset) {
        state.Ticks = 0;
        return {};
    }
    if (action == kPictureAnnounce) {
        state.Ticks = 1;
        state.PlanetPath = planetPath;
        state.RacePath = racePath;
        return {};
    }
    if (++state.Ticks <= 3) return {};
    state.Ticks = 0;
    return {true, EndsInBmp(state.RacePath)};
}

bool PictureWaiting(const PictureLoaders& loaders, const DelayedPicture& structures) {
    return (loaders.ship.Ticks != 0 && IsOpen(Screen::Ship)) || (loaders.planet.Ticks != 0 && IsOpen(Screen::Planet)) ||
           (loaders.survey.Ticks != 0 && IsOpen(Screen::Survey)) ||
           (structures.pending != 0 && IsOpen(Screen::Structures));
}

PictureLoaders& CurrentPictureLoaders() {
    static PictureLoaders loaders;
    return loaders;
}

std::filesystem::path PlanetPicturePath(const std::filesystem::path& pictureFolder, std::int16_t planetId) {
    return PicturePath(pictureFolder, PlanetPictureNo(planetId), ".BMP");
}

}  // namespace vk
