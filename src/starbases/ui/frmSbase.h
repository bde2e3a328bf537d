// The starbase screen, with the members other windows and the race load set.
// (A least form: the starbase windows are still to be built.)
#pragma once

#include "platform/controls.h"
#include "shell/ui/flagged_window.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmSbase : public PlacedScreen<frmSbase> {
public:
    frmSbase();

    platform::CommandButton* cmdV;  // visual scan of the ship at the clicked point
};

// The ship build order window (least form): it belongs to the starbase it
// was opened on and is closed when another planet becomes current.
class frmMakeShip : public FlaggedWindow<frmMakeShip> {
public:
    frmMakeShip();
};

// The torpedo and fighter loading window (least form).
class frmLoadTorp : public FlaggedWindow<frmLoadTorp> {
public:
    frmLoadTorp();
};

}  // namespace vk
