// The player's own per-race files that never go to the host: planet and ship
// notes (NOTES<n>.DAT), planet and ship automation (AUTO<n>.DAT) and the
// library of named cargo programs (TASK<n>.DAT).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/files.h"

namespace vk {

// --- notes ---------------------------------------------------------------

inline constexpr std::size_t kNoteSize = 200;
inline constexpr int kNoteKindPlanet = 1;
inline constexpr int kNoteKindShip = 2;

// Place of a note record (1-based), or nothing for an id outside its range
// (planets 1..500, ships 1..999) or another kind.
std::optional<std::size_t> NotePosition(int kind, std::int32_t id);

std::string NotesFileName(int race);  // "NOTES" + race + ".DAT"

// Opens the race's notes file (created empty when missing) and gives it its
// planet and low ship note places.
bool OpenNotesFile(RandomAccessFile& file, const std::filesystem::path& gameFolder, int race);
// The two fills of a new or short notes file: blanks up to 200000, then the
// places of ships 501..999 (202201..302200). Bytes already in the file stay.
void PrepareNotesFirstFill(RandomAccessFile& file);
void PrepareNotesSecondFill(RandomAccessFile& file);

// The note record's 200 characters (bytes never written read as blanks);
// empty for an id outside its range.
std::string ReadNote(const RandomAccessFile& file, int kind, std::int32_t id);
// Writes a note cut or blank-padded to 200 characters; false for an id
// outside its range (nothing is written).
bool WriteNote(RandomAccessFile& file, int kind, std::int32_t id, std::string_view text);
void ClearShipNote(RandomAccessFile& file, std::int32_t id);
// 1 when the record holds anything but blanks (bytes never written count as
// blanks), else 0; 0 without reading for an id outside its range.
std::int16_t HasNote(const RandomAccessFile& file, int kind, std::int32_t id);
// 500 characters: "X" for a planet with a note, "." otherwise.
std::string BuildNoteIndex(const RandomAccessFile& file);

// --- automation ----------------------------------------------------------

inline constexpr std::size_t kAutoBuildSize = 8;
inline constexpr std::size_t kShipAutoSize = 102;
inline constexpr std::size_t kAutoFileSize = 4012 + 999 * kShipAutoSize;  // 105910
inline constexpr int kAutoWaypoints = 6;

struct AutoBuildRecord {
    std::int16_t SellSuppliesFlag = 0;  // 1 = sell supplies to cover missing megacredits
    std::int16_t MinesGoal = 0;
    std::int16_t FactoriesGoal = 0;
    std::int16_t DefenseGoal = 0;
    bool operator==(const AutoBuildRecord&) const = default;
};

// Six automatic waypoints of one ship, each column indexed by waypoint 0..5.
struct ShipAutoRecord {
    using Column = std::array<std::int16_t, kAutoWaypoints>;
    Column On{};             // 1 = waypoint in use
    Column X{};
    Column Y{};
    Column Mission{};
    Column MissionTarget{};  // tow or intercept ship id
    std::array<std::string, kAutoWaypoints> FriendlyCode{"   ", "   ", "   ", "   ", "   ", "   "};
    Column Task{};           // task number 0..10, 0 = none
    Column PopDelete{};      // 1 = optPOP, 0 = optDEL
    bool operator==(const ShipAutoRecord&) const = default;
};

std::string AutoFileName(int race);  // "AUTO" + race + ".DAT"

// Opens the race's automation file (created empty when missing) and lays a
// short one out to its full size.
bool OpenAutoFile(RandomAccessFile& file, const std::filesystem::path& gameFolder, int race);
void PrepareAutoFile(RandomAccessFile& file);

std::optional<std::size_t> AutoBuildPosition(std::int32_t planetId);  // planets 1..500
std::optional<std::size_t> ShipAutoPosition(std::int32_t shipId);     // ships 1..999

// Readers give a blank record for an id outside its range; writers then
// write nothing and return false.
AutoBuildRecord ReadAutoBuild(const RandomAccessFile& file, std::int32_t planetId);
bool WriteAutoBuildRecord(RandomAccessFile& file, std::int32_t planetId, const AutoBuildRecord& record);
ShipAutoRecord ReadShipAuto(const RandomAccessFile& file, std::int32_t shipId);
bool WriteShipAutoRecord(RandomAccessFile& file, std::int32_t shipId, const ShipAutoRecord& record);

// Unpacking fewer bytes than a record holds gives a blank record.
Bytes PackAutoBuild(const AutoBuildRecord& record);
AutoBuildRecord UnpackAutoBuild(std::span<const std::uint8_t> bytes);
Bytes PackShipAuto(const ShipAutoRecord& record);
ShipAutoRecord UnpackShipAuto(std::span<const std::uint8_t> bytes);

// --- tasks ---------------------------------------------------------------

inline constexpr std::size_t kTaskSize = 46;
inline constexpr int kTaskCount = 10;

// Cargo amounts of a task, in file order; positive = take up from the
// planet, negative = put down onto it, 0 = nothing.
enum TaskAmount : std::size_t {
    kTaskNeutronium, kTaskDuranium, kTaskTritanium, kTaskMolybdenum,
    kTaskSupplies, kTaskColonists, kTaskMegacredits, kTaskAmmunition,
    kTaskAmountCount
};

inline constexpr std::size_t kTaskNameLength = 30;

struct TaskRecord {
    std::string Name = std::string(kTaskNameLength, ' ');
    std::array<std::int16_t, kTaskAmountCount> Amounts{};
    bool operator==(const TaskRecord&) const = default;
};

std::string TaskFileName(int race);  // "TASK" + race + ".DAT"
// The name shown for task n: its name, or "Task " and the number when blank.
std::string TaskDisplayName(const TaskRecord& task, int n);

Bytes PackTask(const TaskRecord& record);
TaskRecord UnpackTask(std::span<const std::uint8_t> bytes);

// Task n (1..10) of the race's task file (created empty when missing); a
// blank task for another n, or when the file cannot be opened.
TaskRecord LoadTask(const std::filesystem::path& gameFolder, int race, int n);
// True when task n's name was never written: its 30 bytes are all zero or
// lie past the file's end (false for n outside 1..10).
bool TaskNameNeverWritten(const std::filesystem::path& gameFolder, int race, int n);
// False (nothing written) for n outside 1..10, when the file cannot be
// opened, or when it stands there but cannot be read (see TaskFileProblem).
bool SaveTask(const std::filesystem::path& gameFolder, int race, int n, const TaskRecord& task);
// Why the race's task file stands there but cannot be read whole (an odd
// entry, no permission, far larger than a task library), one line naming it;
// empty when it can be read, or when nothing stands there. Its tasks then
// read as blank ones, which nothing may act on or write over.
std::string TaskFileProblem(const std::filesystem::path& gameFolder, int race);

// --- program-wide state --------------------------------------------------

// The work records shared by the windows and the planet note index.
struct NotesAutoState {
    AutoBuildRecord WorkAutoBuild;
    ShipAutoRecord WorkShipAuto;
    TaskRecord WorkTask;
    std::string PlanetNoteIndex = std::string(500, '.');
};

NotesAutoState& CurrentNotesAuto();

// The procedures the windows call, working on the program-wide state and
// the loaded race's notes and automation files (data-file slots 3 and 2);
// they do nothing while those files are not open.
void ClearShipNote(std::int32_t id);
void HasNote(std::int16_t kind, std::int32_t id, std::int16_t& flag);
void BuildNoteIndex();
void ReadAutoBuild(std::int32_t planetId);
void WriteAutoBuildRecord(std::int32_t planetId);
void ReadShipAuto(std::int32_t shipId);
void WriteShipAutoRecord(std::int32_t shipId);
void LoadTask(int n);
void SaveTask(int n);

}  // namespace vk
