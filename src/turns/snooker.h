// The turn authenticity table SNOOKER.DAT in the program folder: eleven
// values per result timestamp, made when results arrive and copied into the
// tail of every turn file that answers those results.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vk {

inline constexpr const char* kSnookerFileName = "SNOOKER.DAT";
inline constexpr int kSnookerSlotCount = 40;
inline constexpr int kSnookerValueCount = 11;
inline constexpr std::size_t kSnookerKeyLength = 18;
inline constexpr std::size_t kSnookerFullSize = 2482;  // every slot written
inline constexpr std::size_t kTurnTailSize = 44;       // the values as they end a turn file

using SnookerValueSet = std::array<std::int32_t, kSnookerValueCount>;

// The values of the current game, last made or loaded (zero until then).
SnookerValueSet& SnookerValues();

// A random fraction in [0, 1).
using RandomUnit = std::function<double()>;
// The program's random generator, seeded from the clock on first use.
double ProgramRandomUnit();
// Rounds to the nearest whole number, ties to the even one.
double RoundHalfEven(double value);

// The date "MM-DD-YYYY" and time "HH:MM:SS" that mix into a new entry.
struct ClockText {
    std::string date;
    std::string time;
};
ClockText CurrentClockText();

// --- the table, on a given folder -----------------------------------------

enum class SnookerAdd { Added, AlreadyPresent, WriteFailed, Unreadable };

// Adds an entry for `timestamp` unless one exists; a new entry fills `values`
// (also when it could not be written). A table that exists but cannot be
// read is left alone (Unreadable, why in `unreadable` when given): the other
// games' entries must not be lost to a new table.
SnookerAdd AddSnookerEntry(const std::filesystem::path& programFolder, std::string_view timestamp,
                           const ClockText& clock, const RandomUnit& random, SnookerValueSet& values,
                           std::string* unreadable = nullptr);

enum class SnookerFind { Found, NoEntry, Damaged };

// Looks `timestamp` up; the first matching slot fills `values`. A missing
// file has no entry; a file too short for its keys, longer than a full
// table, or with a last-used word outside 1..40 is damaged, and so is one
// that exists but cannot be read (a folder, a pipe, too large, not to be
// read by this user: why in `unreadable` when given).
SnookerFind FindSnookerEntry(const std::filesystem::path& programFolder, std::string_view timestamp,
                             SnookerValueSet& values, std::string* unreadable = nullptr);

// Writes the values as int32 into the last 44 bytes of a whole turn file.
void WriteTurnTailBlock(std::span<std::uint8_t> turnFile, const SnookerValueSet& values);

// --- the program-wide steps (session folders and timestamp) ---------------

// Adds the entry of CurrentSession().resultTimestamp when there is none;
// the warning for the player when the table cannot be read or written, else
// an empty text.
std::string AddCurrentSnookerEntry();

// AddCurrentSnookerEntry, its warning shown.
void NewSnookerEntry();

// Loads the entry of CurrentSession().resultTimestamp into SnookerValues().
// With no entry a new one is made and the player is warned; when it cannot
// be written the warning says that the entry could not be kept, so that turn
// files made later for these results carry other values. A damaged table
// ends the program with "Stale or Damaged game data. Unable to load." (a
// table that cannot be read is named in a warning first, with the reason).
void LoadSnookerEntry();

}  // namespace vk
