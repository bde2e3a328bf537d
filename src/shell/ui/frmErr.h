// The fatal error window: one message and one button, "Bye", that ends the
// program. Closing the window any other way ends the program as well.
#pragma once

#include <QString>

#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "shell/ui/message_text.h"

namespace vk {

class frmErr : public platform::FormClass<frmErr> {
    Q_OBJECT
public:
    frmErr();

    platform::Label* lblErr;
    platform::CommandButton* cmdBye;

    void cmdBye_Click();
    // Shows the message, the window sized to it.
    void ShowMessage(const QString& message);

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;

private:
    MessageText text_;
    bool ending_ = false;
};

// Exit code of a program ended by the fatal error window.
inline constexpr int kFatalExitCode = 1;

// Shows the message (single-byte text) in frmErr modally. Does not return
// while the program runs normally: the window's only button ends it.
void ShowFatalError(const std::string& message);

}  // namespace vk
