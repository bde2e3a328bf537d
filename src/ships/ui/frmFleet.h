// The fleet screen ("Fleet"): the player's ships at one point in battle
// order, with mission, enemy, friendly code, warp and waypoint orders for
// the ship chosen in the list and a waypoint given to all of them at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

// Ways out of the fleet screen to dialogs and windows owned elsewhere. The
// dialogs answer through the dialog parameters. An empty member uses the
// ship screen's: its mission dialog, frmPEnemy, its number dialog (else a
// small stand-in of this file), its chart links, its labels, the ship screen
// opener; an empty coordinate dialog answers Cancel.
struct FleetLinks {
    std::function<void()> showMissionDialog;     // PickedId (0 = keep), DialogNumber, DialogNumber2
    std::function<void()> showEnemyDialog;       // stores the choice in WorkShip's PrimaryEnemy
    std::function<void()> showCoordinateDialog;  // Tag "FleetX": X in PickedId, Y in DialogNumber; -666 = Cancel
    std::function<void()> showNumberDialog;      // prompt DialogText, answer DialogNumber
    std::function<bool()> chartShowsWaypoints;   // the chart panel's chkWayPoint
    // The ship screen: redraw its map and navigation and refresh it (both
    // fall back to the shell's Procedures() entries); its mission label and
    // enemy list; show it on the current ship (also updating the waypoint
    // window).
    std::function<void()> redrawShipScreen;
    std::function<void()> refreshShipScreen;
    std::function<void(const std::string& missionText)> setShipScreenMission;
    std::function<void(int enemy)> setShipScreenEnemy;
    std::function<void()> showShipScreenOnCurrent;
    std::function<void()> showShipScreen;
};
FleetLinks& FleetScreenLinks();

inline constexpr std::int16_t kCoordinateCancelled = -666;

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

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillFleetList();
    void ApplyFleetFcode();
    void TakeTypedCode();
    void txtFcode_KeyPress(int& keyAscii);
    bool ShipScreenShows(std::int16_t id) const;
    void AfterWaypointChange();
};

// Opens the fleet screen on the position of the ship in PickedId (or
// re-centres it when it is open) and shows it modelessly.
void ShowFleetScreen();
// Rebuilds the list of an open fleet screen (its cmdFill), after a ship changed.
void RefreshFleetScreen();

}  // namespace vk
