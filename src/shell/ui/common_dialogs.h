// The common dialogs: the number dialog frmGetInt, the text dialog frmGetStr
// and the new-password dialog frmNewPass. Callers ask through AskNumber,
// AskText and AskNewPassword (shell_ops.h), which return the answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

// "Enter Data": a prompt in, a number out. Hides itself.
class frmGetInt : public platform::FormClass<frmGetInt> {
    Q_OBJECT
public:
    frmGetInt();
    platform::Label* lblText;
    platform::TextBox* number;
    platform::CommandButton* cmdEnter;

    std::string Prompt;                   // single-byte text
    std::int16_t Shown = 0;               // the number the box opens on
    std::optional<std::int16_t> Answer;   // set by Enter (and Return or Escape in the box)

    // Shows Prompt with Shown selected in the box, as the dialog opens for a question.
    void StartQuestion();
    void number_Change();
    void number_KeyPress(int& keyAscii);
    void cmdEnter_Click();

protected:
    void Form_Load() override;
};

// "Enter Data": a prompt, the text shown first and the most characters typed
// in; the text entered out. Unloads itself.
class frmGetStr : public platform::FormClass<frmGetStr> {
    Q_OBJECT
public:
    frmGetStr();
    platform::Label* lblText;
    platform::TextBox* txtText;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdCancel;

    std::string Prompt;                 // single-byte texts
    std::string Shown;
    int MaxLength = 0;                  // 0: any length
    std::optional<std::string>* Answer = nullptr;  // where Enter puts the text; Cancel and the close box do not

    // Shows Prompt with Shown in the box, as the dialog opens for a question.
    void StartQuestion();
    void txtText_KeyPress(int& keyAscii);
    void cmdEnter_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
};

// "New Password": the new password goes to the current race's status file;
// Result tells whether it changed (0 unchanged, 1 changed, 2 removed). Hides itself.
class frmNewPass : public platform::FormClass<frmNewPass> {
    Q_OBJECT
public:
    frmNewPass();
    platform::Label* lblPassword;
    platform::TextBox* txtPassword;  // masked
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdNoPassword;
    platform::CommandButton* cmdCancel;

    std::int16_t Result = 0;
    int Step() const { return step_; }
    // Stores the remembered text as the race's new password; false when it could not.
    bool WriteNewPassword();
    void txtPassword_KeyPress(int& keyAscii);
    void cmdOK_Click();
    void cmdNoPassword_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;

private:
    void Restart();
    int step_ = 1;
    std::string remembered_;
};

}  // namespace vk
