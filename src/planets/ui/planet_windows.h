// The structures window, as far as the picture loaders and the other
// windows reach it.
// (Least forms: the planet management windows are still to be built.)
#pragma once

#include "planets/ui/frmSurvey.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmBuild : public FlaggedWindow<frmBuild> {
public:
    frmBuild();
    platform::Image* imgPlanet;
    platform::PictureBox* Tips1;
};

}  // namespace vk
