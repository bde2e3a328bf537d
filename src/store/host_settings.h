// Values this program and the game host must agree on, in one place: each is
// a program setting (key "host.*" in vorkand.ini) with the default below.
// docs/settings.md lists them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/bytes.h"

namespace vk {

class Settings;

// One numeric host setting: its key, built-in default and the values it takes.
struct HostSettingKey {
    const char* key;
    std::int64_t fallback;
    std::int64_t low;
    std::int64_t high;
};

// Offset added to every character code of a stored or sent message text (a
// shift outside 0..255 could not be undone).
inline constexpr HostSettingKey kMessageTextShiftKey{"host.message_text_shift", 13, 0, 255};
// The turn file sum: start value (32 bits, signed or not) and the multiplier
// of the timestamp characters (its product with a character fits in 16 bits).
inline constexpr HostSettingKey kTurnSumStartKey{"host.turn_sum_start", 667, -2147483648LL, 4294967295LL};
inline constexpr HostSettingKey kTurnSumMultiplierKey{"host.turn_sum_multiplier", 13, 0, 128};

// The new-password transform: each of the ten stored characters (the typed
// password cut or zero-padded to ten) is the typed code plus this offset,
// modulo 256.
inline constexpr HostSettingKey kPasswordOffsetKey{"host.password_offset", 0, 0, 255};

// The turn trailer's two fixed blocks, written as hex digits; shorter texts
// are padded with zero bytes, an empty text gives all zeros (the default).
inline constexpr const char* kTurnBlockAKey = "host.turn_block_a";
inline constexpr const char* kTurnBlockBKey = "host.turn_block_b";
inline constexpr std::size_t kTurnBlockASize = 208;
inline constexpr std::size_t kTurnBlockBSize = 204;

// The values as the program settings give them (ProgramSettings()); a value
// that cannot be read as its key takes it gives the default (the settings
// file's loading refuses such a value, SettingsValueProblem).
int HostMessageTextShift();
std::int32_t HostTurnSumStart();
std::int32_t HostTurnSumMultiplier();
Bytes HostTurnBlockA();
Bytes HostTurnBlockB();
int HostPasswordOffset();

// The ten characters the new-password dialog stores in the game status file
// (and the turn file carries unchanged) for a typed password.
std::string StoredPasswordForm(std::string_view typed, int offset);
std::string StoredPasswordForm(std::string_view typed);

// A block of `size` bytes from hex digits (blanks ignored); missing bytes are
// zero, extra digits and a text that is not hex are ignored (zeros then).
Bytes HexBlock(const std::string& hex, std::size_t size);

// The names of the extra contacts in the map-object file come scrambled: the
// character at position j (1..20) is combined by XOR with byte j of this key,
// written as 40 hex digits. An empty or shorter text gives the built-in key
// (position j: (37 j + 11) mod 128) for the missing bytes.
inline constexpr const char* kContactNameKeyKey = "host.contact_name_key";
inline constexpr std::size_t kContactNameKeySize = 20;
Bytes HostContactNameKey();

// Why a value of the settings that the program reads (the host values above
// and the specification sum) cannot be read as its key takes it: its key
// and text and what the key takes. Empty when every value can be read or is
// absent.
std::string SettingsValueProblem(const Settings& settings);

// Whether a key of the settings file is one docs/settings.md lists (the host
// values above and the specification sum), in any letter case.
bool IsKnownSettingsKey(std::string_view key);

}  // namespace vk
