// What other windows may ask of the combat windows.
#pragma once

namespace vk::combat {

// The combat recording player (race window's VCR).
void ShowCombatPlayer();

}  // namespace vk::combat
