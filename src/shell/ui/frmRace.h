// The race window: the hub of a loaded race. It shows the race's name and
// pictures, the score board, the counts of messages and combat recordings,
// and a button for every other part of the program; it hosts the timer that
// ticks the screens' picture loaders and the hidden link box through which
// companion programs hand in command lines.
#pragma once

#include <QShowEvent>
#include <QSize>
#include <memory>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class RaceLink;

class frmRace : public platform::FormClass<frmRace> {
    Q_OBJECT
public:
    frmRace();
    ~frmRace() override;

    platform::Panel* VSElastic1;
    platform::Panel* VSElastic2;

    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdPlanet;
    platform::CommandButton* cmdBase;
    platform::CommandButton* cmdChart;
    platform::CommandButton* cmdFind;
    platform::CommandButton* cmdAuto;
    platform::CommandButton* cmdRead;
    platform::CommandButton* cmdWrite;
    platform::CommandButton* cmdVCR;
    platform::CommandButton* cmdOptions;
    platform::CommandButton* cmdPassword;
    platform::CommandButton* cmdHelp;
    platform::Button3D* cmdRivlet;
    platform::Button3D* cmdTALLYX;
    platform::Button3D* cmdRAW;
    platform::Button3D* cmdBack;
    platform::Button3D* cmdNorm;
    platform::Button3D* cmdFlip;
    platform::CommandButton* cmdResize;

    platform::Timer* server;
    platform::TextBox* txtLINK;

    platform::ControlArray<platform::Label> lblName;  // 0 = the race; 1..11 the board's rows
    platform::Image* imgLeader;
    platform::Image* imgSim;
    platform::Label* lblMess;
    platform::Label* lblVCR;
    platform::ControlArray<platform::Label> lblScores;  // 14 = the heading
    platform::Label* Label58;
    platform::Label* Label59;
    platform::Label* Label60;
    platform::Label* Label61;
    platform::Label* Label62;
    platform::ControlArray<platform::Label> lblScore;
    platform::ControlArray<platform::Label> lblPlan;
    platform::ControlArray<platform::Label> lblBase;
    platform::ControlArray<platform::Label> lblWar;
    platform::ControlArray<platform::Label> lblFre;
    platform::Label* Label7;
    platform::Label* lblTScore;
    platform::Label* lblTPlanets;
    platform::Label* lblTBases;
    platform::Label* lblTWAR;
    platform::Label* lblTFreighters;
    platform::Label* Label9;
    platform::Label* lblTShips;
    platform::Label* Label2;
    platform::Label* lblTurnNumber;

    // Fills the score board, the totals and the turn number.
    void ShowScores();

    void cmdShip_Click();
    void cmdPlanet_Click();
    void cmdBase_Click();
    void cmdChart_Click();
    void cmdFind_Click();
    void cmdAuto_Click();
    void cmdRead_Click();
    void cmdWrite_Click();
    void cmdVCR_Click();
    void cmdOptions_Click();
    void cmdPassword_Click();
    void cmdHelp_Click();
    void cmdRivlet_Click();
    void cmdTALLYX_Click();
    void cmdRAW_Click();
    void cmdBack_Click();
    void cmdNorm_Click();
    void cmdFlip_Click();
    void cmdResize_Click();
    void server_Timer();
    void txtLINK_Change();

    // Back without showing the race list: the placement is kept, the race's
    // windows commit and unload, its files and preferences are written.
    void LeaveRace();

    // The path of the link socket companion programs write command lines to.
    QString LinkServerPath() const;

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void LayOut();
    void GrowForTextSize(int percent);
    std::vector<platform::Label*> BoardLabels() const;
    static void TrimBoardRows(const std::vector<platform::Label*>& labels);
    void StorePlacement();

    std::int16_t resizeGuard_ = 0;
    int laidOutPercent_ = 0;  // the text size of the last layout
    QSize laidOutSize_;       // the size of the last layout (none yet: invalid)
    std::unique_ptr<RaceLink> link_;
};

// The race window's caption: "Version " + major.minor.revision.
QString RaceWindowCaption();

}  // namespace vk
