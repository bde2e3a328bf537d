// The torpedo and fighter loading window: moves torpedoes of the current
// ship's type, or fighters, between the current planet's starbase and the
// ship, which are written when the window unloads.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "starbases/ammunition.h"

namespace vk {

class frmLoadTorp : public platform::FormClass<frmLoadTorp> {
public:
    frmLoadTorp();

    platform::Label *lblName, *lblClass, *lblType, *lblBaseTorp, *lblShipTorp, *lblCargoRoom;
    platform::CommandButton *cmdShip1, *cmdShip10, *cmdShip100, *cmdBase1, *cmdBase10, *cmdBase100;
    platform::CommandButton *cmdHelp, *cmdClose;

    const LoadingKind& kind() const { return kind_; }
    // Moves |amount| towards the ship (positive) or the base (negative) and
    // shows the counts.
    void MoveAmmunition(int amount);
    void cmdClose_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    bool Form_KeyDown(int& keyCode, int shift) override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    bool ShowCurrentLoading();
    void ShowCounts();

    LoadingKind kind_;
};

}  // namespace vk
