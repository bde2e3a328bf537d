// The friendly code dialog: three characters typed for the current ship,
// planet or starbase, an automatic waypoint or the automation window, as the
// mode in its Tag says ("ShipX", "PlanetX", "SBaseX", "AuxX", "AutoX").
// Callers ask through AskFriendlyCode (ship_screen_ops.h), which returns
// the code typed.
#pragma once

#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmFcode : public platform::FormClass<frmFcode> {
    Q_OBJECT
public:
    frmFcode();

    platform::TextBox* txtFcode;
    platform::CommandButton* cmdEnter;
    platform::CommandButton* cmdCancel;
    platform::CommandButton* cmdHelp;

    std::string Shown;                             // the code shown first (single-byte)
    const platform::Form* Asker = nullptr;         // the window the dialog is placed beside
    std::optional<std::string>* Answer = nullptr;  // where Enter puts the code typed

    void cmdEnter_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
};

}  // namespace vk
