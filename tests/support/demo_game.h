// A small game of three races, made in code, for trying the program without
// any real game data: the specification and name files, the settings line
// with their sum, and one result file per race of one shared universe.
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

}  // namespace vk::test
