#include "shell/ui/frmGLIST.h"

namespace vk {

frmGLIST::frmGLIST() : FormClass("frmGLIST") { SetCaption("Game list"); }

}  // namespace vk
