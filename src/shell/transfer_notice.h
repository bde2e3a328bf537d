// Cancelling a ship's pending transfers as the windows do it: the dialog
// parameters say whether the player is told, and the notice shown is left in
// DialogText.
#pragma once

#include <cstdint>
#include <string>

namespace vk {

// The PickedId with which the automation asks TransferCanceledText to stay silent.
inline constexpr std::int16_t kPickedIdQuietTransfer = -13;

// Cancels WorkShip's pending transfers. Unless PickedId is
// kPickedIdQuietTransfer, the notice goes into DialogText and the warning
// window shows it. Returns the notice, empty when no transfer held an amount.
std::string TransferCanceledText();

}  // namespace vk
