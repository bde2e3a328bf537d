// The automation window and the task window, as far as the race window,
// the tool bar and the ship windows open them (least forms: both are still
// to be built), and the object finder.
#pragma once

#include "shell/ui/flagged_window.h"
#include "tools/ui/frmFind.h"

namespace vk {

class frmAuto : public FlaggedWindow<frmAuto> {
public:
    frmAuto();
};

class frmTask : public FlaggedWindow<frmTask> {
public:
    frmTask();
};

}  // namespace vk
