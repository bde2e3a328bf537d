#include "store/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "store/bytes.h"
#include "store/files.h"

namespace vk {
namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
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
    std::int64_t out = 0;
    const char* first = v->data();
    const char* last = v->data() + v->size();
    int base = 10;
    if (v->size() > 2 && (*v)[0] == '0' && ((*v)[1] == 'x' || (*v)[1] == 'X')) {
        first += 2;
        base = 16;
    }
    auto [ptr, ec] = std::from_chars(first, last, out, base);
    if (ec != std::errc() || ptr != last) return fallback;
    return out;
}

Settings ParseSettingsText(std::string_view text) {
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        values[Lower(Trim(line.substr(0, eq)))] = Trim(line.substr(eq + 1));
    }
    return Settings(values);
}

Settings LoadSettings(const std::filesystem::path& programFolder, std::string* problem) {
    const FileRead read = ReadFileChecked(ResolveFile(programFolder, kSettingsFileName), kDataFileReadLimit);
    if (read.unreadable() && problem) *problem = read.error;
    if (!read.bytes) return Settings{};
    return ParseSettingsText(std::string_view(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size()));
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
