// The race's files and the working records as bytes, for tests that check
// what a window left behind: every file of a folder read whole (and put back
// as it was), the working records of the current selection, and the orders
// in force (the files as they stand once the working records are written),
// with a readable account of where two sets of files differ.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "store/bytes.h"
#include "store/gen_record.h"
#include "store/notes_auto.h"
#include "store/race_tables.h"
#include "store/record_access.h"
#include "store/record_file.h"
#include "store/records.h"
#include "store/session.h"
#include "support/temp_dir.h"

namespace vk::test {

// Every file below a folder, by its path relative to the folder ("/" between
// the parts), with its bytes.
using FolderFiles = std::map<std::string, Bytes>;

// Puts the folder back as `files` has it: a file it does not hold is
// removed, one that differs or is missing is written again; the subfolders
// named in `skipped` are left alone. Files are written in place, so that a
// file a test still holds open sees them.
inline void RestoreFolderFiles(const std::filesystem::path& folder, const FolderFiles& files,
                               const std::vector<std::string>& skipped = {}) {
    for (const std::string& name : FolderFileNames(folder, skipped)) {
        if (!files.count(name)) std::filesystem::remove(folder / name);
    }
    for (const auto& [name, bytes] : files) {
        if (FileHolds(folder / name, bytes)) continue;
        std::filesystem::create_directories((folder / name).parent_path());
        WriteFile(folder / name, bytes);
    }
}

// The working records of the current selection: the ship, planet and
// starbase under orders and their automation records.
struct WorkingRecords {
    std::int16_t shipId = 0;
    std::int16_t planetId = 0;
    ShipRecord ship;
    PlanetRecord planet;
    StarbaseRecord base;
    ShipAutoRecord shipAuto;
    AutoBuildRecord autoBuild;
};

inline WorkingRecords CurrentWorkingRecords() {
    const RecordState& records = CurrentRecords();
    const NotesAutoState& automation = CurrentNotesAuto();
    return {records.CurrentShipId, records.CurrentPlanetId, records.WorkShip, records.WorkPlanet,
            records.WorkBase,      automation.WorkShipAuto, automation.WorkAutoBuild};
}

namespace race_records {

// The entry of `files` named `name` in any case (the program finds its
// files so), or null.
inline Bytes* FileNamed(FolderFiles& files, std::string_view name) {
    const auto same = [&](const std::string& key) {
        return std::equal(key.begin(), key.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                      std::toupper(static_cast<unsigned char>(b)); });
    };
    for (auto& [key, bytes] : files)
        if (same(key)) return &bytes;
    return nullptr;
}

// Lays `bytes` over the file from 1-based `position` on, when the file
// reaches that far.
inline void LayOver(Bytes* file, std::size_t position, std::span<const std::uint8_t> bytes) {
    if (!file || position < 1 || position - 1 + bytes.size() > file->size()) return;
    std::copy(bytes.begin(), bytes.end(), file->begin() + static_cast<std::ptrdiff_t>(position - 1));
}

// A record laid over its place in its record file, and its checksum over
// its entry in the checksum file, as the record's writer puts them.
template <class Record>
void LayRecordOver(FolderFiles& files, const std::string& race, const char* stem, RecordKind kind, int index,
                   const Record& record) {
    if (index <= 0) return;
    LayOver(FileNamed(files, stem + race + ".DAT"), RecordPosition(RecordTraits<Record>::kSize, index),
            EncodeToArray(record));
    if (const auto position = ChecksumPosition(kind, record.Id)) {
        std::uint8_t sum[4];
        PutInt32(sum, 1, RecordChecksum(record));
        LayOver(FileNamed(files, kChecksumFileStem + race + ".DAT"), *position, sum);
    }
}

// The file sums of each race's game status file (GEN<n>.DAT) taken from
// its record files, as the program's end takes them.
inline void LayFileSums(FolderFiles& files) {
    static constexpr std::pair<const char*, GenField> kSums[] = {
        {kShipFileStem, GenField::ShipFileSum},
        {kPlanetFileStem, GenField::PlanetFileSum},
        {kStarbaseFileStem, GenField::BaseFileSum},
    };
    for (int raceNumber = 1; raceNumber <= kMaxRace; ++raceNumber) {
        const std::string race = std::to_string(raceNumber);
        Bytes* gen = FileNamed(files, "GEN" + race + ".DAT");
        if (!gen) continue;
        for (const auto& [stem, field] : kSums) {
            std::int64_t sum = 0;
            for (const char* extension : {".DAT", ".DIS"})
                if (const Bytes* file = FileNamed(files, stem + race + extension)) sum += ByteSum(*file);
            std::uint8_t bytes[4];
            PutInt32(bytes, 1, static_cast<std::int32_t>(sum));
            LayOver(gen, GenFieldAt(field).position, bytes);
        }
    }
}

// The working records laid over the loaded race's files.
inline void LayWorkingRecords(FolderFiles& files, const WorkingRecords& work) {
    const RaceTables& tables = CurrentRaceTables();
    const int raceNumber = CurrentSession().race;
    if (!RecordFileOpen(CurrentRecords(), RecordKind::Ship) || raceNumber < 1) return;
    const std::string race = std::to_string(raceNumber);
    if (IsShipId(work.shipId) && work.ship.Id == work.shipId) {
        const int index = tables.ships[static_cast<std::size_t>(work.shipId)].RecordIndex;
        LayRecordOver(files, race, kShipFileStem, RecordKind::Ship, index, work.ship);
        if (const auto position = ShipAutoPosition(work.shipId))
            LayOver(FileNamed(files, AutoFileName(raceNumber)), *position, PackShipAuto(work.shipAuto));
    }
    if (IsPlanetId(work.planetId)) {
        const PlanetEntry& entry = tables.planets[static_cast<std::size_t>(work.planetId)];
        if (work.planet.Id == work.planetId)
            LayRecordOver(files, race, kPlanetFileStem, RecordKind::Planet, entry.PlanetRecordIndex, work.planet);
        if (work.base.Id == work.planetId)
            LayRecordOver(files, race, kStarbaseFileStem, RecordKind::Starbase, entry.BaseRecordIndex, work.base);
        if (entry.PlanetRecordIndex > 0)
            if (const auto position = AutoBuildPosition(work.planetId))
                LayOver(FileNamed(files, AutoFileName(raceNumber)), *position, PackAutoBuild(work.autoBuild));
    }
}

}  // namespace race_records

// The orders in force: the race's files with each working record laid over
// its place, as writing it would leave them, and the file sums of the game
// status files taken again (the program's end takes them from the record
// files, whatever a session changed). A working record that does not belong
// to the current selection (as its writer checks) is left out; so is every
// one while no race is loaded.
inline FolderFiles OrdersInForce(FolderFiles files, const WorkingRecords& work) {
    race_records::LayWorkingRecords(files, work);
    race_records::LayFileSums(files);
    return files;
}

// The orders in force now: the race folder's files and the working records.
inline FolderFiles OrdersInForceNow(const std::filesystem::path& raceFolder) {
    return OrdersInForce(SnapshotFolder(raceFolder), CurrentWorkingRecords());
}

// Where `actual` differs from `expected`, one line per file: a file missing
// or added, or its size and the first bytes that differ (1-based). Empty
// when both are the same.
inline std::string FileDifferences(const FolderFiles& expected, const FolderFiles& actual) {
    std::string lines;
    for (const auto& [name, bytes] : expected) {
        const auto it = actual.find(name);
        if (it == actual.end()) {
            lines += name + ": gone\n";
            continue;
        }
        const Bytes& now = it->second;
        if (now == bytes) continue;
        lines += name + ":";
        if (now.size() != bytes.size())
            lines += " " + std::to_string(bytes.size()) + " bytes became " + std::to_string(now.size()) + ";";
        int shown = 0;
        std::size_t differing = 0;
        for (std::size_t i = 0; i < std::min(now.size(), bytes.size()); ++i) {
            if (now[i] == bytes[i]) continue;
            ++differing;
            if (shown++ < 6)
                lines += " @" + std::to_string(i + 1) + " " + std::to_string(bytes[i]) + "->" + std::to_string(now[i]);
        }
        lines += " (" + std::to_string(differing) + " bytes differ)\n";
    }
    for (const auto& [name, bytes] : actual)
        if (!expected.count(name)) lines += name + ": added (" + std::to_string(bytes.size()) + " bytes)\n";
    return lines;
}

}  // namespace vk::test
