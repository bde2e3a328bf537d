// The ship picker ("Pick a Ship"): the ships at one point of the map for the
// purpose the mode in its Tag names; with none or one candidate it decides
// at once, otherwise the player picks a row. Callers ask through PickShip
// (ship_screen_ops.h), which returns the choice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmPickShip : public platform::FormClass<frmPickShip> {
    Q_OBJECT
public:
    frmPickShip();

    platform::ListBox* lstShip;
    platform::CommandButton* cmdOK;
    platform::CommandButton* cmdCancel;
    platform::CommandButton* cmdFleet;

    // Offset of the point clicked on a planet or starbase scan map (mode "vscanpX").
    std::int16_t ScanPointDx = 0;
    std::int16_t ScanPointDy = 0;
    std::int16_t Around = 0;  // the ship whose place the jump, shipyard and loading modes list
    std::int16_t Chosen = 0;  // the answer: 0 none
    bool FleetOrder = false;  // the fleet entry was chosen
    std::string TargetText;   // mode "StransX": the chosen row's text

    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdFleet_Click();

protected:
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyPress(int& keyAscii) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildSoon();
    void BuildList();
    bool built_ = false;
    std::vector<std::int16_t> rowShips_;
};


}  // namespace vk
