// The primary enemy picker: twelve buttons ("None" and the eleven races) or
// one key set the enemy of the ship in hand; the caller writes the ship.
#pragma once

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmPEnemy : public platform::FormClass<frmPEnemy> {
    Q_OBJECT
public:
    frmPEnemy();

    platform::ControlArray<platform::CommandButton> cmdE;  // 0..11

    void cmdE_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& keyAscii) override;
};

}  // namespace vk
