// The warning window: shows DialogText until the player closes it.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmWarning : public platform::FormClass<frmWarning> {
    Q_OBJECT
public:
    frmWarning();

    platform::Label* lblText;
    platform::CommandButton* cmdClose;

    void cmdClose_Click();

protected:
    void Form_Activate() override;
};

// Puts the notice (single-byte text) into DialogText, shows frmWarning
// modally and returns when it has closed.
void ShowWarningWindow(const std::string& notice);

}  // namespace vk
