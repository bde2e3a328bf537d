/*
 * Fills the hull, engine, beam, torpedo, true hull and race name tables and the planet coordinates
 * from fixed-layout files, and looks entries up in them. A file is sought in the game folder, then
 * in the program folder; its records are cut out by offset and passed through field lists that
 * serve decoding and encoding alike. The readers report through SpecLoad what they found, and
 * their callers turn damage into a warning. Entries count from 1, with a blank entry 0 for numbers
 * off the table. The select functions copy out of tables already in memory, so a load has to come
 * first.
 */
#include "store/spec_tables.h"

#include <algorithm>

#include "store/fatal.h"
#include "store/field_io.h"
#include "store/notify.h"
#include "store/record_access.h"
#include "store/session.h"
#include "store/settings.h"

namespace vk {
namespace {

// --- field lists: each record's layout is written down once ------------------
// Offsets are 0-based from the record's first byte.

using detail::DecodeFields;
using detail::EncodeFields;

// Io decides whether a field is read or written, so one list fixes both directions. A 30-byte name
// and fifteen two-byte numbers fill 60 bytes without a gap; moving one offset changes what is read
// and what is written.
template <class Io, class Hull>
void HullFields(const Io& io, Hull& h) {
    io.text(0, 30, h.Name);
    io.i16(30, h.PictureNumber);
    // Carried along so that a decoded record can be encoded again with these two bytes kept.
    io.i16(32, h.Reserved);
    io.i16(34, h.Tritanium);
    io.i16(36, h.Duranium);
    io.i16(38, h.Molybdenum);
    io.i16(40, h.FuelTank);
    io.i16(42, h.Crew);
    io.i16(44, h.EngineCount);
    io.i16(46, h.Mass);
    io.i16(48, h.TechLevel);
    io.i16(50, h.Cargo);
    io.i16(52, h.FighterBays);
    io.i16(54, h.TorpedoLaunchers);
    io.i16(56, h.BeamCount);
    io.i16(58, h.Cost);
}

template <class Io, class Engine>
void EngineFields(const Io& io, Engine& e) {
    io.text(0, 20, e.Name);
    io.i16(20, e.Cost);
    io.i16(22, e.Tritanium);
    io.i16(24, e.Duranium);
    io.i16(26, e.Molybdenum);
    io.i16(28, e.TechLevel);
    // One four-byte value per warp index: index 0 at offset 30, index 1 at 34, index 2 at 38. The
    // size of FuelUse thus sets how far the record reaches, and EngineSpec::kSize has to agree
    // with it.
    for (std::size_t warp = 0; warp < e.FuelUse.size(); ++warp) io.i32(30 + 4 * warp, e.FuelUse[warp]);
}

template <class Io, class Beam>
void BeamFields(const Io& io, Beam& b) {
    io.text(0, 20, b.Name);
    io.i16(20, b.Cost);
    io.i16(22, b.Tritanium);
    io.i16(24, b.Duranium);
    io.i16(26, b.Molybdenum);
    io.i16(28, b.Mass);
    io.i16(30, b.TechLevel);
    io.i16(32, b.KillPower);
    io.i16(34, b.DamagePower);
}

// The launcher's own cost at offset 22 puts the three metals two bytes further on than in the beam
// and engine records; the last field ends at byte 38.
template <class Io, class Torpedo>
void TorpedoFields(const Io& io, Torpedo& t) {
    io.text(0, 20, t.Name);
    io.i16(20, t.TorpedoCost);
    io.i16(22, t.LauncherCost);
    io.i16(24, t.Tritanium);
    io.i16(26, t.Duranium);
    io.i16(28, t.Molybdenum);
    io.i16(30, t.LauncherMass);
    io.i16(32, t.TechLevel);
    io.i16(34, t.KillPower);
    io.i16(36, t.DamagePower);
}

// Spec records are decoded from whole entries only: a short one gives nothing.
template <class Rec, class Fields>
std::optional<Rec> Decode(std::span<const std::uint8_t> record, Fields fields) {
    if (record.size() < Rec::kSize) return std::nullopt;
    return DecodeFields<Rec, Rec::kSize>(record, fields, "specification record");
}

template <class Rec, class Fields>
Bytes Encode(const Rec& rec, Fields fields) {
    // The buffer has the full record length from the start and is zeroed, so a byte that no field
    // covers is written as 0.
    Bytes out(Rec::kSize, 0);
    EncodeFields<Rec, Rec::kSize>(rec, out, fields, "specification record");
    return out;
}

// --- file helpers ---------------------------------------------------------------

// Bytes [offset, offset + length) of data, or an empty span when the data
// does not hold all of them.
std::span<const std::uint8_t> Slice(const Bytes& data, std::size_t offset, std::size_t length) {
    // Subtracting instead of adding offset and length avoids a wrap-around, and the first test
    // keeps the subtraction from going below zero. With 100 bytes, offset 60 and length 60, 40 are
    // left, so the result is empty rather than a partial record.
    if (offset > data.size() || data.size() - offset < length) return {};
    return std::span<const std::uint8_t>(data).subspan(offset, length);
}

std::string ShortFileText(std::string_view name, std::size_t size, std::size_t needed) {
    return "The file " + std::string(name) + " is damaged: it holds " + std::to_string(size) +
           " bytes where " + std::to_string(needed) + " are needed. The missing entries are left empty.";
}

// Reads a located file whole; `load` tells what was found.
std::optional<Bytes> ReadSpecFile(const SpecFolders& folders, std::string_view name, SpecLoad& load) {
    const SpecFileLocation where = LocateSpecFile(folders, name);
    // An absent file is not damage: load stays as the caller passed it and no warning follows. A
    // file that stands there but cannot be read also gives nothing, but with found and damage set.
    if (!where.exists) return std::nullopt;
    load.found = true;
    load.fromGameFolder = where.inGameFolder;
    auto data = ReadWholeFile(where.path);
    if (!data) load.damage = "The file " + std::string(name) + " cannot be read.";
    return data;
}

void NoteShortFile(SpecLoad& load, std::string_view name, std::size_t size, std::size_t needed) {
    // The first damage noted is kept, so a bad hull number reported earlier is not replaced by the
    // length message. A file longer than needed is accepted without a note.
    if (size < needed && load.damage.empty()) load.damage = ShortFileText(name, size, needed);
}

// Fills entries 1..N-1 from consecutive records of a specification file;
// every entry the file does not hold whole stays empty.
template <class Rec, std::size_t N, class Fields>
SpecLoad ReadRecordTable(std::array<Rec, N>& table, const SpecFolders& folders, std::string_view name,
                         Fields fields) {
    SpecLoad load;
    const auto data = ReadSpecFile(folders, name, load);
    if (!data) {
        // Emptied here too, so entries of an earlier load do not outlive a missing or unreadable
        // file.
        table.fill(Rec{});
        return load;
    }
    // Each entry read in its place (its texts keep their storage from load
    // to load); entries the file does not hold whole are emptied.
    table[0] = Rec{};
    for (std::size_t n = 1; n < N; ++n) {
        // The file has no record for entry 0: entry 1 starts at byte 0, entry 2 at kSize, entry 3
        // at twice kSize. In a file cut inside a record, Slice gives an empty span for that record
        // and those after it, which the size test below turns into blank entries.
        const auto record = Slice(*data, (n - 1) * Rec::kSize, Rec::kSize);
        if (record.size() < Rec::kSize)
            table[n] = Rec{};
        else
            detail::DecodeFieldsInto<Rec, Rec::kSize>(record, table[n], fields, "specification record");
    }
    NoteShortFile(load, name, data->size(), (N - 1) * Rec::kSize);
    return load;
}

// Values a hull table takes when the file came from the program folder.
void ApplyHullOverrides(std::array<HullSpec, kHullCount + 1>& hulls) {
    // Padded to 30 characters, the width of the name field in the file.
    hulls[88].Name = PadText("GUARDIAN CLASS DESTROYER  ", 30);
    hulls[65].Name = PadText("TOPAZ CLASS GUNBOAT  ", 30);
    hulls[104].PictureNumber = 152;
    hulls[105].PictureNumber = 153;
}

void WarnIfDamaged(const SpecLoad& load) {
    if (!load.damage.empty()) ShowWarning(load.damage);
}

template <class Table>
const typename Table::value_type& EntryOrEmpty(const Table& table, int n) {
    // A negative number or one past the end gives entry 0, which the readers keep blank, so
    // callers need no range check of their own. The reference points into the table: a later load
    // changes what it shows.
    return (n >= 0 && static_cast<std::size_t>(n) < table.size()) ? table[n] : table[0];
}

// The head of each specification file that the integrity test adds up.
struct SpecHead {
    std::string_view name;
    std::size_t length;
};
// The expected sum belongs to exactly these lengths: changing one calls for another expected sum,
// while the order of the entries does not matter to an addition. The hull head is 105 records of
// 60 bytes, the beam head 10 records of 36.
constexpr std::array<SpecHead, 4> kSpecHeads{{
    {kEngineSpecFile, 598},
    {kBeamSpecFile, 360},
    {kHullSpecFile, 6300},
    {kTorpedoSpecFile, 470},
}};

}  // namespace

// --- records ------------------------------------------------------------------

std::optional<HullSpec> DecodeHullSpec(std::span<const std::uint8_t> record) {
    // The lambda turns the arguments round: the codec passes the record first, the field lists
    // take io first.
    return Decode<HullSpec>(record, [](auto& r, const auto& io) { HullFields(io, r); });
}
std::optional<EngineSpec> DecodeEngineSpec(std::span<const std::uint8_t> record) {
    return Decode<EngineSpec>(record, [](auto& r, const auto& io) { EngineFields(io, r); });
}
std::optional<BeamSpec> DecodeBeamSpec(std::span<const std::uint8_t> record) {
    return Decode<BeamSpec>(record, [](auto& r, const auto& io) { BeamFields(io, r); });
}
std::optional<TorpedoSpec> DecodeTorpedoSpec(std::span<const std::uint8_t> record) {
    return Decode<TorpedoSpec>(record, [](auto& r, const auto& io) { TorpedoFields(io, r); });
}
Bytes EncodeHullSpec(const HullSpec& spec) {
    return Encode(spec, [](auto& r, const auto& io) { HullFields(io, r); });
}
Bytes EncodeEngineSpec(const EngineSpec& spec) {
    return Encode(spec, [](auto& r, const auto& io) { EngineFields(io, r); });
}
Bytes EncodeBeamSpec(const BeamSpec& spec) {
    return Encode(spec, [](auto& r, const auto& io) { BeamFields(io, r); });
}
Bytes EncodeTorpedoSpec(const TorpedoSpec& spec) {
    return Encode(spec, [](auto& r, const auto& io) { TorpedoFields(io, r); });
}

// --- tables -------------------------------------------------------------------

SpecTables& CurrentSpecTables() {
    static SpecTables tables;
    return tables;
}

const HullSpec& HullSpecOf(const SpecTables& tables, int hull) { return EntryOrEmpty(tables.HullSpecTable, hull); }
const EngineSpec& EngineSpecOf(const SpecTables& tables, int engine) {
    return EntryOrEmpty(tables.EngineSpecTable, engine);
}
const BeamSpec& BeamSpecOf(const SpecTables& tables, int beam) { return EntryOrEmpty(tables.BeamSpecTable, beam); }
const TorpedoSpec& TorpedoSpecOf(const SpecTables& tables, int torpedo) {
    return EntryOrEmpty(tables.TorpedoSpecTable, torpedo);
}
int TrueHullOf(const SpecTables& tables, int slot) { return EntryOrEmpty(tables.TrueHullTable, slot); }

// --- folders ------------------------------------------------------------------

SpecFolders SessionSpecFolders() {
    // Read afresh on each call, so a change of the session's folders takes effect with the next
    // load.
    const Session& session = CurrentSession();
    return {session.gameFolder, session.programFolder};
}

SpecFileLocation LocateSpecFile(const SpecFolders& folders, std::string_view name) {
    // The choice is made file by file: a game folder holding just its own hull file gets its hulls
    // from there and its beams from the program folder. An empty folder path is skipped, not
    // searched.
    if (!folders.gameFolder.empty() && FileExistsNoCase(folders.gameFolder, name)) {
        return {ResolveFile(folders.gameFolder, name), true, true};
    }
    if (!folders.programFolder.empty() && FileExistsNoCase(folders.programFolder, name)) {
        return {ResolveFile(folders.programFolder, name), true, false};
    }
    return {};
}

// --- loading ------------------------------------------------------------------

SpecLoad ReadHullTable(SpecTables& tables, const SpecFolders& folders) {
    SpecLoad load = ReadRecordTable(tables.HullSpecTable, folders, kHullSpecFile,
                                    [](auto& r, const auto& io) { HullFields(io, r); });
    // A hull file from the game folder is taken as it stands; the replaced names and pictures go
    // with the program folder's file.
    if (load.found && !load.fromGameFolder) ApplyHullOverrides(tables.HullSpecTable);
    return load;
}

SpecLoad ReadEngineTable(SpecTables& tables, const SpecFolders& folders) {
    return ReadRecordTable(tables.EngineSpecTable, folders, kEngineSpecFile,
                           [](auto& r, const auto& io) { EngineFields(io, r); });
}

SpecLoad ReadBeamTable(SpecTables& tables, const SpecFolders& folders) {
    return ReadRecordTable(tables.BeamSpecTable, folders, kBeamSpecFile,
                           [](auto& r, const auto& io) { BeamFields(io, r); });
}

SpecLoad ReadTorpedoTable(SpecTables& tables, const SpecFolders& folders) {
    return ReadRecordTable(tables.TorpedoSpecTable, folders, kTorpedoSpecFile,
                           [](auto& r, const auto& io) { TorpedoFields(io, r); });
}

SpecLoad ReadTrueHullTable(SpecTables& tables, const SpecFolders& folders, int race) {
    auto& row = tables.TrueHullTable;
    // Cleared before the first return, so after a bad race number, a missing file or a short one
    // the unread slots hold 0 and not the hulls of the race loaded before.
    row.fill(0);
    SpecLoad load;
    if (race < 1 || race > kRaceCount) return load;
    const auto data = ReadSpecFile(folders, kTrueHullFile, load);
    if (!data) return load;
    // The file holds one row per race, two bytes per slot. Race 3 starts after two full rows, and
    // its slot 5 lies 8 bytes into its row.
    const std::size_t rowStart = static_cast<std::size_t>(race - 1) * kTrueHullSlots * 2;
    for (int slot = 1; slot <= kTrueHullSlots; ++slot) {
        const auto field = Slice(*data, rowStart + static_cast<std::size_t>(slot - 1) * 2, 2);
        if (field.empty()) continue;
        // GetInt16 counts positions from 1, whereas Slice takes offsets from 0.
        const std::int16_t hull = GetInt16(field, 1);
        // 0 passes as an empty slot. A number outside the range has no entry in the hull table, so
        // it is kept out of the row; the first one is reported, and the loop goes on to load the
        // remaining slots.
        if (hull < 0 || hull > kHullCount) {
            if (load.damage.empty()) {
                load.damage = "The file " + std::string(kTrueHullFile) + " is damaged: hull number " +
                              std::to_string(hull) + " in slot " + std::to_string(slot) + " of race " +
                              std::to_string(race) + ". That slot is left empty.";
            }
            continue;
        }
        row[slot] = hull;
    }
    // Measured against the rows of all races, so a file cut off behind this race's row is still
    // reported, although the row itself was read whole.
    NoteShortFile(load, kTrueHullFile, data->size(), static_cast<std::size_t>(kRaceCount) * kTrueHullSlots * 2);
    return load;
}

SpecLoad ReadRaceNameTable(SpecTables& tables, const SpecFolders& folders) {
    struct Column {
        // A reference into the tables, so filling a column writes the race names in place.
        std::array<std::string, kRaceCount + 1>& names;
        std::size_t start;  // 0-based
        std::size_t width;
    };
    RaceNameTable& t = tables.RaceNames;
    // The file stores column after column, not race after race: 11 full names of 30 bytes end at
    // 330, 11 short names of 20 end at 550, and the adjectives of 12 follow. The short name of
    // race 3 starts at 330 + 2 * 20 = 370.
    const std::array<Column, 3> columns{{{t.FullNames, 0, 30}, {t.ShortNames, 330, 20}, {t.Adjectives, 550, 12}}};
    // Blanks of the full field width stand for a name the file does not hold.
    for (const Column& c : columns) c.names.fill(std::string(c.width, ' '));
    SpecLoad load;
    const auto data = ReadSpecFile(folders, kRaceNameFile, load);
    if (!data) return load;
    for (const Column& c : columns) {
        for (int race = 1; race <= kRaceCount; ++race) {
            const auto field = Slice(*data, c.start + static_cast<std::size_t>(race - 1) * c.width, c.width);
            if (!field.empty()) c.names[race] = GetText(field, 1, c.width);
        }
    }
    NoteShortFile(load, kRaceNameFile, data->size(), RaceNameTable::kFileSize);
    return load;
}

SpecLoad ReadPlanetCoordinates(PlanetTable& planets, const SpecFolders& folders) {
    constexpr std::size_t kRecord = 6;
    // Just the coordinates are reset; the other fields of each planet keep their values.
    for (int n = 1; n <= kPlanetCount; ++n) planets[n].X = planets[n].Y = 0;
    SpecLoad load;
    const auto data = ReadSpecFile(folders, kPlanetXYFile, load);
    if (!data) return load;
    for (int n = 1; n <= kPlanetCount; ++n) {
        // Planet 3 starts at byte 12, with X in bytes 12 and 13 and Y in 14 and 15. The last two
        // bytes of each record are not read.
        const auto record = Slice(*data, static_cast<std::size_t>(n - 1) * kRecord, kRecord);
        if (record.empty()) continue;
        planets[n].X = GetInt16(record, 1);
        planets[n].Y = GetInt16(record, 3);
    }
    NoteShortFile(load, kPlanetXYFile, data->size(), kPlanetCount * kRecord);
    return load;
}

// Copies the entry into the work record, which therefore keeps its values when the table is loaded
// again, until the next selection. A number out of range leaves both the work record and
// CurrentHullId as they were.
void SelectHullSpec(SpecTables& tables, std::int16_t id) {
    if (id < 1 || id > kHullCount) return;
    tables.WorkHullSpec = tables.HullSpecTable[id];
    tables.CurrentHullId = id;
}

void SelectEngineSpec(SpecTables& tables, std::int16_t id) {
    // Unlike the other select functions this one accepts 0, which copies the blank entry and so
    // clears the work engine.
    if (id < 0 || id > kEngineCount) return;
    tables.WorkEngineSpec = tables.EngineSpecTable[id];
}

void SelectBeamSpec(SpecTables& tables, std::int16_t id) {
    if (id < 1 || id > kBeamCount) return;
    tables.WorkBeamSpec = tables.BeamSpecTable[id];
}

void SelectTorpedoSpec(SpecTables& tables, std::int16_t id) {
    if (id < 1 || id > kTorpedoCount) return;
    tables.WorkTorpedoSpec = tables.TorpedoSpecTable[id];
}

// Two jobs in one call: with selectOnly set, entry id is copied from the table in memory; with 0,
// the whole file is read again and nothing is selected. A number above kHullCount still allows the
// reading, while SelectHullSpec ignores it.
void LoadHullSpecs(std::int16_t id, std::int16_t selectOnly) {
    if (id < 1) return;
    if (selectOnly != 0) SelectHullSpec(CurrentSpecTables(), id);
    else WarnIfDamaged(ReadHullTable(CurrentSpecTables(), SessionSpecFolders()));
}

void LoadEngineSpecs(std::int16_t id, std::int16_t selectOnly) {
    // A number out of range plays the sound but does not end the call: the file is still read when
    // selectOnly is 0, and otherwise SelectEngineSpec decides, taking 0 and ignoring the rest.
    if (id < 1 || id > kEngineCount) PlaySoundEffect(1);
    if (selectOnly != 0) SelectEngineSpec(CurrentSpecTables(), id);
    else WarnIfDamaged(ReadEngineTable(CurrentSpecTables(), SessionSpecFolders()));
}

void LoadBeamSpecs(std::int16_t id, std::int16_t selectOnly) {
    // The range check covers both jobs, so a number out of range also keeps the file from being
    // read.
    if (id < 1 || id > kBeamCount) return;
    if (selectOnly != 0) SelectBeamSpec(CurrentSpecTables(), id);
    else WarnIfDamaged(ReadBeamTable(CurrentSpecTables(), SessionSpecFolders()));
}

void LoadTorpSpecs(std::int16_t id, std::int16_t selectOnly) {
    if (id < 1 || id > kTorpedoCount) return;
    if (selectOnly != 0) SelectTorpedoSpec(CurrentSpecTables(), id);
    else WarnIfDamaged(ReadTorpedoTable(CurrentSpecTables(), SessionSpecFolders()));
}

void LoadTrueHulls(int race) {
    // A race out of range empties the row without a warning, since the reader then returns before
    // it looks for the file.
    WarnIfDamaged(ReadTrueHullTable(CurrentSpecTables(), SessionSpecFolders(), race));
}

void LoadPlanetCoordinates() {
    WarnIfDamaged(ReadPlanetCoordinates(CurrentRaceTables().planets, SessionSpecFolders()));
}

// Each file is read and reported on its own, so one damaged file does not keep the others from
// loading, and several warnings may follow one another. True hulls, race names and planet
// coordinates have loaders of their own.
void LoadAllSpecTables(SpecTables& tables, const SpecFolders& folders) {
    WarnIfDamaged(ReadTorpedoTable(tables, folders));
    WarnIfDamaged(ReadBeamTable(tables, folders));
    WarnIfDamaged(ReadHullTable(tables, folders));
    WarnIfDamaged(ReadEngineTable(tables, folders));
}

// --- names ----------------------------------------------------------------------

std::string RaceName(const SpecTables& tables, int race, int kind) {
    // Tested before the race, so kind 0 gives an empty text even for a race out of range. Any
    // other kind, known or not, gives "Unknown" for such a race.
    if (kind == 0) return {};
    if (race < 1 || race > kRaceCount) return "Unknown";
    const RaceNameTable& t = tables.RaceNames;
    switch (kind) {
        case 1: return Trim(t.FullNames[race]);
        case 2: return Trim(t.ShortNames[race]);
        case 3: return Trim(t.Adjectives[race]);
        default: return {};
    }
}

std::string RaceName(std::int16_t race, std::int16_t kind) {
    // Kind 0 is a request to read the race name file again, not to fetch a name; the race number
    // plays no part in it.
    if (kind == 0) {
        WarnIfDamaged(ReadRaceNameTable(CurrentSpecTables(), SessionSpecFolders()));
        return {};
    }
    return RaceName(CurrentSpecTables(), race, kind);
}

RandomAccessFile OpenPlanetNameFile(const SpecFolders& folders) {
    RandomAccessFile file;
    const SpecFileLocation where = LocateSpecFile(folders, kPlanetNameFile);
    // Without the file the object is returned unopened, which GetPlanetName answers with an empty
    // name.
    if (where.exists) file.openForReading(where.path);
    return file;
}

std::string GetPlanetName(const RandomAccessFile& planetNames, int id) {
    constexpr std::size_t kNameLength = 20;
    if (id < 1 || id > kPlanetCount || !planetNames.isOpen()) return {};
    // File positions count from 1 here: the name of planet 3 starts at (3 - 1) * 20 + 1 = 41.
    const Bytes name = planetNames.read(static_cast<std::size_t>(id - 1) * kNameLength + 1, kNameLength);
    return TrimRight(GetText(name, 1, kNameLength));
}

std::string GetPlanetName(int id) {
    // Relies on the PlanetNames slot having been opened beforehand; until then the name is empty.
    return GetPlanetName(CurrentRecords().slots[DataSlot::PlanetNames], id);
}

// --- start-up ---------------------------------------------------------------------

std::uint32_t SpecFileCheckSum(const std::filesystem::path& folder) {
    std::uint32_t sum = 0;
    for (const SpecHead& head : kSpecHeads) {
        // Starting from blanks gives each head its full length: a short file counts as if padded
        // with blanks, and an absent or unreadable one as all blanks. Bytes behind the head do not
        // count. The heads come to 7728 bytes, at most 1,970,640 in sum, so 32 bits are ample.
        Bytes text(head.length, ' ');
        if (FileExistsNoCase(folder, head.name)) {
            if (const auto data = ReadWholeFile(ResolveFile(folder, head.name))) {
                std::copy_n(data->begin(), std::min(data->size(), text.size()), text.begin());
            }
        }
        sum += ByteSum(text);
    }
    return sum;
}

std::int64_t ExpectedSpecFileSum() {
    // The player's settings can replace the built-in sum, so they have to be loaded before this is
    // called; a missing value or one that is no number gives the built-in sum.
    return ProgramSettings().number(kSpecFileSumKey, kBuiltInSpecFileSum);
}

void RunStartUpChecks(SpecTables& tables, const SpecFolders& folders, std::int64_t expectedSum) {
    // Sums the program folder's files and ignores any in the game folder, before a table is
    // filled. Widening to 64 bits lets a negative or very large expected value compare as a plain
    // mismatch instead of being cut down to 32 bits.
    if (static_cast<std::int64_t>(SpecFileCheckSum(folders.programFolder)) != expectedSum) {
        RaiseFatal(kTamperedText);
    }
    // The start-up tables always come from the program folder: taking it as
    // the game folder too keeps the hull overrides off.
    LoadAllSpecTables(tables, SpecFolders{folders.programFolder, folders.programFolder});
    // Race names use the folders as given, so here a file in the game folder does win.
    WarnIfDamaged(ReadRaceNameTable(tables, folders));
}

void StartUpChecks() {
    // The session's folders and the program settings must be in place by now, as both are read at
    // this call.
    RunStartUpChecks(CurrentSpecTables(), SessionSpecFolders(), ExpectedSpecFileSum());
}

}  // namespace vk
