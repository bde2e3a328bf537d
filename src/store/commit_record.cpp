/*
 * Encodes and decodes the record of a set of file replacements, and uses records found in a folder
 * to bring each set to one end: previous files back, or new files in place. MakeWhole takes the
 * folder lock and hands each record name to EndRecorded, which decodes the text and passes it to
 * EndUnfinishedCommit. That function compares the files' contents with the recorded lengths and
 * hashes before it changes anything. The record is removed after the folder has been synced, and
 * leftover temporaries go last, provided no record was refused, because a refused record may still
 * need them.
 */
#include "store/commit_record.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "store/content_hash.h"
#include "store/files.h"
#include "store/folder_lock.h"
#include "store/gen_record.h"
#include "store/notify.h"
#include "store/temporary_files.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

// Decoding compares this line exactly. If it changes, records already on disk read as damaged, and
// EndRecorded deletes damaged records.
constexpr std::string_view kFirstLine = "vorkand commit record 2";
// Far above a set of the largest kind (an archive's 256 entries).
constexpr std::uintmax_t kRecordReadLimit = std::uintmax_t{1} << 20;
// Bounds the work of decoding: a record with 4097 file lines is given up as damaged.
constexpr std::size_t kMaxEntries = 4096;

// A name in a field: '%' and control characters as "%XX".
std::string Escaped(std::string_view text) {
    // Tab and newline divide the record into fields and lines, so a raw one in a name would split
    // it. A name of a, tab, b, % is written as a%09b%25.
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

// Takes capitals only, as Escaped writes them, so that a name has a single accepted spelling.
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
        // Both digits must lie inside the field: in "a%2" the sign is at index 1, and 1 + 2 is not
        // below the size 3, so the field is refused.
        const auto high = i + 2 < field.size() ? HexDigit(field[i + 1]) : std::nullopt;
        const auto low = i + 2 < field.size() ? HexDigit(field[i + 2]) : std::nullopt;
        if (!high || !low) return std::nullopt;
        const char c = static_cast<char>(*high * 16 + *low);
        // Refuses escapes that Escaped would not have produced: "%41" stands for a plain A and
        // fails, while "%25" and "%09" pass.
        if (static_cast<unsigned char>(c) >= 0x20 && c != '%') return std::nullopt;
        out += c;
        i += 2;
    }
    return out;
}

// Keeps empty pieces, so the empty backup field of an entry without a previous file still counts
// and the later fields stay in place. The views point into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return parts;
        at = end + 1;
    }
}

// Digits of `base` only, the whole text, fitting in 64 bits.
std::optional<std::uint64_t> Number(std::string_view text, int base = 10) {
    std::uint64_t value = 0;
    // from_chars stops at the first character it cannot use, so reaching the end of the text has
    // to be checked as well: "12a" in base 10 stops at the a and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    return value;
}

std::string Hex(std::uint64_t value) {
    // Sixteen digits hold any 64-bit value, so the conversion cannot run out of room. No leading
    // zeros are written.
    std::array<char, 16> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, 16).ptr;
    return std::string(digits.data(), end);
}

// Makes two tab-separated fields, a decimal length and a hexadecimal hash, which ContentIn reads
// back in the same order and bases.
std::string ContentFields(const FileContent& content) {
    return std::to_string(content.length) + "\t" + Hex(content.hash);
}

std::optional<FileContent> ContentIn(std::string_view length, std::string_view hash) {
    const auto n = Number(length), h = Number(hash, 16);
    if (!n || !h) return std::nullopt;
    return FileContent{*n, *h};
}

std::uint64_t TextHash(std::string_view text) {
    return ContentHash::Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Ignores case in name alone, so kInitFileName has to be in capitals itself. The sizes are
// compared first because std::equal reads as many characters from the constant as name has.
bool IsInitFile(std::string_view name) {
    return name.size() == std::string_view(kInitFileName).size() &&
           std::equal(name.begin(), name.end(), kInitFileName,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// A plain name of a file of the folder's own: not a path, not one of the
// program's own files.
bool PlainTargetName(std::string_view name) {
    // Refusing '/', "." and ".." keeps folder / name inside the folder. A zero byte, which "%00"
    // can bring in, would cut the name short once it reaches a system call as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos && !TemporaryFileProcess(name) &&
           !CommitRecordProcess(name) && name != kFolderLockFileName;
}

std::optional<UnpackedFlagChange> FlagIn(const std::vector<std::string_view>& fields) {
    if (fields.size() != 3) return std::nullopt;
    const auto race = Number(fields[1]), previous = Number(fields[2]);
    // The race is checked because WriteUnpackedFlagChange turns it into a file offset. The
    // previous flag is recorded as an unsigned 16-bit number, so 65535 comes back as -1.
    if (!race || !previous || *race < 1 || *race > kMaxRace || *previous > 0xFFFF) return std::nullopt;
    return UnpackedFlagChange{static_cast<int>(*race), static_cast<std::int16_t>(static_cast<std::uint16_t>(*previous))};
}

// A file line read as written; `foreign` set when it is well formed but its
// names are not the folder's own.
std::optional<CommitEntry> EntryIn(const std::vector<std::string_view>& fields, bool& foreign) {
    // The fields are the word file, the target, staged and backup names, then length and hash of
    // the new content and of the old one.
    if (fields.size() != 8 || fields[0] != "file") return std::nullopt;
    auto target = Unescaped(fields[1]), staged = Unescaped(fields[2]), backup = Unescaped(fields[3]);
    const auto added = ContentIn(fields[4], fields[5]), kept = ContentIn(fields[6], fields[7]);
    if (!target || !staged || !backup || !added || !kept) return std::nullopt;
    CommitEntry entry{std::move(*target), std::move(*staged), std::move(*backup), *added, *kept};
    // The flag is set here but not cleared, so one foreign entry marks the whole record.
    foreign = foreign || !PlainTargetName(entry.target) ||
              !IsTemporaryNameOf(entry.staged, entry.target, TemporaryKind::Staged) ||
              (!entry.backup.empty() && !IsTemporaryNameOf(entry.backup, entry.target, TemporaryKind::Backup));
    return entry;
}

// The kind of the entry at `path` itself (a link is not followed).
fs::file_type EntryType(const fs::path& path) {
    std::error_code ec;
    // An absent path gives not_found, whereas other errors give another kind. A path that cannot
    // be examined is therefore not taken for a missing file.
    return fs::symlink_status(path, ec).type();
}

// An empty optional equals no content, so a missing or unreadable file holds nothing, not even an
// empty file's content.
bool Holds(const fs::path& path, const FileContent& content) { return ContentOf(path) == content; }

// Where one file of a set stands.
struct EntryState {
    bool targetOld = false;      // the previous file stands at the target
    bool targetNew = false;      // the set's file stands at the target
    bool targetMissing = false;  // nothing stands at the target
    bool backupKept = false;     // the previous file is kept under its temporary name
    bool stagedReady = false;    // the new file stands under its temporary name
};

// Judges by content, so it needs no note of how far the earlier run came. Old and new can both be
// true when the two contents are the same.
EntryState StateOf(const fs::path& folder, const CommitEntry& entry) {
    EntryState state;
    const fs::path target = folder / entry.target;
    const auto content = ContentOf(target);
    // A folder or a link at the target has no content either, but it is not missing. It then
    // counts as neither old, new nor missing, which rules out finishing the set.
    state.targetMissing = !content && EntryType(target) == fs::file_type::not_found;
    // Without a backup name there is no recorded previous file, so this stays false whatever
    // stands there.
    state.targetOld = content && !entry.backup.empty() && *content == entry.oldContent;
    state.targetNew = content && *content == entry.newContent;
    state.backupKept = !entry.backup.empty() && Holds(folder / entry.backup, entry.oldContent);
    state.stagedReady = Holds(folder / entry.staged, entry.newContent);
    return state;
}

// With no previous file, whatever stands at the target but the set's own
// file is someone else's and stays.
bool CanUndo(const EntryState& s, const CommitEntry& entry) {
    if (s.targetOld || entry.backup.empty()) return true;
    // Putting the previous file back replaces the target, so the target must be empty or hold the
    // set's own file, and the backup must have the recorded content.
    return (s.targetNew || s.targetMissing) && s.backupKept;
}

bool CanFinish(const EntryState& s, const CommitEntry& entry) {
    if (s.targetNew) return true;
    const bool previousStands = s.targetOld || (entry.backup.empty() && s.targetMissing);
    // The staged file may replace the recorded previous file or fill an empty place. Content that
    // is neither old nor new blocks finishing, since the rename would destroy it.
    return s.stagedReady && (previousStands || s.targetMissing);
}

// A file that is already gone counts as success, so work that was interrupted halfway can be
// repeated.
bool RemoveIfStands(const fs::path& path) { return EntryType(path) == fs::file_type::not_found || RemoveFileStep(path); }

bool Undo(const fs::path& folder, const CommitEntry& entry, const EntryState& s) {
    const fs::path target = folder / entry.target;
    bool ok = true;
    // When the previous file already stands, the target is left alone. Otherwise CanUndo has made
    // sure that a named backup holds the recorded content before it is renamed over the target.
    if (!s.targetOld) {
        ok = entry.backup.empty() ? (!s.targetNew || RemoveFileStep(target))
                                  : RenameFileStep(folder / entry.backup, target);
    }
    if (!entry.backup.empty()) ok = RemoveIfStands(folder / entry.backup) && ok;
    return RemoveIfStands(folder / entry.staged) && ok;
}

bool Finish(const fs::path& folder, const CommitEntry& entry, const EntryState& s) {
    // A target that already holds the new content needs no rename, which matters because the
    // staged name may be gone by then.
    bool ok = s.targetNew || RenameFileStep(folder / entry.staged, folder / entry.target);
    ok = RemoveIfStands(folder / entry.staged) && ok;
    if (!entry.backup.empty()) ok = RemoveIfStands(folder / entry.backup) && ok;
    return ok;
}

// Gathers the names in a vector first, so that ending a record can rename and remove files without
// disturbing a directory iteration. Without listings, or when they have no answer for this folder,
// the directory itself is read.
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

// The record's bytes, read without following a link; nothing when no
// regular file of a record's size stands there.
std::optional<std::string> RecordText(const fs::path& path) {
    // O_NONBLOCK keeps the open from waiting when a named pipe stands there. The kind and size are
    // then taken from the open descriptor, so they belong to the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) <= kRecordReadLimit) {
        std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        text = std::move(bytes);
    }
    ::close(fd);
    return text;
}

// Undone, Finished and Damaged are returned once the record file has been removed; Refused covers
// every other result.
enum class RecordOutcome { Undone, Finished, Refused, Damaged };

RecordOutcome EndRecorded(const fs::path& folder, const std::string& name) {
    const fs::path path = folder / name;
    if (EntryType(path) != fs::file_type::regular) return RecordOutcome::Refused;
    const auto text = RecordText(path);
    if (!text) return RecordOutcome::Refused;
    RecordProblem problem = RecordProblem::None;
    const auto record = DecodeCommitRecord(*text, &problem);
    if (!record) {
        // A foreign record is intact but names files that must not be touched, so it is kept and
        // reported instead of being deleted as a damaged one is.
        if (problem != RecordProblem::Damaged) return RecordOutcome::Refused;
        // Written before any rename: the folder stands as it was.
        return RemoveFileStep(path) ? RecordOutcome::Damaged : RecordOutcome::Refused;
    }
    const CommitEnding ending = EndUnfinishedCommit(folder, *record);
    // The order matters: the folder's changes must reach the disk before the record goes. If the
    // record went first, a crash could leave a half-ended set with nothing to describe it.
    if (ending == CommitEnding::Refused || !SyncFolderToDisk(folder) || !RemoveFileStep(path))
        return RecordOutcome::Refused;
    return ending == CommitEnding::Undone ? RecordOutcome::Undone : RecordOutcome::Finished;
}

// The records this run has named as refused, so that each is named once
// however often its folder is read (at most a few hundred are kept).
bool FirstNamingOf(const fs::path& record) {
    static std::set<std::string> named;
    constexpr std::size_t kNamedLimit = 512;
    // Once the set is full, a new record is treated as already named and brings no further
    // warning.
    if (named.size() >= kNamedLimit) return false;
    return named.insert(record.string()).second;
}

void NameRefusedRecord(const fs::path& folder, const std::string& name) {
    if (!FirstNamingOf(folder / name)) return;
    ShowWarning("The record " + name + " in " + folder.string() +
                " names files that are not its folder's own, or cannot be acted on. It was left as it is, and "
                "nothing of the folder was changed. Look at it, then remove it.");
}

FolderMending MakeWhole(const FolderListingScope* listings, const fs::path& folder) {
    FolderMending mending;
    std::string error;
    const auto lock = FolderLock::Take(folder, error);
    if (!lock) {
        // A busy folder is told from other lock failures by the message text, so FolderLock::Take
        // must report exactly what FolderBusyMessage builds.
        mending.busy = error == FolderBusyMessage(folder);
        return mending;
    }
    if (!lock->held()) return mending;  // nobody may change it
    for (const std::string& name : FolderNames(listings, folder)) {
        if (!CommitRecordProcess(name)) continue;
        switch (EndRecorded(folder, name)) {
            case RecordOutcome::Undone: mending.undone.push_back(name); break;
            case RecordOutcome::Finished: mending.finished.push_back(name); break;
            case RecordOutcome::Damaged: mending.damaged.push_back(name); break;
            case RecordOutcome::Refused: mending.refused.push_back(name); break;
        }
    }
    for (const std::string& name : mending.refused) NameRefusedRecord(folder, name);
    if (!mending.refused.empty()) return mending;  // its files stay with it
    mending.removed = listings ? RemoveLeftoverTemporaries(*listings, folder) : RemoveLeftoverTemporaries(folder);
    return mending;
}

}  // namespace

// Gives a result after reading to the end of a regular file; a read error in the middle gives
// nothing, so part of a file is not mistaken for the whole. The length is the count of bytes
// hashed, and an empty file yields a content of length 0 rather than nothing.
std::optional<FileContent> ContentOf(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<FileContent> content;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ContentHash hash;
        std::array<std::uint8_t, 1 << 16> buffer;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (n == 0) {
                content = FileContent{hash.length(), hash.value()};
                break;
            }
            hash.add(std::span(buffer.data(), static_cast<std::size_t>(n)));
        }
    }
    ::close(fd);
    return content;
}

bool WriteUnpackedFlagChange(const fs::path& folder, const UnpackedFlagChange& change, bool done) {
    const fs::path path = ResolveFile(folder, kInitFileName);
    const fs::file_type type = EntryType(path);
    // A missing INIT.TMP reads as every flag 0: it is not made to put a 0 back.
    if (!done && change.previous == 0 && type == fs::file_type::not_found) return true;
    if ((type != fs::file_type::regular && type != fs::file_type::not_found) || change.race < 1 ||
        change.race > kMaxRace || !DiskStepMayRun(DiskStepKind::Write, path))
        return false;
    if (type == fs::file_type::not_found) {
        // Made through the program's files, so that a listing in force knows of it.
        RandomAccessFile made;
        if (!made.open(path, /*createIfMissing=*/true)) return false;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // A finished set stores 1, and an undone one gets its earlier value back. The bytes go low
    // first, so -1 becomes FF FF.
    const auto value = static_cast<std::uint16_t>(done ? std::int16_t{1} : change.previous);
    const std::array<std::uint8_t, 2> bytes{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    // Each race has a two-byte slot: race 3 lies at offset 4. Writing it to an empty file makes
    // six bytes, and the system fills the first four with zeros, which read as flags of 0.
    const auto at = static_cast<off_t>(2 * (change.race - 1));
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              ::pwrite(fd, bytes.data(), bytes.size(), at) == static_cast<ssize_t>(bytes.size());
    ok = ok && SyncFileToDisk(fd, path);
    // close stands left of the && so that the descriptor is released even when the write or the
    // sync failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// The text is the first line, an optional flag line, one line per file and an end line with the
// hash of all that comes before it. DecodeCommitRecord depends on this order.
std::string EncodeCommitRecord(const CommitRecord& record) {
    std::string text = std::string(kFirstLine) + "\n";
    if (record.flag) {
        text += "flag\t" + std::to_string(record.flag->race) + "\t" +
                std::to_string(static_cast<std::uint16_t>(record.flag->previous)) + "\n";
    }
    for (const CommitEntry& e : record.entries) {
        // Without a backup name the old content is written as an empty FileContent, whatever the
        // entry holds, and decoding clears it likewise.
        text += "file\t" + Escaped(e.target) + "\t" + Escaped(e.staged) + "\t" + Escaped(e.backup) + "\t" +
                ContentFields(e.newContent) + "\t" + ContentFields(e.backup.empty() ? FileContent{} : e.oldContent) +
                "\n";
    }
    return text + "end\t" + Hex(TextHash(text)) + "\n";
}

std::optional<CommitRecord> DecodeCommitRecord(std::string_view text, RecordProblem* problem) {
    RecordProblem ignored = RecordProblem::None;
    RecordProblem& why = problem ? *problem : ignored;
    // Set in advance so that the early returns below report damage without further steps; the
    // foreign and the successful ending replace it.
    why = RecordProblem::Damaged;
    const std::size_t endLine = text.rfind("end\t");
    if (!text.ends_with('\n') || endLine == std::string_view::npos || (endLine > 0 && text[endLine - 1] != '\n'))
        return std::nullopt;
    const std::string_view body = text.substr(0, endLine);
    // Five characters are not digits: the four of "end" with its tab, and the last newline. With
    // the end line at 100 and a text of 121 bytes, 16 digits remain.
    const auto sum = Number(text.substr(endLine + 4, text.size() - endLine - 5), 16);
    // The hash is checked before the lines are parsed, so a record cut short or altered is turned
    // away here. The newline test also makes body.size() - 1 below valid.
    if (!sum || *sum != TextHash(body) || !body.ends_with('\n')) return std::nullopt;
    const std::vector<std::string_view> lines = Split(body.substr(0, body.size() - 1), '\n');
    if (lines.size() < 2 || lines.front() != kFirstLine) return std::nullopt;
    CommitRecord record;
    std::size_t i = 1;
    // A flag line is accepted here alone; further down EntryIn refuses it because it does not
    // begin with file.
    if (lines[i].starts_with("flag\t")) {
        record.flag = FlagIn(Split(lines[i++], '\t'));
        if (!record.flag) return std::nullopt;
    }
    // Collected over all lines instead of ending the loop, so that Foreign is reported for a
    // record whose every line is well formed. A malformed later line still makes it damaged.
    bool foreign = false;
    std::set<std::string> names;
    for (; i < lines.size(); ++i) {
        if (record.entries.size() >= kMaxEntries) return std::nullopt;
        auto entry = EntryIn(Split(lines[i], '\t'), foreign);
        if (!entry) return std::nullopt;
        // Each name once: a file is never both a target and another's temporary.
        for (const std::string* name : {&entry->target, &entry->staged, &entry->backup})
            if (!name->empty() && !names.insert(*name).second) foreign = true;
        // With a flag, this file is changed in place by WriteUnpackedFlagChange, which would spoil
        // the content recorded for it as a target.
        if (record.flag && IsInitFile(entry->target)) foreign = true;
        if (entry->backup.empty()) entry->oldContent = {};
        record.entries.push_back(std::move(*entry));
    }
    if (record.entries.empty()) return std::nullopt;
    if (foreign) {
        why = RecordProblem::Foreign;
        return std::nullopt;
    }
    why = RecordProblem::None;
    return record;
}

// All states are read before the first change, and the set goes one way as a whole, undoing when
// both ways are open. Say A has its new file and B still its old one with the staged file ready.
// While A's backup is kept, both are undone; once that backup is gone, A cannot be undone, so B's
// staged file is renamed into place.
CommitEnding EndUnfinishedCommit(const fs::path& folder, const CommitRecord& record) {
    std::vector<EntryState> states;
    for (const CommitEntry& entry : record.entries) states.push_back(StateOf(folder, entry));
    bool canUndo = true, canFinish = true;
    for (std::size_t i = 0; i < states.size(); ++i) {
        canUndo = canUndo && CanUndo(states[i], record.entries[i]);
        canFinish = canFinish && CanFinish(states[i], record.entries[i]);
    }
    if (!canUndo && !canFinish) return CommitEnding::Refused;
    if (record.flag) {
        // INIT.TMP is written only as a file of its own, never through a link.
        const fs::file_type type = EntryType(ResolveFile(folder, kInitFileName));
        // Tested before any rename, so that a flag that cannot be written does not leave the files
        // changed without it.
        if (type != fs::file_type::regular && type != fs::file_type::not_found) return CommitEnding::Refused;
    }
    bool ok = true;
    for (std::size_t i = 0; i < states.size(); ++i) {
        ok = (canUndo ? Undo(folder, record.entries[i], states[i]) : Finish(folder, record.entries[i], states[i])) && ok;
    }
    // The flag follows the files: finishing writes 1, undoing writes the recorded previous value.
    if (record.flag) ok = WriteUnpackedFlagChange(folder, *record.flag, !canUndo) && ok;
    // One failed step makes the result Refused, and EndRecorded then leaves the record in the
    // folder.
    if (!ok) return CommitEnding::Refused;
    return canUndo ? CommitEnding::Undone : CommitEnding::Finished;
}

// The null listing makes MakeWhole read the directory itself and remove temporaries without a
// listing scope.
FolderMending MakeWholeAfterEndedRuns(const fs::path& folder) { return MakeWhole(nullptr, folder); }

FolderMending MakeWholeAfterEndedRuns(const FolderListingScope& listings, const fs::path& folder) {
    return MakeWhole(&listings, folder);
}

}  // namespace vk
