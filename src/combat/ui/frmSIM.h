// The combat simulator window: side 1 a ship of any hull, race and
// armament; side 2 a second ship or a planet with or without a starbase.
// "Run Sim" builds the battle from the inputs and hands it to the recording
// player, which plays it. The rules of the boxes and the battles are the
// simulator core's; the window keeps its controls and the inputs in step.
#pragma once

#include <array>

#include "combat/simulator.h"
#include "platform/controls.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmSIM : public FlaggedWindow<frmSIM> {
public:
    frmSIM();

    // The controls of one side (1 left, 2 right in the control names).
    struct SideControls {
        platform::Label* lblHull;
        platform::ListBox* lstShips;
        platform::ListBox* lstRace;
        platform::ComboBox* cmbBeam;
        platform::ComboBox* cmbTorp;
    };
    SideControls& side(int n) { return sides_[n - 1]; }

    // A validated number box.
    platform::TextBox& Box(SimBox box) { return *boxes_[static_cast<std::size_t>(box)]; }

    platform::CheckBox* chkPfg;
    platform::CheckBox* chkStarBase;
    platform::Panel* panShip2;
    platform::Panel* panPlanet;
    platform::CommandButton* cmdSIM;

    void cmdSIM_Click();
    void cmdClose_Click() override;
    void chkPfg_Click();

    // What the controls have set so far.
    const SimInputs& Inputs() const { return inputs_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildSide(int n, int left);
    void BuildShipBoxes(int n, QWidget* panel);
    void BuildPlanetPanel(int left, int top);
    platform::TextBox* AddBox(QWidget* parent, SimBox box, const char* name, const char* caption, int top);
    void ConnectSide(int n);
    void FillLists();
    void BoxChanged(SimBox box);
    void HullChosen(int n);

    std::array<SideControls, 2> sides_{};
    std::array<platform::TextBox*, kSimBoxCount> boxes_{};
    SimInputs inputs_;
};

}  // namespace vk
