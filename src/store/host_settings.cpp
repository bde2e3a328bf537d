/*
 * Turns the text of the program settings into host values and tells which texts cannot be read.
 * The number getters go through Ranged, and so does SettingsValueProblem, so a number is reported
 * in just the cases where a getter would pass over a given text and use its default. Hex texts
 * share HexDigits in the same way, but only the check judges their length, while the getters cut
 * or pad. The getters ask ProgramSettings() afresh on each call; nothing is cached here.
 */
#include "store/host_settings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "store/settings.h"
#include "store/spec_tables.h"

namespace vk {
namespace {

// The start-up check's specification sum: a sum of bytes, 32 bits unsigned.
constexpr HostSettingKey kSpecFileSum{kSpecFileSumKey, kBuiltInSpecFileSum, 0, 4294967295LL};

// Every key of the settings file: the numbers and the hex blocks with their sizes.
constexpr HostSettingKey kNumberKeys[] = {kMessageTextShiftKey, kTurnSumStartKey, kTurnSumMultiplierKey,
                                          kPasswordOffsetKey, kSpecFileSum};
// A new key needs an entry here or in kNumberKeys: SettingsValueProblem and IsKnownSettingsKey see
// only these two tables.
constexpr std::pair<const char*, std::size_t> kBlockKeys[] = {
    {kTurnBlockAKey, kTurnBlockASize}, {kTurnBlockBKey, kTurnBlockBSize}, {kContactNameKeyKey, kContactNameKeySize}};

// The setting's value when it is given and within the values its key takes.
std::optional<std::int64_t> Ranged(const Settings& settings, const HostSettingKey& k) {
    const auto text = settings.get(k.key);
    const auto v = text ? ReadSettingsNumber(*text) : std::nullopt;
    if (!v || *v < k.low || *v > k.high) return std::nullopt;
    return v;
}

std::int64_t Number(const HostSettingKey& k) { return Ranged(ProgramSettings(), k).value_or(k.fallback); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

// The hex digits of a text, blanks left out; nullopt when it holds anything else.
std::optional<std::string> HexDigits(const std::string& hex) {
    // An empty or all-blank text leaves this empty, which is a valid result and differs from
    // nullopt. Only the space is skipped, so a tab makes the whole text unreadable.
    std::string digits;
    for (const char c : hex) {
        if (c == ' ') continue;
        if (HexDigit(c) < 0) return std::nullopt;
        digits += c;
    }
    return digits;
}

std::string Quoted(const char* key, const std::string& text) {
    return std::string(key) + " \"" + ShownSettingsText(text) + "\"";
}

std::string NumberProblem(const Settings& settings, const HostSettingKey& k) {
    const auto text = settings.get(k.key);
    if (!text || Ranged(settings, k)) return {};
    return Quoted(k.key, *text) + ", not a whole number from " + std::to_string(k.low) + " to " + std::to_string(k.high);
}

// A block's text reads when it is whole bytes of hex digits, no more than the block holds.
std::string HexProblem(const Settings& settings, const char* key, std::size_t size) {
    const auto text = settings.get(key);
    const auto digits = text ? HexDigits(*text) : std::nullopt;
    // An odd digit count is reported here, although HexBlock would just drop the last digit. For
    // 20 bytes the limit is 40 digits, blanks not counted.
    if (!text || (digits && digits->size() % 2 == 0 && digits->size() <= 2 * size)) return {};
    return Quoted(key, *text) + ", not pairs of hex digits for at most " + std::to_string(size) + " bytes";
}

}  // namespace

int HostMessageTextShift() { return static_cast<int>(Number(kMessageTextShiftKey)); }

std::int32_t HostTurnSumStart() {
    // Going through 32 unsigned bits lets both spellings of a start value meet: 4294967295 and -1
    // both give -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Number(kTurnSumStartKey)));
}

std::int32_t HostTurnSumMultiplier() { return static_cast<std::int32_t>(Number(kTurnSumMultiplierKey)); }

Bytes HexBlock(const std::string& hex, std::size_t size) {
    Bytes out(size, 0);
    const auto given = HexDigits(hex);
    if (!given) return out;
    const std::string& digits = *given;
    // A byte needs both its digits: "1F 0" with size 2 gives 31 (1 * 16 + 15) and leaves the
    // second byte 0.
    for (std::size_t i = 0; i < size && 2 * i + 1 < digits.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    }
    return out;
}

int HostPasswordOffset() { return static_cast<int>(Number(kPasswordOffsetKey)); }

std::string StoredPasswordForm(std::string_view typed, int offset) {
    std::string stored(typed.substr(0, std::min<std::size_t>(typed.size(), 10)));
    // Padding comes before the shift, so the pad bytes are shifted too: with offset 5, "AB"
    // becomes 70, 71 and eight bytes of 5.
    stored.resize(10, '\0');
    for (char& c : stored) c = static_cast<char>((static_cast<unsigned char>(c) + offset) & 0xFF);
    return stored;
}

std::string StoredPasswordForm(std::string_view typed) { return StoredPasswordForm(typed, HostPasswordOffset()); }

Bytes HostTurnBlockA() { return HexBlock(ProgramSettings().text(kTurnBlockAKey, ""), kTurnBlockASize); }
Bytes HostTurnBlockB() { return HexBlock(ProgramSettings().text(kTurnBlockBKey, ""), kTurnBlockBSize); }

Bytes HostContactNameKey() {
    Bytes key(kContactNameKeySize);
    // j counts from 1: the first byte is 48, the second 85, and the fourth wraps from 159 to 31.
    for (std::size_t j = 1; j <= key.size(); ++j) key[j - 1] = static_cast<std::uint8_t>((j * 37 + 11) & 0x7F);
    const std::string hex = ProgramSettings().text(kContactNameKeyKey, "");
    const auto digits = HexDigits(hex);
    if (!digits) return key;  // not hex: the built-in key
    const Bytes given = HexBlock(hex, kContactNameKeySize);
    // HexBlock pads with zeros that look like given bytes, so the digit count decides how many to
    // copy: six digits replace three bytes and leave the other 17 built in. The min stops a longer
    // text at the end of the key.
    std::copy(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(std::min(digits->size() / 2, key.size())),
              key.begin());
    return key;
}

std::string SettingsValueProblem(const Settings& settings) {
    for (const HostSettingKey& k : kNumberKeys) {
        if (std::string problem = NumberProblem(settings, k); !problem.empty()) return problem;
    }
    for (const auto& [key, size] : kBlockKeys) {
        if (std::string problem = HexProblem(settings, key, size); !problem.empty()) return problem;
    }
    return {};
}

bool IsKnownSettingsKey(std::string_view key) {
    const auto same = [key](std::string_view known) {
        // Both ends are passed, so the lengths must match too and a mere prefix of a key is not
        // accepted.
        return std::equal(key.begin(), key.end(), known.begin(), known.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    return std::ranges::any_of(kNumberKeys, [&](const HostSettingKey& k) { return same(k.key); }) ||
           std::ranges::any_of(kBlockKeys, [&](const auto& block) { return same(block.first); });
}

}  // namespace vk
