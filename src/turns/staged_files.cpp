#include "turns/staged_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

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

// The identity of the file written, or nothing when it could not be written.
std::optional<FileIdentity> WriteParts(const fs::path& path, const std::vector<std::span<const std::uint8_t>>& parts,
                                       std::size_t pieceSize, const std::function<void()>& afterPiece) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    bool ok = true;
    for (const auto part : parts) {
        const std::size_t step = pieceSize > 0 ? pieceSize : std::max<std::size_t>(part.size(), 1);
        for (std::size_t at = 0; ok && at < part.size(); at += step) {
            ok = WriteAll(fd, part.data() + at, std::min(step, part.size() - at));
            if (ok && pieceSize > 0 && afterPiece) afterPiece();
        }
    }
    const auto identity = IdentityOf(fd);
    if (::close(fd) != 0 || !ok) return std::nullopt;
    return identity;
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

bool StagedFiles::stage(std::string_view name, const std::vector<std::span<const std::uint8_t>>& parts,
                        std::size_t pieceSize, const std::function<void()>& afterPiece) {
    Entry entry;
    entry.target = ResolveFile(folder_, name);
    entry.temp = TemporaryPathFor(entry.target, TemporaryKind::Staged, entries_.size());
    entry.tempNote = TemporaryUnderWay(entry.temp);
    const auto identity = WriteParts(entry.temp, parts, pieceSize, afterPiece);
    if (!identity) {
        std::error_code ec;
        fs::remove(entry.temp, ec);
        error_ = "cannot write " + std::string(name);
        return false;
    }
    entry.tempIdentity = *identity;
    entries_.push_back(std::move(entry));
    return true;
}

bool StagedFiles::stageLinkTo(std::string_view name, const fs::path& existingFile) {
    Entry entry;
    entry.target = ResolveFile(folder_, name);
    entry.temp = TemporaryPathFor(entry.target, TemporaryKind::Staged, entries_.size());
    entry.tempNote = TemporaryUnderWay(entry.temp);
    std::error_code ec;
    if (fs::symlink_status(existingFile, ec).type() == fs::file_type::regular) {
        fs::create_hard_link(existingFile, entry.temp, ec);
        if (ec) fs::copy_file(existingFile, entry.temp, fs::copy_options::overwrite_existing, ec = {});
    } else {
        ec = std::make_error_code(std::errc::invalid_argument);
    }
    const auto identity = ec ? std::nullopt : IdentityOf(entry.temp);
    if (!identity) {
        fs::remove(entry.temp, ec);
        error_ = "cannot write " + std::string(name);
        return false;
    }
    entry.tempIdentity = *identity;
    entries_.push_back(std::move(entry));
    return true;
}

void StagedFiles::setSource(fs::path source) { source_ = std::move(source); }

void StagedFiles::setUnpackedFlag(int race) { flag_ = UnpackedFlagChange{race, 0}; }

bool StagedFiles::backUp(Entry& entry) {
    std::error_code ec;
    const fs::file_status status = fs::status(entry.target, ec);
    if (ec || status.type() == fs::file_type::not_found) return true;  // nothing to keep
    if (status.type() != fs::file_type::regular) return false;
    const fs::path backup =
        TemporaryPathFor(entry.target, TemporaryKind::Backup, static_cast<std::size_t>(&entry - entries_.data()));
    TemporaryUnderWay note(backup);
    fs::create_hard_link(entry.target, backup, ec);
    if (ec) {
        ec.clear();
        fs::copy_file(entry.target, backup, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove(backup, ec);
            return false;
        }
    }
    entry.backup = backup;
    entry.backupNote = std::move(note);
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
    record.process = ::getpid();
    if (source_) {
        const auto identity = IdentityOf(*source_);
        std::error_code ec;
        const fs::path absolute = fs::absolute(*source_, ec);
        if (!identity || ec) {
            fail("cannot delete " + source_->filename().string());
            return false;
        }
        record.source = CommitSource{absolute, *identity};
    }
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
                                             entry.backup.filename().string(), entry.tempIdentity});
    }
    const std::string text = EncodeCommitRecord(record);
    const fs::path path = CommitRecordPathFor(folder_, NextRecordNumber());
    // The record guards the set against an end of the program, which loses
    // nothing the system holds. The staged files are not forced to the disk
    // either, and forcing the record alone would force them all with it (the
    // file system commits every pending file with the one asked for).
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (!WriteFileAtomic(path, bytes, FlushTo::System)) {
        fail("cannot write " + path.filename().string());
        return false;
    }
    record_ = path;
    for (Entry& entry : entries_) {
        entry.tempNote.forget();
        entry.backupNote.forget();
    }
    return true;
}

bool StagedFiles::renameAll(std::size_t& steps) {
    for (Entry& entry : entries_) {
        if (!RenameFile(entry.temp, entry.target)) {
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

bool StagedFiles::removeSource(const std::function<void()>& beforeRemovingSource) {
    if (!source_) return true;
    if (beforeRemovingSource) beforeRemovingSource();
    if (RemoveFile(*source_)) return true;
    fail("cannot delete " + source_->filename().string());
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
    if (!backUpAll()) return false;
    StepDone(steps);
    if (!writeRecord()) return false;
    StepDone(steps);
    if (!renameAll(steps)) return false;
    if (flag_) {
        if (!writeFlag(true)) {
            fail(std::string("cannot write ") + kInitFileName);
            return false;
        }
        StepDone(steps);
    }
    if (!removeSource(beforeRemovingSource)) return false;
    committed_ = true;
    if (source_) StepDone(steps);
    for (Entry& entry : entries_) {
        if (!entry.backup.empty()) RemoveFile(entry.backup);
        entry.backup.clear();
    }
    StepDone(steps);
    RemoveFile(record_);
    record_.clear();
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
        ok = (entry.backup.empty() ? RemoveFile(entry.target) : RenameFile(entry.backup, entry.target)) && ok;
        entry.backup.clear();
        entry.replaced = false;
    }
    if (record_.empty()) {
        discard();
        return;
    }
    ok = writeFlag(false) && ok;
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
        std::error_code ec;
        if (!entry.temp.empty()) fs::remove(entry.temp, ec);
        if (!entry.backup.empty()) fs::remove(entry.backup, ec);
    }
    entries_.clear();
}

}  // namespace vk
