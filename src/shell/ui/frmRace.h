// The race window: the hub that opens every other screen of a loaded race.
#pragma once

#include "platform/form.h"

namespace vk {

class frmRace : public platform::FormClass<frmRace> {
public:
    frmRace();
};

}  // namespace vk
