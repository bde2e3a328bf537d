// The focus mark: the control that holds the keyboard focus in the active
// window shows a dotted ring along its edge, whatever its kind, colours and
// text size, so that the player sees what Space, Return or a typed key acts
// on (a button, a list that has no chosen line, a scroll bar...).
#pragma once

class QWidget;

namespace vk::platform {

// Starts marking the focused control; every control calls it as it is made
// (once is enough, later calls do nothing). Needs the application object.
void MarkFocusedControls();

// The control that shows the mark while `focused` holds the focus: the
// control it belongs to (the combo box of its text field, the tab strip of
// its tabs), else the widget itself; none for a window.
QWidget* FocusMarkTarget(QWidget* focused);

// The mark a control shows now; null while it shows none.
const QWidget* ShownFocusMark(const QWidget& control);

}  // namespace vk::platform
