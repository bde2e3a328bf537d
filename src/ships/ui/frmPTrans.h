// The planet-side transporter: moves cargo at once between an own ship and
// the own planet it orbits, and sells the planet's supplies.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/cargo_window.h"

namespace vk {

class frmPTrans : public CargoWindow<frmPTrans> {
    Q_OBJECT
public:
    frmPTrans();

    // rows 1..7: the planet (lblPN .. lblPMC) left, the ship (lblSN .. lblSMC) right.
    platform::Label* lblPlanet;
    platform::Label* lblShip;
    platform::Label* lblClass;
    platform::Label* lblMaxFuel;
    platform::Label* lblMaxCargo;
    platform::Label* lblCargoRoom;
    platform::CommandButton* cmdGrab;
    platform::CommandButton* cmdSellAll;

    PlanetTransfer Transfer;

    void cmdGrab_Click();
    void cmdSellAll_Click();
    void cmdClose_Click() override;
    // One row move: below 0 from the ship to the planet, above 0 to the ship.
    void MoveRow(int row, std::int32_t amount) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;
    int LastRow() const override { return kRowMegacredits; }

private:
    void SetupPlanetTransfer();
    void ShowPlanetTransferAmounts();
    void ShowRow(int row);
    void ShowSale();
    void CommitPlanetTransfer();
    void WriteRecords();
};


}  // namespace vk
