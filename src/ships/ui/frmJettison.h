// The jettison window: the player moves cargo of the current ship into a
// column headed "SPACE" and throws it away with "Space Cargo"; closing the
// window any other way puts the ship back as its record holds it.
#pragma once

#include <cstdint>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_box.h"
#include "ships/cargo_sessions.h"
#include "ships/ui/cargo_window.h"

namespace vk {

class frmJettison : public platform::FormClass<frmJettison> {
    Q_OBJECT
public:
    frmJettison();

    // Amount labels by row: the ship (lblN1 .. lblF1) and space (lblN2 .. lblF2).
    CargoRowLabels rows;
    platform::Label* lblShip1;
    platform::Label* lblShip2;
    platform::Label* lblFish;
    platform::Label* lblMaxFuel1;
    platform::Label* lblMaxCargo1;
    platform::Label* lblCargoRoom1;
    platform::Label* Label1;
    platform::PictureBox* ImgMain;
    platform::Panel* imgBott;
    platform::Shape* shpBox;
    platform::CommandButton* cmdSpace;
    platform::CommandButton* cmdHelp;
    platform::CommandButton* cmdClose;

    Jettison Cargo;
    std::int16_t MoveBusy = 0;
    CargoArrowKeys Keys;  // the selected row stays while the window is loaded

    // Starts an opening: an empty jettison column for the current ship.
    void SetupJettison();
    void cmdSpace_Click();
    void cmdHelp_Click();
    void cmdClose_Click();
    void ImgMain_MouseUp(int button, int shift, double x, double y);
    // One row move: below 0 into space, above 0 back into the ship.
    void MoveRow(int row, std::int32_t amount);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_Unload(int& cancel) override;

private:
    void ShowJettisonAmounts();
    void ShowRow(int row);
    void JettisonAll();
    bool prepared_ = false;
};

// Opens the window for the current ship (WorkShip); returns when it has
// closed. The caller refreshes the ship screen.
void OpenJettison();

}  // namespace vk
