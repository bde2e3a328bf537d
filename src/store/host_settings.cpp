#include "store/host_settings.h"

#include <algorithm>
#include <cctype>

#include "store/settings.h"

namespace vk {
namespace {

std::int64_t Number(const HostSettingKey& k) { return ProgramSettings().number(k.key, k.fallback); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

}  // namespace

int HostMessageTextShift() {
    // A shift outside 0..255 cannot be undone; fall back to the default.
    const auto v = Number(kMessageTextShiftKey);
    return (v >= 0 && v <= 255) ? static_cast<int>(v) : static_cast<int>(kMessageTextShiftKey.fallback);
}

std::int32_t HostTurnSumStart() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Number(kTurnSumStartKey)));
}

std::int32_t HostTurnSumMultiplier() {
    // The product with a character code must fit in 16 bits.
    const auto v = Number(kTurnSumMultiplierKey);
    return (v >= 0 && v <= 128) ? static_cast<std::int32_t>(v) : static_cast<std::int32_t>(kTurnSumMultiplierKey.fallback);
}

Bytes HexBlock(const std::string& hex, std::size_t size) {
    Bytes out(size, 0);
    std::string digits;
    for (char c : hex) {
        if (c == ' ') continue;
        if (HexDigit(c) < 0) return out;
        digits += c;
    }
    for (std::size_t i = 0; i < size && 2 * i + 1 < digits.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
    }
    return out;
}

int HostPasswordOffset() {
    const auto v = Number(kPasswordOffsetKey);
    return (v >= 0 && v <= 255) ? static_cast<int>(v) : static_cast<int>(kPasswordOffsetKey.fallback);
}

std::string StoredPasswordForm(std::string_view typed, int offset) {
    std::string stored(typed.substr(0, std::min<std::size_t>(typed.size(), 10)));
    stored.resize(10, '\0');
    for (char& c : stored) c = static_cast<char>((static_cast<unsigned char>(c) + offset) & 0xFF);
    return stored;
}

std::string StoredPasswordForm(std::string_view typed) { return StoredPasswordForm(typed, HostPasswordOffset()); }

Bytes HostTurnBlockA() { return HexBlock(ProgramSettings().text(kTurnBlockAKey, ""), kTurnBlockASize); }
Bytes HostTurnBlockB() { return HexBlock(ProgramSettings().text(kTurnBlockBKey, ""), kTurnBlockBSize); }

Bytes HostContactNameKey() {
    Bytes key(kContactNameKeySize);
    for (std::size_t j = 1; j <= key.size(); ++j) key[j - 1] = static_cast<std::uint8_t>((j * 37 + 11) & 0x7F);
    const std::string hex = ProgramSettings().text(kContactNameKeyKey, "");
    std::size_t digits = 0;
    for (const char c : hex) {
        if (c == ' ') continue;
        if (HexDigit(c) < 0) return key;  // not hex: the built-in key
        ++digits;
    }
    const Bytes given = HexBlock(hex, kContactNameKeySize);
    std::copy(given.begin(), given.begin() + static_cast<std::ptrdiff_t>(std::min(digits / 2, key.size())), key.begin());
    return key;
}

}  // namespace vk
