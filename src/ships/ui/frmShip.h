// The ship screen ("Starships"): one own ship at a time with its data,
// cargo, orders and navigation, stepping through the own ships, and the
// buttons that lead to the planet, starbase, chart and transfer windows.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "shell/ui/design_scale.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmShip : public PlacedScreen<frmShip> {
    Q_OBJECT
public:
    frmShip();

    // Frames along the right edge.
    platform::Frame* frImageButtons;
    platform::Frame* frSpecs;    // caption: the hull's name
    platform::Frame* frCargo;
    platform::Frame* frOrders;
    platform::Frame* frWaypoint;
    platform::Frame* frButtons;

    // Window buttons.
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdHelp;
    platform::SpinButton* spnShip;
    platform::CommandButton* cmdB;
    platform::CommandButton* cmdP;
    platform::CommandButton* cmdS;
    platform::CommandButton* cmdL;
    platform::CommandButton* cmdSurvey;
    platform::CommandButton* cmdFind;
    platform::CommandButton* cmdLongWP;
    platform::CommandButton* cmdFact;
    platform::CommandButton* cmdChart;
    platform::CommandButton* cmdInfo;
    platform::CommandButton* cmdNote;
    platform::CommandButton* cmdD;
    platform::CommandButton* cmdV;
    platform::CommandButton* cmdC;
    platform::CommandButton* cmdT;
    platform::CommandButton* cmdJettison;
    platform::CommandButton* cmdX;
    platform::CommandButton* cmdLock;
    platform::CommandButton* cmdUFO;
    platform::CommandButton* cmdLoadTorp;

    // Orders.
    platform::ComboBox* cbWarp;    // "Warp 0" .. "Warp 9"
    platform::ComboBox* cbEnemy;   // "None" and the race adjectives, index = race number
    platform::CheckBox* cbWarpCircles;
    platform::CheckBox* cbWarpCirclesAll;
    platform::CheckBox* cbOddWarpCircles;
    platform::Label* lblMIssion;
    platform::Label* lblIdTargetMision;
    platform::Label* lblName;
    platform::Label* lblFcode;
    platform::Label* lblID;

    // Data.
    platform::Image* imgShip;
    platform::Shape* ledNOTE;
    platform::Shape* ledAuto;
    platform::Label* lblEleN;
    platform::Label* lblEngines;
    platform::Label* lblWeapons;
    platform::Label* lblTB;
    platform::Label* lblNTB;
    platform::Label* lblTubes;
    platform::Label* lblFish;
    platform::Label* lblDamage;
    platform::Label* lblCash;
    platform::Label* lblCrew;
    platform::Label* lblEleC;
    platform::Label* lblEleS;
    platform::Label* lblEleD;
    platform::Label* lblEleT;
    platform::Label* lblEleM;
    platform::Label* lblTotalCargo;
    platform::Label* lblLocation;
    platform::Label* lblWaypoint;
    platform::Label* lblDistance;
    platform::Label* lblETA;
    platform::Label* lblBurn;
    platform::Label* lblMass;

    std::int16_t ShipScreenSizing = 0;
    // The factor the controls and text are laid out at (the text size, as far as the screen allows).
    double TextFactor() const;

    // Public members other windows use.
    void checkIfLoadButtonMaybeEnabled();
    // The open screen shows the current ship as its opening fills it, from
    // the working records; no planet becomes current and nothing is asked.
    void ShowAgain() override;
    void setButtonLoadTorps(bool state);
    void cmdNorm_Click();
    void cmdClose_Click();

    // Handlers.
    void cmdResize_Click();
    void cmdHelp_Click();
    void spnShip_SpinUp();
    void spnShip_SpinDown();
    void cmdB_Click();
    void cmdP_Click();
    void cmdS_Click();
    void cmdL_Click();
    void cmdSurvey_Click();
    void cmdFind_Click();
    void cmdLongWP_Click();
    void cmdFact_Click();
    void cmdChart_Click();
    void cmdInfo_Click();
    void cmdNote_Click();
    void cmdD_Click();
    void cmdV_Click();
    void cmdC_Click();
    void cmdT_Click();
    void cmdJettison_Click();
    void cmdLoadTorp_Click();
    void cbWarp_Change();
    void cbWarpCircles_Click();
    void cbEnemy_Change();
    void lblMIssion_Click();
    void lblName_Click();
    void lblFcode_Click();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Resize() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildControls();
    void FillEnemyCombo();
    void ChangeShipMission();
    void StepShip(bool next);
    void CloseCompanions();
    void SavePlacement();
    void PressIfEnabled(platform::CommandButton* button);
    void PressIfVisible(platform::CommandButton* button);
    void AfterOrder();

    DesignScale design_;  // the controls' places at 100 % text size
};

}  // namespace vk
