// Escape as the close box: a dialog that gives Escape no meaning of its own
// closes on it as its close box would, once the window's and the control's
// key handlers have left the key alone.
#pragma once

namespace vk::platform {

class Form;

void CloseOnEscape(Form& form);

}  // namespace vk::platform
