// The ship screen's note marker, shown by the ship note window.
#include "platform/operations.h"
#include "ships/ui/frmShip.h"
#include "ships/ui/ship_screen_ops.h"

namespace vk::ships {

void ShowShipNoteMarker(bool shown) {
    VK_OVERRIDABLE(ShowShipNoteMarker, shown);
    if (frmShip::IsLoaded()) frmShip::Default().ledNOTE->setVisible(shown);
}

const operations::Registration kNoteMarkerOperations{VK_OPERATION(ShowShipNoteMarker)};

}  // namespace vk::ships
