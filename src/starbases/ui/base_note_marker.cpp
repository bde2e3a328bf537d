// The starbase screen's note marker, shown by the planet note window.
#include "platform/operations.h"
#include "starbases/ui/base_screen_ops.h"
#include "starbases/ui/frmSbase.h"

namespace vk::starbases {

void ShowBaseNoteMarker(bool shown) {
    VK_OVERRIDABLE(ShowBaseNoteMarker, shown);
    if (frmSbase::IsLoaded()) frmSbase::Default().ledNOTE->setVisible(shown);
}

const operations::Registration kNoteMarkerOperations{VK_OPERATION(ShowBaseNoteMarker)};

}  // namespace vk::starbases
