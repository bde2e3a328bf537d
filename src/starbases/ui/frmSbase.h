// The starbase screen, with the members other windows and the race load set.
#pragma once

#include "platform/controls.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmSbase : public PlacedScreen<frmSbase> {
public:
    frmSbase();

    platform::CommandButton* cmdV;  // visual scan of the ship at the clicked point
};

}  // namespace vk
