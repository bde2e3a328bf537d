#include "planets/ui/frmPlanet.h"

namespace vk {

frmPlanet::frmPlanet()
    : PlacedScreen({.name = "frmPlanet", .slot = kSlotPlanet, .screen = Screen::Planet, .scaleIndex = 3,
                    .defaultWidth = 10200, .defaultHeight = 7650}) {
    SetCaption("Planet");
    vsbPlanet = new platform::VScrollBar(this, "vsbPlanet");
    vsbPlanet->setRange(1, 500);
    cmdV = new platform::CommandButton(this, "cmdV", "&V");
    cmdV->setEnabled(false);
}

}  // namespace vk
