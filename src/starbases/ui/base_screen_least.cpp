// Operations of the starbase screen in their least form until the screen
// owns them: its note marker.
#include "platform/operations.h"
#include "starbases/ui/base_screen_ops.h"

namespace vk::starbases {

// Least form: the starbase screen shows no note marker yet.
void ShowBaseNoteMarker(bool shown) { VK_OVERRIDABLE(ShowBaseNoteMarker, shown); }

const operations::Registration kLeastOperations{VK_LEAST_FORM(ShowBaseNoteMarker)};

}  // namespace vk::starbases
