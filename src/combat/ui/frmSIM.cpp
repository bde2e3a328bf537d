#include "combat/ui/frmSIM.h"

namespace vk {

frmSIM::frmSIM() : FlaggedWindow({.name = "frmSIM", .caption = "SIM", .screen = Screen::CombatSimulator}) {}

}  // namespace vk
