// RaceKindTable: the race kind each player of the game plays, from the
// game folder's optional FRIDAY.DAT. The race list reads it when it builds
// its buttons; mission texts and the combat engine look players up in it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

namespace vk {

inline constexpr const char* kRaceKindFileName = "FRIDAY.DAT";

// Index = player 0..12; players 1..11 are read, the others stay 0.
using RaceKindTable = std::array<std::int16_t, 13>;

// Every player plays the race kind of its own number.
RaceKindTable DefaultRaceKinds();

// Eleven int16 values from FRIDAY.DAT (player 1 first) when the file
// exists; players the file is too short for keep their own number.
RaceKindTable ReadRaceKinds(const std::filesystem::path& gameFolder);

// The table of the current game (the defaults until the race list reads it).
RaceKindTable& CurrentRaceKinds();

// The kind of a player in a table; 0 for a player outside 0..12.
std::int16_t RaceKindIn(const RaceKindTable& kinds, std::int16_t player);

}  // namespace vk
