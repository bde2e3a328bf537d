// Feeds arbitrary bytes to the reader of the program's settings file
// "vorkand.ini" and to the reading of its values: a refusal is short enough
// to be read and leaves no settings; a text holding a NUL byte is refused;
// the same text with other line ends or a UTF-8 byte-order mark in front
// reads the same; every value taken is trimmed and holds no comment, and
// only known keys are taken; a value the checks let through is the value
// the host readers give, never their default.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/host_settings.h"
#include "store/settings.h"
#include "store/spec_tables.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

constexpr std::size_t kReadableLength = 200;
constexpr std::string_view kMark = "\xEF\xBB\xBF";
const char* const kKeys[] = {vk::kSpecFileSumKey,
                             vk::kMessageTextShiftKey.key,
                             vk::kTurnSumStartKey.key,
                             vk::kTurnSumMultiplierKey.key,
                             vk::kPasswordOffsetKey.key,
                             vk::kTurnBlockAKey,
                             vk::kTurnBlockBKey,
                             vk::kContactNameKeyKey};

struct Read {
    vk::Settings settings;
    std::string problem;
    bool operator==(const Read&) const = default;
};

Read Parse(std::string_view text) {
    Read read;
    read.settings = vk::ParseSettingsText(text, &read.problem);
    return read;
}

// The text with every line ended by `end` in place of LF, CR LF or CR.
std::string WithLineEnds(std::string_view text, std::string_view end) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') out += end;
        else out += text[i];
    }
    return out;
}

void CheckLineEndsAndMark(std::string_view text, const Read& read) {
    if (text.find('\0') != std::string_view::npos) return;  // a NUL's place decides UTF-16
    for (const std::string_view end : {"\n", "\r", "\r\n"}) Require(Parse(WithLineEnds(text, end)) == read);
    if (!text.starts_with(kMark)) Require(Parse(std::string(kMark) + std::string(text)) == read);
}

void CheckValueTaken(const std::string& value) {
    Require(value.find_first_of(std::string_view("#\r\n\0", 4)) == std::string::npos);
    Require(value.empty() || (value.front() != ' ' && value.back() != ' '));
    Require(value.empty() || (value.front() != '\t' && value.back() != '\t'));
    if (const auto number = vk::ReadSettingsNumber(value)) {
        Require(vk::ReadSettingsNumber(std::to_string(*number)) == number);
    }
}

// Settings written back as key=value lines read the same: nothing but the
// keys the program knows was taken, and each value as it was.
void CheckWrittenBack(const vk::Settings& settings) {
    std::string text;
    for (const char* key : kKeys) {
        if (const auto value = settings.get(key)) text += std::string(key) + "=" + *value + "\n";
    }
    Require(Parse(text) == Read{settings, ""});
}

// With no value refused, each number the host readers give is the one written.
void CheckHostValues(const vk::Settings& settings) {
    vk::ProgramSettings() = settings;
    const auto written = [&](const vk::HostSettingKey& k) {
        const auto text = settings.get(k.key);
        return text ? *vk::ReadSettingsNumber(*text) : k.fallback;
    };
    Require(vk::HostMessageTextShift() == written(vk::kMessageTextShiftKey));
    Require(vk::HostTurnSumStart() ==
            static_cast<std::int32_t>(static_cast<std::uint32_t>(written(vk::kTurnSumStartKey))));
    Require(vk::HostTurnSumMultiplier() == written(vk::kTurnSumMultiplierKey));
    Require(vk::HostPasswordOffset() == written(vk::kPasswordOffsetKey));
    Require(vk::HostTurnBlockA().size() == vk::kTurnBlockASize);
    Require(vk::HostTurnBlockB().size() == vk::kTurnBlockBSize);
    Require(vk::HostContactNameKey().size() == vk::kContactNameKeySize);
    vk::ProgramSettings() = vk::Settings{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Read read = Parse(text);
    Require(read.problem.size() <= kReadableLength);
    Require(read.problem.empty() || read.settings == vk::Settings{});
    Require(!read.problem.empty() || text.find('\0') == std::string_view::npos);
    CheckLineEndsAndMark(text, read);
    for (const char* key : kKeys) {
        if (const auto value = read.settings.get(key)) CheckValueTaken(*value);
    }
    if (read.problem.empty()) CheckWrittenBack(read.settings);
    const std::string valueProblem = vk::SettingsValueProblem(read.settings);
    Require(valueProblem.size() <= kReadableLength);
    if (valueProblem.empty()) CheckHostValues(read.settings);
    return 0;
}
