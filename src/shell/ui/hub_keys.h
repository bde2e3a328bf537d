// The one-key shortcuts of the race window and the tool bar: the typed
// character, in lower case, presses a button; the screen buttons only while
// they are enabled. A key of the table is the window's own, pressed or not.
#pragma once

#include <cctype>
#include <span>

#include "platform/controls.h"

namespace vk {

template <class Window>
struct HubKey {
    char key;
    platform::CommandButton* Window::*button;
    bool onlyWhileEnabled;
};

template <class Window>
bool PressHubKey(Window& window, std::span<const HubKey<Window>> keys, int keyAscii) {
    if (keyAscii <= 0 || keyAscii > 255) return false;
    const char typed = static_cast<char>(std::tolower(keyAscii));
    for (const HubKey<Window>& key : keys) {
        if (key.key != typed) continue;
        platform::CommandButton* button = window.*key.button;
        if (!key.onlyWhileEnabled || button->isEnabled()) button->Press();
        return true;
    }
    return false;
}

}  // namespace vk
