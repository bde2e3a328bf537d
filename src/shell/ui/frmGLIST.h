// The game list: eight game slots with their folders, Unpack, Clear and Play.
#pragma once

#include "platform/form.h"

namespace vk {

class frmGLIST : public platform::FormClass<frmGLIST> {
public:
    frmGLIST();
};

}  // namespace vk
