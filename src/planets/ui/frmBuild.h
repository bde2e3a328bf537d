// The structures window ("Buildings"): spends the current planet's
// megacredits and supplies on mines, factories and defence posts, sells
// supplies, sets both tax rates while showing the income and happiness
// forecast, holds the planet's automatic build goals, and takes back what
// was done here since the last refresh. It edits the working planet in
// place; its commit (cmdSet) writes the goals and the planet's records.
#pragma once

#include "planets/structures.h"
#include "platform/controls.h"
#include "platform/picture_box.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmBuild : public FlaggedWindow<frmBuild> {
public:
    frmBuild();

    // Header.
    platform::Label* lblPlanet;
    platform::Label* lblID;
    platform::Image* imgPlanet;
    platform::SpinButton* spnPlanet;
    // Funds.
    platform::Label* lblMoney;
    platform::Label* lblEleS;
    // Structures: counts, maxima, the buy buttons.
    platform::Image *imgMine, *imgFactory, *imgDefense;
    platform::Label *lblMine, *lblFactory, *lblDefense;
    platform::Label *lblMaxMine, *lblMaxFactory, *lblMaxDefense;
    platform::CommandButton *cmdMine1, *cmdMine5, *cmdMine10;
    platform::CommandButton *cmdFactory1, *cmdFactory5, *cmdFactory10;
    platform::CommandButton *cmdDefense1, *cmdDefense5, *cmdDefense10;
    // Automatic build goals.
    platform::TextBox *numMine, *numFactory, *numDefense;
    platform::CheckBox* chkSell;
    // Supply sale.
    platform::CommandButton *cmdSell1, *cmdSell10, *cmdSell100;
    // Taxes and forecast.
    platform::VScrollBar* vsbCTR;
    platform::Label *lblCTR, *lblCEst, *lblCLove, *lblCHappy;
    platform::VScrollBar* vsbNTR;
    platform::Label *lblNTR, *lblNEst, *lblNLove, *lblNHappy, *Label12;
    // Buttons; cmdRefresh and cmdSet are pressed by code only.
    platform::CommandButton *cmdUndo, *cmdHelp, *cmdSurvey;
    platform::CommandButton *cmdRefresh, *cmdSet;
    platform::PictureBox* Tips1;

    const StructuresUndo& undo() const { return undo_; }
    // Every figure of the current planet again, as the refresh shows it, when
    // the window shows that planet; the undo snapshot and the goals stay.
    void ShowAgain() override;

    void cmdRefresh_Click();
    void cmdSet_Click();
    void cmdUndo_Click();
    void cmdSurvey_Click();
    void cmdHelp_Click();
    void cmdClose_Click() override;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildHeader(QWidget* parent);
    void BuildStructures(QWidget* parent);
    void BuildTaxes(QWidget* parent);
    void BuildButtons(QWidget* parent);
    void ConnectHandlers();

    void Buy(StructureKind kind, int n);
    void Sell(int n);
    // A tax bar and the planet's rate it shows.
    struct TaxRate {
        platform::VScrollBar* bar;
        std::int16_t PlanetRecord::*rate;
        int shown = 0;  // the value the window last put on the bar
    };
    void TaxChanged(TaxRate& tax);
    void GoalChanged(platform::TextBox& box);
    void ShowGoal(platform::TextBox& box, std::int16_t goal);
    std::int16_t TakeGoal(platform::TextBox& box);
    void Step(int delta, bool fromSpin);
    void ShowPlanetFigures();
    void ShowFunds();
    void ShowStructureCounts();
    void ShowTaxes();
    void ShowBuildForecast();
    void ShowOnOtherWindows();
    // Before the window acts: retakes the undo snapshot when another window
    // changed the planet meanwhile. After: notes what the window left.
    void BeforeChange();
    void AfterChange();
    bool Refreshed() const;

    StructuresUndo undo_;
    TaxRate colonistTax_{};
    TaxRate nativeTax_{};
    bool refreshing_ = false;
    bool showingTaxes_ = false;
};

}  // namespace vk
