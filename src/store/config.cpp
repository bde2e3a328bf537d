/*
 * Looks up key=value settings, turns their texts into numbers and offers text and file helpers. A
 * setting takes one path: GetConfig2Text fills the ConfigState cache once, ConfigValueIn cuts the
 * raw value out of that text, and LeadingReal and ConfigNumber16 make a 16-bit number of it. A
 * missing file or key ends in the caller's fallback text, a text without a number in 0. The cache
 * and the window counter are function-local statics, shared by all callers until the program ends.
 */
#include "store/config.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <utility>

#include "store/bytes.h"
#include "store/files.h"
#include "store/number_text.h"
#include "store/session.h"

namespace vk {
namespace {

struct CodePagePair {
    std::uint8_t oem;   // code page 437
    std::uint8_t ansi;  // Windows-1252
};

// No number stands in both columns or twice in one, so converting a converted text again changes
// nothing. Unlisted bytes break the round trip: 252 taken as an OEM byte stays 252, yet
// AnsiToOemChar then makes it 129.
constexpr std::array<CodePagePair, 14> kCodePagePairs{{
    {129, 252},  // u with diaeresis
    {130, 233},  // e acute
    {132, 228},  // a with diaeresis
    {135, 231},  // c cedilla
    {137, 235},  // e with diaeresis
    {138, 232},  // e grave
    {142, 196},  // capital A with diaeresis
    {148, 246},  // o with diaeresis
    {153, 214},  // capital O with diaeresis
    {154, 220},  // capital U with diaeresis
    {164, 241},  // n tilde
    {166, 170},  // feminine ordinal
    {167, 186},  // masculine ordinal
    {225, 223},  // sharp s
}};

template <class From, class To>
std::uint8_t Translate(std::uint8_t c, From from, To to) {
    for (const CodePagePair& pair : kCodePagePairs) {
        if (pair.*from == c) return pair.*to;
    }
    return c;
}

void TranslateText(std::string& text, std::uint8_t (*translate)(std::uint8_t)) {
    for (char& ch : text) ch = static_cast<char>(translate(static_cast<std::uint8_t>(ch)));
}

bool IsSign(char c) { return c == '-' || c == '+'; }

LoadedFormsCounter& FormsCounter() {
    static LoadedFormsCounter counter;
    return counter;
}

}  // namespace

ConfigState& CurrentConfig() {
    static ConfigState state;
    return state;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    const auto data = ReadWholeFile(path);
    if (!data) return {};
    return std::string(data->begin(), data->end());
}

const std::string& GetConfig2Text(ConfigState& state, const std::filesystem::path& gameFolder) {
    if (!state.cacheFilled) {
        // Set before the file is looked for, so that a missing file is remembered too and not
        // searched for at every request. From then on `gameFolder` is not looked at, even when it
        // names another folder.
        state.cacheFilled = true;
        if (FileExistsNoCase(gameFolder, kConfig2FileName)) {
            state.config2Text = ReadTextFile(ResolveFile(gameFolder, kConfig2FileName));
            state.Config2Present = -1;
        } else {
            state.config2Text.clear();
            state.Config2Present = 0;
        }
    }
    return state.config2Text;
}

const std::string& GetConfig2Text() { return GetConfig2Text(CurrentConfig(), CurrentSession().gameFolder); }

std::string ConfigValueIn(std::string_view text, std::string_view key, std::string_view fallback) {
    if (text.empty()) return std::string(fallback);
    const std::size_t k = text.find(key);
    if (k == std::string_view::npos) return std::string(fallback);
    const std::size_t lineEnd = text.find('\n', k);
    const std::size_t equals = text.find('=', k);
    // npos is the largest value, so on a last line without a line feed `equals > lineEnd` is false
    // and the value runs to the text's end. In "A=1", line feed, "B=2", key B gives k 4, equals 5,
    // valueEnd 7 and the value "2".
    if (equals == std::string_view::npos || equals > lineEnd) return std::string(fallback);
    const std::size_t valueEnd = lineEnd == std::string_view::npos ? text.size() : lineEnd;
    return std::string(text.substr(equals + 1, valueEnd - equals - 1));
}

std::string GetConfigValue(std::string_view key, std::string_view fallback) {
    return ConfigValueIn(GetConfig2Text(), key, fallback);
}

std::int32_t LeadingNumber(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c != ' ') digits += c;
    }
    const bool negative = !digits.empty() && digits[0] == '-';
    std::size_t i = !digits.empty() && IsSign(digits[0]) ? 1 : 0;
    std::int64_t value = 0;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
        // Capping at each step keeps the next multiplication inside 64 bits however many digits
        // follow. The sign comes later, so "-9999999999" gives -2147483647.
        value = std::min<std::int64_t>(value * 10 + (digits[i] - '0'), INT32_MAX);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

double LeadingReal(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (c != ' ') compact += c;
    }
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < compact.size() && compact[i] >= '0' && compact[i] <= '9') ++i;
        return i > start;
    };
    const auto sign = [&] {
        if (i < compact.size() && IsSign(compact[i])) ++i;
    };
    sign();
    bool any = digits();
    if (i < compact.size() && compact[i] == '.') {
        ++i;
        // digits() must stand first, since it moves `i`: the other way round, "12.5" would skip
        // the call, `any` being true already, and lose its 5.
        any = digits() || any;
    }
    if (!any) return 0;
    std::size_t end = i;
    if (i < compact.size() && std::string_view("EeDd").find(compact[i]) != std::string_view::npos) {
        ++i;
        sign();
        // An exponent counts only with digits: "5E+" leaves `end` before the E and gives 5, while
        // "2.5D1" becomes "2.5E1" and gives 25.
        if (digits()) end = i;
    }
    std::string number = compact.substr(0, end);
    for (char& c : number) {
        if (c == 'D' || c == 'd') c = 'E';
    }
    return DecimalValue(number).value_or(0);
}

std::int16_t ConfigNumber16(std::string_view valueText) {
    const double value = LeadingReal(Trim(valueText));
    if (std::isnan(value)) return 0;
    // The clamp comes before the cast, which is undefined for a double outside the 16-bit range; a
    // NaN would pass through the clamp, hence the test above.
    return static_cast<std::int16_t>(std::nearbyint(std::clamp(value, -32768.0, 32767.0)));
}

std::int16_t GetConfigNumber16(std::string_view key, std::string_view fallback) {
    return ConfigNumber16(GetConfigValue(key, fallback));
}

std::int16_t MutationRate() { return GetConfigNumber16(kMutationRateKey, kMutationRateDefault); }

std::uint8_t OemToAnsiChar(std::uint8_t c) { return Translate(c, &CodePagePair::oem, &CodePagePair::ansi); }
std::uint8_t AnsiToOemChar(std::uint8_t c) { return Translate(c, &CodePagePair::ansi, &CodePagePair::oem); }
void OemToAnsiText(std::string& text) { TranslateText(text, &OemToAnsiChar); }
void AnsiToOemText(std::string& text) { TranslateText(text, &AnsiToOemChar); }

std::string FormatThousands(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string grouped;
    grouped.reserve(trimmed.size() + trimmed.size() / 3);
    std::size_t inGroup = 0;
    for (std::size_t left = trimmed.size(); left > 0; --left) {
        grouped.insert(grouped.begin(), trimmed[left - 1]);
        const std::size_t remaining = left - 1;
        if (++inGroup == 3 && remaining > 0) {
            inGroup = 0;
            // Without this test "-123" would become "-,123": after three digits the one character
            // left is the sign.
            const bool onlySignLeft = remaining == 1 && IsSign(trimmed[0]);
            if (!onlySignLeft) grouped.insert(grouped.begin(), ',');
        }
    }
    return " " + grouped;
}

std::string FormatThousands(std::string& text) {
    text = Trim(text);
    // The explicit view picks the other overload; passing `text` itself would choose this one
    // again and recurse without end.
    return FormatThousands(std::string_view(text));
}

std::string FormatThousands(std::int64_t value) { return FormatThousands(std::string_view(std::to_string(value))); }

std::string SpacedNumber(std::int64_t value) {
    std::string text = std::to_string(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

bool RewriteFileStart(const std::filesystem::path& path, std::vector<std::uint8_t> head) {
    // With a head of 100 bytes and an old file of 240, bytes 100 to 239 are appended and 240 are
    // written.
    if (const auto old = ReadWholeFile(path); old && old->size() > head.size()) {
        head.insert(head.end(), old->begin() + static_cast<std::ptrdiff_t>(head.size()), old->end());
    }
    return WriteFileAtomic(path, head);
}

bool GameFileExists(std::string_view name) { return FileExistsNoCase(CurrentSession().gameFolder, name); }

void GameFileExists(std::int16_t& flag, std::string_view name) { flag = GameFileExists(name) ? 1 : 0; }

// Hands back the counter installed before, so that a caller can restore it.
LoadedFormsCounter SetLoadedFormsCounter(LoadedFormsCounter counter) {
    return std::exchange(FormsCounter(), std::move(counter));
}

int CountLoadedForms(std::string_view name) {
    const auto& counter = FormsCounter();
    return counter ? counter(name) : 0;
}

}  // namespace vk
