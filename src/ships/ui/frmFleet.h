// The fleet screen ("Fleet"): the player's ships at one point in battle
// order, with mission, enemy, friendly code, warp and waypoint orders for
// the ship chosen in the list and a waypoint given to all of them at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmFleet : public platform::FormClass<frmFleet> {
    Q_OBJECT
public:
    frmFleet();

    platform::ListBox* lstShip;
    platform::TextBox* txtFcode;
    platform::Label* lblFcodeCaption;
    platform::Label* lblMIssion;
    platform::Label* lblEnemy;
    platform::Label* lblXY;
    platform::Label* lblTopShip;
    platform::CommandButton* cmdMission;
    platform::CommandButton* cmdEnemy;
    platform::CommandButton* cmdWarp;
    platform::CommandButton* cmdGet;
    platform::CommandButton* cmdSet;
    platform::CommandButton* cmdAppAll;
    platform::CommandButton* cmdXY;
    platform::CommandButton* cmdShip;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdFill;
    platform::CheckBox* chkSName;
    platform::CheckBox* chkHName;
    platform::CheckBox* chkLarge;
    platform::Panel* panFleet;

    std::int16_t FleetX = 0;
    std::int16_t FleetY = 0;
    std::vector<std::int16_t> FleetOrder;  // ship id of list line 1, 2, ...
    std::int16_t CopiedWaypointX = 0;
    std::int16_t CopiedWaypointY = 0;
    std::int16_t SelectedShip = 0;
    std::string PendingFcode = "   ";
    std::int16_t FcodeChanged = 0;
    std::int16_t TypingFcode = 0;

    // The fleet's point becomes the position of own ship `id` (any other id
    // leaves it where it is).
    void MoveToShip(std::int16_t id);
    void cmdFill_Click();
    void cmdMission_Click();
    void cmdEnemy_Click();
    void cmdWarp_Click();
    void cmdGet_Click();
    void cmdSet_Click();
    void cmdAppAll_Click();
    void cmdXY_Click();
    void cmdShip_Click();
    void cmdClose_Click();
    void lstShip_Click();
    void chkSName_Click();
    void chkHName_Click();
    void chkLarge_Click();
    // Focus events of the code box and the list.
    void txtFcode_GotFocus();
    void txtFcode_LostFocus();
    void lstShip_GotFocus();
    // The list of the ships at its point again, the chosen one still chosen
    // (unless a rebuild waits for the click that is choosing a line).
    void ShowAgain() override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a rebuild of the list refills the code box: activation leaves
    // what the player typed there for the ship still chosen.
    enum class CodeBox { Refill, KeepTyped };
    void FillFleetList(CodeBox codeBox = CodeBox::Refill);
    void ShowSelectedShip(CodeBox codeBox);
    void ApplyFleetFcode();
    bool TakeTypedCode();
    void txtFcode_KeyPress(int& keyAscii);
    void ShowOrderGiven();
    // A code given as the list takes the focus: the list is built again once
    // the click has chosen its line.
    bool listRebuildWaits_ = false;
};

// Opens the fleet screen on the position of own ship `shipId` (or moves the
// open one there) and shows it modelessly.
void ShowFleetScreen(std::int16_t shipId);

}  // namespace vk
