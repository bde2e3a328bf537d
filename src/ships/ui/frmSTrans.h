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

class frmSTrans : public CargoWindow<frmSTrans> {
    Q_OBJECT
public:
    frmSTrans();

    // rows: the ship (lblN1 .. lblF1) left, the target (lblN2 .. lblF2) right.
    platform::Label* lblShip1;
    platform::Label* lblShip2;
    platform::Label* lblCargoRoom1;
    platform::Label* lblCargoRoom2;
    platform::Label* lblMaxFuel1;
    platform::Label* lblMaxFuel2;
    platform::Label* lblMaxCargo1;
    platform::Label* lblMaxCargo2;
    platform::Label* lblFish;
    platform::CommandButton* cmdGrab;
    platform::CommandButton* cmdHelp;

    ShipTransfer Transfer;
    // The target as the opener gives it: a ship id, or a planet as its
    // negative id; and the name shown for a foreign ship.
    std::int16_t TargetId = 0;
    std::string TargetText;

    void cmdGrab_Click();
    void cmdClose_Click() override;
    void cmdHelp_Click();
    // One row move: below 0 toward the target, above 0 toward the ship.
    void MoveRow(int row, std::int32_t step) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;
    int LastRow() const override { return Transfer.lastRow(); }

private:
    void SetupShipTransfer();
    void ShowShipTransferAmounts();
    void ShowRow(int row);
    void CommitShipTransfer();
};


}  // namespace vk
