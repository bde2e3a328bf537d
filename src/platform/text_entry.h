// Text entry: the controls the player types text into (editable text boxes
// and combo boxes). Of the keys typed while one has the focus, those that
// edit its text are its own, whatever its window's key map says (form.cpp).
// A box that holds a number needs only digits, signs and the decimal point
// of the characters: letters stay its window's keys, as in the windows
// whose letter keys press buttons while a number box has the focus.
#pragma once

class QWidget;

namespace vk::platform {

// True for a text box or combo box that can be edited.
bool IsTextEntry(const QWidget& widget);

// Marks a text box or an editable combo box as one that holds a number.
void MarkNumberBox(QWidget& box);
bool IsNumberBox(const QWidget& box);

}  // namespace vk::platform
