#include "store/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "store/files.h"
#include "store/host_settings.h"

namespace vk {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The text without the blanks, tabs and NULs around it.
std::string_view TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks(" \t\0", 3);
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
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

Settings ParseSettingsText(std::string_view text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = TrimBlanks(line.substr(0, line.find('#')));
        if (line.empty() || line[0] == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        values[Lower(std::string(TrimBlanks(line.substr(0, eq))))] = std::string(TrimBlanks(line.substr(eq + 1)));
    }
    return Settings(values);
}

Settings LoadSettings(const std::filesystem::path& programFolder, std::string* problem) {
    const FileRead read = ReadFileChecked(ResolveFile(programFolder, kSettingsFileName), kDataFileReadLimit);
    if (read.unreadable() && problem) *problem = read.error;
    if (!read.bytes) return Settings{};
    Settings settings =
        ParseSettingsText(std::string_view(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size()));
    if (problem) {
        if (const std::string value = SettingsValueProblem(settings); !value.empty())
            *problem = std::string(kSettingsFileName) + " gives " + value;
    }
    return settings;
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
