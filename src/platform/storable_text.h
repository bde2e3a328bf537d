// Text boxes whose text goes into a single-byte field of a game file (a game
// slot's name, a colour's name): a character the field cannot hold (a
// control character, such as a pasted TAB or line end, or one outside
// Windows-1252) is refused as it is typed or pasted, so that what the box
// shows is what is stored.
#pragma once

#include <QString>

class QLineEdit;

namespace vk::platform {

// True when every character of `text` is one a single-byte text field holds:
// a printable character of Windows-1252.
bool IsStorableText(const QString& text);

// The box refuses, as it comes, typed or pasted text that would make its text
// one IsStorableText does not take. Text set by the program is not checked.
void TakeOnlyStorableText(QLineEdit& box);

}  // namespace vk::platform
