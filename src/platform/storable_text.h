// Text boxes whose text goes into a single-byte field of a game file (a
// ship's or task's name, a note line, a friendly code, a game slot's name, a
// colour's name): a character the field cannot hold (a control character,
// such as a pasted TAB or line end, one outside Windows-1252 or one of the
// five codes Windows-1252 leaves undefined) is refused as it is typed or
// pasted, and a paste longer than the field is cut to it in the box, so that
// what the box shows is what is stored.
#pragma once

#include <QString>

class QLineEdit;

namespace vk::platform {

class MultiLineTextBox;

// True when every character of `text` is one a single-byte text field holds:
// a printable character of Windows-1252.
bool IsStorableText(const QString& text);

// The box refuses, as it comes, typed or pasted text that would make its text
// one IsStorableText does not take, and takes at most `fieldLength`
// characters (0: as many as a box takes), a longer paste cut to what fits.
// Text set by the program is not checked.
void TakeOnlyStorableText(QLineEdit& box, int fieldLength);

// The same for a text of several lines: line ends (CR, LF) come in as well.
bool IsStorableLines(const QString& text);
// A box of several lines refuses, as it comes, typed, pasted or dropped text
// that IsStorableLines does not take; its owner keeps its length.
void TakeOnlyStorableLines(MultiLineTextBox& box);

}  // namespace vk::platform
