#include "combat/ui/combat_windows.h"

#include "shell/ui/screen_procedures.h"

namespace vk {

frmVCR::frmVCR() : FlaggedWindow({.name = "frmVCR", .caption = "Visual Combat Recorder", .openFlag = 18}) {
    chkSound = new platform::CheckBox(this, "chkSound", "&Sound");
    chkSound->setGeometry(10, 160, 120, 30);
    QObject::connect(chkSound, &platform::CheckBox::Click, this, [this] {
        if (platform::IsNoLoop(*chkSound)) return;
        CurrentPreferences().SoundSwitch = chkSound->Value() == 1 ? -1 : 0;
    });
}

void frmVCR::Form_Load() {
    platform::NoLoop quiet(*chkSound);
    chkSound->SetValue(CurrentPreferences().SoundSwitch != 0 ? 1 : 0);
}

void frmVCR::cmdClose_Click() {
    auto& flags = Shell().ScreenOpenFlags;
    if (flags[20] != kScreenNotLoaded) frmSIM::UnloadDefault();
    flags[20] = kScreenNotLoaded;
    flags[18] = kScreenNotLoaded;
    if (flags[7] == kScreenOpen) Shell().ChartRedrawPending = 1;
    Unload();
}

void frmVCR::Form_Unload(int& cancel) {
    Procedures().PlayMidi(0);
    FlaggedWindow::Form_Unload(cancel);
}

frmSIM::frmSIM() : FlaggedWindow({.name = "frmSIM", .caption = "Combat Simulator", .openFlag = 20}) {}

}  // namespace vk
