// The game's key=value file "config2.txt", the code-page conversion of
// accented letters in message texts, the thousands separator of number
// labels, and small file and window helpers many windows share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

inline constexpr const char* kConfig2FileName = "config2.txt";
inline constexpr const char* kMutationRateKey = "RR1.Isotope Trans-uranium Mutation rate";
inline constexpr const char* kMutationRateDefault = "5";

// The configuration text cache: filled on the first request of a program run
// and kept unchanged afterwards.
struct ConfigState {
    bool cacheFilled = false;
    std::string config2Text;          // empty when the file was not found
    std::int16_t Config2Present = 0;  // -1 when found on the first request, else 0
};

// The one configuration cache of the program.
ConfigState& CurrentConfig();

// The whole file as one text; empty when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// Fills the cache from `gameFolder` on the first call, then returns it.
const std::string& GetConfig2Text(ConfigState& state, const std::filesystem::path& gameFolder);
// The same for the program's cache and the current game folder.
const std::string& GetConfig2Text();

// The value of `key` in a configuration text: everything between the "=" that
// follows the first occurrence of the key and the next line feed (blanks and a
// carriage return included). The default when the text is empty, the key does
// not occur, or no "=" follows it on its line; the rest of the text when the
// key's line has no line end.
std::string ConfigValueIn(std::string_view text, std::string_view key, std::string_view fallback);
// The same for the cached "config2.txt".
std::string GetConfigValue(std::string_view key, std::string_view fallback);

// The number a value text starts with once its blanks are removed: an
// optional sign and the digits up to the first other character ("7\r" gives
// 7, " 1 2" gives 12, "x" gives 0).
std::int32_t LeadingNumber(std::string_view text);
// The real number a value text starts with once its blanks are removed: an
// optional sign, digits with an optional decimal point and an optional
// exponent ("E", "e", "D" or "d" with its own sign and digits), read up to
// the first character that cannot continue the number ("12.5\r" gives
// 12.5, "1 5" gives 15, "x" gives 0). A huge exponent gives an infinity.
double LeadingReal(std::string_view text);
// A configured number as the screens hold it: the number the value text
// starts with, saturated to the 16-bit range, then rounded to the nearest
// whole number with halves to the even one ("150.5" gives 150, "1e9" gives
// 32767).
std::int16_t ConfigNumber16(std::string_view valueText);
// That number for a key of the cached "config2.txt".
std::int16_t GetConfigNumber16(std::string_view key, std::string_view fallback);
// The isotope formation rate of "config2.txt" (default 5), read the one way
// every screen reads it: GetConfigNumber16.
std::int16_t MutationRate();

// Accented letters between code page 437 (stored messages) and Windows-1252
// (screen); only the letters of the pair table change.
void OemToAnsiText(std::string& text);
void AnsiToOemText(std::string& text);
std::uint8_t OemToAnsiChar(std::uint8_t c);
std::uint8_t AnsiToOemChar(std::uint8_t c);

// The number text trimmed, with "," before every further group of three
// characters counted from the right, preceded by one blank: "1234567" gives
// " 1,234,567". A sign never gets a separator of its own ("-123" gives
// " -123"). The first form trims the caller's text too.
std::string FormatThousands(std::string& text);
std::string FormatThousands(std::string_view text);
std::string FormatThousands(std::int64_t value);
// A number as the program writes it after a label or in a log: a blank
// before a number that is not negative (" 12", "-3").
std::string SpacedNumber(std::int64_t value);

// Replaces a file atomically with `head` followed by whatever an older,
// longer file held beyond it (a whole rewrite that does not shorten).
bool RewriteFileStart(const std::filesystem::path& path, std::vector<std::uint8_t> head);

// Whether `name` exists as a file in the current game folder (any case).
bool GameFileExists(std::string_view name);
void GameFileExists(std::int16_t& flag, std::string_view name);

// The number of loaded windows named `name` (case ignored). The window layer
// installs the counter; without one the count is 0.
using LoadedFormsCounter = std::function<int(std::string_view name)>;
LoadedFormsCounter SetLoadedFormsCounter(LoadedFormsCounter counter);
int CountLoadedForms(std::string_view name);

}  // namespace vk
