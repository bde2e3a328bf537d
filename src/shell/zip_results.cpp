// Safe in-process extraction of zipped result files with libzip.
#include "shell/zip_results.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <memory>
#include <optional>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/bytes.h"
#include "store/files.h"
#include "turns/staged_files.h"

namespace vk {

namespace fs = std::filesystem;

namespace {

// Unix file kinds kept in the upper half of an entry's external attributes.
constexpr std::uint32_t kUnixTypeMask = 0170000;
constexpr std::uint32_t kUnixRegular = 0100000;
constexpr std::uint32_t kUnixDirectory = 0040000;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

struct Entry {
    zip_uint64_t index = 0;
    std::string baseName;
};

// The base name of an entry, or the reason the archive is refused.
struct EntryCheck {
    std::optional<std::string> baseName;  // empty for a folder entry (skipped)
    std::string refusal;
};

EntryCheck CheckEntryName(const std::string& name) {
    EntryCheck check;
    if (name.empty()) {
        check.refusal = "an entry without a name";
        return check;
    }
    std::string normal = name;
    for (char& c : normal) {
        if (c == '\\') c = '/';
    }
    if (normal.front() == '/' || (normal.size() > 1 && normal[1] == ':')) {
        check.refusal = "an entry with an absolute name (" + name + ")";
        return check;
    }
    std::size_t start = 0;
    std::string last;
    while (start <= normal.size()) {
        const std::size_t end = std::min(normal.find('/', start), normal.size());
        const std::string part = normal.substr(start, end - start);
        if (part == "..") {
            check.refusal = "an entry that leaves its folder (" + name + ")";
            return check;
        }
        last = part;
        start = end + 1;
    }
    if (last.empty() || last == ".") {
        check.baseName = std::string();  // a folder entry
        return check;
    }
    check.baseName = last;
    return check;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

// The bytes of an entry, at most `limit` of them; nothing (with the reason
// in `error`) when it cannot be read whole.
std::optional<Bytes> ReadEntry(zip_t* archive, const Entry& entry, std::uint64_t limit, std::string& error) {
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file) {
        error = entry.baseName + ": " + ZipError(archive);
        return std::nullopt;
    }
    Bytes data;
    std::uint8_t buffer[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            error = entry.baseName + ": " + std::string(zip_file_strerror(file.get()));
            return std::nullopt;
        }
        if (got == 0) break;
        if (data.size() + static_cast<std::uint64_t>(got) > limit) {
            error = entry.baseName + " is larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    return data;
}

// Why an extracted file cannot take the place of what stands at its
// target (a folder, a FIFO, a dangling link, ...), or an empty text.
std::string TargetProblem(const fs::path& folder, const Entry& entry) {
    if (std::string odd = OddEntryProblem(ResolveFile(folder, entry.baseName)); !odd.empty()) return odd;
    return CanCreateFilesIn(folder) ? std::string{} : "no file can be written in " + folder.string();
}

// The entries to extract, or the reason the archive is refused.
std::optional<std::vector<Entry>> ListEntries(zip_t* archive, std::uint64_t limit, std::string& error) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > kZipEntryCountLimit) {
        error = "the archive holds too many entries";
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
            error = ZipError(archive);
            return std::nullopt;
        }
        const EntryCheck check = CheckEntryName(stat.name);
        if (!check.baseName) {
            error = check.refusal;
            return std::nullopt;
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            const std::uint32_t kind = (attributes >> 16) & kUnixTypeMask;
            if (kind != 0 && kind != kUnixRegular && kind != kUnixDirectory) {
                error = "an entry that is not a plain file (" + std::string(stat.name) + ")";
                return std::nullopt;
            }
            if (kind == kUnixDirectory) continue;
        }
        if (check.baseName->empty()) continue;
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limit) {
            error = *check.baseName + " is larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        Entry entry{index, *check.baseName};
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return EqualNoCase(e.baseName, entry.baseName); });
        if (same != entries.end()) {
            *same = entry;  // a later entry of the same name wins
        } else {
            entries.push_back(entry);
        }
    }
    if (entries.empty()) {
        error = "the archive holds no file";
        return std::nullopt;
    }
    return entries;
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

}  // namespace

bool IsZipFile(const fs::path& path) {
    // Opened as a record file is: anything but a regular file is refused
    // without being opened, so a FIFO never blocks the scan.
    RandomAccessFile file;
    if (!file.openForReading(path)) return false;
    std::array<std::uint8_t, 2> head{};
    return file.read(1, head) == head.size() && head[0] == 'P' && head[1] == 'K';
}

ZipExtraction ExtractZipResult(const fs::path& archivePath, const fs::path& folder, std::uint64_t entryLimit) {
    ZipExtraction result;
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
    const auto entries = ListEntries(archive.get(), entryLimit, result.error);
    if (!entries) return result;
    // Every target is checked before anything is written, so that a refused
    // archive changes nothing at all.
    for (const Entry& entry : *entries) {
        if (std::string problem = TargetProblem(folder, entry); !problem.empty()) {
            result.error = entry.baseName + " could not be moved into place: " + problem;
            return result;
        }
    }
    // Each file is written beside its target; only when all are ready are
    // they renamed into place together (a rename that still fails puts the
    // files already replaced back). Names keep the case of an existing file
    // of the same name, so no second copy appears.
    StagedFiles staged(folder);
    for (const Entry& entry : *entries) {
        const auto data = ReadEntry(archive.get(), entry, entryLimit, result.error);
        if (!data) return result;
        if (!staged.stage(entry.baseName, {std::span<const std::uint8_t>(*data)})) {
            result.error = entry.baseName + ": " + staged.error();
            return result;
        }
    }
    archive.reset();
    if (!staged.commit()) {
        result.error = "the files could not be moved into place: " + staged.error();
        return result;
    }
    bool archiveReplaced = false;
    const std::string archiveName = archivePath.filename().string();
    for (const Entry& entry : *entries) {
        const fs::path target = ResolveFile(folder, entry.baseName);
        if (target.filename().string() == archiveName) archiveReplaced = true;
        result.files.push_back(target.filename().string());
    }
    if (!archiveReplaced) RemoveFile(archivePath);
    result.ok = true;
    return result;
}

}  // namespace vk
