// Number boxes: of the keys typed while a text box has the focus, the keys
// that edit its text are the box's, whatever its window's key map says
// (form.cpp). A box that holds a number needs only digits, signs and the
// decimal point of the characters: letters stay its window's keys, as in
// the windows whose letter keys press buttons while a number box has the
// focus.
#pragma once

class QWidget;

namespace vk::platform {

// Marks a text box or an editable combo box as one that holds a number.
void MarkNumberBox(QWidget& box);

}  // namespace vk::platform
