// Result files that arrive zipped: extracted in the program itself into the
// result folder. Only the result files are taken from an archive: regular-file
// entries named "PLAYER<n>.RST" (n 1..11, any letter case) with no folder
// part. Every other entry stays in the archive, which is then kept beside the
// results as "temp<n>.zip" and whose left entries the caller names in the
// unpack log. A result entry larger than a result file may be refuses the
// archive whole, so an archive writes at most one result per race of at most
// that size. Every target is checked before the first file is written; the
// files are written beside their targets and renamed into place only when all
// of them were extracted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/files.h"
#include "store/records.h"

namespace vk {

inline constexpr std::uint64_t kZipEntryLimit = kResultFileReadLimit;  // bytes per result entry
inline constexpr int kZipEntryCountLimit = 256;
// The most an archive writes: one result per race.
inline constexpr std::uint64_t kZipTotalLimit = kZipEntryLimit * kMaxRace;

// True when the file starts with "PK".
bool IsZipFile(const std::filesystem::path& path);

// The race of a result file name "PLAYER<n>.RST" (any letter case, n 1..11
// written without leading zeros); nothing for any other name.
std::optional<int> ResultFileRace(std::string_view name);

struct ZipExtraction {
    bool ok = false;
    std::string error;                // why nothing was extracted
    std::vector<std::string> files;   // names written into the folder
    std::vector<std::string> left;    // entries left in the archive, as the archive names them
    std::string keptAs;               // the archive's name in the folder when entries were left
    // For a result entry left because a later entry of its name in any
    // letter case was taken (by its index in `left`): that entry's name.
    std::map<std::size_t, std::string> takenInstead;
};

// Extracts the result entries of the archive at `archive` into `folder`,
// holding the folder's lock throughout (a folder another run keeps busy
// through the wait: `error` is FolderBusyMessage and nothing is touched).
// On success the archive is deleted unless one of the extracted files took
// its place; when entries were left it is kept as "temp<n>.zip" (n the race
// of the archive's own name). The results, the kept archive and the
// archive's removal are one commit (StagedFiles): a run ended anywhere in it
// leaves them all as before or all as after. On failure nothing in the
// folder changes and the archive stays.
ZipExtraction ExtractZipResult(const std::filesystem::path& archive, const std::filesystem::path& folder,
                               std::uint64_t entryLimit = kZipEntryLimit);

// The unpack log's lines on the entries an extraction left in `archiveName`:
// none when nothing was left. Names are shown as plain text on one line each,
// a few of them, then how many more; a result entry left for a later one of
// its name says which was taken.
std::vector<std::string> LeftEntriesLogLines(const std::string& archiveName, const ZipExtraction& extraction);

}  // namespace vk
