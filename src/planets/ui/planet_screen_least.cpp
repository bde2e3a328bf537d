// Operations of the planet screen in their least form until the screen owns
// them: its note marker.
#include "planets/ui/planet_screen_ops.h"
#include "platform/operations.h"

namespace vk::planets {

// Least form: the planet screen shows no note marker yet.
void ShowPlanetNoteMarker(bool shown) { VK_OVERRIDABLE(ShowPlanetNoteMarker, shown); }

const operations::Registration kLeastOperations{VK_LEAST_FORM(ShowPlanetNoteMarker)};

}  // namespace vk::planets
