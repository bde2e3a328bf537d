// The C library's number conventions for the whole process. The
// QApplication takes the locale from the environment (LANG, LC_ALL, ...),
// and a decimal comma there would change how every C library call below
// the program (strtod, printf, in the libraries it uses) reads and writes
// numbers.
#pragma once

namespace vk::platform {

// Sets LC_NUMERIC back to "C", leaving the other categories (messages,
// character classes) as the environment gave them: to be called right
// after the QApplication is made, before anything else runs.
void UseCNumbers();

}  // namespace vk::platform
