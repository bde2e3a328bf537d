/*
 * Keeps a ring of 40 keyed value sets in one small binary file and copies a set into the end of a
 * turn file. AddSnookerEntry and FindSnookerEntry work on the folder and value set they are given;
 * the functions after them supply the session's folder and timestamp and the shared
 * SnookerValues(), and turn the outcome into a warning or a fatal stop. LoadSnookerEntry searches
 * first and adds only on NoEntry, so a table found damaged there is not written over.
 * WriteTurnTailBlock takes the set as it stands, so it must have been made or loaded before.
 */
#include "turns/snooker.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

#include "store/bytes.h"
#include "store/fatal.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/session.h"

namespace vk {
namespace {

// Positions count from 1. The last-used slot fills bytes 1-2, the 40 keys of 18 bytes fill 3-722,
// and the 40 blocks of 44 bytes fill 723-2482, which ends at kSnookerFullSize.
constexpr std::size_t kLastUsedPos = 1;
constexpr std::size_t kKeysPos = 3;
constexpr std::size_t kValuesPos = 723;
constexpr std::size_t kValueBlockSize = 4 * kSnookerValueCount;
// Mixing a new entry: the position addend's modulus and the random scale.
constexpr int kMixModulus = 7;
constexpr double kRandomScale = 2000000000.0;

std::size_t KeyPos(int slot) { return kKeysPos + kSnookerKeyLength * static_cast<std::size_t>(slot - 1); }
// For slot 2 the block starts at 723 + 44 = 767 and the eleventh value at 807, so its last byte is
// 807 + 3 = 810.
std::size_t ValuePos(int slot, int j) {
    return kValuesPos + kValueBlockSize * static_cast<std::size_t>(slot - 1) + 4 * static_cast<std::size_t>(j - 1);
}

std::filesystem::path TablePath(const std::filesystem::path& folder) { return ResolveFile(folder, kSnookerFileName); }

// Byte access that reads past the end as zero, as a table slot never written.
std::int16_t ReadInt16Or0(const Bytes& data, std::size_t pos) { return pos + 1 <= data.size() ? GetInt16(data, pos) : 0; }

bool KeyMatches(const Bytes& data, int slot, const std::string& key) {
    const std::size_t pos = KeyPos(slot);
    // A key cut off by the end of the data is no match, so a short or empty table can be searched
    // without reading past its end.
    if (pos - 1 + kSnookerKeyLength > data.size()) return false;
    return GetText(data, pos, kSnookerKeyLength) == key;
}

// Slots count from 1, which leaves 0 free to mean no match; of duplicate keys the lowest slot
// wins.
int FirstMatchingSlot(const Bytes& data, const std::string& key) {
    for (int slot = 1; slot <= kSnookerSlotCount; ++slot) {
        if (KeyMatches(data, slot, key)) return slot;
    }
    return 0;
}

std::int32_t MixingNumber(const std::string& key, const ClockText& clock) {
    const std::string text = key + PadText(clock.date, 10) + PadText(clock.time, 8);
    std::int32_t t = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // The cast keeps bytes above 127 from counting as negative. The addend runs 1 to 6, then
        // 0, and repeats: an 'A' (65) at position 8 adds 65 + 1 = 66.
        t += static_cast<unsigned char>(text[i - 1]) + static_cast<std::int32_t>(i % kMixModulus);
    }
    return t;
}

// `problem`: why the table could not be read, naming it.
std::string UnreadableTableText(const std::string& problem) {
    return "The turn authenticity table cannot be read: " + problem + ". It was left as it is.";
}

constexpr const char* kNotWrittenText = "The turn authenticity table SNOOKER.DAT could not be written.";

void EnsureSize(Bytes& data, std::size_t size) {
    if (data.size() < size) data.resize(size, 0);
}

}  // namespace

SnookerValueSet& SnookerValues() {
    static SnookerValueSet values{};
    return values;
}

double ProgramRandomUnit() {
    // Static, so that later calls continue one sequence instead of seeding again.
    static std::mt19937_64 generator{static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count())};
    return std::generate_canonical<double, 53>(generator);
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    // Exact halves only: 2.5 has the even floor 2 and stays there, while 3.5 has the odd floor 3
    // and goes up to 4.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

ClockText CurrentClockText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    char time[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return {date, time};
}

SnookerAdd AddSnookerEntry(const std::filesystem::path& programFolder, std::string_view timestamp,
                           const ClockText& clock, const RandomUnit& random, SnookerValueSet& values,
                           std::string* unreadable) {
    const auto path = TablePath(programFolder);
    FileRead read = ReadFileChecked(path, kDataFileReadLimit);
    if (read.unreadable()) {
        if (unreadable) *unreadable = read.error;
        return SnookerAdd::Unreadable;
    }
    // A file without bytes becomes an empty table, which the steps below grow into a new one.
    Bytes data = std::move(read.bytes).value_or(Bytes{});
    const std::string key = PadText(timestamp, kSnookerKeyLength);
    // Here `values` is left as it was; a caller that needs the stored set must call
    // FindSnookerEntry, as MakeEntryForPlay does.
    if (FirstMatchingSlot(data, key) != 0) return SnookerAdd::AlreadyPresent;

    int lastUsed = ReadInt16Or0(data, kLastUsedPos);
    // An empty table reads 0 here, which becomes 1, so its first entry goes to slot 2. After slot
    // 40 the next is 40 % 40 + 1 = 1, and the entry there is replaced.
    if (lastUsed < 1 || lastUsed > kSnookerSlotCount) lastUsed = 1;
    const int slot = lastUsed % kSnookerSlotCount + 1;

    // Grows the table only to the end of this slot: 810 bytes for slot 2. That already covers the
    // whole key area, which FindSnookerEntry requires.
    EnsureSize(data, ValuePos(slot, kSnookerValueCount) + 3);
    const std::int32_t t = MixingNumber(key, clock);
    for (int j = 1; j <= kSnookerValueCount; ++j) {
        // A fraction below 1 gives at most 2000000000 after rounding, which fits in an int32.
        const auto drawn = static_cast<std::int32_t>(RoundHalfEven(random() * kRandomScale));
        values[static_cast<std::size_t>(j - 1)] = drawn ^ t;
        PutInt32(data, ValuePos(slot, j), values[static_cast<std::size_t>(j - 1)]);
    }
    PutInt16(data, kLastUsedPos, slot);
    PutText(data, KeyPos(slot), kSnookerKeyLength, key);
    // Until here only the copy in memory has changed, and `values` is already filled, so the new
    // set can be used even after WriteFailed.
    return WriteFileAtomic(path, data) ? SnookerAdd::Added : SnookerAdd::WriteFailed;
}

SnookerFind FindSnookerEntry(const std::filesystem::path& programFolder, std::string_view timestamp,
                             SnookerValueSet& values, std::string* unreadable) {
    const FileRead read = ReadFileChecked(TablePath(programFolder), kDataFileReadLimit);
    // Tested before the check for bytes, so that a missing table leads to a new entry and not to a
    // fatal stop.
    if (read.missing) return SnookerFind::NoEntry;
    if (!read.bytes) {
        if (unreadable) *unreadable = read.error;
        return SnookerFind::Damaged;
    }
    const auto& data = read.bytes;
    const int slot = FirstMatchingSlot(*data, PadText(timestamp, kSnookerKeyLength));
    // A key whose values are cut short is not Found; the nonzero slot then makes the table Damaged
    // below.
    if (slot != 0 && ValuePos(slot, kSnookerValueCount) + 3 <= data->size()) {
        for (int j = 1; j <= kSnookerValueCount; ++j) {
            values[static_cast<std::size_t>(j - 1)] = GetInt32(*data, ValuePos(slot, j));
        }
        return SnookerFind::Found;
    }
    const int lastUsed = ReadInt16Or0(*data, kLastUsedPos);
    // The last-used word and the size limits are judged only when no complete entry was found; a
    // complete match is returned whatever they hold.
    const bool damaged = slot != 0 || data->size() < kValuesPos - 1 || data->size() > kSnookerFullSize ||
                         lastUsed < 1 || lastUsed > kSnookerSlotCount;
    return damaged ? SnookerFind::Damaged : SnookerFind::NoEntry;
}

void WriteTurnTailBlock(std::span<std::uint8_t> turnFile, const SnookerValueSet& values) {
    if (turnFile.size() < kTurnTailSize) return;
    // Counts from 1: in a file of 1000 bytes the block starts at 957 and the eleventh value fills
    // 997-1000. A file shorter than the block is left unchanged.
    const std::size_t position = turnFile.size() - kTurnTailSize + 1;
    for (std::size_t j = 0; j < values.size(); ++j) PutInt32(turnFile, position + 4 * j, values[j]);
}

std::string AddCurrentSnookerEntry() {
    const Session& session = CurrentSession();
    std::string unreadable;
    switch (AddSnookerEntry(session.programFolder, session.resultTimestamp, CurrentClockText(), ProgramRandomUnit,
                            SnookerValues(), &unreadable)) {
        case SnookerAdd::WriteFailed: return kNotWrittenText;
        case SnookerAdd::Unreadable: return UnreadableTableText(unreadable);
        case SnookerAdd::Added:
        case SnookerAdd::AlreadyPresent: break;
    }
    return {};
}

void NewSnookerEntry() {
    if (const std::string problem = AddCurrentSnookerEntry(); !problem.empty()) ShowWarning(problem);
}

namespace {

[[noreturn]] void StopOnDamagedTable(const std::string& unreadable) {
    // The text is empty when the table was read but its contents were wrong; then only the fatal
    // message appears.
    if (!unreadable.empty()) ShowWarning(UnreadableTableText(unreadable));
    RaiseFatal("Stale or Damaged game data. Unable to load.");
}

// Play found no entry for the session's results: one is made, and the
// player is told whether it was kept.
void MakeEntryForPlay(const Session& session) {
    const std::string none =
        "No turn authenticity entry was found for the results of " + session.resultTimestamp + ". ";
    std::string unreadable;
    switch (AddSnookerEntry(session.programFolder, session.resultTimestamp, CurrentClockText(), ProgramRandomUnit,
                            SnookerValues(), &unreadable)) {
        case SnookerAdd::Added:
            ShowWarning(none + "A new entry has been made; the turn files of this game carry its values.");
            return;
        case SnookerAdd::WriteFailed:
            ShowWarning(none + "A new entry was made for this run only: it could not be kept, as " + kSnookerFileName +
                        " could not be written in the program folder. Turn files made now carry its values; turn "
                        "files made later for these results will carry other values.");
            return;
        case SnookerAdd::AlreadyPresent:  // made meanwhile by another run of the program
            // AddSnookerEntry filled nothing in this case, so the other run's values are read from
            // the table; any result but Found ends the program.
            if (FindSnookerEntry(session.programFolder, session.resultTimestamp, SnookerValues(), &unreadable) ==
                SnookerFind::Found)
                return;
            StopOnDamagedTable(unreadable);
        case SnookerAdd::Unreadable:
            StopOnDamagedTable(unreadable);
    }
}

}  // namespace

void LoadSnookerEntry() {
    const Session& session = CurrentSession();
    std::string unreadable;
    switch (FindSnookerEntry(session.programFolder, session.resultTimestamp, SnookerValues(), &unreadable)) {
        case SnookerFind::Found: return;
        // No break is needed, as StopOnDamagedTable does not return; if it did, control would run
        // on into making a new entry.
        case SnookerFind::Damaged: StopOnDamagedTable(unreadable);
        case SnookerFind::NoEntry: MakeEntryForPlay(session); return;
    }
}

}  // namespace vk
