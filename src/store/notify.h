// Hooks through which core code reaches the windows without linking them:
// a warning for the player to read, a beep, and a chance for pending window
// events to run during long loops. The application installs handlers that
// show frmWarning, beep and process Qt events; the defaults (used by tests
// and turnkit) write warnings to stderr and do nothing else.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vk {

struct NotifyHooks {
    std::function<void(const std::string& text)> warning{};  // modal warning window (frmWarning)
    std::function<void()> beep{};
    std::function<void()> pumpEvents{};                       // let pending window events run
    std::function<void(int slot)> soundEffect{};              // PlaySoundEffect: sound slot 0..100
};

// Installs the hooks (empty members keep the defaults); returns the previous set.
NotifyHooks SetNotifyHooks(NotifyHooks hooks);

void ShowWarning(const std::string& text);
// The warning for files that could not be written, naming each of them.
std::string CannotWriteText(const std::vector<std::string>& fileNames);
void Beep();
void PumpEvents();
// Plays the sound of a sound slot without waiting (nothing without a hook).
void PlaySoundEffect(int slot);

}  // namespace vk
