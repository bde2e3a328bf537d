// Conversion between the single-byte (Windows-1252) texts of the game files
// and the QString texts of the windows.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vk::platform {

// Every byte becomes one character; the five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for themselves.
QString FromAnsi(std::string_view bytes);

// Every character becomes one byte; a character Windows-1252 cannot hold
// becomes '?'.
std::string ToAnsi(const QString& text);

// A text from a game file (a planet, ship or race name) as a caption that
// shows it as it is: an "&" in it stays an "&" instead of marking an access
// letter.
QString PlainCaption(std::string_view bytes);
// The same for a text the windows hold already (a path as the file system
// names it).
QString PlainCaptionOf(const QString& text);
// The same for a tool tip, which would otherwise take a text that looks
// like markup as markup.
QString PlainToolTip(std::string_view bytes);
// File and folder names as the file system holds them (its own bytes, UTF-8
// here) and back. A stored name that is no valid UTF-8 (one written in the
// single-byte code page) is read as single-byte text.
std::string ToFileName(const QString& name);
QString FromFileName(std::string_view bytes);

// One character code 0..255 (a key code of the keyboard events) and back;
// ToAnsiCode gives -1 for a character outside Windows-1252.
QChar FromAnsiCode(int code);
int ToAnsiCode(QChar character);

}  // namespace vk::platform
