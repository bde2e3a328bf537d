// The ship, planet and starbase screens loaded once for the run, as the
// start-up window loads them before any race is played.
#pragma once

#include "planets/ui/frmPlanet.h"
#include "shell/shell_state.h"
#include "ships/ui/frmShip.h"
#include "starbases/ui/frmSbase.h"

namespace vk::test {

inline void LoadScreensAsTheStartUpWindowDoes() {
    Shell().Dialog.PickedId = kPickedIdScreenOpening;
    frmShip::Default();
    frmPlanet::Default();
    frmSbase::Default();
    Shell() = ShellState{};
}

}  // namespace vk::test
