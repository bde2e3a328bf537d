// The ship screen, with the members other windows and the race load set.
#pragma once

#include "platform/controls.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmShip : public PlacedScreen<frmShip> {
public:
    frmShip();

    platform::ComboBox* cbEnemy;   // primary enemy, index = race number
    platform::Label* lblMIssion;
    platform::Label* lblName;
    platform::Label* lblFcode;
    platform::Label* lblID;
    platform::Frame* frSpecs;
    platform::Image* imgShip;

protected:
    void Form_Load() override;
};

}  // namespace vk
