// The planet screen, with the members other windows and the race load set.
// (A least form: the planet management windows are still to be built.)
#pragma once

#include "platform/controls.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmPlanet : public PlacedScreen<frmPlanet> {
public:
    frmPlanet();

    platform::VScrollBar* vsbPlanet;  // value = the planet shown
    platform::CommandButton* cmdV;    // visual scan of the ship at the clicked point
};

}  // namespace vk
