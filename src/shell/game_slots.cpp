// The slot table GAMESTAT.DAT and the slot work folders.
#include "shell/game_slots.h"

#include <algorithm>
#include <system_error>

#include "store/files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// Positions in a record count from 1, as GetInt16 and PutInt16 take them. The fields join without
// a gap: eleven int16 at 3 to 24, two folders of 80 from 25 and 105, the name of 20 from 185 and
// the flag at 205 and 206, the last byte of kSlotRecordSize. Moving one makes tables already on
// disk unreadable.
constexpr std::size_t kRacePlayedPos = 3;
constexpr std::size_t kResultFolderPos = 25;
constexpr std::size_t kTurnFolderPos = 105;
constexpr std::size_t kGameNamePos = 185;
constexpr std::size_t kLocalFlagPos = 205;

// A byte offset counted from 0, unlike the field positions: slot 1 starts at 0, slot 3 at 412. The
// slot must be 1 to 8, since 0 would wrap to a huge offset.
std::size_t RecordOffset(int slot) { return kSlotRecordSize * static_cast<std::size_t>(slot - 1); }

bool ValidSlot(int slot) { return slot >= 1 && slot <= kGameSlotCount; }

fs::path GameStatPath(const fs::path& programFolder) { return ResolveFile(programFolder, kGameStatFileName); }

struct SlotTable {
    Bytes bytes;          // at least the eight records long (missing bytes 0)
    std::string problem;  // why the table that stands there cannot be read
};

// A missing file is no problem and yields zero bytes; one that cannot be read yields the same
// zeros but sets `problem`, which WriteSlotRecord checks before it overwrites anything. Bytes
// beyond the records are kept, so the last-saved slot number survives a rewrite.
SlotTable ReadTable(const fs::path& programFolder) {
    FileRead read = ReadFileChecked(GameStatPath(programFolder), kDataFileReadLimit);
    SlotTable table;
    if (read.bytes) {
        table.bytes = std::move(*read.bytes);
    } else if (!read.missing) {
        table.problem = "The slot table cannot be read: " + read.error + ".";
    }
    if (table.bytes.size() < kSlotTableSize) table.bytes.resize(kSlotTableSize, 0);
    return table;
}

// True when anything at all stands at the path, a dangling link included.
bool SomethingStandsAt(const fs::path& path) {
    std::error_code ec;
    // The link itself is examined, not its target. A query that fails gives a type other than
    // not_found, so a path that cannot be examined counts as taken and InitGameSlots writes no new
    // table over it.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

}  // namespace

GameSlotRecord DecodeSlotRecord(std::span<const std::uint8_t> bytes) {
    // A longer span is cut and a shorter one filled with zeros, so the fixed positions read below
    // lie inside 206 bytes whatever the caller passes.
    Bytes padded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kSlotRecordSize)));
    padded.resize(kSlotRecordSize, 0);
    GameSlotRecord record;
    record.Reserved = GetInt16(padded, 1);
    for (int i = 0; i < kSlotRaceCount; ++i) {
        record.RacePlayed[static_cast<std::size_t>(i)] = GetInt16(padded, kRacePlayedPos + 2 * static_cast<std::size_t>(i));
    }
    record.ResultFolder = GetText(padded, kResultFolderPos, kSlotFolderLength);
    record.TurnFolder = GetText(padded, kTurnFolderPos, kSlotFolderLength);
    record.GameName = GetText(padded, kGameNamePos, kSlotNameLength);
    record.LocalGameFlag = GetInt16(padded, kLocalFlagPos);
    return record;
}

// Must use the same positions and lengths as DecodeSlotRecord, or a saved slot reads back changed.
Bytes EncodeSlotRecord(const GameSlotRecord& record) {
    Bytes bytes(kSlotRecordSize, 0);
    PutInt16(bytes, 1, record.Reserved);
    for (int i = 0; i < kSlotRaceCount; ++i) {
        PutInt16(bytes, kRacePlayedPos + 2 * static_cast<std::size_t>(i), record.RacePlayed[static_cast<std::size_t>(i)]);
    }
    PutText(bytes, kResultFolderPos, kSlotFolderLength, record.ResultFolder);
    PutText(bytes, kTurnFolderPos, kSlotFolderLength, record.TurnFolder);
    PutText(bytes, kGameNamePos, kSlotNameLength, record.GameName);
    PutInt16(bytes, kLocalFlagPos, record.LocalGameFlag);
    return bytes;
}

// One record for the whole process, made at the first call. Changes through the reference stay in
// memory until WriteSlotRecord is called with it.
GameSlotRecord& CurrentSlotRecord() {
    static GameSlotRecord record;
    return record;
}

GameSlotRecord DefaultSlotRecord(int slot) {
    GameSlotRecord record;
    record.GameName = PadText("Game  " + std::to_string(slot), kSlotNameLength);
    return record;
}

fs::path SlotWorkFolder(const fs::path& programFolder, int slot) {
    return ResolveFile(programFolder, "KRWORK" + std::to_string(slot));
}

std::optional<fs::path> FolderFromText(std::string_view text) {
    std::string trimmed = Trim(text);
    if (trimmed.empty()) return std::nullopt;
    return fs::path(trimmed);
}

// A name of exactly 80 characters fits and 81 are refused. Empty text passes and becomes 80
// blanks, which FolderFromText reads back as no folder.
std::optional<std::string> FolderFieldText(std::string_view folder) {
    if (!FolderFieldProblem(folder).empty()) return std::nullopt;
    return PadText(folder, kSlotFolderLength);
}

std::string FolderFieldProblem(std::string_view folder) {
    if (folder.size() > kSlotFolderLength) return FolderTooLongText(folder);
    // The test for empty comes first because front() and back() are undefined on an empty view.
    const bool blankEnds = !folder.empty() && (folder.front() == ' ' || folder.back() == ' ');
    if (!blankEnds && !HasControlCharacter(folder)) return {};
    return "The folder name begins or ends with a blank or holds a control character, so a game slot "
           "cannot keep it. The folder was not changed.\r" + std::string(folder);
}

std::string FolderTooLongText(std::string_view folder) {
    return "The folder name is " + std::to_string(folder.size()) + " characters long; a game slot holds at most " +
           std::to_string(kSlotFolderLength) + ". The folder was not changed.\r" + std::string(folder);
}

std::optional<std::string> InitGameSlots(const fs::path& programFolder) {
    std::error_code ec;
    for (int slot = 1; slot <= kGameSlotCount; ++slot) {
        const fs::path folder = SlotWorkFolder(programFolder, slot);
        if (fs::is_directory(folder, ec)) continue;
        // create_directory also returns false when the folder has appeared since the check above,
        // so only a path that is still no directory counts as a failure.
        if (!fs::create_directory(folder, ec) && !fs::is_directory(folder, ec)) {
            return "The work folder " + folder.string() + " could not be created: " + ec.message();
        }
    }
    if (SomethingStandsAt(GameStatPath(programFolder))) {
        std::string problem = SlotTableProblem(programFolder);
        if (problem.empty()) return std::nullopt;
        return problem;
    }
    // Eight records of 206 bytes make 1648. The last-saved slot number is not part of this first
    // table; WriteSlotRecord lengthens it at the first save.
    Bytes table;
    for (int slot = 1; slot <= kGameSlotCount; ++slot) {
        const Bytes record = EncodeSlotRecord(DefaultSlotRecord(slot));
        table.insert(table.end(), record.begin(), record.end());
    }
    if (!WriteFileAtomic(GameStatPath(programFolder), table)) {
        return "The slot table " + GameStatPath(programFolder).string() + " could not be written.";
    }
    return std::nullopt;
}

std::string SlotTableProblem(const fs::path& programFolder) { return ReadTable(programFolder).problem; }

GameSlotRecord ReadSlotRecord(const fs::path& programFolder, int slot) {
    if (!ValidSlot(slot)) return GameSlotRecord{};
    // ReadTable gives at least 1648 bytes, so the subspan holds even for slot 8, which ends
    // exactly there. A read problem is dropped here; SlotTableProblem is the way to learn of it.
    const Bytes table = ReadTable(programFolder).bytes;
    return DecodeSlotRecord(std::span<const std::uint8_t>(table).subspan(RecordOffset(slot), kSlotRecordSize));
}

std::array<std::string, kGameSlotCount> ReadSlotNames(const fs::path& programFolder) {
    // The table is read once for all the names, where ReadSlotRecord would read the file again for
    // each slot.
    const Bytes table = ReadTable(programFolder).bytes;
    std::array<std::string, kGameSlotCount> names;
    for (int slot = 1; slot <= kGameSlotCount; ++slot) {
        const auto record = DecodeSlotRecord(std::span<const std::uint8_t>(table).subspan(RecordOffset(slot), kSlotRecordSize));
        names[static_cast<std::size_t>(slot - 1)] = Trim(record.GameName);
    }
    return names;
}

bool WriteSlotRecord(const fs::path& programFolder, int slot, const GameSlotRecord& record, std::string* problem) {
    const auto refuse = [problem](std::string why) {
        if (problem) *problem = std::move(why);
        return false;
    };
    if (!ValidSlot(slot)) return refuse("There is no game slot " + std::to_string(slot) + ".");
    // The table is read afresh, one record replaced and the whole written back, so the other slots
    // keep what the file holds now.
    SlotTable read = ReadTable(programFolder);
    if (!read.problem.empty()) return refuse(read.problem);
    Bytes& table = read.bytes;
    // The number fills positions 1650 and 1651, so 1651 bytes are needed, three more than the
    // records alone.
    if (table.size() < kLastSavedSlotPos + 1) table.resize(kLastSavedSlotPos + 1, 0);
    const Bytes bytes = EncodeSlotRecord(record);
    std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<std::ptrdiff_t>(RecordOffset(slot)));
    PutInt16(table, kLastSavedSlotPos, slot);
    if (!WriteFileAtomic(GameStatPath(programFolder), table)) {
        return refuse("The slot table " + GameStatPath(programFolder).string() + " cannot be written.");
    }
    return true;
}

}  // namespace vk
