// The tool bar: the compact alternative to the race window, one picture
// button for each thing the race window offers, in a row or a column, that
// can be kept above the other windows.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"

namespace vk {

class frmbutbar : public platform::FormClass<frmbutbar> {
    Q_OBJECT
public:
    frmbutbar();

    platform::Button3D* cmdShip;
    platform::Button3D* cmdPlanet;
    platform::Button3D* cmdSBase;
    platform::Button3D* cmdChart;
    platform::Button3D* cmdRMess;
    platform::Button3D* cmdWmess;
    platform::Button3D* cmdScore;
    platform::Button3D* cmdVCR;
    platform::Button3D* cmdFind;
    platform::Button3D* cmdRivlet;
    platform::Button3D* cmdAuto;
    platform::Button3D* cmdHelp;
    platform::Button3D* cmdOPT;
    platform::Button3D* cmdFlip;
    platform::Button3D* cmdExit;
    platform::PictureBox* Tips1;

    // Lays the buttons out in the orientation of the options and, while the
    // bar is shown, keeps it on top or not as the options say.
    void LayoutButtonBar();
    // The bar's buttons in their order along it, 0 to 14.
    platform::Button3D* ButtonAt(int index) const;

    void cmdShip_Click();
    void cmdPlanet_Click();
    void cmdSBase_Click();
    void cmdChart_Click();
    void cmdRMess_Click();
    void cmdWmess_Click();
    void cmdVCR_Click();
    void cmdFind_Click();
    void cmdRivlet_Click();
    void cmdAuto_Click();
    void cmdHelp_Click();
    void cmdOPT_Click();
    void cmdFlip_Click();
    void cmdExit_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void EndEachButtonWhereTheNextBegins();
    // Unloads (or hides) the bar while the race window, the race list, the
    // goodbye window or the start-up window is shown; true when it did.
    bool GiveWayToOtherHubs(bool unload);
};

}  // namespace vk
