// The ship-side transporter: moves cargo between the current ship and
// another own ship at once, or gives the ship's transfer order to a foreign
// ship or to a planet the player does not own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/cargo_window.h"

namespace vk {

class frmSTrans : public platform::FormClass<frmSTrans> {
    Q_OBJECT
public:
    frmSTrans();

    // Amount labels by row: the ship (lblN1 .. lblF1) and the target (lblN2 .. lblF2).
    CargoRowLabels rows;
    platform::Label* lblShip1;
    platform::Label* lblShip2;
    platform::Label* lblCargoRoom1;
    platform::Label* lblCargoRoom2;
    platform::Label* lblMaxFuel1;
    platform::Label* lblMaxFuel2;
    platform::Label* lblMaxCargo1;
    platform::Label* lblMaxCargo2;
    platform::Label* lblFish;
    platform::Label* Label1;
    platform::PictureBox* ImgMain;
    platform::Panel* imgBott;
    platform::Shape* shpBox;
    platform::CommandButton* cmdGrab;
    platform::CommandButton* cmdClose;
    platform::CommandButton* cmdHelp;

    ShipTransfer Transfer;
    std::int16_t MoveBusy = 0;
    CargoArrowKeys Keys;  // the selected row stays while the window is loaded

    void cmdGrab_Click();
    void cmdClose_Click();
    void cmdHelp_Click();
    // A click on the arrow grid, in twips from its top-left corner.
    void ImgMain_MouseUp(int button, int shift, double x, double y);
    // One row move: below 0 toward the target, above 0 toward the ship.
    void MoveRow(int row, std::int32_t step);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;

private:
    void SetupShipTransfer();
    void ShowShipTransferAmounts();
    void ShowRow(int row);
    void CommitShipTransfer();
};

// Opens the transporter for the current ship (WorkShip): `pickedId` is the
// id of another ship at its point, or minus the id of a planet there that
// the player does not own; `foreignName` is shown for a foreign ship.
// Returns when the window has closed; the caller refreshes the ship screen.
void OpenShipTransporter(std::int16_t pickedId, const std::string& foreignName);

}  // namespace vk
