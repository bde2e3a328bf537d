// The "Auto Commands" window: the batches that act on every own planet or
// ship at once (ship automation and structure building by Start, structure
// goals and the sell flag, automatic taxes, global friendly codes, zero
// warp), on three pages. Each batch first closes the windows that show a
// planet, ship or starbase, so that what they edit is written before the
// batch reads it. Every opening starts from the design values.
#pragma once

#include <functional>

#include "platform/controls.h"
#include "shell/ui/flagged_window.h"
#include "tools/automation_frame.h"

namespace vk {

class frmAuto : public FlaggedWindow<frmAuto> {
public:
    frmAuto();

    platform::TabStrip* SSTab1;
    // "Auto Functions"
    platform::CommandButton* cmdStart;
    platform::CheckBox* chkShip;
    platform::CheckBox* chkPlanet;
    platform::CheckBox* chkMine;
    platform::CheckBox* chkFactory;
    platform::CheckBox* chkDefense;
    platform::CommandButton* cmdPFcode;
    platform::CommandButton* cmdSFcode;
    platform::CheckBox* chkEXS;
    platform::CheckBox* chkEXN;
    platform::CommandButton* Command1;  // zero warp
    platform::Gauge* gag;
    // "Set Globals"
    platform::Panel* Panel3D2;
    platform::Label* Label1;
    platform::Frame* Frame2;
    platform::TextBox* numMine;
    platform::TextBox* numFactory;
    platform::TextBox* numDefense;
    platform::CommandButton* cmdSetZero;
    platform::CommandButton* cmdSetALL;
    platform::Frame* Frame1;
    platform::CommandButton* cmdAutoSellON;
    platform::CommandButton* cmdAutoSellOFF;
    // "Taxes"
    platform::Label* Label5;
    platform::Label* lblThan;
    platform::TextBox* numHappy;
    platform::OptionButton* optGreat;
    platform::OptionButton* optLess;
    platform::Label* Label7;
    platform::TextBox* numSet;
    platform::CommandButton* cmdColonists;
    platform::CommandButton* cmdNatives;
    platform::CommandButton* bBot;
    platform::Label* Label8;
    // The close buttons of the three pages (index 0 is the inherited cmdClose).
    platform::ControlArray<platform::CommandButton> cmdCloses;

    void cmdClose_Click() override;

protected:
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void BuildControls();
    void BuildFunctionsPage(QWidget& page);
    void BuildGlobalsPage(QWidget& page);
    void BuildTaxesPage(QWidget& page);
    void Connect();

    void cmdStart_Click();
    void chkPlanet_Click();
    void GoalBox_Change(platform::TextBox& box);
    void TaxOption_Click();
    void cmdPFcode_Click();
    void cmdSFcode_Click();
    void Command1_Click();
    void Goals_Click(int mode);
    void Tax_Click(bool natives, bool colonists);

    void CloseObjectWindows(bool withShipScreen);
    void ShowGauge(int id);
    // Runs a batch over the loaded race; the open windows then follow what
    // it did, and a batch that stopped at a write that failed says so.
    static BatchOutcome RunBatch(const std::function<BatchOutcome(AutomationRace&)>& batch);
};

}  // namespace vk
