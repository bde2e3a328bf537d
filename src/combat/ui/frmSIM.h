// The combat simulator, as far as the player window opens and closes it.
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmSIM : public FlaggedWindow<frmSIM> {
public:
    frmSIM();
};

}  // namespace vk
