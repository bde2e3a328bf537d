// The combat table of 119 fixed values and the one draw every chance of a
// battle goes through, so that a record always replays the same battle.
#pragma once

#include <array>
#include <cstdint>

namespace vk {

inline constexpr std::int32_t kCombatRandomCount = 119;

// CombatRandomTable: entries 1..119 (entry 0 is never read).
extern const std::array<std::int32_t, kCombatRandomCount + 1> kCombatRandomTable;

// CombatRandom(lo, hi): advances `randomIndex` (1..119, wrapping from 119 to
// 1) and returns table value * (hi - lo) / 1000 rounded half up, plus lo.
std::int16_t CombatRandom(std::int32_t& randomIndex, std::int16_t lo, std::int16_t hi);

// True for a seed the combat table can start from (0..119).
constexpr bool IsValidCombatSeed(std::int32_t seed) { return seed >= 0 && seed <= kCombatRandomCount; }

}  // namespace vk
