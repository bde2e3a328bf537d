// Result files that arrive zipped: extracted in the program itself into the
// result folder. Only regular-file entries are taken, each by its base name;
// an archive holding an absolute name, a ".." step or a link is refused
// whole; every entry has a size limit. Every target is checked before the
// first file is written; the files are written beside their targets and
// renamed into place only when all of them were extracted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vk {

inline constexpr std::uint64_t kZipEntryLimit = 32u * 1024u * 1024u;  // bytes per entry
inline constexpr int kZipEntryCountLimit = 256;

// True when the file starts with "PK".
bool IsZipFile(const std::filesystem::path& path);

struct ZipExtraction {
    bool ok = false;
    std::string error;                // why nothing was extracted
    std::vector<std::string> files;   // names written into the folder
};

// Extracts the archive at `archive` into `folder`. On success the archive
// is deleted unless one of the extracted files took its place; on failure
// nothing in the folder changes and the archive stays.
ZipExtraction ExtractZipResult(const std::filesystem::path& archive, const std::filesystem::path& folder,
                               std::uint64_t entryLimit = kZipEntryLimit);

}  // namespace vk
