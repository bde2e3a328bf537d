/*
 * Ties the player window's sound box to the preferences, closes the player together with a loaded
 * simulator, and registers the operation through which other windows open the player.
 */
#include "combat/ui/combat_windows.h"

#include "combat/ui/combat_ops.h"
#include "platform/operations.h"
#include "shell/sound.h"

namespace vk {

frmVCR::frmVCR()
    : FlaggedWindow({.name = "frmVCR", .caption = "Visual Combat Recorder", .screen = Screen::CombatPlayer}) {
    chkSound = new platform::CheckBox(this, "chkSound", "&Sound");
    chkSound->setGeometry(10, 160, 120, 30);
    QObject::connect(chkSound, &platform::CheckBox::Click, this, [this] {
        if (platform::IsNoLoop(*chkSound)) return;
        // Stored as -1 or 0, but Form_Load takes any value other than 0 as on.
        CurrentPreferences().SoundSwitch = chkSound->Value() == 1 ? -1 : 0;
    });
}

void frmVCR::Form_Load() {
    // Keeps the click handler from writing the preference back while the box is only being set to
    // show it.
    platform::NoLoop quiet(*chkSound);
    chkSound->SetValue(CurrentPreferences().SoundSwitch != 0 ? 1 : 0);
}

void frmVCR::cmdClose_Click() {
    // A simulator hidden by its own run is still loaded, so it is unloaded along with the player.
    if (IsScreenLoaded(Screen::CombatSimulator)) frmSIM::UnloadDefault();
    MarkUnloaded(Screen::CombatSimulator);
    MarkUnloaded(Screen::CombatPlayer);
    RequestChartRedraw();
    Unload();
}

void frmVCR::Form_Unload(int& cancel) {
    PlayMidi(0);
    FlaggedWindow::Form_Unload(cancel);
}

frmSIM::frmSIM() : FlaggedWindow({.name = "frmSIM", .caption = "Combat Simulator", .screen = Screen::CombatSimulator}) {}

namespace combat {

void ShowCombatPlayer() {
    VK_OVERRIDABLE(ShowCombatPlayer);
    MarkOpen(Screen::CombatPlayer);
    frmVCR::Default().Show();
}

const operations::Registration kOperations{VK_OPERATION(ShowCombatPlayer)};

}  // namespace combat

}  // namespace vk
