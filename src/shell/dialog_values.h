// The values the common dialogs compute: the number dialog's text rules and
// result, and the new-password dialog's write into the race's status file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vk {

inline constexpr int kNumberDialogLimit = 32000;

// An optional sign, digits with at most one decimal point, and an optional
// exponent; blanks around it are allowed.
bool IsNumberText(std::string_view text);

// The number box's text after a change: "0" for a text that is not a number.
std::string NumberBoxText(std::string_view text);

// The text with the limits applied: above 32000 "32000", below -32000 "-32000".
std::string LimitNumberText(std::string_view text);

// The number a text stands for, rounded to the nearest whole number (halves
// to the even one). A value outside -32768..32767 is held at +-32000, as the
// limits of Enter would; within that range it stands as typed.
std::int16_t DialogNumberOf(std::string_view text);

// The new-password dialog's remembered text for "No Password".
inline constexpr const char* kNoPasswordText = "NOPASSWORD";

// Stores a new password for the race's next turn: flag 13 and the ten
// transformed characters in GEN<race>.DAT of the game folder (created when
// missing). False when the file cannot be written.
bool WriteNewPassword(const std::filesystem::path& gameFolder, int race, std::string_view remembered);

// True when the password transform can store the character in one byte.
bool StorablePasswordCharacter(int code);

}  // namespace vk
