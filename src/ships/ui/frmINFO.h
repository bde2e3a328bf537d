// The active transfers list: the pending transfer order of the current ship
// as it stood when the ship screen's button was pressed.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmINFO : public platform::FormClass<frmINFO> {
    Q_OBJECT
public:
    frmINFO();

    platform::Label* lblStatus;
    platform::ControlArray<platform::Label> Label;  // Label(0..5): the row titles
    platform::Label* lblN;
    platform::Label* lblD;
    platform::Label* lblT;
    platform::Label* lblM;
    platform::Label* lblS;
    platform::Label* lblC;
    platform::Label* lblTarget;
    platform::CommandButton* cmdGrab;
    platform::CommandButton* cmdClose;

    void cmdGrab_Click();
    // The current ship's transfer again.
    void ShowAgain() override { cmdGrab_Click(); }
    void cmdClose_Click();

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;
};


}  // namespace vk
