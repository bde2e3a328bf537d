// The program's own settings file, "vorkand.ini" in the program folder:
// key=value lines ('#' starts a comment), written by the player (the program
// never writes it). It holds the values the game
// files leave to this program and that a player may need to change to match
// their host (checksum start values, text shifts, the specification sum).
// Every key has a built-in default at the place that uses it; the keys are
// listed in docs/settings.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

inline constexpr const char* kSettingsFileName = "vorkand.ini";

class Settings {
public:
    Settings() = default;
    explicit Settings(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    std::optional<std::string> get(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // The value as a whole number (ReadSettingsNumber); the fallback when
    // missing or not a number.
    std::int64_t number(const std::string& key, std::int64_t fallback) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }
    bool operator==(const Settings&) const = default;

private:
    std::map<std::string, std::string> values_;  // keys compared in lower case
};

// A number as the settings file writes it: an optional sign ('+' or '-')
// before decimal digits or "0x" and hex digits, nothing else; nullopt for any
// other text and for a number beyond 64 bits.
std::optional<std::int64_t> ReadSettingsNumber(std::string_view text);

// The settings of a settings file's text: "key=value" lines ended by LF,
// CR LF or CR alone, a leading UTF-8 byte-order mark dropped; keys in any
// case; '#' starts a comment that runs to the line's end; blanks and tabs
// around the key and the value are trimmed; lines starting with ';' are
// comments; a later key wins. A text saved as UTF-32 or UTF-16 (each named
// as such), a line that is not blank, a comment or key=value, a line
// holding a NUL byte, or a key the program does not know
// (IsKnownSettingsKey) gives empty settings, and
// `problem` (when given) says why, naming the first such line by its number
// and its text (ShownSettingsText).
Settings ParseSettingsText(std::string_view text, std::string* problem = nullptr);

// A text of the settings file as an error shows it, in the single-byte
// (Windows-1252) text of the program's messages: read as UTF-8, each
// character the code page lacks as '?' (a text that is no UTF-8 keeps its
// bytes); at most 60 characters ("..." after a longer one), control
// characters as '?' and tabs as blanks.
std::string ShownSettingsText(std::string_view text);

// The settings file of a folder: "vorkand.ini" where an entry of that very
// name stands, even beside others of its name in another case (VORKAND.INI
// is then not read); else the first in byte order of the names of those in
// another case ("VORKAND.INI" before "Vorkand.ini"); else the path of an
// absent "vorkand.ini".
std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder);
// Where the settings file stands in more than one spelling, the sentence
// that says which one is read ("vorkand.ini and VORKAND.INI both stand in
// <folder>: vorkand.ini is read, the others are not."); else empty.
std::string SettingsSpellingNotice(const std::filesystem::path& programFolder);

// Reads the settings file of a folder (SettingsFilePath); an absent file
// gives empty settings. Problems name the file read as it is spelt.
// A file that stands there but cannot be read (a folder, a FIFO, too large,
// no permission) gives empty settings too, and `problem` (when given) says
// why, naming the file: the caller must not go on as if the defaults held.
// So it does for a text ParseSettingsText refuses, naming the line, and for
// a file whose value of a key the program reads cannot be read as that key
// takes it (SettingsValueProblem), naming the key and text.
Settings LoadSettings(const std::filesystem::path& programFolder, std::string* problem = nullptr);

// The whole message for a settings file that cannot be read.
std::string UnreadableSettingsText(const std::string& problem);

// The settings of the program, loaded at start-up (empty until then).
Settings& ProgramSettings();

}  // namespace vk
