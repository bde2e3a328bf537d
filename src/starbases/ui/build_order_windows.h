// The starbase's torpedo building and loading windows (least forms: they
// open, close and keep their open flag); the ship build order window.
#pragma once

#include "shell/ui/flagged_window.h"
#include "starbases/ui/frmMakeShip.h"

namespace vk {

// The torpedo and fighter building window.
class frmMakeTorp : public FlaggedWindow<frmMakeTorp> {
public:
    frmMakeTorp();
};

// The torpedo and fighter loading window.
class frmLoadTorp : public FlaggedWindow<frmLoadTorp> {
public:
    frmLoadTorp();
};

}  // namespace vk
