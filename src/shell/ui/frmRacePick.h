// The race list: one button per race of the slot, Unpack and Make turn.
#pragma once

#include "platform/form.h"

namespace vk {

class frmRacePick : public platform::FormClass<frmRacePick> {
public:
    frmRacePick();
};

}  // namespace vk
