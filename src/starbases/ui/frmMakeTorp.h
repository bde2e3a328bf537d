// The torpedo and fighter building window: turns the current planet's
// minerals and money into torpedoes and fighters on a copy that reaches the
// records when the window closes, any way; Undo fills the copy again.
#pragma once

#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "starbases/ammunition.h"

namespace vk {

class frmMakeTorp : public platform::FormClass<frmMakeTorp> {
public:
    frmMakeTorp();

    platform::OptionButton* optTorp(int k) const { return optTorp_[static_cast<std::size_t>(k)]; }
    platform::Label* lblT(int k) const { return lblT_[static_cast<std::size_t>(k)]; }
    platform::Label* lblTorp(int k) const { return lblTorp_[static_cast<std::size_t>(k)]; }
    platform::Label* lblF;
    platform::Label* lblFighter;
    platform::Label *lblEleD, *lblEleT, *lblEleM, *lblMoney;
    platform::Label *lblNeedEleD, *lblNeedEleT, *lblNeedEleM, *lblNeedMoney, *lblKill, *lblExplosive;
    platform::Image* imgFish;
    platform::Shape* Shape1;
    platform::CommandButton *cmdB1, *cmdB10, *cmdB100, *cmdUndo, *cmdHelp, *cmdClose;

    const AmmunitionWorkspace& workspace() const { return workspace_; }

    void BuildAmmunition(int count);
    void ResetAmmunitionWorkspace();
    void ShowAmmunitionDetails(int kind);
    void cmdClose_Click();
    void cmdHelp_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void ChooseKind(int kind);
    void MoveMarker(int kind);
    void ShowResources();
    void ShowBaseMoney();
    void LoadFighterPicture();

    std::array<platform::OptionButton*, kTorpedoCount + 1> optTorp_{};
    std::array<platform::Label*, kTorpedoCount + 1> lblT_{};
    std::array<platform::Label*, kTorpedoCount + 1> lblTorp_{};
    AmmunitionWorkspace workspace_;
};

}  // namespace vk
