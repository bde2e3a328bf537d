// The planet survey window: a one-page report of the current planet with
// four mineral gauges. It keeps no data of its own and follows the planet
// screen: every refresh of that screen refreshes it while it is open, and
// its spinner and page keys step the planet screen.
#pragma once

#include <array>

#include "planets/survey_report.h"
#include "shell/ui/flagged_window.h"

namespace vk {

class frmSurvey : public FlaggedWindow<frmSurvey> {
public:
    frmSurvey();

    // One mineral's labels and gauge (lblEleN, lblEletbmN, lblAmountN, lblEleTbfN, lblMassN, picN ...).
    struct MineralControls {
        platform::Label* caption;
        platform::Label* surface;
        platform::Label* yield;
        platform::Label* residual;
        platform::Label* formation;
        platform::Label* density;
        platform::PictureBox* gauge;
    };

    platform::CommandButton* cmdRefresh;
    platform::CommandButton* cmdHelp;
    platform::SpinButton* Spin1;
    platform::Label* lblPlanet;
    platform::Label* lblID;
    platform::Image* imgPlanet;
    platform::Image* imgRace;
    platform::Image* imgSUR;
    platform::Label* lblNativeLife;
    platform::Label* Label3;  // "Population:"
    platform::Label* Label4;  // "Race:"
    platform::Label* Label5;  // "Gov:"
    platform::Label* lblNPop;
    platform::Label* lblNRace;
    platform::Label* lblNGov;
    platform::Label* lblCPop;
    platform::Label* lblMine;
    platform::Label* lblClimate;
    platform::Label* lblFcode;
    std::array<MineralControls, kSurveyMinerals> minerals;  // Neutronium, Duranium, Tritanium, Molybdenum
    platform::PictureBox* picN;
    platform::PictureBox* picD;
    platform::PictureBox* picT;
    platform::PictureBox* picM;

    void cmdRefresh_Click();
    void cmdClose_Click() override;
    void cmdHelp_Click();
    void DisableSpin();
    void EnableSpin();
    // Shows the window above every other, also above a modal window that opens it.
    void ShowOnTop();
    // A cargo move, or a ship being composed, changed the current planet's
    // amount of a cargo row: the survey shows it (its texts and gauges).
    void ShowCargo(int row, std::int32_t planetAmount);
    // The report of the current planet again; the spinner stays as its
    // opener left it.
    void ShowAgain() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    static void StepFromShownPlanet(int delta);
    SurveyReport DescribeShown() const;
    void ShowReport(const SurveyReport& report);
    void ResetSurveyGauges();
    void DrawGauges();

    PlanetRecord shown_;  // the current planet as the survey shows it
};

}  // namespace vk
