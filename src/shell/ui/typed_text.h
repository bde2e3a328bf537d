// Names and codes the player types hold no control character: a TAB, CR,
// LF or NUL that came in with a paste is refused where the text is taken.
#pragma once

#include <string_view>

#include "platform/controls.h"

namespace vk {

// True when `typed` (the box's text) holds a control character: the box then
// beeps, selects its text and takes the focus, so that the player can mend it.
bool RefuseControlCharacters(platform::TextBox& box, std::string_view typed);

}  // namespace vk
