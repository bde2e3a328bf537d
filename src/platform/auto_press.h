// Presses a button of a window as soon as the window is shown: lets tests
// and scripted runs (the program's --test-press switch) drive modal windows
// without a player.
#pragma once

#include <QString>
#include <functional>

namespace vk::platform {

// Each time the program shows a window named `formName` (not when the
// system shows it again, restored from the task bar), its button
// `buttonName` is pressed once, after the window's events have run and as
// soon as the button takes input (a window disabled during a long action, a
// button disabled until its window is ready, is waited for). A scroll bar of that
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
