// The message reader's jumps to the object a message is about: the star
// chart centred on it, or the own ship, planet or starbase made current on
// its screen. Each goes through the other screens' operations; the records
// of the ship or planet that was current are written back first.
#pragma once

#include "messages/message_view.h"

namespace vk::messageui {

// The chart (opened with its sound when it is not open) centred on the object.
void ShowOnChart(MessageObjectKind kind, int id);
// Each does nothing but open the screen when the id is not an own ship, or
// an own planet with a record (and, for the starbase, a starbase).
void JumpToOwnShip(int shipId);
void JumpToOwnPlanet(int planetId);
void JumpToOwnStarbase(int planetId);

}  // namespace vk::messageui
