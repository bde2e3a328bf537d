// Safe in-process extraction of zipped result files with libzip.
#include "shell/zip_results.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/bytes.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "turns/staged_files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// Unix file kinds kept in the upper half of an entry's external attributes.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixRegular = 0100000;

// Names of the entries left in an archive that the unpack log shows.
constexpr std::size_t kLeftNamesLogged = 8;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct Entry {
    zip_uint64_t index = 0;
    std::string name;
};

// What an archive holds: the result entries to take and the names of the
// entries left in it.
struct Listing {
    std::vector<Entry> taken;
    std::vector<std::string> left;
    std::map<std::size_t, std::string> takenInstead;  // as ZipExtraction's
};


bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Names, for each result entry left for a later one of its name, the entry
// finally taken in its place.
void NameTakenInstead(Listing& listing, const std::vector<std::size_t>& displaced) {
    for (const std::size_t left : displaced) {
        const auto taken = std::find_if(listing.taken.begin(), listing.taken.end(),
                                        [&](const Entry& e) { return EqualNoCase(e.name, listing.left[left]); });
        if (taken != listing.taken.end()) listing.takenInstead[left] = taken->name;
    }
}

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

std::string TooLargeText(const std::string& name, std::uint64_t limit) {
    return name + " is larger than a result file may be (" + std::to_string(limit) + " bytes)";
}

// The bytes of an entry, at most `limit` of them; nothing (with the reason
// in `error`) when it cannot be read whole.
std::optional<Bytes> ReadEntry(zip_t* archive, const Entry& entry, std::uint64_t limit, std::string& error) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file) {
        error = entry.name + ": " + ZipError(archive);
        return std::nullopt;
    }
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = entry.name + ": " + std::string(zip_file_strerror(file.get()));
            return std::nullopt;
        }
        if (got == 0) break;
        if (data.size() + static_cast<std::uint64_t>(got) > limit) {
            error = TooLargeText(entry.name, limit);
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    return data;
}

// Why an extracted file cannot take the place of what stands at its
// target (a folder, a FIFO, a dangling link, ...), or an empty text.
std::string TargetProblem(const fs::path& folder, const std::string& name) {
    if (std::string odd = OddEntryProblem(ResolveFile(folder, name)); !odd.empty()) return odd;
    return CanCreateFilesIn(folder) ? std::string{} : "no file can be written in " + folder.string();
}

// True when an entry is a plain file by its Unix kind (or carries none).
bool IsPlainFileEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 || system != ZIP_OPSYS_UNIX) {
        return true;
    }
    const std::uint32_t kind = (attributes >> 16) & kUnixTypeMask;
    return kind == 0 || kind == kUnixRegular;
}

// The result entries to extract and the entries left, or the reason the
// archive is refused.
std::optional<Listing> ListEntries(zip_t* archive, std::uint64_t limit, std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > kZipEntryCountLimit) {
        error = "the archive holds too many entries";
        return std::nullopt;
    }
    Listing listing;
    std::vector<std::size_t> displaced;  // the left entries a later one of their name took the place of
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            error = ZipError(archive);
            return std::nullopt;
        }
        const std::string name = stat.name;
        if (!ResultFileRace(name) || !IsPlainFileEntry(archive, index)) {
            listing.left.push_back(name);
            continue;
        }
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) {
            error = TooLargeText(name, limit);
            return std::nullopt;
        }
        auto same = std::find_if(listing.taken.begin(), listing.taken.end(),
                                 [&](const Entry& e) { return EqualNoCase(e.name, name); });
        if (same != listing.taken.end()) {
            // A later entry of the same name wins, as an extraction over
            // the earlier one would have it.
            displaced.push_back(listing.left.size());
            listing.left.push_back(same->name);
            *same = Entry{index, name};
        } else {
            listing.taken.push_back(Entry{index, name});
        }
    }
    if (listing.taken.empty()) {
        error = "the archive holds no result file";
        return std::nullopt;
    }
    NameTakenInstead(listing, displaced);
    return listing;
}

// Opens the archive for reading; a null archive with `problem` set when
// something other than a regular file stands there (refused without blocking
// on a FIFO or a device), with `openError` set when it is no readable archive.
zip_t* OpenArchive(const fs::path& path, int& openError, std::string& problem) {
    // The entry is looked at first: a folder, a FIFO or a dangling link is
    // refused without being opened. The open does not block all the same, as
    // the entry may have been swapped since the look.
    if (problem = OddEntryProblem(path); !problem.empty()) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        problem = OddEntryProblem(path);
        if (problem.empty()) problem = path.filename().string() + " cannot be opened";
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &openError);
    if (!archive) ::close(fd);  // the archive owns the descriptor only once opened
    return archive;
}

// The name the archive is kept under when entries were left in it:
// "temp<n>.zip" for the result file of race n.
std::string KeptArchiveName(const fs::path& archive) {
    const std::string name = archive.filename().string();
    const std::optional<int> race = ResultFileRace(name);
    return race ? "temp" + std::to_string(*race) + ".zip" : name + ".zip";
}

// An entry's name as one line of plain text: control characters shown as "?".
std::string PlainName(const std::string& name) {
    std::string plain = name;
    for (char& c : plain) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return plain;
}

}  // namespace

bool IsZipFile(const fs::path& path) {
    // Opened as a record file is: anything but a regular file is refused
    // without being opened, so a FIFO never blocks the scan.
    RandomAccessFile file;
    if (!file.openForReading(path)) return false;
    std::array<std::uint8_t, 2> head{};
    return file.read(1, head) == head.size() && head[0] == 'P' && head[1] == 'K';
}

std::optional<int> ResultFileRace(std::string_view name) {
    constexpr std::string_view kStem = "PLAYER";
    constexpr std::string_view kExtension = ".RST";
    if (name.size() <= kStem.size() + kExtension.size() || !EqualNoCase(name.substr(0, kStem.size()), kStem) ||
        !EqualNoCase(name.substr(name.size() - kExtension.size()), kExtension)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kStem.size(), name.size() - kStem.size() - kExtension.size());
    if (digits.size() > 2 || digits.front() == '0') return std::nullopt;
    int race = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        race = race * 10 + (c - '0');
    }
    if (race < 1 || race > kMaxRace) return std::nullopt;
    return race;
}

// True when one of the taken entries lands on the archive's own name.
bool ReplacesArchive(const fs::path& folder, const std::vector<Entry>& taken, const fs::path& archivePath) {
    const std::string archiveName = archivePath.filename().string();
    return std::any_of(taken.begin(), taken.end(), [&](const Entry& entry) {
        return ResolveFile(folder, entry.name).filename().string() == archiveName;
    });
}

ZipExtraction ExtractZipResult(const fs::path& archivePath, const fs::path& folder, std::uint64_t entryLimit) {
    ZipExtraction result;
    // No other run reads or changes the folder while the archive is taken
    // apart: its results, the kept archive and its removal are one commit.
    const auto lock = FolderLock::Take(folder, result.error);
    if (!lock) return result;
    int openError = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(OpenArchive(archivePath, openError, result.error));
    if (!result.error.empty()) return result;
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        result.error = std::string("not a readable zip archive (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return result;
    }
    const auto listing = ListEntries(archive.get(), entryLimit, result.error);
    if (!listing) return result;
    result.takenInstead = listing->takenInstead;
    const std::string keptName = listing->left.empty() ? std::string{} : KeptArchiveName(archivePath);
    // Every target is checked before anything is written, so that a refused
    // archive changes nothing at all.
    std::vector<std::string> targets;
    for (const Entry& entry : listing->taken) targets.push_back(entry.name);
    if (!keptName.empty()) targets.push_back(keptName);
    for (const std::string& target : targets) {
        if (std::string problem = TargetProblem(folder, target); !problem.empty()) {
            result.error = target + " could not be moved into place: " + problem;
            return result;
        }
    }
    // Each file is written beside its target; only when all are ready are
    // they renamed into place together, as one commit with the archive kept
    // under its new name (when entries were left in it) and the archive's
    // removal (when no result takes its place): a run ended anywhere leaves
    // the archive and its results wholly before or wholly after. Names keep
    // the case of an existing file of the same name, so no second copy
    // appears.
    StagedFiles staged(folder);
    for (const Entry& entry : listing->taken) {
        const auto data = ReadEntry(archive.get(), entry, entryLimit, result.error);
        if (!data) return result;
        if (!staged.stage(entry.name, {std::span<const std::uint8_t>(*data)})) {
            result.error = entry.name + ": " + staged.error();
            return result;
        }
    }
    archive.reset();
    // An archive extracted again after a run that ended before removing it
    // is kept already: its kept name is a link to it (and a rename between
    // two links of one file does nothing).
    std::error_code ec;
    const bool keptAlready = !keptName.empty() && fs::equivalent(ResolveFile(folder, keptName), archivePath, ec);
    if (!keptName.empty() && !keptAlready && !staged.stageLinkTo(keptName, archivePath)) {
        result.error = keptName + " could not be written";
        return result;
    }
    if (!ReplacesArchive(folder, listing->taken, archivePath)) staged.setSource(archivePath);
    if (!staged.commit()) {
        result.error = "the files could not be moved into place: " + staged.error();
        return result;
    }
    for (const Entry& entry : listing->taken) result.files.push_back(ResolveFile(folder, entry.name).filename().string());
    result.left = listing->left;
    if (!keptName.empty()) result.keptAs = ResolveFile(folder, keptName).filename().string();
    result.ok = true;
    return result;
}

std::vector<std::string> LeftEntriesLogLines(const std::string& archiveName, const ZipExtraction& extraction) {
    std::vector<std::string> lines;
    if (extraction.left.empty()) return lines;
    lines.push_back(archiveName + " was zipped with more than results:");
    const std::size_t shown = std::min(extraction.left.size(), kLeftNamesLogged);
    for (std::size_t i = 0; i < shown; ++i) {
        std::string line = "  not taken: " + PlainName(extraction.left[i]);
        if (const auto taken = extraction.takenInstead.find(i); taken != extraction.takenInstead.end())
            line += ", the later " + PlainName(taken->second) + " was taken";
        lines.push_back(line);
    }
    if (extraction.left.size() > shown) {
        lines.push_back("  and " + std::to_string(extraction.left.size() - shown) + " more not taken");
    }
    if (!extraction.keptAs.empty()) lines.push_back("They stay in the archive, kept as " + extraction.keptAs);
    return lines;
}

}  // namespace vk
