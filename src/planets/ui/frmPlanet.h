// The planet screen ("Planets"): one own planet at a time with its
// structures, minerals, population, taxes and happiness forecast, its scan
// map, the ships in orbit, stepping through the own planets, and the
// buttons that lead to the structures, survey, note, starbase, ship,
// transporter, visual scan, chart and finder windows.
#pragma once

#include <cstdint>

#include "planets/planet_screen.h"
#include "platform/controls.h"
#include "shell/ui/design_scale.h"
#include "shell/ui/window_placement.h"

namespace vk {

class frmPlanet : public PlacedScreen<frmPlanet> {
    Q_OBJECT
public:
    frmPlanet();

    // Title.
    platform::Label* lblName;
    platform::Label* lblID;
    platform::Image* imgPlanet;
    platform::Gauge* GaugeTemp;
    platform::Label* lblTemp;
    platform::Label* Labelvs;
    platform::Shape* ledNOTE;
    platform::VScrollBar* vsbPlanet;  // value = the planet shown; 501 at the top, 0 at the bottom

    // Scan.
    platform::Label* Label5;
    platform::Label* lblScan;
    platform::Label* lblDist;

    // Frames along the right edge.
    platform::Frame* frImageButtons;
    platform::Frame* frStructures;
    platform::Frame* frResources;
    platform::Frame* frPopulation;
    platform::Frame* frButtons;

    // Caption labels 0..10: "Mines", "Factories", "Defences", "Neu.", "Dur.",
    // "Tri.", "Mol.", "Supplies", "Friendly Code", "Funds", "Distance".
    platform::ControlArray<platform::Label> Label;

    // Structures, money, friendly code, supplies.
    platform::Label* Label12;
    platform::Label* lblMines;
    platform::Label* lblFactories;
    platform::Label* lblDefense;
    platform::Label* lblMoney;
    platform::Label* lblFcode;
    platform::Label* lblEleS;

    // Resources: in store, in the ground, density, formation, mining.
    platform::Label* Label1;
    platform::Label* Label2;
    platform::Label* Label18;
    platform::Label* Label19;
    platform::Label* Label3;
    platform::Label* Label4;
    platform::Label* lblEleN;
    platform::Label* lblEleT;
    platform::Label* lblEleD;
    platform::Label* lblEleM;
    platform::Label* lblEleNInground;
    platform::Label* lblEleDInGround;
    platform::Label* lblEleTInGround;
    platform::Label* lblEleMInground;
    platform::Label* lblEleNConc;
    platform::Label* lblEleDConc;
    platform::Label* lblEleTConc;
    platform::Label* lblEleMConc;
    platform::Label* lblEleTbfN;
    platform::Label* lblEleTbfD;
    platform::Label* lblEleTbfT;
    platform::Label* lblEleTbfM;
    platform::Label* lblEletbmN;
    platform::Label* lblEleTbmD;
    platform::Label* lblEleTbmT;
    platform::Label* lblEleTbmM;

    // Population, taxes, happiness.
    platform::ControlArray<platform::Label> Labels;  // 1 "Col", 2 "Nat", 3 "Type"
    platform::Label* Label6;
    platform::Label* Label8;
    platform::Label* Label9;
    platform::Label* Label14;
    platform::Label* Label15;
    platform::Label* lblNRace;
    platform::Label* lblNGov;
    platform::Label* lblPop;
    platform::Label* lblNPop;
    platform::Label* lblTaxRate;
    platform::Label* lblNTaxRate;
    platform::SpinButton* spnCTR;
    platform::SpinButton* spnNTR;
    platform::Label* lblHappy;
    platform::Label* lblNHappy;
    platform::Label* lblHappyPointsCol;
    platform::Label* lblHappyPointsNat;
    platform::Label* lblTaxAmountCol;
    platform::Label* lblTaxAmountNat;
    platform::CommandButton* buttonSaveNativeTaxRate;

    // Ships at the planet; each entry keeps its ship id as its item data.
    platform::CheckBox* checkShipRace;
    platform::ComboBox* cbShips;

    // Buttons.
    platform::CommandButton* cmdUNDOSELL;
    platform::CommandButton* cmdSBase;
    platform::CommandButton* cmdSellAll;
    platform::CommandButton* cmdB;
    platform::CommandButton* cmdD;
    platform::CommandButton* cmdSurvey;
    platform::CommandButton* cmdChart;
    platform::CommandButton* cmdFind;
    platform::CommandButton* cmdNote;
    platform::CommandButton* cmdS;
    platform::CommandButton* cmdBase;
    platform::CommandButton* cmdT;
    platform::CommandButton* cmdV;
    platform::CommandButton* cmdHelp;
    platform::CommandButton* cmdClose;
    platform::Shape* Shape1;

    // Copies what the planet screen's procedures worked out onto the controls.
    void ShowView(const PlanetScreenView& view);
    // Fills the ships-in-orbit list.
    void ShowShipList(const ShipList& list);
    // Lists the ships at the current planet by the show-all box.
    void ListShipsAtPlanet();
    // The list mode of the show-all box (1 own ships, 2 every ship, 0 grey).
    int GetShowAllMode() const;
    // The open screen shows the current planet as its opening fills it.
    void ShowAgain() override;

    // Public members other windows use.
    void cmdNorm_Click();
    void cmdSurvey_Click();
    void UpdateLove();
    void SetBackgroundColorHappyPoints();
    // The supplies and money labels for the work planet (ShowPlanetCash).
    void ShowPlanetCash();
    // Shows or hides Undo Sell by the current planet's supplies sold.
    void ShowUndoSale();

    // Handlers.
    void cmdResize_Click();
    void cmdClose_Click();
    void vsbPlanet_Change();
    void cmdB_Click();
    void cmdSBase_Click();
    void cmdSellAll_Click();
    void cmdUNDOSELL_Click();
    void Label_Click(int index);
    void cmdBase_Click();
    void cmdChart_Click();
    void cmdFind_Click();
    void cmdNote_Click();
    void cmdD_Click();
    void cmdHelp_Click();
    void cmdS_Click();
    void cbShips_Click();
    void checkShipRace_Click();
    void cmdT_Click();
    void cmdV_Click();
    void lblFcode_Click();
    void lblHappy_Click();
    void spnCTR_SpinUp();
    void spnCTR_SpinDown();
    void spnNTR_SpinUp();
    void spnNTR_SpinDown();
    void buttonSaveNativeTaxRate_Click();
    void PicMap_MouseDown(int button, int shift, int x, int y);
    void PicMap_DblClick();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Activate() override;
    void Form_Resize() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildControls();
    void BuildTitle();
    void BuildStructures();
    void BuildResources();
    void BuildPopulation();
    void BuildButtons();
    void ConnectHandlers();
    // The factor the controls and text are laid out at (the text size, as far as the screen allows).
    double TextFactor() const;
    void StepPlanet();
    void GoToPlanet();
    void ChangeTax(std::int16_t PlanetRecord::*tax, int step);
    void OpenShipScreenOn(std::int16_t shipId);
    void CommitShown();
    void StorePlacement();
    void StepBar(int delta);
    void PressIfVisible(platform::CommandButton* button);
    void PressIfEnabled(platform::CommandButton* button);

    std::int16_t LayoutArmed = 0;
    std::int16_t SizingInProgress = 0;
    std::int16_t StepGuard = 0;

    DesignScale design_;  // the controls' places at 100 % text size
};

}  // namespace vk
