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

}  // namespace vk
