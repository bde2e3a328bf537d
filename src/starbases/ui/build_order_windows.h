// The starbase's ship build order, torpedo building and loading windows
// (least forms: they open, close and keep their open flag).
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

// The ship build order window: it belongs to the starbase it was opened on
// and is closed when another planet becomes current.
class frmMakeShip : public FlaggedWindow<frmMakeShip> {
public:
    frmMakeShip();
};

}  // namespace vk
