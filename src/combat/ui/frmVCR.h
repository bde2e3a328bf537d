// The combat recording player ("Video Combat Recorder"): the list of the
// turn's battles over the battle area, the replay clock with Play, Pause,
// Stop and three speeds, the option boxes, both sides' status, and the
// button that opens the simulator. The replay itself is CombatPlayer's; the
// window presses it, copies its view onto the controls and paints its
// drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "combat/battle_display.h"
#include "combat/combat_player.h"
#include "combat/ui/battle_area.h"
#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

// The step clock's tick at "Fast": the platform's usual visible tick. A
// step takes far less, so one tick runs one step and the player sees it.
inline constexpr int kReplayTickMilliseconds = 15;

class frmVCR : public platform::FormClass<frmVCR>, private BattleOutput {
    Q_OBJECT
public:
    frmVCR();
    ~frmVCR() override;

    // The status panel of one side (1 left, 2 right in the control names).
    struct SideControls {
        platform::Image* imgShip;  // status picture
        platform::Label* lblRace;
        platform::Label* lblName;
        platform::Label* lblID;
        platform::Label* lblDam;
        platform::Label* lblS;
        platform::Label* lblCrew;
        platform::Label* lblBeamType;
        platform::Label* lblBeam;
        platform::Label* lblTorpType;
        platform::Label* lblTorp;
        platform::Label* lblFish;
    };
    SideControls& side(Side s) { return sides_[Index(s)]; }

    BattleArea* picBattle;  // the battle area with the sides' pictures
    platform::ListBox* lstVCR;
    platform::CommandButton* cmdPlay;
    platform::CommandButton* cmdPause;
    platform::CommandButton* cmdStop;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdSIM;
    platform::CommandButton* cmdShowBattle;  // pressed only by the simulator
    platform::OptionButton* optFast;
    platform::OptionButton* optSlow;
    platform::OptionButton* optVSlow;
    platform::CheckBox* chkChatter;
    platform::CheckBox* chkHitsounds;
    platform::CheckBox* chkSilly;
    platform::CheckBox* chkCharge;
    platform::CheckBox* chkSound;
    platform::Label* lblClock;
    platform::Label* lblDist;
    platform::Label* lblMessage;
    platform::Label* lblCrew;  // the caption beside side 2's crew ("Crew: " in a ship battle)
    platform::Timer* timVCR;

    void lstVCR_Click();
    void cmdPlay_Click();
    void cmdPause_Click();
    void cmdStop_Click();
    void cmdClose_Click();
    void cmdSIM_Click();
    void cmdShowBattle_Click();
    void timVCR_Timer();

    // The simulator's hand-over: `record` becomes the current battle and
    // cmdShowBattle is pressed, which sets it up and plays it.
    void ShowSimulatedBattle(const VcrRecord& record);

    // The replay behind the window.
    const CombatPlayer& Player() const { return *player_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    // --- what the battle display asks of the window ---
    ChartCanvas& Canvas() override;
    void Present() override;
    void PlaySound(int slot, bool wait) override;
    void PlayMusic(int slot) override;
    void ShowMessage(const std::string& text) override;
    double Random() override;

    void BuildStatusPanel(Side s, int left);
    void BuildControlStrip(int top);
    void ConnectControls();
    void FillList();
    // Copies the replay's view onto the controls, and its clock onto the timer.
    void ShowView();
    void ShowSide(Side s);
    void ShowPictures(Side s);
    void FollowClock();
    // Picks the chosen line afresh (Return or a double click on the list).
    void PickChosenLine();

    std::array<SideControls, 2> sides_{};
    std::unique_ptr<CombatPlayer> player_;
    VcrRecord handedOver_;
    // The serials of the pictures shown (icon, status, shield), per side.
    std::array<std::array<std::uint32_t, 3>, 2> shownPictures_{};
};

}  // namespace vk
