// The friendly code dialog: three characters typed for the current ship,
// planet or starbase, an automatic waypoint, or handed back as text, as the
// mode in its Tag says ("ShipX", "PlanetX", "SBaseX", "AuxX", "AutoX").
#pragma once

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

    // The automatic waypoint 1..6 that mode "AuxX" edits (set by the waypoint window).
    int AuxIndex = 0;

    void cmdEnter_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& keyAscii) override;
    void showEvent(QShowEvent* event) override;

private:
    void Place();
};

// Shows the dialog modally in `mode` with the code in DialogText.
void ShowFriendlyCodeDialog(const QString& mode);

}  // namespace vk
