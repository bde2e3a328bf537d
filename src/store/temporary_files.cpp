/*
 * Builds file names that carry the id of the process that made them, recognizes those names again,
 * and removes the files when the program ends or a later run finds them left over. Recognition
 * accepts only the exact spelling the builders write, so a similar name is left alone. The paths
 * this process has under way sit in one map behind a mutex. TemporaryUnderWay objects own its
 * entries by id, the removal at the program's end walks it, and the leftover sweep consults it to
 * spare this process's files.
 */
#include "store/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include <signal.h>
#include <unistd.h>

#include "store/files.h"
#include "store/folder_lock.h"

namespace vk {
namespace {

// Every temporary name is its target's name, this mark, the kind, "~", the
// process id, "-" and a number: a spelling no person gives a file of their
// own, matched exactly.
constexpr std::string_view kMark = ".vorkand-";
// Has no leading dot, so it does not contain kMark: a commit record is never taken for a temporary
// file and the leftover sweep passes it by.
constexpr std::string_view kCommitRecordStart = "vorkand-commit~";

// Each word has three letters, which TemporaryFileProcess relies on to cut the kind out of a name.
constexpr std::string_view KindName(TemporaryKind kind) {
    switch (kind) {
    case TemporaryKind::Staged: return "new";
    case TemporaryKind::Backup: return "old";
    case TemporaryKind::Rewrite: break;
    }
    return "tmp";
}

bool IsKindName(std::string_view text) {
    for (const TemporaryKind kind : {TemporaryKind::Rewrite, TemporaryKind::Staged, TemporaryKind::Backup})
        if (text == KindName(kind)) return true;
    return false;
}

// The value of `text` when it is a number as the program writes one: decimal
// digits, no leading zero, fitting in T.
template <typename T>
std::optional<T> WrittenNumber(std::string_view text) {
    // One spelling per number: "0" passes, "007" and "" do not, so an accepted text is what
    // std::to_string would write.
    if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone may still be too large for T; from_chars then reports an error and the name is
    // refused.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The names noted while their files are under way, by the id of their note.
struct NotedTemporaries {
    std::mutex lock;
    std::map<std::uint64_t, std::string> paths;
    // Raised before use, so the first id is 1 and 0 can stand for "nothing noted".
    std::uint64_t lastId = 0;
};

NotedTemporaries& Noted() {
    static NotedTemporaries noted;
    return noted;
}

std::uint64_t Note(const std::filesystem::path& path) {
    NotedTemporaries& noted = Noted();
    const std::lock_guard guard(noted.lock);
    const std::uint64_t id = ++noted.lastId;
    noted.paths.emplace(id, path.native());
    return id;
}

void Unnote(std::uint64_t id) {
    if (id == 0) return;
    NotedTemporaries& noted = Noted();
    const std::lock_guard guard(noted.lock);
    noted.paths.erase(id);
}

// The process of "<pid>-<n>" as the program writes it after a mark.
std::optional<pid_t> ProcessAndNumber(std::string_view text) {
    // Splits at the first dash: "812-3" gives process 812 and number 3, while "8-1-2" fails
    // because "1-2" is not all digits.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos || !WrittenNumber<std::uint64_t>(text.substr(dash + 1))) return std::nullopt;
    const auto pid = WrittenNumber<pid_t>(text.substr(0, dash));
    if (!pid || *pid <= 0) return std::nullopt;
    return pid;
}

bool Kept(std::span<const pid_t> kept, pid_t pid) { return std::find(kept.begin(), kept.end(), pid) != kept.end(); }

// Looks at the entry itself without following a link, so a link to a regular file gives false, as
// does a path that cannot be examined.
bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular;
}

std::vector<std::string> RemoveAll(const std::vector<std::filesystem::path>& left) {
    std::vector<std::string> removed;
    for (const auto& path : left) {
        if (RemoveFile(path)) removed.push_back(path.filename().string());
    }
    return removed;
}

// True when this process has the file under way.
bool UnderWayHere(const std::filesystem::path& path) {
    NotedTemporaries& noted = Noted();
    const std::lock_guard guard(noted.lock);
    return std::any_of(noted.paths.begin(), noted.paths.end(), [&](const auto& entry) {
        const std::filesystem::path notedPath(entry.second);
        std::error_code ec;
        // The cheap name comparison goes first; equivalent then asks the file system, so one
        // folder reached by two spellings still matches.
        return notedPath.filename() == path.filename() && std::filesystem::equivalent(notedPath, path, ec);
    });
}

std::vector<std::string> RemoveEndedRunsTemporaries(const std::filesystem::path& folder,
                                                    const std::vector<std::string>& names, std::span<const pid_t> kept) {
    std::string error;
    // Held until the function returns, so both the checks and the removals happen under it. The
    // names were gathered earlier and may be stale, hence the fresh look at each file below.
    const auto lock = FolderLock::Take(folder, error);
    if (!lock || !lock->held()) return {};
    std::vector<std::filesystem::path> left;
    for (const auto& name : names) {
        const auto pid = TemporaryFileProcess(name);
        if (!pid || Kept(kept, *pid)) continue;
        auto path = folder / name;
        if (IsRegularFile(path) && !UnderWayHere(path)) left.push_back(std::move(path));
    }
    return RemoveAll(left);
}

}  // namespace

std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, TemporaryKind kind, std::uint64_t n) {
    std::filesystem::path temp = target;
    // Appends to the last component instead of adding a folder level: "A.DAT", Rewrite and 3 in
    // process 812 give "A.DAT.vorkand-tmp~812-3".
    temp += std::string(kMark) + std::string(KindName(kind)) + "~" + std::to_string(::getpid()) + "-" + std::to_string(n);
    return temp;
}

std::optional<pid_t> TemporaryFileProcess(std::string_view fileName) {
    // The last mark counts, since the target's own name may contain one.
    const std::size_t mark = fileName.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;  // no file of its own before the mark
    std::string_view rest = fileName.substr(mark + kMark.size());
    constexpr std::size_t kKindLength = 3;
    // The length test comes first, so that reading the character after the kind stays inside the
    // text.
    if (rest.size() <= kKindLength || !IsKindName(rest.substr(0, kKindLength)) || rest[kKindLength] != '~')
        return std::nullopt;
    rest.remove_prefix(kKindLength + 1);
    return ProcessAndNumber(rest);
}

bool IsTemporaryOf(std::string_view fileName, std::string_view target, TemporaryKind kind, pid_t pid) {
    const std::string start =
        std::string(target) + std::string(kMark) + std::string(KindName(kind)) + "~" + std::to_string(pid) + "-";
    // The last test settles nested names: "A.vorkand-tmp~5-1.vorkand-tmp~5-2" starts like a
    // temporary of "A", but its last mark shows it belongs to "A.vorkand-tmp~5-1".
    return !target.empty() && fileName.starts_with(start) && TemporaryFileProcess(fileName) == pid &&
           fileName.rfind(kMark) == target.size();
}

bool IsTemporaryNameOf(std::string_view fileName, std::string_view target, TemporaryKind kind) {
    const std::string start = std::string(target) + std::string(kMark) + std::string(KindName(kind)) + "~";
    return !target.empty() && fileName.starts_with(start) && TemporaryFileProcess(fileName) &&
           fileName.rfind(kMark) == target.size();
}

bool ProcessEnded(pid_t pid) {
    // Zero and negative ids address process groups in kill, so they must not reach it.
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 delivers nothing and only tests for existence; any error other than ESRCH counts as
    // still running.
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

std::filesystem::path CommitRecordPathFor(const std::filesystem::path& folder, std::uint64_t n) {
    return folder / (std::string(kCommitRecordStart) + std::to_string(::getpid()) + "-" + std::to_string(n));
}

std::optional<pid_t> CommitRecordProcess(std::string_view fileName) {
    if (!fileName.starts_with(kCommitRecordStart)) return std::nullopt;
    return ProcessAndNumber(fileName.substr(kCommitRecordStart.size()));
}

// Members initialize in declaration order, id_ before path_, so Note copies the path before it is
// moved away. Swapping the declarations would note an emptied path.
TemporaryUnderWay::TemporaryUnderWay(std::filesystem::path path) : id_(Note(path)), path_(std::move(path)) {}

TemporaryUnderWay::~TemporaryUnderWay() { Unnote(id_); }

TemporaryUnderWay::TemporaryUnderWay(TemporaryUnderWay&& other) noexcept
    : id_(std::exchange(other.id_, 0)), path_(std::move(other.path_)) {
    other.path_.clear();
}

TemporaryUnderWay& TemporaryUnderWay::operator=(TemporaryUnderWay&& other) noexcept {
    if (this != &other) {
        // Drops the note held so far; otherwise it would stay in the map with no owner and its
        // file would be removed at the program's end.
        Unnote(id_);
        id_ = std::exchange(other.id_, 0);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TemporaryUnderWay::forget() {
    Unnote(std::exchange(id_, 0));
    path_.clear();
}

void RemoveTemporariesUnderWay() {
    NotedTemporaries& noted = Noted();
    const std::lock_guard guard(noted.lock);
    // A name already renamed or gone just makes unlink fail, which is ignored. The notes
    // themselves stay in the map.
    for (const auto& [id, path] : noted.paths) ::unlink(path.c_str());
}

std::vector<std::string> RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::span<const pid_t> kept) {
    std::vector<std::string> names;
    std::error_code ec;
    // Collects all names before anything is removed, so the walk never runs over a folder being
    // changed. A read error ends it with the names found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return RemoveEndedRunsTemporaries(folder, names, kept);
}

std::vector<std::string> RemoveLeftoverTemporaries(const FolderListingScope& listings,
                                                   const std::filesystem::path& folder, std::span<const pid_t> kept) {
    const auto names = listings.entryNames(folder);
    if (!names) return RemoveLeftoverTemporaries(folder, kept);
    return RemoveEndedRunsTemporaries(folder, *names, kept);
}

}  // namespace vk
