// The combat recording player and the combat simulator, as far as the race
// window and the tool bar open them.
#pragma once

#include "shell/ui/flagged_window.h"

namespace vk {

class frmVCR : public FlaggedWindow<frmVCR> {
public:
    frmVCR();
    platform::CheckBox* chkSound;  // the program's sound effects switch
    void cmdClose_Click() override;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
};

class frmSIM : public FlaggedWindow<frmSIM> {
public:
    frmSIM();
};

}  // namespace vk
