// The planet survey window: a one-page report of the current planet with
// four mineral gauges. It keeps no data of its own and follows the planet
// screen: every refresh of that screen refreshes it while it is open, and
// its spinner and page keys step the planet screen.
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmSurvey : public FlaggedWindow<frmSurvey> {
public:
    frmSurvey();

    platform::Image* imgPlanet;
    platform::SpinButton* Spin1;

    void DisableSpin();
    void EnableSpin();
};

}  // namespace vk
