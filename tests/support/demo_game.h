// A small game of three races, made in code, for trying the program without
// any real game data: the specification and name files, the settings line
// with their sum, game slot 1 and one result file per race of one shared
// universe in the slot's result folder.
#pragma once

#include <array>
#include <filesystem>

#include "support/result_writer.h"
#include "support/universe_builder.h"

namespace vk::test {

inline constexpr std::array<int, 3> kDemoRaces{1, 2, 3};
inline constexpr const char* kDemoTimestamp = "12-14-202615:00:00";
inline constexpr int kDemoTurn = 5;

// Race `race`'s part of the demo universe: its home planet with a starbase,
// a second planet with natives, three ships, the other races' first ships as
// contacts, every ship in the position table, minefields and an ion storm.
Universe DemoUniverse(int race);

// The result file contents the host would send for a universe.
ResultSpec ResultOfUniverse(const Universe& universe);

// Writes the specification and name files and the settings file (with the
// sum those files give) into the program folder.
void WriteDemoProgramFiles(const std::filesystem::path& programFolder);

// Writes PLAYER<n>.RST of every demo race into the folder.
void WriteDemoResults(const std::filesystem::path& resultFolder);

inline constexpr int kDemoSlot = 1;
inline constexpr const char* kDemoGameName = "Demo game";

// The whole demo game: the program files, the game slots with slot 1 named
// and playing the demo races, its result folder "results" holding their
// results and its turn folder "turns". Throws std::runtime_error with the
// reason when the slot table cannot take the folders.
void WriteDemoGame(const std::filesystem::path& programFolder);

}  // namespace vk::test
