#include "starbases/ui/frmSbase.h"

namespace vk {

frmSbase::frmSbase()
    : PlacedScreen({.name = "frmSbase", .slot = kSlotSbase, .openFlag = 6, .scaleIndex = 4,
                    .defaultWidth = 10200, .defaultHeight = 7650}) {
    SetCaption("Starbase");
    cmdV = new platform::CommandButton(this, "cmdV", "&V");
    cmdV->setEnabled(false);
}

}  // namespace vk
