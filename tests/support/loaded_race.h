// A race loaded from a game folder as the program loads it, into tables of
// its own, for the tests that look at what a load makes of the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vk::test {

struct LoadedRace {
    std::vector<std::string> failures;  // the load's failure boxes
    int ships = 0, bases = 0, contacts = 0, ufos = 0;
    std::int16_t raceLoaded = 0;            // 1: the race is playable and saved at its end
    std::vector<std::int16_t> contactIds;  // the ship ids of contact entries 1..ContactCount
};

LoadedRace LoadRaceOf(const std::filesystem::path& game, const std::filesystem::path& program, int slot,
                      std::int16_t race);

}  // namespace vk::test
