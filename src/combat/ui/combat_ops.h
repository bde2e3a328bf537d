// What other windows may ask of the combat windows.
#pragma once

namespace vk::combat {

// Shows the combat recording player (the VCR buttons of the race window and
// the tool bar); a player not loaded is loaded afresh with the turn's
// battles listed.
void ShowCombatPlayer();

}  // namespace vk::combat
