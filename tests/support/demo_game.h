// A small game of three races, made in code, for trying the program without
// any real game data: the specification and name files, the settings line
// with their sum, game slot 1 and one result file per race of one shared
// universe in the slot's result folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/vcr_record.h"
#include "support/result_writer.h"
#include "support/spec_builder.h"
#include "support/universe_builder.h"

namespace vk::test {

inline constexpr std::array<int, 3> kDemoRaces{1, 2, 3};
inline constexpr const char* kDemoTimestamp = "12-14-202615:00:00";
inline constexpr int kDemoTurn = 5;

// The demo's ships of each race, numbered 1..kDemoShipCount: 10 * race + n.
inline constexpr int kDemoShipCount = 5;
std::int16_t DemoShipId(int race, int n);
// The race's home planet (with the starbase) and its planet with natives.
std::int16_t DemoHomePlanet(int race);
std::int16_t DemoNativePlanet(int race);
// The ships: the scout, the torpedo ship and the carrier wait at the home
// starbase; the freighter carries cargo in deep space; the explorer travels.
inline constexpr int kDemoScout = 1, kDemoFreighter = 2, kDemoExplorer = 3, kDemoTorpedoShip = 4, kDemoCarrier = 5;

// The standard specification files, with every race's first two buildable
// hulls a torpedo ship and a carrier, so the build order offers all parts.
SpecFileSet DemoSpecFiles();

// Race `race`'s part of the demo universe: its home planet with minerals,
// happy colonists and a starbase with tech, parts in storage, torpedoes and
// fighters; a second planet with happy natives; five ships (three of them,
// one with torpedo tubes and one with fighter bays, at the home starbase, a
// freighter with cargo in deep space); the other races' first ships as
// contacts, every ship in the position table, minefields of every race, an
// ion storm and an explosion.
Universe DemoUniverse(int race);

// The race's incoming messages (plain text, header first): from the host,
// about planets, a ship, the starbase, a battle, a minefield, the ion storm
// and the explosion, and from another race.
std::vector<std::string> DemoMessages(int race);

// The race's recorded battles: ship against ship with torpedoes, a carrier
// against a planet, and fighters against beams.
std::vector<VcrRecord> DemoBattles(int race);

// The result file contents the host would send for a universe.
ResultSpec ResultOfUniverse(const Universe& universe);

// Race `race`'s whole demo result: its universe, messages and battles.
ResultSpec DemoResult(int race);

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
