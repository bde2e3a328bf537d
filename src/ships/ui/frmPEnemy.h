// The primary enemy picker: twelve buttons ("None" and the eleven races) or
// one key choose the enemy for the ship in hand. Callers ask through
// AskPrimaryEnemy (ship_screen_ops.h) and store the answer themselves.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/controls.h"
#include "platform/form.h"

namespace vk {

class frmPEnemy : public platform::FormClass<frmPEnemy> {
    Q_OBJECT
public:
    frmPEnemy();

    platform::ControlArray<platform::CommandButton> cmdE;  // 0..11
    std::optional<std::int16_t>* Answer = nullptr;          // where a choice goes

    void cmdE_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_KeyPress(int& keyAscii) override;
};

}  // namespace vk
