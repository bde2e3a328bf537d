// The object finder, the automation window and the task window, as far as
// the race window, the tool bar and the ship windows open them. (Least forms:
// the search and automation windows are still to be built.)
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmFind : public FlaggedWindow<frmFind> {
public:
    frmFind();
};

class frmAuto : public FlaggedWindow<frmAuto> {
public:
    frmAuto();
};

class frmTask : public FlaggedWindow<frmTask> {
public:
    frmTask();
};

}  // namespace vk
