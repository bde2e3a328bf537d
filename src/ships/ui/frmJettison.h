// The jettison window: the player moves cargo of the current ship into a
// column headed "SPACE" and throws it away with "Space Cargo"; closing the
// window puts back what the column still holds and nothing else.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/cargo_window.h"

namespace vk {

class frmJettison : public CargoWindow<frmJettison> {
    Q_OBJECT
public:
    frmJettison();

    // rows: the ship (lblN1 .. lblF1) left, space (lblN2 .. lblF2) right.
    platform::Label* lblShip1;
    platform::Label* lblShip2;
    platform::Label* lblFish;
    platform::Label* lblMaxFuel1;
    platform::Label* lblMaxCargo1;
    platform::Label* lblCargoRoom1;
    platform::CommandButton* cmdSpace;
    platform::CommandButton* cmdHelp;

    Jettison Cargo;

    // Starts an opening: an empty jettison column for the current ship.
    void SetupJettison();
    void cmdSpace_Click();
    void cmdHelp_Click();
    void cmdClose_Click() override;
    // One row move: below 0 into space, above 0 back into the ship.
    void MoveRow(int row, std::int32_t amount) override;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;
    int LastRow() const override { return Cargo.lastRow(); }

private:
    void ShowJettisonAmounts();
    void ShowRow(int row);
    void JettisonAll();
    bool prepared_ = false;
};


}  // namespace vk
