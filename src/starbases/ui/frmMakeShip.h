// The ship build order window of the current starbase: the race's hull
// slots, the design of the ship being composed, the part pickers and
// factories, and the keep-or-replace dialog about an order already under
// construction. The window works on the program's build order; closing it
// in any way commits the workspace into the base and planet it was opened on.
#pragma once

#include <array>

#include "platform/controls.h"
#include "platform/form.h"
#include "starbases/build_workspace.h"

namespace vk {

class frmMakeShip : public platform::FormClass<frmMakeShip> {
    Q_OBJECT
public:
    frmMakeShip();

    platform::Label* lblHull(int slot) const { return lblHull_[static_cast<std::size_t>(slot - 1)]; }
    platform::Image* imgShip;
    platform::Image* imgRaceSim;
    platform::Label *lblHullName, *lblHullCount, *lblTech, *lblMass, *lblMaxFuel, *lblMaxCargo, *lblEngineCount,
        *lblMaxBeam, *lblMaxTube, *lblEngine, *lblBeam, *lblTorp;
    platform::CommandButton *cmdEngine, *cmdBeam, *cmdTorp, *cmdMakeHull, *cmdMakeEngine, *cmdMakeBeam, *cmdMakeTorp,
        *cmdBuild, *cmdNoBuild, *cmdUndo, *cmdHelp, *cmdUpdate;

    void lblHull_Click(int slot);
    void cmdUpdate_Click();
    void cmdUndo_Click();
    void cmdBuild_Click();
    void cmdPart_Click(int kind);
    void cmdFactory_Click(int which);

    // The slots and design again (after a factory built hulls).
    void ShowHullSlots();
    void ShowShipDesign();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;

private:
    void ResetBuildWorkspace();
    void ShowHullPicture();

    std::array<platform::Label*, kTrueHullSlots> lblHull_{};
};

// "Warning": a ship is under construction; keep it or build another.
class frmCancelShip : public platform::FormClass<frmCancelShip> {
    Q_OBJECT
public:
    frmCancelShip();

    platform::Label* Label1;
    platform::Label* lblShip;
    platform::CommandButton* cmdContinue;
    platform::CommandButton* cmdBuild;

    std::optional<ExistingOrderButton>* Pressed = nullptr;  // where the button pressed goes

protected:
    void Form_Load() override;
    bool Form_KeyPress(int& keyAscii) override;

private:
    void Answer(ExistingOrderButton button);
};

// Asks about the order under construction of the working base; every way of
// closing the dialog but "Build Another Ship Instead" keeps the order.
ExistingOrderAnswer AskAboutExistingOrder();

}  // namespace vk
