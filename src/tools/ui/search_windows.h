// The task window, as far as the waypoint window opens it (a least form:
// it is still to be built), the automation window and the object finder.
#pragma once

#include "shell/ui/flagged_window.h"
#include "tools/ui/frmAuto.h"
#include "tools/ui/frmFind.h"

namespace vk {

class frmTask : public FlaggedWindow<frmTask> {
public:
    frmTask();
};

}  // namespace vk
