// The hyperjump target list: the planets at hyperjump distance from the
// current ship; "Set Course" puts the main waypoint into the jump band at
// the chosen planet.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmHyper : public platform::FormClass<frmHyper> {
    Q_OBJECT
public:
    frmHyper();

    platform::ListBox* lstPlanet;
    platform::Label* lblNO;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdClose;

    void BuildList();
    void cmdEnter_Click();
    void cmdClose_Click();

protected:
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    bool built_ = false;
};

}  // namespace vk
