// The common dialogs that answer through the dialog parameters: the number
// dialog frmGetInt, the text dialog frmGetStr and the new-password dialog
// frmNewPass.
#pragma once

#include <string>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

// "Enter Data": DialogText in (prompt), DialogNumber out. Hides itself.
class frmGetInt : public platform::FormClass<frmGetInt> {
    Q_OBJECT
public:
    frmGetInt();
    platform::Label* lblText;
    platform::TextBox* number;
    platform::CommandButton* cmdEnter;

    void number_Change();
    void number_KeyPress(int& keyAscii);
    void cmdEnter_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
};

// "Enter Data": DialogText (prompt), DialogDefault and PickedId (maximum
// length typed) in; DialogText out. Unloads itself.
class frmGetStr : public platform::FormClass<frmGetStr> {
    Q_OBJECT
public:
    frmGetStr();
    platform::Label* lblText;
    platform::TextBox* txtText;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdCancel;

    void txtText_KeyPress(int& keyAscii);
    void cmdEnter_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
};

// "New Password": PickedId out 0 unchanged, 1 changed, 2 removed; the new
// password goes to the current race's status file. Hides itself.
class frmNewPass : public platform::FormClass<frmNewPass> {
    Q_OBJECT
public:
    frmNewPass();
    platform::Label* lblPassword;
    platform::TextBox* txtPassword;  // masked
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdNoPassword;
    platform::CommandButton* cmdCancel;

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
