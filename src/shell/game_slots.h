// The slot table GAMESTAT.DAT of the program folder: eight game slots, each
// with its name, the races played, the result and turn folders and the
// local-game flag; the slot work folders KRWORK1..KRWORK8 beside it.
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

namespace vk {

inline constexpr const char* kGameStatFileName = "GAMESTAT.DAT";
inline constexpr int kGameSlotCount = 8;
inline constexpr int kSlotRaceCount = 11;
inline constexpr std::size_t kSlotRecordSize = 206;
inline constexpr std::size_t kSlotFolderLength = 80;
inline constexpr std::size_t kSlotNameLength = 20;
inline constexpr std::size_t kSlotTableSize = kSlotRecordSize * kGameSlotCount;  // 1648
inline constexpr std::size_t kLastSavedSlotPos = 1650;                             // int16, written by every save
inline constexpr std::int16_t kRacePlayed = -1;
inline constexpr std::int16_t kLocalGame = 1;

struct GameSlotRecord {
    std::int16_t Reserved = 0;
    std::array<std::int16_t, kSlotRaceCount> RacePlayed{};  // [race - 1]: -1 played, 0 not
    std::string ResultFolder = std::string(kSlotFolderLength, ' ');
    std::string TurnFolder = std::string(kSlotFolderLength, ' ');
    std::string GameName = std::string(kSlotNameLength, ' ');
    std::int16_t LocalGameFlag = 0;

    bool plays(int race) const { return race >= 1 && race <= kSlotRaceCount && RacePlayed[race - 1] == kRacePlayed; }
    bool operator==(const GameSlotRecord&) const = default;
};

GameSlotRecord DecodeSlotRecord(std::span<const std::uint8_t> bytes);  // missing bytes read as 0
Bytes EncodeSlotRecord(const GameSlotRecord& record);

// A record as InitGameSlots writes it for slot n: no race, blank folders,
// the name "Game  n".
GameSlotRecord DefaultSlotRecord(int slot);

// The current slot's record (CurrentSlot's, as the game list last loaded or
// changed it), read by the race list and the turn compiler after the game
// list has gone.
GameSlotRecord& CurrentSlotRecord();

// --- folders ----------------------------------------------------------------

// KRWORK<n> of the program folder (matched without regard to case).
std::filesystem::path SlotWorkFolder(const std::filesystem::path& programFolder, int slot);

// The folder a stored folder text names: trimmed of blanks; nothing when
// the text is blank (a folder that is not set).
std::optional<std::filesystem::path> FolderFromText(std::string_view text);

// A folder as the slot stores it: the file system's own bytes of its name,
// blank-padded to 80. Nothing when the stored text would not read back as
// the same folder (see FolderFieldProblem).
std::optional<std::string> FolderFieldText(std::string_view folder);

// Why a folder's name cannot be stored so that it reads back as the same
// folder: longer than the field (which would cut it), blanks at either end
// (trimmed when read), a control character; empty when it can.
std::string FolderFieldProblem(std::string_view folder);

// The message for a folder that does not fit the slot table.
std::string FolderTooLongText(std::string_view folder);

// --- the table ----------------------------------------------------------------

// Creates the missing KRWORK folders and, when nothing stands in its place,
// GAMESTAT.DAT with the eight default records. The error text when something
// could not be made, or when the table that is there cannot be read (it is
// then left as it is).
std::optional<std::string> InitGameSlots(const std::filesystem::path& programFolder);

// Why the slot table that stands in the program folder cannot be read (no
// permission, not a regular file, too large), naming it; empty when it can,
// or when there is none.
std::string SlotTableProblem(const std::filesystem::path& programFolder);

// Record `slot` (1..8) of the table; a default record when the table is
// missing, unreadable or does not hold it.
GameSlotRecord ReadSlotRecord(const std::filesystem::path& programFolder, int slot);

// The trimmed names of the eight slots ([slot - 1]).
std::array<std::string, kGameSlotCount> ReadSlotNames(const std::filesystem::path& programFolder);

// Writes record `slot` and the last-saved slot number; the table is
// rewritten whole through a temporary file. A table that stands there but
// cannot be read is never replaced (its other slots would be lost). False,
// with the reason in `problem` when asked, when nothing was written.
bool WriteSlotRecord(const std::filesystem::path& programFolder, int slot, const GameSlotRecord& record,
                     std::string* problem = nullptr);

}  // namespace vk
