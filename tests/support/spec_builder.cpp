/*
 * Fills the tables of a specification file set with values computed from each entry's number, and
 * turns them into the bytes of the files. The tables are the single source: the image methods
 * encode them on demand, the write methods put those images in a folder, and asTables hands the
 * same data over as a loader would hold it, so a test can compare the two. Tables count from 1 and
 * leave entry 0 unused, and byte positions count from 1 as well. The patch functions work on files
 * already written and leave the tables as they were.
 */
#include "support/spec_builder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace vk::test {
namespace {

// The largest value passed here is 3150, the cargo of hull 105, so the narrowing loses nothing.
std::int16_t SpecI16(int v) { return static_cast<std::int16_t>(v); }

// Each field follows its own formula in n, so a reader that swaps two fields or two records gives
// values that differ from the table.
HullSpec StandardHull(int n) {
    HullSpec h;
    h.Name = PadText("HULL " + std::to_string(n) + " CLASS", 30);
    h.PictureNumber = SpecI16(n);
    h.Reserved = SpecI16(n % 7);
    h.Tritanium = SpecI16(10 + n);
    h.Duranium = SpecI16(20 + n);
    h.Molybdenum = SpecI16(5 + n);
    h.FuelTank = SpecI16(50 + 10 * n);
    h.Crew = SpecI16(10 * n);
    h.EngineCount = SpecI16(1 + n % 4);
    h.Mass = SpecI16(20 * n);
    h.TechLevel = SpecI16(1 + n % 10);
    h.Cargo = SpecI16(30 * n);
    // The remainder by 3 decides the armament, so no hull has both bays and launchers, and those
    // with remainder 2 have neither. Hull 9 gets 9 bays and hull 13 gets 3 launchers, but hull 12
    // gets 0 bays because 12 % 12 is 0.
    h.FighterBays = SpecI16(n % 3 == 0 ? n % 12 : 0);
    h.TorpedoLaunchers = SpecI16(n % 3 == 1 ? n % 10 : 0);
    h.BeamCount = SpecI16(1 + n % 10);
    h.Cost = SpecI16(15 * n);
    return h;
}

EngineSpec StandardEngine(int n) {
    EngineSpec e;
    e.Name = PadText("ENGINE " + std::to_string(n), 20);
    e.Cost = SpecI16(5 * n);
    e.Tritanium = SpecI16(n);
    e.Duranium = SpecI16(2 * n);
    e.Molybdenum = SpecI16(3 * n);
    e.TechLevel = SpecI16(n);
    // Fuel use grows with the square of the warp and jumps by 70000 above the engine's own number.
    // Engine 3 at warp 4 gives 100 * 16 * 7 + 70000 = 81200, which needs more than 16 bits, so
    // this value is not narrowed like the others.
    for (int warp = 1; warp <= 9; ++warp) e.FuelUse[warp - 1] = 100 * warp * warp * (10 - n) + 70000 * (warp > n);
    return e;
}

BeamSpec StandardBeam(int n) {
    BeamSpec b;
    b.Name = PadText("BEAM " + std::to_string(n), 20);
    b.Cost = SpecI16(3 * n);
    b.Tritanium = SpecI16(n);
    b.Duranium = SpecI16(n + 1);
    b.Molybdenum = SpecI16(n + 2);
    b.Mass = SpecI16(n);
    b.TechLevel = SpecI16(n);
    b.KillPower = SpecI16(3 * n);
    b.DamagePower = SpecI16(4 * n);
    return b;
}

TorpedoSpec StandardTorpedo(int n) {
    TorpedoSpec t;
    t.Name = PadText("TORPEDO " + std::to_string(n), 20);
    t.TorpedoCost = SpecI16(n);
    t.LauncherCost = SpecI16(2 * n);
    t.Tritanium = SpecI16(n);
    t.Duranium = SpecI16(n + 1);
    t.Molybdenum = SpecI16(n + 2);
    t.LauncherMass = SpecI16(n);
    t.TechLevel = SpecI16(n);
    t.KillPower = SpecI16(4 * n);
    t.DamagePower = SpecI16(5 * n);
    return t;
}

// Joins the encoded records without gaps, starting from entry 1 so that the first record in the
// file is number 1, and then adds the tail unchanged. N includes the unused entry: an array of 10
// gives 9 records.
template <class Rec, std::size_t N, class Encoder>
Bytes RecordFile(const std::array<Rec, N>& table, Encoder encode, const Bytes& tail) {
    Bytes out;
    for (std::size_t n = 1; n < N; ++n) {
        const Bytes rec = encode(table[n]);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

}  // namespace

// The engine and torpedo tails stay empty here; a test that needs bytes after the records sets
// them itself.
SpecFileSet SpecFileSet::Standard() {
    SpecFileSet s;
    for (int n = 1; n <= kHullCount; ++n) s.hulls[n] = StandardHull(n);
    for (int n = 1; n <= kEngineCount; ++n) s.engines[n] = StandardEngine(n);
    for (int n = 1; n <= kBeamCount; ++n) s.beams[n] = StandardBeam(n);
    for (int n = 1; n <= kTorpedoCount; ++n) s.torpedoes[n] = StandardTorpedo(n);
    for (int race = 1; race <= kRaceCount; ++race) {
        // Only 16 of the 20 slots are filled, and the rest stay 0. The remainder plus 1 keeps each
        // number within 1 to kHullCount: race 11, slot 16 gives 125 % 105 + 1 = 21. Steps of 3
        // over 16 slots stay below 105, so no race lists a hull twice.
        for (int slot = 1; slot <= 16; ++slot) s.trueHulls[race][slot] = SpecI16((race * 7 + slot * 3) % kHullCount + 1);
    }
    for (int n = 1; n <= kPlanetCount; ++n) {
        // Both coordinates fall within 1000 to 2999. Planet 500 lands at 1500, 2500, since 18500 %
        // 2000 is 500 and 45500 % 2000 is 1500.
        s.planetXY[n] = {SpecI16(1000 + (n * 37) % 2000), SpecI16(1000 + (n * 91) % 2000)};
        s.planetThird[n] = SpecI16(3 * n + 1);
        s.planetNames[n] = "Planet " + std::to_string(n);
    }
    for (int race = 1; race <= kRaceCount; ++race) {
        s.raceFull[race] = "The Empire of Race " + std::to_string(race);
        s.raceShort[race] = "Race " + std::to_string(race);
        s.raceAdjective[race] = "Racial " + std::to_string(race);
    }
    return s;
}

Bytes SpecFileSet::hullFile() const { return RecordFile(hulls, EncodeHullSpec, {}); }
Bytes SpecFileSet::engineFile() const { return RecordFile(engines, EncodeEngineSpec, engineTail); }
Bytes SpecFileSet::beamFile() const { return RecordFile(beams, EncodeBeamSpec, {}); }
Bytes SpecFileSet::torpedoFile() const { return RecordFile(torpedoes, EncodeTorpedoSpec, torpedoTail); }

// One row per race, each slot a 16-bit number. The 40 is the length of a row of 20 slots and has
// to change together with kTrueHullSlots. Race 2, slot 3 goes to 40 + 4 + 1 = 45.
Bytes SpecFileSet::trueHullFile() const {
    Bytes out(static_cast<std::size_t>(kRaceCount) * kTrueHullSlots * 2, 0);
    for (int race = 1; race <= kRaceCount; ++race) {
        for (int slot = 1; slot <= kTrueHullSlots; ++slot) {
            PutInt16(out, static_cast<std::size_t>(race - 1) * 40 + static_cast<std::size_t>(slot - 1) * 2 + 1,
                     trueHulls[race][slot]);
        }
    }
    return out;
}

Bytes SpecFileSet::planetXYFile() const {
    Bytes out(static_cast<std::size_t>(kPlanetCount) * 6, 0);
    for (int n = 1; n <= kPlanetCount; ++n) {
        // The first byte of the six-byte record n, counted from 1: planet 1 starts at 1 and planet
        // 2 at 7.
        const std::size_t pos = static_cast<std::size_t>(n) * 6 - 5;
        PutInt16(out, pos, planetXY[n].X);
        PutInt16(out, pos + 2, planetXY[n].Y);
        PutInt16(out, pos + 4, planetThird[n]);
    }
    return out;
}

// Names lie in fields of 20 bytes with no count or separator, so planet 2 starts at byte 21
// whatever the length of the first name.
Bytes SpecFileSet::planetNameFile() const {
    Bytes out(static_cast<std::size_t>(kPlanetCount) * 20, ' ');
    for (int n = 1; n <= kPlanetCount; ++n) PutText(out, static_cast<std::size_t>(n - 1) * 20 + 1, 20, planetNames[n]);
    return out;
}

// Three blocks follow one another, one for each kind of name, rather than one record per race.
// Eleven full names of 30 bytes end at 330, so the short names start at 331; eleven of 20 end at
// 550, so the adjectives start at 551 and end at 682.
Bytes SpecFileSet::raceNameFile() const {
    Bytes out(RaceNameTable::kFileSize, ' ');
    for (int race = 1; race <= kRaceCount; ++race) {
        const auto r = static_cast<std::size_t>(race - 1);
        PutText(out, r * 30 + 1, 30, raceFull[race]);
        PutText(out, r * 20 + 331, 20, raceShort[race]);
        PutText(out, r * 12 + 551, 12, raceAdjective[race]);
    }
    return out;
}

// The folder is made first because WriteFile does not create one.
void SpecFileSet::writeSpecFiles(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    WriteFile(folder / std::string(kHullSpecFile), hullFile());
    WriteFile(folder / std::string(kEngineSpecFile), engineFile());
    WriteFile(folder / std::string(kBeamSpecFile), beamFile());
    WriteFile(folder / std::string(kTorpedoSpecFile), torpedoFile());
}

// Relies on writeSpecFiles running first, as that call creates the folder for the other four
// files.
void SpecFileSet::writeAll(const std::filesystem::path& folder) const {
    writeSpecFiles(folder);
    WriteFile(folder / std::string(kTrueHullFile), trueHullFile());
    WriteFile(folder / std::string(kPlanetXYFile), planetXYFile());
    WriteFile(folder / std::string(kPlanetNameFile), planetNameFile());
    WriteFile(folder / std::string(kRaceNameFile), raceNameFile());
}

SpecTables SpecFileSet::asTables() const {
    SpecTables t;
    t.HullSpecTable = hulls;
    t.EngineSpecTable = engines;
    t.BeamSpecTable = beams;
    t.TorpedoSpecTable = torpedoes;
    for (int race = 1; race <= kRaceCount; ++race) {
        // The set holds race names unpadded, while the fields in the file have fixed widths, so
        // they are padded here to the widths that raceNameFile uses.
        t.RaceNames.FullNames[race] = PadText(raceFull[race], 30);
        t.RaceNames.ShortNames[race] = PadText(raceShort[race], 20);
        t.RaceNames.Adjectives[race] = PadText(raceAdjective[race], 12);
    }
    return t;
}

// A size beyond the present end lengthens the file with zeros instead, and a missing file makes
// resize_file throw.
void TruncateFile(const std::filesystem::path& file, std::size_t size) {
    std::filesystem::resize_file(file, size);
}

// Rewrites the whole file with the bytes replaced. A patch that reaches past the end first extends
// the data with zeros: two bytes at position 5 need a length of 6. The position must be at least
// 1, since pos - 1 is unsigned and would wrap at 0.
void PatchFile(const std::filesystem::path& file, std::size_t pos, std::span<const std::uint8_t> bytes) {
    Bytes data = ReadFile(file);
    if (data.size() < pos - 1 + bytes.size()) data.resize(pos - 1 + bytes.size(), 0);
    std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    WriteFile(file, data);
}

// Encodes the value in a two-byte buffer first, so it gets the same byte order as the numbers in
// the images.
void PatchInt16(const std::filesystem::path& file, std::size_t pos, std::int16_t value) {
    Bytes two(2, 0);
    PutInt16(two, 1, value);
    PatchFile(file, pos, two);
}

}  // namespace vk::test
