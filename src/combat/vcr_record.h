// One recorded battle (the 100-byte combat record) and the combat-recording
// file VCR<n>.DAT that holds the records of a turn.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/bytes.h"

namespace vk {

inline constexpr std::size_t kVcrRecordSize = 100;
inline constexpr std::size_t kVcrNameLength = 20;

// The two sides of a battle: the record's first ship on the left, the second
// ship (or the planet) on the right.
enum class Side : std::uint8_t { Left = 0, Right = 1 };

constexpr Side Opponent(Side side) { return side == Side::Left ? Side::Right : Side::Left; }
constexpr std::size_t Index(Side side) { return static_cast<std::size_t>(side); }

// The fields one side of a record holds: record.Left.Damage is the record's
// DamageLeft, record.Right.Damage its DamageRight, and so on.
struct VcrSide {
    std::string Name;         // 20 characters as stored (blanks kept)
    std::int16_t Mass = 0;    // combat mass
    std::int16_t Damage = 0;  // percent
    std::int16_t Crew = 0;    // crew
    std::int16_t Id = 0;      // ship id, or the planet id of a planet
    std::int16_t Owner = 0;   // player 1..11
    std::int16_t Picture = 0;  // hull picture number
    std::int16_t BeamType = 0;    // 0 none, 1..10
    std::int16_t BeamCount = 0;   // number of beams
    std::int16_t Bays = 0;        // fighter bays
    std::int16_t TorpType = 0;    // 0 none, 1..10
    std::int16_t Ammo = 0;        // torpedoes, or fighters when bays > 0
    std::int16_t Launchers = 0;   // torpedo launchers
    std::int16_t Shield = 0;      // percent

    bool operator==(const VcrSide&) const = default;
};

// BattleKind values.
inline constexpr std::int16_t kShipBattle = 0;
inline constexpr std::int16_t kPlanetBattle = 1;

struct VcrRecord {
    std::int32_t Seed = 0;        // start index into the combat table, valid 0..119
    std::int16_t Spare = 0;       // not used by the engine
    std::int16_t BattleKind = 0;  // 0 ship against ship, 1 ship against planet
    VcrSide Left;
    VcrSide Right;

    VcrSide& side(Side s) { return s == Side::Left ? Left : Right; }
    const VcrSide& side(Side s) const { return s == Side::Left ? Left : Right; }
    bool operator==(const VcrRecord&) const = default;
};

// The record's 100 bytes; `data` must hold at least 100 bytes.
VcrRecord DecodeVcrRecord(std::span<const std::uint8_t> data);
Bytes EncodeVcrRecord(const VcrRecord& record);

// "VCR" + race + ".DAT".
std::string VcrFileName(int race);
// The race number of a file named VCR<n>.DAT (any case); nothing for other names.
std::optional<int> RaceOfVcrFileName(const std::string& fileName);

// The records of a combat-recording file: a signed 16-bit count at position
// 1, record n at (n - 1) * 100 + 3. A count of 0 or less gives no record; a
// count larger than the records present stops at the last complete record.
std::vector<VcrRecord> DecodeVcrFile(std::span<const std::uint8_t> data);
Bytes EncodeVcrFile(std::span<const VcrRecord> records);

// Reads the file at `path`; nothing when it cannot be read (a folder, a pipe,
// a file too large for a recording), with the reason in `problem`.
std::optional<std::vector<VcrRecord>> ReadVcrFile(const std::filesystem::path& path, std::string* problem = nullptr);

}  // namespace vk
