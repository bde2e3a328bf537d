// Presses a button of a window as soon as the window is shown: lets tests
// and scripted runs (the program's --test-press switch) drive modal windows
// without a player.
#pragma once

#include <QString>
#include <functional>

namespace vk::platform {

// Each time a window named `formName` is shown, its button `buttonName` is
// pressed once the window's events have run and the window takes input (a
// window disabled during a long action is waited for). A scroll bar of that
// name takes a click in its trough past the thumb instead, one large change
// up, once its window is the active one. A message box is named "MsgBox"
// and its buttons go by their captions ("MsgBox.OK"). Lasts until
// CancelAutoPress(); nothing is pressed once the program's end was asked for.
void PressWhenShown(const QString& formName, const QString& buttonName);
void CancelAutoPress();

// Told of every press made, after it was made (the program's --test-trace).
using PressReport = std::function<void(const QString& formName, const QString& controlName)>;
void ReportPresses(PressReport report);

}  // namespace vk::platform
