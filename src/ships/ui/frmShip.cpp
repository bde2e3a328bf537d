#include "ships/ui/frmShip.h"

namespace vk {

frmShip::frmShip()
    : PlacedScreen({.name = "frmShip", .slot = kSlotShip, .openFlag = 5, .scaleIndex = 2,
                    .defaultWidth = 10200, .defaultHeight = 7650}) {
    SetCaption("Ship");
    cbEnemy = new platform::ComboBox(this, "cbEnemy", true);
    lblMIssion = new platform::Label(this, "lblMIssion");
    lblName = new platform::Label(this, "lblName");
    lblFcode = new platform::Label(this, "lblFcode");
    lblID = new platform::Label(this, "lblID");
    frSpecs = new platform::Frame(this, "frSpecs");
    imgShip = new platform::Image(this, "imgShip");
}

void frmShip::Form_Load() {
    Shell().ScreenOpenFlags[traits().openFlag] = kScreenOpen;
    PlacedScreen::Form_Load();
}

}  // namespace vk
