// The structures window and the planet survey window, as far as the picture
// loaders and the other windows reach them.
// (Least forms: the planet management windows are still to be built.)
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmBuild : public FlaggedWindow<frmBuild> {
public:
    frmBuild();
    platform::Image* imgPlanet;
    platform::PictureBox* Tips1;
};

class frmSurvey : public FlaggedWindow<frmSurvey> {
public:
    frmSurvey();
    platform::Image* imgPlanet;
};

}  // namespace vk
