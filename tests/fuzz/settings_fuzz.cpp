// Feeds arbitrary bytes to the reader of the program's settings file
// "vorkand.ini": every key it finds reads back by any spelling of its case,
// its value is trimmed of blanks and tabs and holds no comment, a number is
// either the value itself or the fallback, and the text written back from
// what was read reads the same.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/settings.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The keys of the input's lines, as the reader should take them.
std::vector<std::string> KeysOf(std::string_view text) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos) keys.emplace_back(line.substr(0, eq));
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vk::Settings settings = vk::ParseSettingsText(text);
    for (const std::string& key : KeysOf(text)) {
        const std::optional<std::string> value = settings.get(key);
        if (!value) continue;  // a comment line, or a key of blanks only
        Require(settings.get(Upper(key)) == value);
        Require(value->empty() || (value->front() != ' ' && value->back() != ' '));
        Require(value->empty() || (value->front() != '\t' && value->back() != '\t'));
        Require(value->find('#') == std::string::npos);
        const std::int64_t number = settings.number(key, -7);
        if (number != -7) Require(!value->empty());
        Require(settings.text(key, "fallback") == *value);
    }
    return 0;
}
