#include "store/commit_record.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <system_error>

#include <sys/stat.h>

#include "store/files.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/temporary_files.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFirstLine = "vorkand commit record 1";
// Far above a set of the largest kind (an archive's 256 entries).
constexpr std::uintmax_t kRecordReadLimit = std::uintmax_t{1} << 20;
constexpr std::size_t kMaxEntries = 4096;

FileIdentity IdentityFrom(const struct stat& st) {
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size),
                        static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u +
                            static_cast<std::uint64_t>(st.st_mtim.tv_nsec)};
}

std::string IdentityFields(const FileIdentity& id) {
    return std::to_string(id.device) + "\t" + std::to_string(id.inode) + "\t" + std::to_string(id.size) + "\t" +
           std::to_string(id.modified);
}

// A name or path in a field: '%' and control characters as "%XX".
std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '%') {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The text of a field as Escaped writes it; nothing for any other spelling.
std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (static_cast<unsigned char>(field[i]) < 0x20) return std::nullopt;
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        const auto high = i + 2 < field.size() ? HexDigit(field[i + 1]) : std::nullopt;
        const auto low = i + 2 < field.size() ? HexDigit(field[i + 2]) : std::nullopt;
        if (!high || !low) return std::nullopt;
        const char c = static_cast<char>(*high * 16 + *low);
        if (static_cast<unsigned char>(c) >= 0x20 && c != '%') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

// Decimal digits only, the whole text, fitting in 64 bits.
std::optional<std::uint64_t> Number(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Four numbers from `fields[from]` on.
std::optional<FileIdentity> IdentityIn(const std::vector<std::string_view>& fields, std::size_t from) {
    std::uint64_t n[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto value = Number(fields[from + i]);
        if (!value) return std::nullopt;
        n[i] = *value;
    }
    return FileIdentity{n[0], n[1], n[2], n[3]};
}

// A name of a file of the folder's own, not one of the program's temporaries.
bool PlainTargetName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && !TemporaryFileProcess(name) && !CommitRecordProcess(name);
}

std::optional<CommitSource> SourceIn(const std::vector<std::string_view>& fields) {
    if (fields.size() != 6) return std::nullopt;
    const auto text = Unescaped(fields[5]);
    const auto identity = IdentityIn(fields, 1);
    if (!text || !identity || text->find('\0') != std::string::npos) return std::nullopt;
    const fs::path path(*text);
    if (!path.is_absolute() || !PlainTargetName(path.filename().native())) return std::nullopt;
    return CommitSource{path, *identity};
}

std::optional<UnpackedFlagChange> FlagIn(const std::vector<std::string_view>& fields) {
    if (fields.size() != 3) return std::nullopt;
    const auto race = Number(fields[1]), previous = Number(fields[2]);
    if (!race || !previous || *race < 1 || *race > kMaxRace || *previous > 0xFFFF) return std::nullopt;
    return UnpackedFlagChange{static_cast<int>(*race), static_cast<std::int16_t>(static_cast<std::uint16_t>(*previous))};
}

std::optional<CommitEntry> EntryIn(const std::vector<std::string_view>& fields, pid_t process) {
    if (fields.size() != 8) return std::nullopt;
    auto target = Unescaped(fields[1]), staged = Unescaped(fields[2]), backup = Unescaped(fields[3]);
    const auto identity = IdentityIn(fields, 4);
    if (!target || !staged || !backup || !identity) return std::nullopt;
    CommitEntry entry{std::move(*target), std::move(*staged), std::move(*backup), *identity};
    if (!PlainTargetName(entry.target) ||
        !IsTemporaryOf(entry.staged, entry.target, TemporaryKind::Staged, process) ||
        (!entry.backup.empty() && !IsTemporaryOf(entry.backup, entry.target, TemporaryKind::Backup, process)))
        return std::nullopt;
    return entry;
}

bool IsInitFile(std::string_view name) {
    return name.size() == std::string_view(kInitFileName).size() &&
           std::equal(name.begin(), name.end(), kInitFileName,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

bool IsRegular(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

// The set's file stands at the target.
bool NewFileStands(const fs::path& folder, const CommitEntry& entry) {
    return IdentityOf(folder / entry.target) == entry.stagedIdentity;
}

// The previous file can be had back: it is kept, or there was none, or the
// target was never replaced.
bool CanUndo(const fs::path& folder, const CommitEntry& entry) {
    return entry.backup.empty() || IsRegular(folder / entry.backup) || !NewFileStands(folder, entry);
}

bool CanFinish(const fs::path& folder, const CommitEntry& entry) {
    return IsRegular(folder / entry.staged) || NewFileStands(folder, entry);
}

bool Undo(const fs::path& folder, const CommitEntry& entry) {
    const fs::path target = folder / entry.target, staged = folder / entry.staged;
    bool ok = true;
    if (!entry.backup.empty() && IsRegular(folder / entry.backup)) {
        const fs::path backup = folder / entry.backup;
        // A hard link beside a target never replaced is only removed.
        ok = IdentityOf(target) == IdentityOf(backup) ? RemoveFile(backup) : RenameFile(backup, target);
    } else if (entry.backup.empty() && NewFileStands(folder, entry)) {
        ok = RemoveFile(target);
    }
    if (IsRegular(staged)) ok = RemoveFile(staged) && ok;
    return ok;
}

bool Finish(const fs::path& folder, const CommitEntry& entry) {
    bool ok = true;
    if (IsRegular(folder / entry.staged)) ok = RenameFile(folder / entry.staged, folder / entry.target);
    if (!entry.backup.empty() && IsRegular(folder / entry.backup)) ok = RemoveFile(folder / entry.backup) && ok;
    return ok;
}

bool WriteFlag(const fs::path& folder, const std::optional<UnpackedFlagChange>& flag, bool done) {
    return !flag || WriteUnpackedFlagChange(folder, *flag, done);
}

bool SourceStands(const CommitRecord& record) {
    return record.source && IdentityOf(record.source->path) == record.source->identity;
}

template <typename Step>
bool ForEvery(const fs::path& folder, const CommitRecord& record, Step step) {
    return std::all_of(record.entries.begin(), record.entries.end(),
                       [&](const CommitEntry& entry) { return step(folder, entry); });
}

template <typename Step>
bool DoForEvery(const fs::path& folder, const CommitRecord& record, Step step) {
    bool ok = true;
    for (const CommitEntry& entry : record.entries) ok = step(folder, entry) && ok;
    return ok;
}

std::vector<std::string> FolderNames(const FolderListingScope* listings, const fs::path& folder) {
    if (listings) {
        if (auto names = listings->entryNames(folder)) return std::move(*names);
    }
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// Reads and acts on one record of an ended run; false when it was refused.
CommitEnding EndRecorded(const fs::path& folder, const std::string& name, pid_t process) {
    const fs::path path = folder / name;
    if (!IsRegular(path)) return CommitEnding::Refused;
    const FileRead read = ReadFileChecked(path, kRecordReadLimit);
    if (!read.bytes) return CommitEnding::Refused;
    const std::string_view text(reinterpret_cast<const char*>(read.bytes->data()), read.bytes->size());
    const auto record = DecodeCommitRecord(text, process);
    if (!record) return CommitEnding::Refused;
    const CommitEnding ending = EndUnfinishedCommit(folder, *record);
    if (ending != CommitEnding::Refused && !RemoveFile(path)) return CommitEnding::Refused;
    return ending;
}

FolderMending MakeWhole(const FolderListingScope* listings, const fs::path& folder) {
    FolderMending mending;
    std::string error;
    const auto lock = FolderLock::Take(folder, error);
    if (!lock) {
        mending.busy = error == FolderBusyMessage(folder);
        return mending;
    }
    std::vector<pid_t> kept;
    for (const std::string& name : FolderNames(listings, folder)) {
        const auto process = CommitRecordProcess(name);
        if (!process || !ProcessEnded(*process)) continue;
        switch (EndRecorded(folder, name, *process)) {
            case CommitEnding::Undone: mending.undone.push_back(name); break;
            case CommitEnding::Finished: mending.finished.push_back(name); break;
            case CommitEnding::Refused:
                mending.refused.push_back(name);
                kept.push_back(*process);
                break;
        }
    }
    mending.removed = listings ? RemoveLeftoverTemporaries(*listings, folder, kept)
                               : RemoveLeftoverTemporaries(folder, kept);
    return mending;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return IdentityFrom(st);
}

std::optional<FileIdentity> IdentityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return IdentityFrom(st);
}

bool WriteUnpackedFlagChange(const fs::path& folder, const UnpackedFlagChange& change, bool done) {
    // A missing INIT.TMP reads as every flag 0: it is not made to put a 0 back.
    if (!done && change.previous == 0 && !FileExistsNoCase(folder, kInitFileName)) return true;
    return WriteUnpackedFlag(folder, change.race, done ? std::int16_t{1} : change.previous);
}

std::string EncodeCommitRecord(const CommitRecord& record) {
    std::string text = std::string(kFirstLine) + "\nprocess\t" + std::to_string(record.process) + "\n";
    if (record.source)
        text += "source\t" + IdentityFields(record.source->identity) + "\t" + Escaped(record.source->path.native()) + "\n";
    if (record.flag) {
        text += "flag\t" + std::to_string(record.flag->race) + "\t" +
                std::to_string(static_cast<std::uint16_t>(record.flag->previous)) + "\n";
    }
    for (const CommitEntry& e : record.entries) {
        text += "file\t" + Escaped(e.target) + "\t" + Escaped(e.staged) + "\t" + Escaped(e.backup) + "\t" +
                IdentityFields(e.stagedIdentity) + "\n";
    }
    return text + "end\n";
}

std::optional<CommitRecord> DecodeCommitRecord(std::string_view text, pid_t process) {
    if (!text.ends_with('\n')) return std::nullopt;
    const std::vector<std::string_view> lines = Split(text.substr(0, text.size() - 1), '\n');
    if (lines.size() < 4 || lines.front() != kFirstLine || lines.back() != "end" ||
        lines[1] != "process\t" + std::to_string(process) || process <= 0)
        return std::nullopt;
    CommitRecord record;
    record.process = process;
    std::set<std::string> targets;
    std::size_t i = 2;
    if (lines[i].starts_with("source\t")) {
        record.source = SourceIn(Split(lines[i++], '\t'));
        if (!record.source) return std::nullopt;
    }
    if (lines[i].starts_with("flag\t")) {
        record.flag = FlagIn(Split(lines[i++], '\t'));
        if (!record.flag) return std::nullopt;
    }
    for (; i + 1 < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], '\t');
        if (fields.front() != "file" || record.entries.size() >= kMaxEntries) return std::nullopt;
        auto entry = EntryIn(fields, process);
        if (!entry || !targets.insert(entry->target).second || (record.flag && IsInitFile(entry->target)))
            return std::nullopt;
        record.entries.push_back(std::move(*entry));
    }
    if (record.entries.empty()) return std::nullopt;
    return record;
}

CommitEnding EndUnfinishedCommit(const fs::path& folder, const CommitRecord& record) {
    const bool undoFirst = !record.source || SourceStands(record);
    const bool canUndo = ForEvery(folder, record, CanUndo);
    const bool canFinish = ForEvery(folder, record, CanFinish);
    if (canUndo && (undoFirst || !canFinish)) {
        const bool ok = DoForEvery(folder, record, Undo) && WriteFlag(folder, record.flag, false);
        return ok ? CommitEnding::Undone : CommitEnding::Refused;
    }
    if (!canFinish) return CommitEnding::Refused;
    bool ok = DoForEvery(folder, record, Finish) && WriteFlag(folder, record.flag, true);
    // Left only when the previous files could not be had back.
    if (SourceStands(record)) ok = RemoveFile(record.source->path) && ok;
    return ok ? CommitEnding::Finished : CommitEnding::Refused;
}

FolderMending MakeWholeAfterEndedRuns(const fs::path& folder) { return MakeWhole(nullptr, folder); }

FolderMending MakeWholeAfterEndedRuns(const FolderListingScope& listings, const fs::path& folder) {
    return MakeWhole(&listings, folder);
}

}  // namespace vk
