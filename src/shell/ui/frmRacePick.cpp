#include "shell/ui/frmRacePick.h"

namespace vk {

frmRacePick::frmRacePick() : FormClass("frmRacePick") { SetCaption("Races"); }

}  // namespace vk
