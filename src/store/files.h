// File access shared by every subsystem: names matched without regard to
// case, whole-file reads, whole-file rewrites that replace the old file
// atomically, and random access at 1-based positions for the record files.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"
#include "store/scratch_arena.h"

namespace vk {

namespace fs = std::filesystem;

// The path of `name` in `folder`: an existing entry whose name equals `name`
// without regard to ASCII case (an exact match wins), else folder / name as
// given (so a file about to be created gets the caller's spelling).
fs::path ResolveFile(const fs::path& folder, std::string_view name);

// True when `name` exists in `folder` (case-insensitive).
bool FileExistsNoCase(const fs::path& folder, std::string_view name);

// While one lives (on this thread), ResolveFile and FileExistsNoCase answer
// from one listing per folder, taken when the folder is first looked into,
// instead of looking at the folder on every call. Files this program creates
// or removes meanwhile (RandomAccessFile, WriteFileAtomic, RemoveFile) are
// entered into the listings. For work that looks up many names in a few
// folders which nothing else changes meanwhile, such as loading a race.
// Scopes do not nest: an inner one leaves the outer one's listings in use.
class FolderListingScope {
public:
    FolderListingScope();
    ~FolderListingScope();
    FolderListingScope(const FolderListingScope&) = delete;
    FolderListingScope& operator=(const FolderListingScope&) = delete;

    // The names of the entries of `folder` as this scope lists it (listed
    // now when it was not yet, so as fresh as a look at the folder itself);
    // nothing when an outer scope is in force, whose listing may be older.
    std::optional<std::vector<std::string>> entryNames(const std::filesystem::path& folder) const;

    struct Listings;

private:
    std::unique_ptr<Listings> listings_;  // only in the outermost scope
};

// Size limits of whole-file reads, by kind of file: far above the largest
// file the game makes of that kind, far below what would strain memory.
// Record files, CONTRL, GEN, combat recordings, settings, name files and the
// program's tables are a few hundred kilobytes at most; a result file and the
// message files built from it can be larger.
inline constexpr std::uintmax_t kDataFileReadLimit = std::uintmax_t{8} << 20;
inline constexpr std::uintmax_t kResultFileReadLimit = std::uintmax_t{64} << 20;

// Why `path` cannot be read whole within `limit` bytes, as one line naming the
// file by its name ("... is a folder", "... is larger than ... bytes"), or an empty text
// when it can. Only looks at the entry: nothing is opened, so a FIFO or a
// device never blocks.
std::string WholeFileProblem(const fs::path& path, std::uintmax_t limit);

// True when something stands at `path` that is not a regular file once links
// are followed: a folder, a FIFO, a device, a socket or a dangling link.
bool IsOddEntry(const fs::path& path);

// For an odd entry (see IsOddEntry), why it cannot be read, as one line naming
// the file; an empty text when nothing stands at `path` or a regular file does.
std::string OddEntryProblem(const fs::path& path);

// True when files can be created, replaced and removed in `folder` (an empty
// path is the current folder).
bool CanCreateFilesIn(const fs::path& folder);

// A whole-file read: the bytes, or why there are none.
struct FileRead {
    std::optional<Bytes> bytes;
    bool missing = false;  // nothing at all stands at the path
    std::string error;     // one line naming the file, when there are no bytes

    // Something stands at the path but could not be read.
    bool unreadable() const { return !bytes && !missing; }
    // Why it could not be read; empty when it was read or is missing.
    std::string problem() const { return unreadable() ? error : std::string{}; }
};

// Reads a regular file of at most `limit` bytes, from byte offset `from` (0:
// the whole file; past the end: no bytes). Anything else (missing, a folder,
// a FIFO, a dangling link, a larger file, a read error) gives no bytes and an
// error naming the file.
FileRead ReadFileChecked(const fs::path& path, std::uintmax_t limit, std::size_t from = 0);

// A whole-file read into working memory: the bytes, or why there are none.
struct FileView {
    std::optional<std::span<const std::uint8_t>> bytes;
    bool missing = false;  // nothing at all stands at the path
    std::string error;     // one line naming the file, when there are no bytes
};

// The same checks and outcomes as ReadFileChecked, the whole file read into a
// block of `memory` (not zero-filled first; valid until the arena's reset).
FileView ReadFileChecked(const fs::path& path, std::uintmax_t limit, ScratchArena& memory);

// The whole file, or nothing when it cannot be read (see ReadFileChecked).
std::optional<Bytes> ReadWholeFile(const fs::path& path, std::uintmax_t limit = kDataFileReadLimit);

// How far a rewrite is flushed before its rename: to the disk (it outlives a
// power loss), or to the system only (it outlives the end of the program, a
// kill included, at no cost).
enum class FlushTo { Disk, System };

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`: readers see either the old file or the new one, never a mix.
// Returns false (and leaves the old file) on any failure.
bool WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> data, FlushTo flush = FlushTo::Disk);
// The same for a file given as parts written one after the other.
bool WriteFileAtomic(const fs::path& path, std::span<const std::span<const std::uint8_t>> parts,
                     FlushTo flush = FlushTo::Disk);

// Removes a file if present; true when it is gone afterwards.
bool RemoveFile(const fs::path& path);

// Renames `from` over `to`; true when it was renamed.
bool RenameFile(const fs::path& from, const fs::path& to);

// Durable steps: what the commit of a set forces to the disk, and the
// renames and removals whose order the forcing guards.
enum class DiskStepKind {
    Write,       // a file's new bytes written (a staged file, a record, a flag)
    SyncFile,    // a file's bytes forced to the disk
    SyncFolder,  // a folder's entries forced to the disk
    Rename,      // a rename (the path is the new name)
    Remove,      // a removal
};

struct DiskStep {
    DiskStepKind kind;
    std::filesystem::path path;
};

// A watcher of the durable steps, for tests: it hears of each step before it
// is taken and may make it fail (false) as the disk would. Returns the
// previous watcher.
using DiskStepWatcher = std::function<bool(const DiskStep&)>;
DiskStepWatcher SetDiskStepWatcher(DiskStepWatcher watcher);
// True when the step may be taken (no watcher, or the watcher lets it).
bool DiskStepMayRun(DiskStepKind kind, const std::filesystem::path& path);

// Forces the bytes of the open file `fd` (named `path`) to the disk.
bool SyncFileToDisk(int fd, const std::filesystem::path& path);
// Forces the entries of `folder` (names made, renamed, removed) to the disk.
bool SyncFolderToDisk(const std::filesystem::path& folder);

// Renames `from` over `to` and removes `path` as a durable step: the watcher
// hears of it (RenameFile and RemoveFile do the same, unwatched).
bool RenameFileStep(const fs::path& from, const fs::path& to);
bool RemoveFileStep(const fs::path& path);

// How a RandomAccessFile was opened.
enum class FileAccess { Read, ReadWrite };

// True when `path` is missing (and so may be created) or may be opened for
// writing by this process.
bool MayWriteFile(const fs::path& path);

// A file opened at 1-based positions, for reading only or for reading and
// writing. Each read and each write is one positioned system call on the open
// descriptor (no stream buffer, no seek), so a write has reached the operating
// system when the call returns and a program that ends right after it loses
// nothing. A file opened for reading only is never changed: its writes fail.
//
// The handle keeps the file's size and its first bytes (where record files
// hold their count word) as it last saw them: read at the open, kept current
// by its own writes. Files the program holds open are written only through
// their handle, so reading those costs no system call at all.
class RandomAccessFile {
public:
    RandomAccessFile() = default;
    ~RandomAccessFile();
    RandomAccessFile(RandomAccessFile&& other) noexcept;
    RandomAccessFile& operator=(RandomAccessFile&& other) noexcept;
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    // Every open refuses, without blocking, anything but a regular file (a
    // folder, a FIFO, a socket, a device, a dangling link); problem() then
    // says why, naming the file.
    //
    // Opens an existing file for reading and writing; with createIfMissing,
    // creates it empty first when nothing at all stands at `path` (a dangling
    // link is refused, not followed to create a file elsewhere).
    bool open(const fs::path& path, bool createIfMissing = false);
    // Opens an existing file for reading only.
    bool openForReading(const fs::path& path);
    // Opens for reading and writing when the file allows it (creating it
    // when missing and asked to), else for reading only; see isWritable().
    bool openWritableIfAllowed(const fs::path& path, bool createIfMissing = false);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // The access the file was opened with (Read when it is not open).
    FileAccess access() const { return access_; }
    bool isWritable() const { return isOpen() && access_ == FileAccess::ReadWrite; }
    const fs::path& path() const { return path_; }
    // Why the last open failed, one line naming the file ("X is a pipe
    // (FIFO), not a file"); empty after an open that succeeded.
    const std::string& problem() const { return problem_; }

    // The size in bytes (-1 when not open).
    std::int64_t size() const { return isOpen() ? size_ : -1; }
    // Reads length bytes at pos; bytes past the end of the file read as 0.
    // Returns the number of bytes that were really in the file.
    std::size_t read(std::size_t pos, std::span<std::uint8_t> out) const;
    Bytes read(std::size_t pos, std::size_t length) const;
    // Writes at pos; a write past the end extends the file, the bytes
    // between reading as zeros.
    bool write(std::size_t pos, std::span<const std::uint8_t> data);
    std::int16_t readInt16(std::size_t pos) const;
    std::int32_t readInt32(std::size_t pos) const;
    bool writeInt16(std::size_t pos, std::int32_t value);
    bool writeInt32(std::size_t pos, std::int32_t value);

private:
    static constexpr std::size_t kHeadSize = 16;  // the first bytes, kept in memory

    bool openWith(const fs::path& path, FileAccess access, bool createIfMissing);
    bool loadHead();
    void noteWritten(std::size_t offset, std::span<const std::uint8_t> data);

    int fd_ = -1;
    fs::path path_;
    FileAccess access_ = FileAccess::Read;
    std::string problem_;
    std::int64_t size_ = 0;
    std::array<std::uint8_t, kHeadSize> head_{};  // zeros past the end of the file
};

}  // namespace vk
