// The warning window: shows DialogText until the player closes it.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "shell/ui/message_text.h"

namespace vk {

class frmWarning : public platform::FormClass<frmWarning> {
    Q_OBJECT
public:
    frmWarning();

    platform::Label* lblText;
    platform::CommandButton* cmdClose;

    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // Shows DialogText, the window sized to it when it changed.
    void ShowDialogText();

    MessageText text_;
    bool fitted_ = false;
};

}  // namespace vk
