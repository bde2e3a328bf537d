// The race list: one button per race of the slot, Unpack and Make turn.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmRacePick : public platform::FormClass<frmRacePick> {
    Q_OBJECT
public:
    frmRacePick();

    platform::Panel* panPick;
    platform::ControlArray<platform::CommandButton> cmdRace;  // 1..11
    platform::ControlArray<platform::Label> lblRace;          // 1..11
    platform::Label* lblRaceOrm;
    platform::CommandButton* cmdScan;
    platform::CommandButton* cmdUnpack;
    platform::CommandButton* cmdMakeTurn;
    platform::CommandButton* cmdGLIST;
    platform::CommandButton* cmdHelp;
    platform::CommandButton* cmdExit;
    platform::CommandButton* cmdLoadRaces;  // hidden; pressed by code

    // Builds the buttons; false when no race of the slot is unpacked.
    bool LoadRaceButtons();
    void FindResultFiles();

    void cmdRace_Click(int index);
    void cmdScan_Click();
    void cmdUnpack_Click();
    void cmdMakeTurn_Click();
    void cmdGLIST_Click();
    void cmdHelp_Click();
    void cmdExit_Click();
    void cmdLoadRaces_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, platform::UnloadMode mode) override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    // No race unpacked when Play or Unpack rebuilt the buttons: say so and
    // go back to the game list.
    void BackToGameList();
    bool backPending_ = false;
};

inline constexpr const char* kRaceListTitle = "Quorvane 3.5";

}  // namespace vk
