// What one full chart redraw reads: the loaded race's tables in memory
// (ships, planets, contacts, map objects, colours, notes, names) and the
// layer switches, gathered once per redraw; with the storm name file and
// the planet-by-position index the redraw builds once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_view.h"
#include "store/contacts.h"
#include "store/map_objects.h"
#include "store/race_tables.h"

namespace vk {

// The control panel's layer switches.
struct ChartLayers {
    bool grid = false;       // chkGrid
    bool mines = false;      // chkMine
    bool storms = false;     // chkION
    bool explosions = false; // chkBoom
    bool waypoints = false;  // chkWayPoint
    bool hyperjump = false;  // chkHYP
};

// Storm names of "STORM.NM": 20 bytes per storm id.
class StormNameTable {
public:
    StormNameTable() = default;
    explicit StormNameTable(std::string bytes) : bytes_(std::move(bytes)) {}
    // Reads the file; a missing or unreadable file gives an empty table.
    static StormNameTable Read(const std::filesystem::path& programFolder);
    // The name of storm id, blanks trimmed; empty when the file does not hold it.
    std::string Name(std::int32_t id) const;

private:
    std::string bytes_;
};

inline constexpr const char* kStormNameFile = "STORM.NM";
inline constexpr std::int16_t kNamedStormVoltage = 150;

// The storm's name, or an empty text below 150 volts.
std::string StormLabelName(const StormNameTable& names, std::int32_t id, std::int32_t voltage);
// The same, reading "STORM.NM" of the program folder for this one call.
std::string GetStormName(std::int16_t id);

// The planets standing at each universe point, for the look-ups by position.
class PlanetPositionIndex {
public:
    explicit PlanetPositionIndex(const PlanetTable& planets);
    // The lowest planet id at (x, y), or 0.
    std::int16_t PlanetAt(std::int32_t x, std::int32_t y) const;

private:
    std::vector<std::pair<std::int64_t, std::int16_t>> entries_;  // sorted by position key
};

struct ChartScene {
    std::int16_t currentPlayer = 0;
    ShipTable* ships = nullptr;  // HyperjumpMark is written
    std::int32_t shipCount = 0;
    const PlanetTable* planets = nullptr;
    MapObjects* objects = nullptr;  // a marker's Radius is limited in place
    const ContactTable* contacts = nullptr;
    const std::array<std::int16_t, 501>* planetColors = nullptr;  // by planet id
    std::array<std::int16_t, 13> raceColors{};                    // by owner 0..12
    std::string_view planetNotes;  // "X" at id - 1 for a planet with a note
    std::string_view nativeRaces;  // native race code at id
    const std::vector<std::string>* planetNames = nullptr;  // by id
    std::array<std::string, 13> raceAdjectives;            // by owner
    StormNameTable stormNames;
    bool fillMines = false;
    ChartLayers layers;
    const ResourcePlot* plot = nullptr;

    std::int16_t PlanetColor(int id) const;
    bool PlanetHasNote(int id) const;
    int NativeRace(int id) const;
    const std::string& PlanetName(int id) const;
    std::int16_t RaceColor(int owner) const;
};

// The names of planets 1..500 of the loaded race, read once per race.
const std::vector<std::string>& ChartPlanetNames();
// Forgets the names (a new race was loaded).
void ForgetChartPlanetNames();

// The scene of the program's loaded race with these layer switches.
ChartScene ProgramChartScene(const ChartLayers& layers);

}  // namespace vk
