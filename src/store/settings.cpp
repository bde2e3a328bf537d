#include "store/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "store/files.h"
#include "store/host_settings.h"

namespace vk {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The text without the blanks and tabs around it.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks(" \t");
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A text saved as UTF-32: it starts with either byte order's mark, or (no
// mark) its first character is below 256 and not NUL, so three of its first
// four bytes are NULs.
bool LooksUtf32(std::string_view text) {
    using namespace std::string_view_literals;
    if (text.starts_with("\xFF\xFE\0\0"sv) || text.starts_with("\0\0\xFE\xFF"sv)) return true;
    if (text.size() < 4) return false;
    const std::string_view head = text.substr(0, 4);
    return head.substr(1) == "\0\0\0"sv ? head[0] != '\0' : (head.substr(0, 3) == "\0\0\0"sv && head[3] != '\0');
}

// A text saved as UTF-16: it starts with either byte order's mark, or (no
// mark) one of its first two bytes is a NUL, as in every character below 256.
bool LooksUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) return true;
    return text.size() >= 2 && ((text[0] == '\0') != (text[1] == '\0'));
}

// The text's characters as UTF-8 reads them, or nothing when it is no valid
// UTF-8 (a byte out of place, a cut sequence, a longer form than needed, a
// surrogate or a code beyond U+10FFFF).
std::optional<std::vector<char32_t>> Utf8Characters(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || lead > 0xF4 || i + length > text.size()) return std::nullopt;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
        characters.push_back(code);
        i += length;
    }
    return characters;
}

// The Windows-1252 byte of a character, as the program's messages are
// written; '?' for a character the code page does not hold.
char Windows1252Of(char32_t code) {
    // The characters of bytes 0x80..0x9F (0 where the code page leaves one out).
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    for (std::size_t i = 0; i < std::size(kHigh); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == code) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Walks the lines of a text, ended by LF, CR LF or CR alone.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}

    std::optional<std::string_view> next() {
        if (start_ >= text_.size()) return std::nullopt;
        std::size_t end = text_.find_first_of("\r\n", start_);
        if (end == std::string_view::npos) end = text_.size();
        const std::string_view line = text_.substr(start_, end - start_);
        const bool crlf = end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n';
        start_ = end + (crlf ? 2 : 1);
        ++number_;
        return line;
    }
    std::size_t number() const { return number_; }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t number_ = 0;
};

// A line as the settings file reads it: its key and value, nothing (a blank
// or comment line, key empty) or why it is refused.
struct SettingsLine {
    std::string_view key;
    std::string_view value;
    const char* refused = nullptr;
};

SettingsLine Refused(const char* why) {
    SettingsLine line;
    line.refused = why;
    return line;
}

SettingsLine ReadSettingsLine(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return Refused("holds a NUL byte, which plain text does not");
    const std::string_view setting = TrimBlanks(line.substr(0, line.find('#')));
    if (setting.empty() || setting[0] == ';') return {};
    const auto eq = setting.find('=');
    if (eq == std::string_view::npos) return Refused("is not key=value, a comment or blank");
    const std::string_view key = TrimBlanks(setting.substr(0, eq));
    if (!IsKnownSettingsKey(key))
        return Refused("gives a key this program does not know (docs/settings.md lists them)");
    return {key, TrimBlanks(setting.substr(eq + 1)), nullptr};
}

}  // namespace

std::optional<std::string> Settings::get(const std::string& key) const {
    auto it = values_.find(Lower(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Settings::text(const std::string& key, const std::string& fallback) const {
    return get(key).value_or(fallback);
}

std::int64_t Settings::number(const std::string& key, std::int64_t fallback) const {
    const auto v = get(key);
    if (!v) return fallback;
    return ReadSettingsNumber(*v).value_or(fallback);
}

std::optional<std::int64_t> ReadSettingsNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    // Unsigned, so that no second sign is taken; the magnitude then checked.
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > kMost + (negative ? 1 : 0)) return std::nullopt;
    if (!negative) return static_cast<std::int64_t>(magnitude);
    return magnitude == kMost + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
}

std::string ShownSettingsText(std::string_view text) {
    constexpr std::size_t kShownLength = 60;
    // The file is read as UTF-8; a text that is none keeps its bytes, each
    // one character of single-byte text.
    const std::optional<std::vector<char32_t>> decoded = Utf8Characters(text);
    const std::size_t count = decoded ? decoded->size() : text.size();
    std::string shown;
    for (std::size_t i = 0; i < count && i < kShownLength; ++i) {
        const char32_t code = decoded ? (*decoded)[i] : static_cast<unsigned char>(text[i]);
        if (code == '\t') shown += ' ';
        else if (code < 0x20 || code == 0x7F) shown += '?';
        else shown += decoded ? Windows1252Of(code) : static_cast<char>(code);
    }
    if (count > kShownLength) shown += "...";
    return shown;
}

Settings ParseSettingsText(std::string_view text, std::string* problem) {
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
    if (LooksUtf32(text)) {
        if (problem) *problem = "is saved as UTF-32, not as plain text (ASCII or UTF-8)";
        return Settings{};
    }
    if (LooksUtf16(text)) {
        if (problem) *problem = "is saved as UTF-16, not as plain text (ASCII or UTF-8)";
        return Settings{};
    }
    std::map<std::string, std::string> values;
    LineReader lines(text);
    while (const auto line = lines.next()) {
        const SettingsLine read = ReadSettingsLine(*line);
        if (read.refused) {
            if (problem) {
                *problem = "line " + std::to_string(lines.number()) + " \"" + ShownSettingsText(TrimBlanks(*line)) +
                           "\" " + read.refused;
            }
            return Settings{};
        }
        if (!read.key.empty()) values[Lower(std::string(read.key))] = std::string(read.value);
    }
    return Settings(values);
}

namespace {

// The names of the folder's entries spelt as the settings file in any case,
// in byte order.
std::vector<std::string> SettingsSpellings(const std::filesystem::path& programFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(programFolder, error)) {
        std::string name = entry.path().filename().string();
        if (Lower(name) == kSettingsFileName) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::filesystem::path SettingsFilePath(const std::filesystem::path& programFolder) {
    const std::filesystem::path exact = programFolder / kSettingsFileName;
    std::error_code error;
    if (std::filesystem::symlink_status(exact, error).type() != std::filesystem::file_type::not_found) return exact;
    const std::vector<std::string> names = SettingsSpellings(programFolder);
    return names.empty() ? exact : programFolder / names.front();
}

std::string SettingsSpellingNotice(const std::filesystem::path& programFolder) {
    const std::vector<std::string> names = SettingsSpellings(programFolder);
    if (names.size() < 2) return {};
    const std::string read = SettingsFilePath(programFolder).filename().string();
    std::string standing;
    for (std::size_t i = 0; i < names.size(); ++i)
        standing += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return standing + (names.size() == 2 ? " both" : " all") + " stand in " + programFolder.string() + ": " + read +
           " is read, the " + (names.size() == 2 ? "other is" : "others are") + " not.";
}

Settings LoadSettings(const std::filesystem::path& programFolder, std::string* problem) {
    const std::filesystem::path path = SettingsFilePath(programFolder);
    const FileRead read = ReadFileChecked(path, kDataFileReadLimit);
    if (read.unreadable() && problem) *problem = read.error;
    if (!read.bytes) return Settings{};
    const std::string_view text(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size());
    std::string refused;
    Settings settings = ParseSettingsText(text, &refused);
    if (refused.empty()) {
        if (const std::string value = SettingsValueProblem(settings); !value.empty()) refused = "gives " + value;
    }
    if (problem && !refused.empty()) *problem = path.filename().string() + " " + refused;
    return refused.empty() ? settings : Settings{};
}

std::string UnreadableSettingsText(const std::string& problem) {
    return "The settings file cannot be read: " + problem +
           ". Its values for the host are unknown, so nothing is done; mend or remove the file.";
}

Settings& ProgramSettings() {
    static Settings settings;
    return settings;
}

}  // namespace vk
