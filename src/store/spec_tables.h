// The game's fixed rules read from the specification and name files: hulls,
// engines, beam weapons and torpedo systems, the hulls each race may build,
// planet coordinates and names, race names, and the start-up integrity test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/bytes.h"
#include "store/files.h"
#include "store/race_tables.h"
#include "store/records.h"

namespace vk {

inline constexpr int kHullCount = 105;
inline constexpr int kEngineCount = 9;
inline constexpr int kBeamCount = 10;
inline constexpr int kTorpedoCount = 10;
inline constexpr int kPlanetCount = kMaxPlanetId;
inline constexpr int kRaceCount = kMaxRace;
inline constexpr int kTrueHullSlots = 20;

inline constexpr std::string_view kHullSpecFile = "HULLSPEC.DAT";
inline constexpr std::string_view kEngineSpecFile = "ENGSPEC.DAT";
inline constexpr std::string_view kBeamSpecFile = "BEAMSPEC.DAT";
inline constexpr std::string_view kTorpedoSpecFile = "TORPSPEC.DAT";
inline constexpr std::string_view kTrueHullFile = "TRUEHULL.DAT";
inline constexpr std::string_view kPlanetXYFile = "XYPLAN.DAT";
inline constexpr std::string_view kPlanetNameFile = "PLANET.NM";
inline constexpr std::string_view kRaceNameFile = "RACE.NM";

// --- records of the specification files ------------------------------------
// Names are held at their full fixed length, blanks included.

struct HullSpec {
    static constexpr std::size_t kSize = 60;
    std::string Name = std::string(30, ' ');
    std::int16_t PictureNumber = 0;
    std::int16_t Reserved = 0;  // carried in the file, read by nobody
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t FuelTank = 0;
    std::int16_t Crew = 0;
    std::int16_t EngineCount = 0;
    std::int16_t Mass = 0;
    std::int16_t TechLevel = 0;
    std::int16_t Cargo = 0;
    std::int16_t FighterBays = 0;
    std::int16_t TorpedoLaunchers = 0;
    std::int16_t BeamCount = 0;
    std::int16_t Cost = 0;
    bool operator==(const HullSpec&) const = default;
};

struct EngineSpec {
    static constexpr std::size_t kSize = 66;
    std::string Name = std::string(20, ' ');
    std::int16_t Cost = 0;
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t TechLevel = 0;
    std::array<std::int32_t, 9> FuelUse{};  // index 0 = warp 1 ... index 8 = warp 9
    bool operator==(const EngineSpec&) const = default;
};

struct BeamSpec {
    static constexpr std::size_t kSize = 36;
    std::string Name = std::string(20, ' ');
    std::int16_t Cost = 0;
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t Mass = 0;
    std::int16_t TechLevel = 0;
    std::int16_t KillPower = 0;
    std::int16_t DamagePower = 0;
    bool operator==(const BeamSpec&) const = default;
};

struct TorpedoSpec {
    static constexpr std::size_t kSize = 38;
    std::string Name = std::string(20, ' ');
    std::int16_t TorpedoCost = 0;
    std::int16_t LauncherCost = 0;
    std::int16_t Tritanium = 0;
    std::int16_t Duranium = 0;
    std::int16_t Molybdenum = 0;
    std::int16_t LauncherMass = 0;
    std::int16_t TechLevel = 0;
    std::int16_t KillPower = 0;
    std::int16_t DamagePower = 0;
    bool operator==(const TorpedoSpec&) const = default;
};

// One decoder and one encoder per record; a span shorter than kSize decodes
// to nothing.
std::optional<HullSpec> DecodeHullSpec(std::span<const std::uint8_t> record);
std::optional<EngineSpec> DecodeEngineSpec(std::span<const std::uint8_t> record);
std::optional<BeamSpec> DecodeBeamSpec(std::span<const std::uint8_t> record);
std::optional<TorpedoSpec> DecodeTorpedoSpec(std::span<const std::uint8_t> record);
Bytes EncodeHullSpec(const HullSpec& spec);
Bytes EncodeEngineSpec(const EngineSpec& spec);
Bytes EncodeBeamSpec(const BeamSpec& spec);
Bytes EncodeTorpedoSpec(const TorpedoSpec& spec);

// --- tables -----------------------------------------------------------------

struct RaceNameTable {
    static constexpr std::size_t kFileSize = 682;
    // Entries 1..11 as read (entry 0 unused).
    std::array<std::string, kRaceCount + 1> FullNames{};    // 30 characters
    std::array<std::string, kRaceCount + 1> ShortNames{};   // 20 characters
    std::array<std::string, kRaceCount + 1> Adjectives{};   // 12 characters
};

// Everything this module keeps: the four specification tables (entry 0 of
// each stays empty), their work copies, the loaded race's buildable hulls and
// the race names.
struct SpecTables {
    std::array<HullSpec, kHullCount + 1> HullSpecTable{};
    std::array<EngineSpec, kEngineCount + 1> EngineSpecTable{};
    std::array<BeamSpec, kBeamCount + 1> BeamSpecTable{};
    std::array<TorpedoSpec, kTorpedoCount + 1> TorpedoSpecTable{};
    HullSpec WorkHullSpec;
    EngineSpec WorkEngineSpec;
    BeamSpec WorkBeamSpec;
    TorpedoSpec WorkTorpedoSpec;
    std::int16_t CurrentHullId = 0;
    std::array<std::int16_t, kTrueHullSlots + 1> TrueHullTable{};  // slots 1..20 hold hull numbers, 0 = none
    RaceNameTable RaceNames;
};

// The program's one instance.
SpecTables& CurrentSpecTables();

// Entries by a number that came from a file: the empty entry 0 for any
// number outside the table, so a damaged record never reads outside it.
const HullSpec& HullSpecOf(const SpecTables& tables, int hull);
const EngineSpec& EngineSpecOf(const SpecTables& tables, int engine);
const BeamSpec& BeamSpecOf(const SpecTables& tables, int beam);
const TorpedoSpec& TorpedoSpecOf(const SpecTables& tables, int torpedo);
// The hull number in a build slot 1..20 of the loaded race, 0 outside.
int TrueHullOf(const SpecTables& tables, int slot);

// --- where the files come from -----------------------------------------------

struct SpecFolders {
    std::filesystem::path gameFolder;
    std::filesystem::path programFolder;
};
// The folders of the current session.
SpecFolders SessionSpecFolders();

struct SpecFileLocation {
    std::filesystem::path path;
    bool exists = false;
    bool inGameFolder = false;
};
// A name is taken from the game folder when it is there, else from the
// program folder (letter case ignored in both).
SpecFileLocation LocateSpecFile(const SpecFolders& folders, std::string_view name);

// --- loading ----------------------------------------------------------------

// What a load found. A file missing from both folders leaves its table empty
// and is not an error; a file too short for its records, or holding a number
// outside its range, is reported in `damage` (the records it does hold are
// used, the rest stay empty).
struct SpecLoad {
    bool found = false;
    bool fromGameFolder = false;
    std::string damage;
};

// Full reads of one table each; the hull read applies the program-folder
// overrides.
SpecLoad ReadHullTable(SpecTables& tables, const SpecFolders& folders);
SpecLoad ReadEngineTable(SpecTables& tables, const SpecFolders& folders);
SpecLoad ReadBeamTable(SpecTables& tables, const SpecFolders& folders);
SpecLoad ReadTorpedoTable(SpecTables& tables, const SpecFolders& folders);
// The loaded race's row of TRUEHULL.DAT; a race outside 1..11 clears the row.
SpecLoad ReadTrueHullTable(SpecTables& tables, const SpecFolders& folders, int race);
SpecLoad ReadRaceNameTable(SpecTables& tables, const SpecFolders& folders);
// X and Y of planets 1..500 from XYPLAN.DAT into the planet table (the
// third value of each record is ignored; planets the file does not hold get 0).
SpecLoad ReadPlanetCoordinates(PlanetTable& planets, const SpecFolders& folders);

// Selecting or full-reading forms, on the program-wide tables and session
// folders. A damaged file shows a warning.
void LoadHullSpecs(std::int16_t id, std::int16_t selectOnly);
void LoadEngineSpecs(std::int16_t id, std::int16_t selectOnly);
void LoadBeamSpecs(std::int16_t id, std::int16_t selectOnly);
void LoadTorpSpecs(std::int16_t id, std::int16_t selectOnly);
void LoadTrueHulls(int race);
void LoadPlanetCoordinates();  // into the loaded race's planet table
// The race-load step: torpedoes, beams, hulls, engines, in that order.
void LoadAllSpecTables(SpecTables& tables, const SpecFolders& folders);

// The same on given tables (the wrappers above call these).
void SelectHullSpec(SpecTables& tables, std::int16_t id);
void SelectEngineSpec(SpecTables& tables, std::int16_t id);
void SelectBeamSpec(SpecTables& tables, std::int16_t id);
void SelectTorpedoSpec(SpecTables& tables, std::int16_t id);

// --- names ------------------------------------------------------------------

// Kind 0 reloads the table from RACE.NM and returns ""; kinds 1, 2, 3 give
// the full name, short name or adjective, trimmed; a race outside 1..11 gives
// "Unknown"; another kind gives "".
std::string RaceName(const SpecTables& tables, int race, int kind);
std::string RaceName(std::int16_t race, std::int16_t kind);

// The planet name file for random access (game folder first); closed when
// not found.
RandomAccessFile OpenPlanetNameFile(const SpecFolders& folders);
// Planet id's name with trailing blanks removed; "" for an id outside
// 1..500 or a file that does not hold it.
std::string GetPlanetName(const RandomAccessFile& planetNames, int id);
// The same from the loaded race's planet name file (data-file slot 8).
std::string GetPlanetName(int id);

// --- start-up ---------------------------------------------------------------

inline constexpr const char* kSpecFileSumKey = "spec_file_sum";
inline constexpr std::int64_t kBuiltInSpecFileSum = 457342;
inline constexpr const char* kTamperedText =
    "ERROR: Main data files have been tampered with.\r"
    "       Program terminated to avoid a security breach.";

// The byte sum over the heads of the four specification files in a folder
// (598, 360, 6300 and 470 bytes); bytes past a file's end count as blanks.
std::uint32_t SpecFileCheckSum(const std::filesystem::path& folder);
// The sum the installed files must give: the setting, else the built-in value.
std::int64_t ExpectedSpecFileSum();

// Checks the program folder's specification files and loads the tables from
// there (never with the hull overrides), then the race names (game folder
// first). A failed check ends the program through RaiseFatal.
void RunStartUpChecks(SpecTables& tables, const SpecFolders& folders, std::int64_t expectedSum);
void StartUpChecks();

}  // namespace vk
