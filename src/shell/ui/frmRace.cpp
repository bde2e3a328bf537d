#include "shell/ui/frmRace.h"

namespace vk {

frmRace::frmRace() : FormClass("frmRace") { SetCaption("Race"); }

}  // namespace vk
