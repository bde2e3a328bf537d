// The planet survey window and the mineral detection window, as far as the
// picture loaders and the other windows reach them.
// (Least forms: the planet management windows are still to be built.)
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmSurvey : public FlaggedWindow<frmSurvey> {
public:
    frmSurvey();
    platform::Image* imgPlanet;
};

class frmMDetect : public FlaggedWindow<frmMDetect> {
public:
    frmMDetect();
    std::int16_t PlanetId = 0;  // the planet whose minerals it shows
};

}  // namespace vk
