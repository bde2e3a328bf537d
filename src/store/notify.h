// Hooks through which core code reaches the windows without linking them:
// a warning for the player to read, a beep, and a chance for pending window
// events to run during long loops. The application installs handlers that
// show frmWarning, beep and process Qt events; the defaults (used by tests
// and turnkit) write warnings to stderr and do nothing else.
#pragma once

#include <functional>
#include <string>

namespace vk {

struct NotifyHooks {
    std::function<void(const std::string& text)> warning;  // modal warning window (frmWarning)
    std::function<void()> beep;
    std::function<void()> pumpEvents;                       // let pending window events run
};

// Installs the hooks (empty members keep the defaults); returns the previous set.
NotifyHooks SetNotifyHooks(NotifyHooks hooks);

void ShowWarning(const std::string& text);
void Beep();
void PumpEvents();

}  // namespace vk
