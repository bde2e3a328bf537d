#include "turns/staged_files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "store/files.h"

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

bool WriteParts(const fs::path& path, const std::vector<std::span<const std::uint8_t>>& parts, std::size_t pieceSize,
                const std::function<void()>& afterPiece) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (const auto part : parts) {
        const std::size_t step = pieceSize > 0 ? pieceSize : std::max<std::size_t>(part.size(), 1);
        for (std::size_t at = 0; ok && at < part.size(); at += step) {
            ok = WriteAll(fd, part.data() + at, std::min(step, part.size() - at));
            if (ok && pieceSize > 0 && afterPiece) afterPiece();
        }
    }
    return (::close(fd) == 0) && ok;
}

}  // namespace

StagedFiles::StagedFiles(fs::path folder) : folder_(std::move(folder)) {}

StagedFiles::~StagedFiles() {
    if (!committed_) discard();
}

bool StagedFiles::stage(std::string_view name, const std::vector<std::span<const std::uint8_t>>& parts,
                        std::size_t pieceSize, const std::function<void()>& afterPiece) {
    Entry entry;
    entry.target = ResolveFile(folder_, name);
    entry.temp = TemporaryUnderWay(TemporaryPathFor(entry.target, TemporaryKind::Staged, entries_.size()));
    if (!WriteParts(entry.temp.path(), parts, pieceSize, afterPiece)) {
        std::error_code ec;
        fs::remove(entry.temp.path(), ec);
        error_ = "cannot write " + std::string(name);
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

bool StagedFiles::backUp(Entry& entry) {
    std::error_code ec;
    if (!fs::exists(entry.target, ec)) return true;
    if (!fs::is_regular_file(entry.target, ec)) return false;
    TemporaryUnderWay backup(
        TemporaryPathFor(entry.target, TemporaryKind::Backup, static_cast<std::size_t>(&entry - entries_.data())));
    fs::create_hard_link(entry.target, backup.path(), ec);
    if (ec) {
        ec.clear();
        fs::copy_file(entry.target, backup.path(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fs::remove(backup.path(), ec);
            return false;
        }
    }
    entry.backup = std::move(backup);
    return true;
}

bool StagedFiles::commit() {
    for (Entry& entry : entries_) {
        std::error_code ec;
        if (!backUp(entry)) {
            error_ = "cannot replace " + entry.target.filename().string();
            rollBack();
            return false;
        }
        fs::rename(entry.temp.path(), entry.target, ec);
        if (ec) {
            error_ = "cannot replace " + entry.target.filename().string();
            rollBack();
            return false;
        }
        entry.temp.forget();
        entry.replaced = true;
    }
    committed_ = true;
    for (Entry& entry : entries_) {
        std::error_code ec;
        if (!entry.backup.empty()) fs::remove(entry.backup.path(), ec);
        entry.backup.forget();
    }
    return true;
}

void StagedFiles::rollBack() {
    for (Entry& entry : entries_) {
        std::error_code ec;
        if (entry.replaced) {
            if (entry.backup.empty()) {
                fs::remove(entry.target, ec);
            } else {
                fs::rename(entry.backup.path(), entry.target, ec);
            }
            entry.replaced = false;
        } else if (!entry.backup.empty()) {
            fs::remove(entry.backup.path(), ec);
        }
        entry.backup.forget();
    }
    discard();
}

void StagedFiles::discard() {
    for (const Entry& entry : entries_) {
        std::error_code ec;
        if (!entry.temp.empty()) fs::remove(entry.temp.path(), ec);
        if (!entry.backup.empty()) fs::remove(entry.backup.path(), ec);
    }
    entries_.clear();
}

}  // namespace vk
