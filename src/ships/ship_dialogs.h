// The small ship order dialogs worked out without windows: the mission
// dialog's buttons, its list of extended missions read from MISSION.INI and
// its number fields; the characters the friendly-code box accepts; the
// primary-enemy picker's keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace vk {

// --- mission dialog ----------------------------------------------------------

inline constexpr int kStandardMissions = 16;  // buttons 0..15

struct MissionButton {
    std::string caption;
    bool enabled = true;
    bool visible = true;
};

// Button i (0..15) for the ship in hand, played by `player` of race kind `raceKind`.
MissionButton MissionButtonFor(int i, const ShipRecord& ship, std::int16_t player, std::int16_t raceKind);

// One listed line of MISSION.INI.
struct ExtendedMissionEntry {
    std::string text;        // the line up to its first "/", "*" and "#" as blanks
    std::int16_t flags = 0;  // 1: intercept number required; 2: tow number required
    bool operator==(const ExtendedMissionEntry&) const = default;
};
inline constexpr std::int16_t kNeedsIntercept = 1;
inline constexpr std::int16_t kNeedsTow = 2;

inline constexpr const char* kMissionFileName = "MISSION.INI";
inline constexpr std::uintmax_t kMissionFileLimit = 1024 * 1024;  // bytes

// The entries of a MISSION.INI text (single-byte) that `player` sees: lines
// end at a carriage return; text after a "/" lists the races ("1".."9",
// "a"/"A" for 10, "b"/"B" for 11); a line without "/" is for everybody.
std::vector<ExtendedMissionEntry> ParseMissionFile(std::string_view text, std::int16_t player);

// The entries of the game folder's MISSION.INI; none when the file is
// missing, is no regular file, cannot be read or is larger than the limit
// (`problem` then says why, for the player).
std::vector<ExtendedMissionEntry> LoadMissionFile(const std::filesystem::path& gameFolder, std::int16_t player,
                                                  std::string* problem = nullptr);

// The mission number an entry proposes: the digits among its first three
// characters, when it has at least four and they make 20..999.
std::optional<std::int16_t> ProposedMissionNumber(std::string_view entryText);

// A number field's text as a whole number: an optional sign and digits
// (blanks around allowed); anything else is 0. A long run of digits
// saturates instead of overflowing.
std::int32_t ParseMissionField(std::string_view text);
// Whether the text reads as a number at all (else the field shows "0").
bool IsMissionFieldNumber(std::string_view text);

struct ExtendedMission {
    std::int16_t MissionNumber = 20;
    std::int16_t InterceptNumber = 0;
    std::int16_t TowNumber = 0;
    bool operator==(const ExtendedMission&) const = default;
};
// The three typed numbers clamped: mission 20..999, intercept and tow 0..999.
ExtendedMission ClampExtendedMission(std::int32_t mission, std::int32_t intercept, std::int32_t tow);

// --- friendly code and enemy -------------------------------------------------

// A character typed into the code box (single-byte code): control characters
// other than backspace, and codes above 240, become a blank.
int FriendlyCodeKey(int keyAscii);

// The ship code as the ship screen keeps it: three bytes, upper case.
std::string ShipFriendlyCode(std::string_view typed);
// The ship's code once the code dialog, shown `shown`, answered `answer`: the
// code typed as ShipFriendlyCode keeps it, or the code as it stands when the
// answer is the code shown (OK pressed on it changes nothing, not even its
// case).
std::string AnsweredShipCode(std::string_view shown, std::string_view answer);

// The enemy a key chooses in the primary-enemy picker: "1".."9" races 1..9,
// "0"/"a" 10, "-"/"b" 11, any other key none.
std::int16_t EnemyForKey(int keyAscii);

}  // namespace vk
