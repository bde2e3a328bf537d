// The one-key shortcuts of the race window and the tool bar: the typed
// character, in lower case, presses a button; the screen buttons only while
// they are enabled.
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
void PressHubKey(Window& window, std::span<const HubKey<Window>> keys, int keyAscii) {
    if (keyAscii <= 0 || keyAscii > 255) return;
    const char typed = static_cast<char>(std::tolower(keyAscii));
    for (const HubKey<Window>& key : keys) {
        if (key.key != typed) continue;
        platform::CommandButton* button = window.*key.button;
        if (!key.onlyWhileEnabled || button->isEnabled()) button->Press();
        return;
    }
}

}  // namespace vk
