// The race list as the started program shows it: the three screens the
// start-up window loads once for the run are loaded (hidden), the shell's
// state is fresh, and the list is shown.
#pragma once

#include "planets/ui/frmPlanet.h"
#include "shell/shell_state.h"
#include "shell/ui/frmRacePick.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"
#include "support/ui/window_helpers.h"

namespace vk::test {

inline frmRacePick& ShowRaceListAsStarted() {
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    frmShip::Default();
    frmPlanet::Default();
    frmSbase::Default();
    Shell() = ShellState{};
    frmRacePick& list = frmRacePick::Default();
    list.Show();
    ProcessEvents();
    return list;
}

}  // namespace vk::test
