/*
 * Keeps a race's notes, automation settings and cargo tasks as fixed-size records in three binary
 * files, and turns the automation and task records into structs and back. An id first becomes a
 * 1-based byte position, or nothing when it is out of range, and the record's bytes are then read
 * or written there. The functions that take a file or folder do the work; the overloads without
 * one apply them to the open data slots or the current session, passing records through the shared
 * state of CurrentNotesAuto. Short notes and automation files are extended when they are opened,
 * while the task library is opened afresh by the calls that use it.
 */
#include "store/notes_auto.h"

#include <algorithm>
#include <cstring>

#include "store/bytes.h"
#include "store/field_io.h"
#include "store/files.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"

namespace vk {
namespace {

constexpr std::int32_t kNotePlanetCount = 500;
constexpr std::int32_t kShipCount = 999;
constexpr std::size_t kFirstFillEnd = 200000;        // planet notes and ships 1..500
constexpr std::size_t kFirstFillBelow = 190000;
constexpr std::size_t kSecondFillStart = 202201;     // ships 501..999
constexpr std::size_t kSecondFillEnd = 302200;
constexpr std::size_t kSecondFillBelow = 202200;
constexpr std::size_t kAutoFileLaidOutFrom = 1000;   // a shorter file is laid out new
constexpr std::size_t kAutoBuildStart = 3;
// Planet records 1..500 of 8 bytes take up positions 3..4002, so the ten bytes 4003..4012 belong
// to no record. With 999 ship records of 102 bytes from here, the last one ends at 105910, which
// is kAutoFileSize.
constexpr std::size_t kShipAutoStart = 4013;
constexpr std::size_t kTaskStart = 3;

// Both ends are included. Refusing 0 and negative ids here is what keeps the later cast of id - 1
// to an unsigned size from wrapping round to a huge position.
bool InRange(std::int32_t id, std::int32_t last) { return id >= 1 && id <= last; }

// Builds the name apart from NotesFileName, AutoFileName and TaskFileName; the two spellings must
// stay alike, since SaveTask's warning names the file through TaskFileName.
std::filesystem::path RaceFile(const std::filesystem::path& folder, std::string_view stem, int race) {
    return ResolveFile(folder, std::string(stem) + std::to_string(race) + ".DAT");
}

std::size_t FileSize(const RandomAccessFile& file) {
    // A negative size counts as 0. Cast as it is, it would become a huge number, and the file
    // would pass for one that needs no filling.
    return static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0));
}

// Fills [from, to] with `fill`, leaving whatever the file already holds.
void FillBeyondEnd(RandomAccessFile& file, std::size_t from, std::size_t to, std::uint8_t fill) {
    // Positions are 1-based, so the first byte past the end is size + 1. A file of 150 bytes
    // filled over 1..200000 starts at 151 and gets 199850 bytes.
    const std::size_t start = std::max(from, FileSize(file) + 1);
    if (start > to) return;
    file.write(start, Bytes(to - start + 1, fill));
}

// The loaded race's file in a data-file slot, or nothing when it is not open.
RandomAccessFile* OpenSlot(DataSlot slot) {
    RandomAccessFile& file = CurrentRecords().slots[slot];
    return file.isOpen() ? &file : nullptr;
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

using detail::FieldWriter;

// Field access for the record codecs; never-written bytes of these files
// read as blanks in texts.
detail::FieldReader Reader(std::span<const std::uint8_t> bytes) {
    return detail::FieldReader(bytes, detail::StoredZeros::AsBlanks);
}

// One field list serves both directions: with a FieldWriter the record is const and its members go
// into the bytes, with a FieldReader they are set from them. The offsets therefore cannot drift
// apart between packing and unpacking.
template <class IO, class Record>
void AutoBuildFields(const IO& io, Record& r) {
    io.i16(0, r.SellSuppliesFlag);
    io.i16(2, r.MinesGoal);
    io.i16(4, r.FactoriesGoal);
    io.i16(6, r.DefenseGoal);
}

// Pairs a member of ShipAutoRecord with the byte offset of its first waypoint, so that one loop
// can handle all the number columns.
struct ShipAutoColumn {
    ShipAutoRecord::Column ShipAutoRecord::*column;
    std::size_t offset;
};

// The file stores the record by column, not by waypoint: each column is six 16-bit numbers, 12
// bytes. The jump from 48 to 78 leaves room for the friendly codes, 6 times 3 bytes at 60..77.
// PopDelete ends at byte 101, which fills the 102 bytes of kShipAutoSize.
constexpr std::array<ShipAutoColumn, 7> kShipAutoColumns{{
    {&ShipAutoRecord::On, 0},
    {&ShipAutoRecord::X, 12},
    {&ShipAutoRecord::Y, 24},
    {&ShipAutoRecord::Mission, 36},
    {&ShipAutoRecord::MissionTarget, 48},
    {&ShipAutoRecord::Task, 78},
    {&ShipAutoRecord::PopDelete, 90},
}};
constexpr std::size_t kFriendlyCodeOffset = 60;

template <class IO, class Record>
void ShipAutoFields(const IO& io, Record& r) {
    for (const ShipAutoColumn& c : kShipAutoColumns) {
        // Y of waypoint 2, for example, lies at 24 + 2 * 2 = 28.
        for (int i = 0; i < kAutoWaypoints; ++i) io.i16(c.offset + 2 * i, (r.*c.column)[i]);
    }
    for (int i = 0; i < kAutoWaypoints; ++i) io.text(kFriendlyCodeOffset + 3 * i, 3, r.FriendlyCode[i]);
}

template <class IO, class Record>
void TaskFields(const IO& io, Record& r) {
    io.text(0, 30, r.Name);
    // Eight amounts of two bytes follow the 30-byte name, ending at 46, the size of a task. The
    // order of the TaskAmount enum is thus the file's order, and changing it would change the
    // meaning of saved files.
    for (std::size_t i = 0; i < kTaskAmountCount; ++i) io.i16(30 + 2 * i, r.Amounts[i]);
}

std::optional<std::size_t> TaskPosition(int n) {
    if (!InRange(n, kTaskCount)) return std::nullopt;
    // Task 1 starts at 3, task 2 at 49 and task 10 at 417.
    return static_cast<std::size_t>(n - 1) * kTaskSize + kTaskStart;
}

}  // namespace

// --- notes ---------------------------------------------------------------

std::optional<std::size_t> NotePosition(int kind, std::int32_t id) {
    // Planet 500 starts at 499 * 200 + 1 = 99801 and ends at 100000, directly before the note of
    // ship 1.
    if (kind == kNoteKindPlanet && InRange(id, kNotePlanetCount)) return static_cast<std::size_t>(id - 1) * kNoteSize + 1;
    if (kind == kNoteKindShip && InRange(id, 500)) return static_cast<std::size_t>(id - 1) * kNoteSize + 100001;
    if (kind == kNoteKindShip && InRange(id, kShipCount)) return static_cast<std::size_t>(id - 1) * kNoteSize + 202201;
    return std::nullopt;
}

std::string NotesFileName(int race) { return "NOTES" + std::to_string(race) + ".DAT"; }

bool OpenNotesFile(RandomAccessFile& file, const std::filesystem::path& gameFolder, int race) {
    if (!file.openWritableIfAllowed(RaceFile(gameFolder, "NOTES", race), true)) return false;
    // The outcome of the fill is not reported: true says that the file is open, not that its note
    // places were written.
    PrepareNotesFirstFill(file);
    return true;
}

void PrepareNotesFirstFill(RandomAccessFile& file) {
    // The limit lies below the end of the fill, so a file slightly short of 200000 stays as it is.
    // One of 189999 bytes gets the 10001 bytes from 190000 on; one of 195000 gets none.
    if (FileSize(file) < kFirstFillBelow) FillBeyondEnd(file, 1, kFirstFillEnd, ' ');
}

void PrepareNotesSecondFill(RandomAccessFile& file) {
    if (FileSize(file) < kSecondFillBelow) FillBeyondEnd(file, kSecondFillStart, kSecondFillEnd, ' ');
}

std::string ReadNote(const RandomAccessFile& file, int kind, std::int32_t id) {
    const auto pos = NotePosition(kind, id);
    if (!pos) return {};
    const Bytes b = file.read(*pos, kNoteSize);
    std::string note(b.begin(), b.end());
    std::replace(note.begin(), note.end(), '\0', ' ');  // a place never written holds no note
    return note;
}

bool WriteNote(RandomAccessFile& file, int kind, std::int32_t id, std::string_view text) {
    const auto pos = NotePosition(kind, id);
    if (!pos) return false;
    const std::string padded = PadText(text, kNoteSize);
    // The span points into padded, which has to live until the write is done.
    return file.write(*pos, std::span(reinterpret_cast<const std::uint8_t*>(padded.data()), padded.size()));
}

void ClearShipNote(RandomAccessFile& file, std::int32_t id) { WriteNote(file, kNoteKindShip, id, ""); }

std::int16_t HasNote(const RandomAccessFile& file, int kind, std::int32_t id) {
    if (!NotePosition(kind, id)) return 0;
    return IsBlank(ReadNote(file, kind, id)) ? 0 : 1;
}

std::string BuildNoteIndex(const RandomAccessFile& file) {
    // The planet notes lie back to back from the file's start: one read.
    const Bytes notes = file.read(*NotePosition(kNoteKindPlanet, 1), kNotePlanetCount * kNoteSize);
    // A byte is a blank or 0 when no bit but the blank's is set: the bits of
    // a note are gathered without a branch per byte, eight bytes at a time.
    static_assert(kNoteSize % sizeof(std::uint64_t) == 0);
    // Clearing the blank's bit turns both 0x20 and 0x00 into 0, while a letter such as 'A' (0x41)
    // leaves bits behind. The mask is the same for each byte, so byte order does not matter, and
    // memcpy reads the words whatever their alignment. A note of 200 bytes takes 25 rounds; the
    // assertion above keeps the last one from reading past its end.
    const auto blank = [](std::span<const std::uint8_t> note) {
        constexpr std::uint64_t kBlankBits = 0x2020202020202020;
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < note.size(); i += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, note.data() + i, sizeof word);
            bits |= word & ~kBlankBits;
        }
        return bits == 0;
    };
    std::string index(kNotePlanetCount, '.');
    // Character p stands for planet p + 1. The subspans rely on the read having delivered all
    // 100000 bytes.
    for (std::size_t p = 0; p < kNotePlanetCount; ++p)
        if (!blank(std::span(notes).subspan(p * kNoteSize, kNoteSize))) index[p] = 'X';
    return index;
}

// --- automation ----------------------------------------------------------

std::string AutoFileName(int race) { return "AUTO" + std::to_string(race) + ".DAT"; }

bool OpenAutoFile(RandomAccessFile& file, const std::filesystem::path& gameFolder, int race) {
    if (!file.openWritableIfAllowed(RaceFile(gameFolder, "AUTO", race), true)) return false;
    PrepareAutoFile(file);
    // A short file that could not be laid out holds left-overs, not settings.
    if (FileSize(file) < kAutoFileLaidOutFrom) file.close();
    return file.isOpen();
}

void PrepareAutoFile(RandomAccessFile& file) {
    // A file of 1000 bytes or more is taken to hold settings and is left untouched, even when it
    // is shorter than the full layout.
    if (FileSize(file) >= kAutoFileLaidOutFrom) return;
    Bytes layout(kShipAutoStart - 1, 0);  // every planet record 0
    // The ship part is built from a packed default record instead of zeros, because its friendly
    // codes default to three blanks each.
    const Bytes blank = PackShipAuto(ShipAutoRecord{});
    layout.reserve(kAutoFileSize);
    for (std::int32_t s = 1; s <= kShipCount; ++s) layout.insert(layout.end(), blank.begin(), blank.end());
    // Writes from the first byte, so whatever the short file held is replaced and not kept as in
    // the notes fill.
    file.write(1, layout);
}

std::optional<std::size_t> AutoBuildPosition(std::int32_t planetId) {
    if (!InRange(planetId, kNotePlanetCount)) return std::nullopt;
    return static_cast<std::size_t>(planetId - 1) * kAutoBuildSize + kAutoBuildStart;
}

std::optional<std::size_t> ShipAutoPosition(std::int32_t shipId) {
    if (!InRange(shipId, kShipCount)) return std::nullopt;
    return static_cast<std::size_t>(shipId - 1) * kShipAutoSize + kShipAutoStart;
}

Bytes PackAutoBuild(const AutoBuildRecord& record) {
    Bytes b(kAutoBuildSize, 0);
    AutoBuildFields(FieldWriter(b), record);
    return b;
}

AutoBuildRecord UnpackAutoBuild(std::span<const std::uint8_t> bytes) {
    AutoBuildRecord r;
    if (bytes.size() >= kAutoBuildSize) AutoBuildFields(Reader(bytes), r);  // a short span gives a blank record
    return r;
}

Bytes PackShipAuto(const ShipAutoRecord& record) {
    Bytes b(kShipAutoSize, 0);
    ShipAutoFields(FieldWriter(b), record);
    return b;
}

ShipAutoRecord UnpackShipAuto(std::span<const std::uint8_t> bytes) {
    ShipAutoRecord r;
    if (bytes.size() >= kShipAutoSize) ShipAutoFields(Reader(bytes), r);  // a short span gives a blank record
    return r;
}

AutoBuildRecord ReadAutoBuild(const RandomAccessFile& file, std::int32_t planetId) {
    const auto pos = AutoBuildPosition(planetId);
    return pos ? UnpackAutoBuild(file.read(*pos, kAutoBuildSize)) : AutoBuildRecord{};
}

bool WriteAutoBuildRecord(RandomAccessFile& file, std::int32_t planetId, const AutoBuildRecord& record) {
    const auto pos = AutoBuildPosition(planetId);
    return pos && file.write(*pos, PackAutoBuild(record));
}

ShipAutoRecord ReadShipAuto(const RandomAccessFile& file, std::int32_t shipId) {
    const auto pos = ShipAutoPosition(shipId);
    return pos ? UnpackShipAuto(file.read(*pos, kShipAutoSize)) : ShipAutoRecord{};
}

bool WriteShipAutoRecord(RandomAccessFile& file, std::int32_t shipId, const ShipAutoRecord& record) {
    const auto pos = ShipAutoPosition(shipId);
    return pos && file.write(*pos, PackShipAuto(record));
}

// --- tasks ---------------------------------------------------------------

std::string TaskFileName(int race) { return "TASK" + std::to_string(race) + ".DAT"; }

std::string TaskDisplayName(const TaskRecord& task, int n) {
    return IsBlank(task.Name) ? "Task " + std::to_string(n) : task.Name;
}

Bytes PackTask(const TaskRecord& record) {
    Bytes b(kTaskSize, 0);
    TaskFields(FieldWriter(b), record);
    return b;
}

TaskRecord UnpackTask(std::span<const std::uint8_t> bytes) {
    TaskRecord r;
    if (bytes.size() >= kTaskSize) TaskFields(Reader(bytes), r);  // a short span gives a blank record
    return r;
}

TaskRecord LoadTask(const std::filesystem::path& gameFolder, int race, int n) {
    const auto pos = TaskPosition(n);
    const auto path = RaceFile(gameFolder, "TASK", race);
    RandomAccessFile file;
    // The order matters: a task number out of range stops before any file is touched or created,
    // and opening for reading comes first, so that a library which can only be read still loads.
    // Only when that fails is the file opened with leave to create it.
    if (!pos || !(file.openForReading(path) || file.open(path, true))) return TaskRecord{};
    return UnpackTask(file.read(*pos, kTaskSize));
}

bool TaskNameNeverWritten(const std::filesystem::path& gameFolder, int race, int n) {
    const auto pos = TaskPosition(n);
    RandomAccessFile file;
    // A file that does not open counts as never written for a valid n; for n outside the range the
    // result is false.
    if (!pos || !file.openForReading(RaceFile(gameFolder, "TASK", race))) return pos.has_value();
    const Bytes name = file.read(*pos, 30);
    // An empty read also gives true, since all_of holds for an empty range. Only zero bytes count,
    // so a name stored as spaces is a written one.
    return std::all_of(name.begin(), name.end(), [](std::uint8_t b) { return b == 0; });
}

bool SaveTask(const std::filesystem::path& gameFolder, int race, int n, const TaskRecord& task) {
    const auto pos = TaskPosition(n);
    RandomAccessFile file;
    // The check has to come before the opening for writing: a library that stands there but cannot
    // be read must not be written over.
    if (!pos || !TaskFileProblem(gameFolder, race).empty()) return false;
    if (!file.open(RaceFile(gameFolder, "TASK", race), true)) return false;
    // Only this task's 46 bytes are written, positions 95..140 for task 3; the other tasks stay as
    // they are.
    return file.write(*pos, PackTask(task));
}

std::string TaskFileProblem(const std::filesystem::path& gameFolder, int race) {
    // Reads the library just to learn whether it can be read; the bytes are dropped and only the
    // problem text is kept.
    const FileRead read = ReadFileChecked(RaceFile(gameFolder, "TASK", race), kDataFileReadLimit);
    return read.problem();
}

// --- program-wide state --------------------------------------------------

NotesAutoState& CurrentNotesAuto() {
    static NotesAutoState state;
    return state;
}

void ClearShipNote(std::int32_t id) {
    if (auto* f = OpenSlot(DataSlot::Notes)) ClearShipNote(*f, id);
}

void HasNote(std::int16_t kind, std::int32_t id, std::int16_t& flag) {
    const auto* f = OpenSlot(DataSlot::Notes);
    // The flag is set even when no notes file is open, so a caller's old value does not survive
    // the call.
    flag = f ? HasNote(*f, kind, id) : 0;
}

void BuildNoteIndex() {
    // With no notes file open the previous index stays in place; it is not reset to dots.
    if (const auto* f = OpenSlot(DataSlot::Notes)) CurrentNotesAuto().PlanetNoteIndex = BuildNoteIndex(*f);
}

// Without the automation file every record reads blank, as in a file laid
// out new.
void ReadAutoBuild(std::int32_t planetId) {
    const auto* f = OpenSlot(DataSlot::Auto);
    CurrentNotesAuto().WorkAutoBuild = f ? ReadAutoBuild(*f, planetId) : AutoBuildRecord{};
}

void WriteAutoBuildRecord(std::int32_t planetId) {
    // The work record does not know which planet it came from. ReadAutoBuild(12) followed by
    // WriteAutoBuildRecord(13) copies the settings of planet 12 to planet 13, so the caller must
    // keep the ids matched.
    if (auto* f = OpenSlot(DataSlot::Auto)) WriteAutoBuildRecord(*f, planetId, CurrentNotesAuto().WorkAutoBuild);
}

void ReadShipAuto(std::int32_t shipId) {
    const auto* f = OpenSlot(DataSlot::Auto);
    CurrentNotesAuto().WorkShipAuto = f ? ReadShipAuto(*f, shipId) : ShipAutoRecord{};
}

void WriteShipAutoRecord(std::int32_t shipId) {
    if (auto* f = OpenSlot(DataSlot::Auto)) WriteShipAutoRecord(*f, shipId, CurrentNotesAuto().WorkShipAuto);
}

void LoadTask(int n) {
    const Session& s = CurrentSession();
    // Tasks have no data slot here: the file is found through the session's folder and race. On
    // failure the work task becomes a blank one, replacing what it held.
    CurrentNotesAuto().WorkTask = LoadTask(s.gameFolder, s.race, n);
}

void SaveTask(int n) {
    const Session& s = CurrentSession();
    // A library that could not be read was named when it was listed, and is left as it is.
    if (!TaskPosition(n) || !TaskFileProblem(s.gameFolder, s.race).empty()) return;
    // The two refusals were sorted out above without a word, so what is left to warn about is a
    // failure to open or write the file.
    if (!SaveTask(s.gameFolder, s.race, n, CurrentNotesAuto().WorkTask)) ShowWarning(CannotWriteText({TaskFileName(s.race)}));
}

}  // namespace vk
