// Builds the game's specification and name files (HULLSPEC.DAT, ENGSPEC.DAT,
// BEAMSPEC.DAT, TORPSPEC.DAT, TRUEHULL.DAT, XYPLAN.DAT, PLANET.NM, RACE.NM)
// from in-code tables, and damages them on request.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "store/bytes.h"
#include "store/spec_tables.h"

namespace vk::test {

struct PlanetXY {
    std::int16_t X = 0;
    std::int16_t Y = 0;
};

// The contents of a full set of files. Standard() gives every entry distinct,
// plausible values; tests change single entries before writing.
struct SpecFileSet {
    std::array<HullSpec, kHullCount + 1> hulls{};            // entries 1..105
    std::array<EngineSpec, kEngineCount + 1> engines{};      // 1..9
    std::array<BeamSpec, kBeamCount + 1> beams{};            // 1..10
    std::array<TorpedoSpec, kTorpedoCount + 1> torpedoes{};  // 1..10
    // Buildable hulls: trueHulls[race][slot], race 1..11, slot 1..20.
    std::array<std::array<std::int16_t, kTrueHullSlots + 1>, kRaceCount + 1> trueHulls{};
    // Planet coordinates 1..500 and the third value of each record.
    std::array<PlanetXY, kPlanetCount + 1> planetXY{};
    std::array<std::int16_t, kPlanetCount + 1> planetThird{};
    std::array<std::string, kPlanetCount + 1> planetNames{};  // 1..500, up to 20 characters
    // Race names 1..11: full (30), short (20), adjective (12).
    std::array<std::string, kRaceCount + 1> raceFull{};
    std::array<std::string, kRaceCount + 1> raceShort{};
    std::array<std::string, kRaceCount + 1> raceAdjective{};
    // Extra bytes after the records of ENGSPEC.DAT and TORPSPEC.DAT (the
    // integrity test reads a little past them).
    Bytes engineTail{};
    Bytes torpedoTail{};

    static SpecFileSet Standard();

    // File images.
    Bytes hullFile() const;
    Bytes engineFile() const;
    Bytes beamFile() const;
    Bytes torpedoFile() const;
    Bytes trueHullFile() const;
    Bytes planetXYFile() const;
    Bytes planetNameFile() const;
    Bytes raceNameFile() const;

    // The four specification files into a folder.
    void writeSpecFiles(const std::filesystem::path& folder) const;
    // All eight files into a folder.
    void writeAll(const std::filesystem::path& folder) const;
    // The tables as a full load would fill them (no overrides, no race row).
    SpecTables asTables() const;
};

// Damage hooks for files already written.
void TruncateFile(const std::filesystem::path& file, std::size_t size);
void PatchFile(const std::filesystem::path& file, std::size_t pos, std::span<const std::uint8_t> bytes);  // 1-based
void PatchInt16(const std::filesystem::path& file, std::size_t pos, std::int16_t value);                // 1-based

}  // namespace vk::test
