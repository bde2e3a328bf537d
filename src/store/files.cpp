#include "store/files.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/temporary_files.h"

namespace vk {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A number that makes a rewrite's temporary name unlikely to be taken.
std::uint64_t TempNumber() {
    static std::mt19937 gen{std::random_device{}()};
    return gen() % 1000000;
}

}  // namespace

// The listings are named (not file-local) types: FolderListingScope holds them.
namespace folder_listing {

// One folder's entries as listed once: names in listing order, whether each
// is a regular file (links followed), and the names by their exact spelling.
struct FolderListing {
    std::vector<std::pair<std::string, bool>> entries;
    std::unordered_map<std::string, std::size_t> exact;

    void add(std::string name, bool regular) {
        if (const auto it = exact.find(name); it != exact.end()) {
            entries[it->second].second = regular;
            return;
        }
        exact.emplace(name, entries.size());
        entries.emplace_back(std::move(name), regular);
    }
    void remove(const std::string& name) {
        if (const auto it = exact.find(name); it != exact.end()) entries[it->second] = {std::string(), false};
        exact.erase(name);
    }
    // The entry named `name` (an exact match first, then one without regard to case).
    const std::pair<std::string, bool>* find(std::string_view name) const {
        if (const auto it = exact.find(std::string(name)); it != exact.end()) return &entries[it->second];
        for (const auto& entry : entries)
            if (!entry.first.empty() && EqualNoCase(entry.first, name)) return &entry;
        return nullptr;
    }
};

// The key of a folder in the listings: "dir/" and "dir" are one folder.
fs::path FolderKey(const fs::path& folder) { return (folder / "x").parent_path(); }

}  // namespace folder_listing
using folder_listing::FolderKey;
using folder_listing::FolderListing;

struct FolderListingScope::Listings {
    std::map<fs::path, FolderListing> folders;
    // The listing of each folder by the spelling it was asked for: look-ups
    // go back and forth between a few folders, and a key need not be worked
    // out again for a spelling seen before.
    std::unordered_map<std::string, FolderListing*> bySpelling;

    FolderListing& of(const fs::path& folder) {
        if (const auto known = bySpelling.find(folder.native()); known != bySpelling.end()) return *known->second;
        FolderListing& listing = listingOf(folder);
        bySpelling.emplace(folder.native(), &listing);
        return listing;
    }
    FolderListing& listingOf(const fs::path& folder) {
        const fs::path key = FolderKey(folder);
        const auto found = folders.find(key);
        if (found != folders.end()) return found->second;
        FolderListing& listing = folders[key];
        ListInto(listing, folder);
        return listing;
    }
    // The folder's entries but "." and "..", each with whether it is a
    // regular file (links followed: a link is asked about only then).
    static void ListInto(FolderListing& listing, const fs::path& folder) {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            listing.add(std::string(name), IsRegular(folder, *entry));
        }
        ::closedir(dir);
    }
    static bool IsRegular(const fs::path& folder, const dirent& entry) {
        if (entry.d_type == DT_REG) return true;
        if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
        struct stat st{};
        return ::stat((folder / entry.d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }
    FolderListing* listed(const fs::path& folder) {
        const auto found = folders.find(FolderKey(folder));
        return found == folders.end() ? nullptr : &found->second;
    }
};

namespace {

thread_local FolderListingScope::Listings* activeListings = nullptr;

// Enters a file this program created at `path` into the active listing of its folder.
void NoteCreated(const fs::path& path) {
    if (FolderListing* listing = activeListings ? activeListings->listed(path.parent_path()) : nullptr)
        listing->add(path.filename().string(), true);
}

void NoteRemoved(const fs::path& path) {
    if (FolderListing* listing = activeListings ? activeListings->listed(path.parent_path()) : nullptr)
        listing->remove(path.filename().string());
}

}  // namespace

FolderListingScope::FolderListingScope() {
    if (activeListings) return;
    listings_ = std::make_unique<Listings>();
    activeListings = listings_.get();
}

FolderListingScope::~FolderListingScope() {
    if (listings_) activeListings = nullptr;
}

std::optional<std::vector<std::string>> FolderListingScope::entryNames(const fs::path& folder) const {
    if (!listings_) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& [name, regular] : listings_->of(folder).entries)
        if (!name.empty()) names.push_back(name);  // a removed entry keeps its place with no name
    return names;
}

fs::path ResolveFile(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / std::string(name);
    if (activeListings) {
        const auto* entry = activeListings->of(folder).find(name);
        return entry ? folder / entry->first : exact;
    }
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (EqualNoCase(entry.path().filename().string(), name)) return entry.path();
    }
    return exact;
}

bool FileExistsNoCase(const fs::path& folder, std::string_view name) {
    if (activeListings) {
        const auto* entry = activeListings->of(folder).find(name);
        return entry && entry->second;
    }
    std::error_code ec;
    return fs::is_regular_file(ResolveFile(folder, name), ec);
}

namespace {

// Messages name the file alone: they end up in log lines of 60 characters.
std::string Named(const fs::path& path) { return path.filename().string(); }

std::string KindProblem(const fs::path& path, const struct stat& st) {
    const std::string name = Named(path);
    if (S_ISDIR(st.st_mode)) return name + " is a folder, not a file";
    if (S_ISFIFO(st.st_mode)) return name + " is a pipe (FIFO), not a file";
    if (!S_ISREG(st.st_mode)) return name + " is not a regular file";
    return {};
}

std::string SizeProblem(const fs::path& path, std::uintmax_t size, std::uintmax_t limit) {
    if (size <= limit) return {};
    return Named(path) + " is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) +
           " expected)";
}

// The problem of what stands at `path`; `missing` is set when nothing does.
std::string EntryProblem(const fs::path& path, std::uintmax_t limit, bool* missing) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        struct stat link{};
        const bool dangling = errno == ENOENT && ::lstat(path.c_str(), &link) == 0;
        if (missing) *missing = errno == ENOENT && !dangling;
        if (dangling) return Named(path) + " is a link to nothing";
        return Named(path) + (errno == ENOENT ? " does not exist" : " cannot be read");
    }
    if (std::string kind = KindProblem(path, st); !kind.empty()) return kind;
    return SizeProblem(path, static_cast<std::uintmax_t>(st.st_size), limit);
}

// Reads an open file to its end into `buffer`, which holds `held` bytes read
// before; when the buffer is full, `grow` gives a larger one that holds the
// same bytes. False on a read error or past `limit` bytes.
template <class Grow>
bool ReadToEnd(int fd, std::uintmax_t limit, std::span<std::uint8_t> buffer, std::size_t& held, Grow grow) {
    for (;;) {
        if (held == buffer.size()) buffer = grow(held);
        const ssize_t n = ::read(fd, buffer.data() + held, buffer.size() - held);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        held += static_cast<std::size_t>(n);
        if (held > limit) return false;
    }
}

// Reads an open regular file of about `expected` bytes to its end, straight
// into `out`, refusing more than `limit` bytes.
bool ReadAllFrom(int fd, std::uintmax_t limit, std::size_t expected, Bytes& out) {
    out.resize(expected + 1);  // the read that finds the end needs no larger buffer
    std::size_t held = 0;
    const bool complete = ReadToEnd(fd, limit, out, held, [&out](std::size_t) {
        out.resize(out.size() + 65536);
        return std::span<std::uint8_t>(out);
    });
    out.resize(held);
    return complete;
}

// The checks of a whole-file read and the open: the descriptor of the regular
// file at `path` and its size, or -1 with the reason in `out`.
int OpenWholeFile(const fs::path& path, std::uintmax_t limit, std::size_t& size, bool& missing, std::string& error) {
    error = EntryProblem(path, limit, &missing);
    if (!error.empty()) return -1;
    // Non-blocking, so that an entry swapped for a FIFO since the check cannot
    // hang the program; the type and size are checked again on what was opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = Named(path) + " cannot be opened";
        return -1;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        error = Named(path) + " cannot be read";
    } else if (error = KindProblem(path, st); error.empty()) {
        error = SizeProblem(path, static_cast<std::uintmax_t>(st.st_size), limit);
    }
    if (!error.empty()) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

// Writes all of `data` at the file's current offset.
bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string WholeFileProblem(const fs::path& path, std::uintmax_t limit) {
    return EntryProblem(path, limit, nullptr);
}

bool IsOddEntry(const fs::path& path) {
    struct stat link{};
    if (::lstat(path.c_str(), &link) != 0) return false;  // nothing there
    struct stat st{};
    return ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
}

std::string OddEntryProblem(const fs::path& path) {
    return IsOddEntry(path) ? WholeFileProblem(path, kDataFileReadLimit) : std::string{};
}

bool CanCreateFilesIn(const fs::path& folder) {
    return ::access((folder.empty() ? fs::path(".") : folder).c_str(), W_OK | X_OK) == 0;
}

FileRead ReadFileChecked(const fs::path& path, std::uintmax_t limit, std::size_t from) {
    FileRead out;
    std::size_t size = 0;
    const int fd = OpenWholeFile(path, limit, size, out.missing, out.error);
    if (fd < 0) return out;
    Bytes data;
    const bool placed = from == 0 || ::lseek(fd, static_cast<off_t>(from), SEEK_SET) >= 0;
    if (!placed || !ReadAllFrom(fd, limit, size > from ? size - from : 0, data))
        out.error = Named(path) + " cannot be read whole";
    ::close(fd);
    if (out.error.empty()) out.bytes = std::move(data);
    return out;
}

FileView ReadFileChecked(const fs::path& path, std::uintmax_t limit, ScratchArena& memory) {
    FileView out;
    std::size_t size = 0;
    const int fd = OpenWholeFile(path, limit, size, out.missing, out.error);
    if (fd < 0) return out;
    // One byte more than the file holds: the read that finds the end needs no larger buffer.
    std::span<std::uint8_t> buffer = memory.take(size + 1);
    std::size_t held = 0;
    const bool complete = ReadToEnd(fd, limit, buffer, held, [&memory, &buffer](std::size_t kept) {
        // The file grew since it was looked at.
        const std::span<std::uint8_t> larger = memory.take(2 * buffer.size());
        std::copy_n(buffer.data(), kept, larger.data());
        buffer = larger;
        return larger;
    });
    ::close(fd);
    if (complete) {
        out.bytes = std::span<const std::uint8_t>(buffer.first(held));
    } else {
        out.error = Named(path) + " cannot be read whole";
    }
    return out;
}

std::optional<Bytes> ReadWholeFile(const fs::path& path, std::uintmax_t limit) {
    return ReadFileChecked(path, limit).bytes;
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data, FlushTo flush) {
    const std::span<const std::uint8_t> whole[] = {data};
    return WriteFileAtomic(path, whole, flush);
}

bool WriteFileAtomic(const fs::path& path, std::span<const std::span<const std::uint8_t>> parts, FlushTo flush) {
    // Noted before it is made: an end while it is written removes it.
    TemporaryUnderWay temp(TemporaryPathFor(path, TemporaryKind::Rewrite, TempNumber()));
    const int fd = ::open(temp.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    for (const auto part : parts) ok = ok && WriteAll(fd, part);
    if (flush == FlushTo::Disk) ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    std::error_code ec;
    if (ok) fs::rename(temp.path(), path, ec);
    if (!ok || ec) {
        fs::remove(temp.path(), ec);
        return false;
    }
    NoteCreated(path);
    return true;
}

bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    // Nothing removed and no error: there was nothing to remove.
    const bool gone = fs::remove(path, ec) || !ec || !fs::exists(path, ec);
    if (gone) NoteRemoved(path);
    return gone;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return false;
    NoteRemoved(from);
    NoteCreated(to);
    return true;
}

namespace {

DiskStepWatcher& Watcher() {
    static DiskStepWatcher watcher;
    return watcher;
}

}  // namespace

DiskStepWatcher SetDiskStepWatcher(DiskStepWatcher watcher) { return std::exchange(Watcher(), std::move(watcher)); }

bool DiskStepMayRun(DiskStepKind kind, const fs::path& path) {
    return !Watcher() || Watcher()(DiskStep{kind, path});
}

bool SyncFileToDisk(int fd, const fs::path& path) {
    if (!DiskStepMayRun(DiskStepKind::SyncFile, path)) return false;
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

bool SyncFolderToDisk(const fs::path& folder) {
    if (!DiskStepMayRun(DiskStepKind::SyncFolder, folder)) return false;
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    // Some file systems cannot force a folder at all; their entries are as
    // durable as they will ever be.
    if (!ok && (errno == EINVAL || errno == ENOTSUP)) ok = true;
    ::close(fd);
    return ok;
}

bool RenameFileStep(const fs::path& from, const fs::path& to) {
    return DiskStepMayRun(DiskStepKind::Rename, to) && RenameFile(from, to);
}

bool RemoveFileStep(const fs::path& path) { return DiskStepMayRun(DiskStepKind::Remove, path) && RemoveFile(path); }

bool MayWriteFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    return ::access(path.c_str(), W_OK) == 0;
}

RandomAccessFile::~RandomAccessFile() { close(); }

RandomAccessFile::RandomAccessFile(RandomAccessFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      access_(other.access_),
      problem_(std::move(other.problem_)),
      size_(other.size_),
      head_(other.head_) {}

RandomAccessFile& RandomAccessFile::operator=(RandomAccessFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        access_ = other.access_;
        problem_ = std::move(other.problem_);
        size_ = other.size_;
        head_ = other.head_;
    }
    return *this;
}

namespace {

// pread and pwrite whole, going on after a signal or a short transfer.
std::size_t ReadAt(int fd, std::uint8_t* out, std::size_t length, std::size_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool WriteAt(int fd, const std::uint8_t* data, std::size_t length, std::size_t offset) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pwrite(fd, data + done, length - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool RandomAccessFile::openWith(const fs::path& path, FileAccess access, bool createIfMissing) {
    close();
    // The entry is looked at first, as for a whole-file read: a folder, a
    // FIFO, a device or a dangling link is refused without being opened.
    bool missing = false;
    problem_ = EntryProblem(path, std::numeric_limits<std::uintmax_t>::max(), &missing);
    const bool create = missing && createIfMissing && access == FileAccess::ReadWrite;
    if (!problem_.empty() && !create) return false;
    // O_EXCL: a file is created only where nothing stands, never through a
    // link. O_NONBLOCK: an entry swapped for a FIFO since the look cannot
    // hang the program; the type is checked again on what was opened.
    const int flags = (access == FileAccess::ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC |
                      (create ? O_CREAT | O_EXCL : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        problem_ = Named(path) + (create ? " cannot be created"
                                  : access == FileAccess::ReadWrite ? " cannot be opened for writing"
                                                                    : " cannot be opened");
        return false;
    }
    struct stat st{};
    problem_ = ::fstat(fd, &st) != 0 ? Named(path) + " cannot be read" : KindProblem(path, st);
    if (problem_.empty() && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        problem_ = Named(path) + " cannot be opened";
    fd_ = fd;
    size_ = static_cast<std::int64_t>(st.st_size);
    if (problem_.empty() && !loadHead()) problem_ = Named(path) + " cannot be read";
    if (!problem_.empty()) {
        close();
        return false;
    }
    path_ = path;
    access_ = access;
    if (create) NoteCreated(path);
    return true;
}

bool RandomAccessFile::loadHead() {
    head_.fill(0);
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(size_, kHeadSize));
    return ReadAt(fd_, head_.data(), want, 0) == want;
}

bool RandomAccessFile::open(const fs::path& path, bool createIfMissing) {
    return openWith(path, FileAccess::ReadWrite, createIfMissing);
}

bool RandomAccessFile::openForReading(const fs::path& path) { return openWith(path, FileAccess::Read, false); }

bool RandomAccessFile::openWritableIfAllowed(const fs::path& path, bool createIfMissing) {
    return open(path, createIfMissing) || openForReading(path);
}

void RandomAccessFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    access_ = FileAccess::Read;
    size_ = 0;
    head_.fill(0);
}

std::size_t RandomAccessFile::read(std::size_t pos, std::span<std::uint8_t> out) const {
    if (!isOpen() || pos < 1 || out.empty()) {
        std::fill(out.begin(), out.end(), std::uint8_t{0});
        return 0;
    }
    const std::size_t offset = pos - 1;
    if (offset + out.size() <= kHeadSize) {
        std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        const auto held = std::max<std::int64_t>(size_ - static_cast<std::int64_t>(offset), 0);
        return std::min(out.size(), static_cast<std::size_t>(held));
    }
    const std::size_t got = ReadAt(fd_, out.data(), out.size(), offset);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::uint8_t{0});
    return got;
}

Bytes RandomAccessFile::read(std::size_t pos, std::size_t length) const {
    Bytes out(length);
    read(pos, std::span<std::uint8_t>(out));
    return out;
}

bool RandomAccessFile::write(std::size_t pos, std::span<const std::uint8_t> data) {
    if (!isWritable() || pos < 1) return false;
    if (data.empty()) return true;
    if (!WriteAt(fd_, data.data(), data.size(), pos - 1)) return false;
    noteWritten(pos - 1, data);
    return true;
}

void RandomAccessFile::noteWritten(std::size_t offset, std::span<const std::uint8_t> data) {
    size_ = std::max(size_, static_cast<std::int64_t>(offset + data.size()));
    for (std::size_t i = offset; i < kHeadSize && i - offset < data.size(); ++i) head_[i] = data[i - offset];
}

std::int16_t RandomAccessFile::readInt16(std::size_t pos) const {
    std::uint8_t b[2];
    read(pos, b);
    return GetInt16(b, 1);
}

std::int32_t RandomAccessFile::readInt32(std::size_t pos) const {
    std::uint8_t b[4];
    read(pos, b);
    return GetInt32(b, 1);
}

bool RandomAccessFile::writeInt16(std::size_t pos, std::int32_t value) {
    std::uint8_t b[2];
    PutInt16(b, 1, value);
    return write(pos, b);
}

bool RandomAccessFile::writeInt32(std::size_t pos, std::int32_t value) {
    std::uint8_t b[4];
    PutInt32(b, 1, value);
    return write(pos, b);
}

}  // namespace vk
