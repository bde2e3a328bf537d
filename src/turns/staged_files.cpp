#include "turns/staged_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/content_hash.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"

namespace vk {
namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file at `path` (whatever stood there, a leftover of an ended run,
// is removed first, never written through), open for writing; -1 when it
// cannot be made.
int CreateFresh(const fs::path& path) {
    if (!DiskStepMayRun(DiskStepKind::Write, path)) return -1;
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(path.c_str(), kFlags, 0644);
    if (fd >= 0 || errno != EEXIST || !RemoveFile(path)) return fd;
    return ::open(path.c_str(), kFlags, 0644);
}

// Sets the file's bytes on their way to the disk without waiting for them,
// so that forcing it later (StagedFiles::syncAll) finds them written.
void StartWriteBack(int fd) {
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

// Forces the file at `path` (never through a link) to the disk.
bool SyncFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = SyncFileToDisk(fd, path);
    ::close(fd);
    return ok;
}

// Sets the file's bytes on their way to the disk and closes it; what it
// holds, or nothing when a step failed. It is forced before the first rename
// (StagedFiles::syncAll): forcing every file after all are written lets the
// file system commit them together.
std::optional<FileContent> WriteBackAndClose(int fd, const ContentHash& hash, bool ok) {
    if (ok) StartWriteBack(fd);
    ok = ::close(fd) == 0 && ok;
    if (!ok) return std::nullopt;
    return FileContent{hash.length(), hash.value()};
}

// Writes the parts to a new file at `path`, hashing them as they go, and
// forces it to the disk: what it holds, or nothing when it could not be
// written.
std::optional<FileContent> WriteParts(const fs::path& path, const std::vector<std::span<const std::uint8_t>>& parts,
                                      std::size_t pieceSize, const std::function<void()>& afterPiece) {
    const int fd = CreateFresh(path);
    if (fd < 0) return std::nullopt;
    ContentHash hash;
    bool ok = true;
    for (const auto part : parts) {
        const std::size_t step = pieceSize > 0 ? pieceSize : std::max<std::size_t>(part.size(), 1);
        for (std::size_t at = 0; ok && at < part.size(); at += step) {
            const auto piece = part.subspan(at, std::min(step, part.size() - at));
            ok = WriteAll(fd, piece.data(), piece.size());
            hash.add(piece);
            if (ok && pieceSize > 0 && afterPiece) afterPiece();
        }
    }
    return WriteBackAndClose(fd, hash, ok);
}

// Copies the regular file `from` (never through a link) to a new file at
// `to`, hashing it as it goes.
std::optional<FileContent> CopyFile(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return std::nullopt;
    struct stat st {};
    const int out = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) ? CreateFresh(to) : -1;
    if (out < 0) {
        ::close(in);
        return std::nullopt;
    }
    ContentHash hash;
    std::array<std::uint8_t, 1 << 16> buffer;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        const auto piece = std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n));
        hash.add(piece);
        if (!(ok = WriteAll(out, piece.data(), piece.size()))) break;
    }
    ::close(in);
    return WriteBackAndClose(out, hash, ok);
}

// A hard link at `link` to the regular file `existing` (a link in its place
// is refused), else a copy of it: what it holds, and whether it is a copy.
std::optional<FileContent> LinkOrCopy(const fs::path& existing, const fs::path& link, bool& copied) {
    std::error_code ec;
    copied = false;
    if (fs::symlink_status(existing, ec).type() != fs::file_type::regular) return std::nullopt;
    if (!DiskStepMayRun(DiskStepKind::Write, link) || !RemoveFile(link)) return std::nullopt;
    if (::link(existing.c_str(), link.c_str()) == 0) return ContentOf(link);
    copied = true;
    return CopyFile(existing, link);
}

CommitStepObserver& StepObserver() {
    static CommitStepObserver observer;
    return observer;
}

// One more step of a commit done: the observer hears of it.
void StepDone(std::size_t& steps) {
    ++steps;
    if (StepObserver()) StepObserver()(steps);
}

std::uint64_t NextRecordNumber() {
    static std::atomic<std::uint64_t> number{0};
    return number++;
}

}  // namespace

CommitStepObserver SetCommitStepObserver(CommitStepObserver observer) {
    return std::exchange(StepObserver(), std::move(observer));
}

StagedFiles::StagedFiles(fs::path folder) : folder_(std::move(folder)) {}

StagedFiles::~StagedFiles() {
    // A commit left on the way (by an exception) is undone as a failed step would be.
    if (committed_) return;
    if (record_.empty()) {
        discard();
    } else {
        rollBack();
    }
}

StagedFiles::Entry StagedFiles::newEntry(std::string_view name) {
    Entry entry;
    entry.target = ResolveFile(folder_, name);
    entry.temp = TemporaryPathFor(entry.target, TemporaryKind::Staged, entries_.size());
    entry.tempNote = TemporaryUnderWay(entry.temp);
    return entry;
}

bool StagedFiles::keepEntry(Entry entry, const std::optional<FileContent>& written, std::string_view name) {
    if (!written) {
        RemoveFile(entry.temp);
        error_ = "cannot write " + std::string(name);
        return false;
    }
    entry.newContent = *written;
    entries_.push_back(std::move(entry));
    return true;
}

bool StagedFiles::stage(std::string_view name, const std::vector<std::span<const std::uint8_t>>& parts,
                        std::size_t pieceSize, const std::function<void()>& afterPiece) {
    Entry entry = newEntry(name);
    const auto written = WriteParts(entry.temp, parts, pieceSize, afterPiece);
    return keepEntry(std::move(entry), written, name);
}

bool StagedFiles::stageLinkTo(std::string_view name, const fs::path& existingFile) {
    Entry entry = newEntry(name);
    bool copied = false;
    const auto written = LinkOrCopy(existingFile, entry.temp, copied);
    return keepEntry(std::move(entry), written, name);
}

void StagedFiles::setSource(fs::path source) { source_ = std::move(source); }

void StagedFiles::setUnpackedFlag(int race) { flag_ = UnpackedFlagChange{race, 0}; }

bool StagedFiles::backUp(Entry& entry) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(entry.target, ec).type();
    if (type == fs::file_type::not_found) return true;  // nothing to keep
    if (type != fs::file_type::regular) return false;
    const fs::path backup =
        TemporaryPathFor(entry.target, TemporaryKind::Backup, static_cast<std::size_t>(&entry - entries_.data()));
    TemporaryUnderWay note(backup);
    // A link to the file itself needs no forcing: its bytes are as durable
    // as the file's; a copy is forced with the staged files.
    bool copied = false;
    const auto kept = LinkOrCopy(entry.target, backup, copied);
    if (!kept) {
        RemoveFile(backup);
        return false;
    }
    entry.backup = backup;
    entry.backupNote = std::move(note);
    entry.oldContent = *kept;
    entry.backupCopied = copied;
    return true;
}

bool StagedFiles::syncAll() {
    for (const Entry& entry : entries_) {
        if (!SyncFile(entry.temp) || (entry.backupCopied && !SyncFile(entry.backup))) {
            fail("cannot write " + entry.target.filename().string());
            return false;
        }
    }
    return true;
}

bool StagedFiles::backUpAll() {
    for (Entry& entry : entries_) {
        if (!backUp(entry)) {
            fail("cannot replace " + entry.target.filename().string());
            return false;
        }
    }
    return true;
}

bool StagedFiles::writeRecord() {
    CommitRecord record;
    if (flag_) {
        if (flag_->race < 1 || flag_->race > kMaxRace) {
            fail(std::string("cannot write ") + kInitFileName);
            return false;
        }
        flag_->previous = ReadUnpackedFlags(folder_)[static_cast<std::size_t>(flag_->race - 1)];
        record.flag = flag_;
    }
    for (const Entry& entry : entries_) {
        record.entries.push_back(CommitEntry{entry.target.filename().string(), entry.temp.filename().string(),
                                             entry.backup.filename().string(), entry.newContent, entry.oldContent});
    }
    const std::string text = EncodeCommitRecord(record);
    const fs::path path = CommitRecordPathFor(folder_, NextRecordNumber());
    // The record and its entry reach the disk before the first rename: a
    // record found cut short was never acted on.
    const int fd = CreateFresh(path);
    bool ok = fd >= 0 && WriteAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (fd >= 0) {
        ok = ok && SyncFileToDisk(fd, path);
        ok = ::close(fd) == 0 && ok;
    }
    if (fd >= 0) record_ = path;  // from here the record answers for the set
    ok = ok && SyncFolderToDisk(folder_);
    if (!ok) {
        fail("cannot write " + path.filename().string());
        return false;
    }
    for (Entry& entry : entries_) {
        entry.tempNote.forget();
        entry.backupNote.forget();
    }
    return true;
}

bool StagedFiles::renameAll(std::size_t& steps) {
    for (Entry& entry : entries_) {
        if (!RenameFileStep(entry.temp, entry.target)) {
            fail("cannot replace " + entry.target.filename().string());
            return false;
        }
        entry.temp.clear();
        entry.replaced = true;
        StepDone(steps);
    }
    return true;
}

bool StagedFiles::writeFlag(bool done) { return !flag_ || WriteUnpackedFlagChange(folder_, *flag_, done); }

bool StagedFiles::endRecord() {
    if (!RemoveFileStep(record_)) return false;
    record_.clear();
    committed_ = true;
    // The renames and the record's removal reach the disk before the source
    // goes; else the source stays with the set done.
    return SyncFolderToDisk(folder_);
}

void StagedFiles::removeBackups() {
    for (Entry& entry : entries_) {
        if (!entry.backup.empty()) RemoveFile(entry.backup);
        entry.backup.clear();
    }
}

bool StagedFiles::removeSource(const std::function<void()>& beforeRemovingSource) {
    if (!source_) return true;
    if (beforeRemovingSource) beforeRemovingSource();
    if (RemoveFileStep(*source_)) return true;
    error_ = "cannot delete " + source_->filename().string();
    return false;
}

bool StagedFiles::commit(const std::function<void()>& beforeRemovingSource) {
    std::string lockError;
    const auto lock = FolderLock::Take(folder_, lockError);
    if (!lock) {
        fail(std::move(lockError));
        return false;
    }
    std::size_t steps = 0;
    if (!backUpAll() || !syncAll()) return false;
    StepDone(steps);
    if (!writeRecord()) return false;
    StepDone(steps);
    if (!renameAll(steps)) return false;
    if (flag_) {
        flagWritten_ = writeFlag(true);
        if (flagWritten_) StepDone(steps);
    }
    const bool done = endRecord();
    if (!done && !committed_) {
        fail("cannot delete " + fs::path(record_).filename().string());
        return false;
    }
    StepDone(steps);
    removeBackups();
    StepDone(steps);
    // The set stands; without its flag or with the folder not forced, the
    // source stays so that it can be unpacked again.
    if (flag_ && !flagWritten_) {
        error_ = std::string("cannot write ") + kInitFileName;
        return false;
    }
    if (!done) {
        error_ = "cannot write " + folder_.filename().string();
        return false;
    }
    if (!removeSource(beforeRemovingSource)) return false;
    if (source_) StepDone(steps);
    return true;
}

void StagedFiles::fail(std::string error) {
    error_ = std::move(error);
    rollBack();
}

void StagedFiles::rollBack() {
    bool ok = true;
    for (Entry& entry : entries_) {
        if (!entry.replaced) continue;
        const bool back =
            entry.backup.empty() ? RemoveFileStep(entry.target) : RenameFileStep(entry.backup, entry.target);
        if (back) {
            entry.backup.clear();
            entry.replaced = false;
        }
        ok = back && ok;
    }
    if (record_.empty()) {
        discard();
        return;
    }
    if (flagWritten_) ok = writeFlag(false) && ok;
    // The files put back reach the disk before the record goes.
    ok = ok && SyncFolderToDisk(folder_);
    if (!ok) {
        // The record, with what is left, lets the next run put the files back.
        entries_.clear();
        return;
    }
    discard();
    RemoveFile(record_);
    record_.clear();
}

void StagedFiles::discard() {
    for (const Entry& entry : entries_) {
        if (!entry.temp.empty()) RemoveFile(entry.temp);
        if (!entry.backup.empty()) RemoveFile(entry.backup);
    }
    entries_.clear();
}

}  // namespace vk
