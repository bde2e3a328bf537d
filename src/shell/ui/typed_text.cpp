/*
 * Checks text its caller has already read from a box; on true the caller must not store it.
 */
#include "shell/ui/typed_text.h"

#include "store/bytes.h"
#include "store/notify.h"

namespace vk {

bool RefuseControlCharacters(platform::TextBox& box, std::string_view typed) {
    if (!HasControlCharacter(typed)) return false;
    Beep();
    box.setFocus();
    box.SelectAll();
    return true;
}

}  // namespace vk
