// Presses a button of a window as soon as the window is shown: lets tests
// and scripted runs (the program's --test-press switch) drive modal windows
// without a player.
#pragma once

#include <QString>

namespace vk::platform {

// Each time a window named `formName` is shown, its button `buttonName` is
// pressed once the window's events have run and the window takes input (a
// window disabled during a long action is waited for). Lasts until
// CancelAutoPress().
void PressWhenShown(const QString& formName, const QString& buttonName);
void CancelAutoPress();

}  // namespace vk::platform
