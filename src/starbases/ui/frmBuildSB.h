// The "Build StarBase" dialog: what a starbase costs, what the current
// planet holds and the turns each shortfall needs; Begin takes the cost and
// sets the planet's build flag in the working record (the planet screen
// writes it).
#pragma once

#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "starbases/starbase_founding.h"

namespace vk {

class frmBuildSB : public platform::FormClass<frmBuildSB> {
public:
    frmBuildSB();

    std::array<platform::Label*, kFoundingRows> lblNeeded{}, lblInStore{}, lblTurns{};
    platform::CommandButton *cmdBegin, *cmdClose;

    void cmdBegin_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
};

}  // namespace vk
