// Places a window in the middle of the primary screen, its size unchanged.
#pragma once

#include "platform/form.h"

namespace vk {

void CentreOnScreen(platform::Form& form);

}  // namespace vk
