// The options window ("Options and Settings"): sound, music, pictures, dark
// windows, popup help, letter translation, quick exit, transport safety, the
// race-name source, the window text sizes, the graphics server speed and the
// tool bar layout. Every change takes effect at once in memory.
#pragma once


#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmOptions : public platform::FormClass<frmOptions> {
    Q_OBJECT
public:
    frmOptions();

    platform::CheckBox* chkWAV;
    platform::CheckBox* chkMIDI;
    platform::CheckBox* chkNOBmps;
    platform::CheckBox* chkDarkWin;
    platform::CheckBox* chkBHelp;
    platform::CheckBox* chkTranslate;
    platform::CheckBox* chkAutoExit;
    platform::CheckBox* chkSafe;
    platform::OptionButton* optRN1;
    platform::OptionButton* optRN2;
    platform::ControlArray<platform::HScrollBar> hsbText;  // 0..5
    platform::HScrollBar* hsbSpeed;
    platform::OptionButton* optH;
    platform::OptionButton* optV;
    platform::CheckBox* chkBarTop;
    platform::CommandButton* cmdMapOptions;
    platform::CommandButton* cmdClose;

    void cmdMapOptions_Click();
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void Fill();
    void chkDarkWin_Click();
    void chkBHelp_Click();
    void chkSafe_Click();
    void chkBarTop_Click();
    void optBar_Click(int orientation);
    void optRN_Click(bool overwrite);
    void hsbSpeed_Change();
    void hsbText_Change(int index);

    bool loading_ = false;
    bool filling_ = false;
};

}  // namespace vk
