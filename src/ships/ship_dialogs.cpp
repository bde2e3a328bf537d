/*
 * Decides which mission buttons a ship offers, reads the extended missions of the game folder, and
 * turns typed numbers, codes and keys into values. LoadMissionFile checks and reads the file,
 * ParseMissionFile cuts its text into lines, and EntryOfLine keeps those the player may see.
 * ProposedMissionNumber takes the number out of an entry's text, while ParseMissionField and
 * ClampExtendedMission bring typed numbers into the ranges of a mission.
 */
#include "ships/ship_dialogs.h"

#include <array>
#include <fstream>
#include <limits>
#include <system_error>

#include "store/bytes.h"
#include "store/files.h"
#include "store/record_access.h"
#include "store/rule_tables.h"

namespace vk {
namespace {

// Whether the race special (button 9) of race kind k can be given to the ship.
bool RaceSpecialPossible(std::int16_t raceKind, const ShipRecord& ship) {
    switch (raceKind) {
        case 4: return ship.BeamCount != 0;
        case 7: return ship.TorpedoLaunchers != 0;
        case 9:
        case 11: return ship.FighterBays != 0;
        default: return true;
    }
}

// The player a race code after "/" marks, or 0.
int PlayerOfCode(char c) {
    if (c >= '1' && c <= '9') return c - '0';
    if (c == 'a' || c == 'A') return 10;
    if (c == 'b' || c == 'B') return 11;
    // Zero lets EntryOfLine skip blanks, a "0" or a second "/" with a plain truth test.
    return 0;
}

// One line (its "*" and "#" already blanks): the entry when `player` sees it.
std::optional<ExtendedMissionEntry> EntryOfLine(const std::string& line, std::int16_t flags, std::int16_t player) {
    std::array<bool, 12> marks{};
    std::string text;
    bool coded = false;
    for (char c : line) {
        if (!coded) {
            if (c == '/') coded = true;
            else text += c;
        } else if (const int p = PlayerOfCode(c)) {
            marks[static_cast<std::size_t>(p)] = true;
        }
    }
    // A "/" with no valid code after it hides the line from everyone. "25 Raid /1a" is seen by
    // players 1 and 10, with the text "25 Raid "; the range test guards the index.
    const bool seen = !coded || (player >= 1 && player <= 11 && marks[static_cast<std::size_t>(player)]);
    if (!seen) return std::nullopt;
    return ExtendedMissionEntry{text, flags};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

MissionButton MissionButtonFor(int i, const ShipRecord& ship, std::int16_t player, std::int16_t raceKind) {
    MissionButton button;
    button.caption = ShipMissionShortText(static_cast<std::int16_t>(i), MissionShipOf(ship), {player, raceKind});
    switch (i) {
        case 3: button.enabled = ship.TorpedoLaunchers > 0; break;
        case 9: button.enabled = RaceSpecialPossible(raceKind, ship); break;
        case 10: button.enabled = button.visible = HullCanCloak(ship.Hull) != 0; break;
        default: break;
    }
    return button;
}

std::vector<ExtendedMissionEntry> ParseMissionFile(std::string_view text, std::int16_t player) {
    std::vector<ExtendedMissionEntry> entries;
    std::string line;
    std::int16_t flags = 0;
    const auto endLine = [&] {
        if (!line.empty()) {
            if (auto entry = EntryOfLine(line, flags, player)) entries.push_back(std::move(*entry));
        }
        line.clear();
        flags = 0;
    };
    for (char c : text) {
        switch (c) {
            // The mark becomes a blank instead of vanishing, so the characters after it keep their
            // places. "*25 Raid" turns into " 25 Raid", whose first three characters give
            // ProposedMissionNumber 25.
            case '*': flags |= kNeedsIntercept; line += ' '; break;
            case '#': flags |= kNeedsTow; line += ' '; break;
            // CR ends the line and LF is skipped, so a CR LF pair ends it once.
            case '\r': endLine(); break;
            case '\n': break;
            default: line += c; break;
        }
    }
    // The last line may have no CR after it.
    endLine();
    return entries;
}

std::vector<ExtendedMissionEntry> LoadMissionFile(const std::filesystem::path& gameFolder, std::int16_t player,
                                                  std::string* problem) {
    // No file is a normal case: the list is empty and problem stays untouched.
    if (!FileExistsNoCase(gameFolder, kMissionFileName)) return {};
    const auto path = ResolveFile(gameFolder, kMissionFileName);
    std::error_code error;
    const auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return std::vector<ExtendedMissionEntry>{};
    };
    if (!std::filesystem::is_regular_file(path, error)) return fail(std::string(kMissionFileName) + " is not a file.");
    const auto size = std::filesystem::file_size(path, error);
    if (error) return fail(std::string(kMissionFileName) + " cannot be read.");
    if (size > kMissionFileLimit) return fail(std::string(kMissionFileName) + " is larger than 1 MB and was not read.");
    const auto bytes = ReadWholeFile(path);
    // Measured again because the file can grow between the size query and the read.
    if (!bytes || bytes->size() > kMissionFileLimit) return fail(std::string(kMissionFileName) + " cannot be read.");
    return ParseMissionFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), player);
}

std::optional<std::int16_t> ProposedMissionNumber(std::string_view entryText) {
    if (entryText.size() < 4) return std::nullopt;
    int number = 0;
    bool any = false;
    for (char c : entryText.substr(0, 3)) {
        // Non-digits are skipped, not taken as the end: "2 5 x" gives 25. Three digits cannot
        // exceed 999, so the cast below fits.
        if (!IsDigit(c)) continue;
        number = number * 10 + (c - '0');
        any = true;
    }
    if (!any || number < 20 || number > 999) return std::nullopt;
    return static_cast<std::int16_t>(number);
}

bool IsMissionFieldNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::size_t i = 0;
    if (i < trimmed.size() && (trimmed[i] == '-' || trimmed[i] == '+')) ++i;
    if (i == trimmed.size()) return false;
    for (; i < trimmed.size(); ++i)
        if (!IsDigit(trimmed[i])) return false;
    return true;
}

std::int32_t ParseMissionField(std::string_view text) {
    if (!IsMissionFieldNumber(text)) return 0;
    const std::string trimmed = Trim(text);
    const bool negative = trimmed[0] == '-';
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : trimmed) {
        if (!IsDigit(c)) continue;
        // Capped at every digit, so a long row of digits cannot overflow the 64-bit value:
        // "99999999999" ends as 2147483647.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), kLimit);
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

ExtendedMission ClampExtendedMission(std::int32_t mission, std::int32_t intercept, std::int32_t tow) {
    // Clamped before narrowing, so 70000 becomes 999 and not a wrapped value. A mission of 0, as
    // an empty field parses, becomes 20.
    const auto clamp = [](std::int32_t v, std::int32_t lo) { return static_cast<std::int16_t>(std::clamp(v, lo, 999)); };
    return {clamp(mission, 20), clamp(intercept, 0), clamp(tow, 0)};
}

int FriendlyCodeKey(int keyAscii) {
    // 8 is the backspace and has to pass, or typing could not be corrected; the other control keys
    // turn into a blank.
    if ((keyAscii >= 1 && keyAscii <= 31 && keyAscii != 8) || keyAscii > 240) return ' ';
    return keyAscii;
}

std::string ShipFriendlyCode(std::string_view typed) { return WrittenCodeInUpperCase(typed); }

std::string AnsweredShipCode(std::string_view shown, std::string_view answer) {
    // Compared in padded form, so "ab" and "ab " are the same answer. The shown code then comes
    // back as it was, without the conversion a new code gets.
    if (PadText(answer, kFriendlyCodeLength) == PadText(shown, kFriendlyCodeLength)) return std::string(shown);
    return ShipFriendlyCode(answer);
}

std::int16_t EnemyForKey(int keyAscii) {
    // Capitals are folded to small letters first: 'B', 66, becomes 98, 'b'. Players 10 and 11 can
    // also be chosen with the keys 0 and -.
    const int c = keyAscii >= 'A' && keyAscii <= 'Z' ? keyAscii + ('a' - 'A') : keyAscii;
    if (c >= '1' && c <= '9') return static_cast<std::int16_t>(c - '0');
    if (c == '0' || c == 'a') return 10;
    if (c == '-' || c == 'b') return 11;
    return 0;
}

}  // namespace vk
