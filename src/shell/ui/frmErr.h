// The fatal error window: one message and one button, "Bye", that ends the
// program. Closing the window any other way ends the program as well.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmErr : public platform::FormClass<frmErr> {
    Q_OBJECT
public:
    frmErr();

    platform::Label* lblErr;
    platform::CommandButton* cmdBye;

    void cmdBye_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;

private:
    bool ending_ = false;
};

// Exit code of a program ended by the fatal error window.
inline constexpr int kFatalExitCode = 1;

// Shows the message (single-byte text) in frmErr modally. Does not return
// while the program runs normally: the window's only button ends it.
void ShowFatalError(const std::string& message);

}  // namespace vk
