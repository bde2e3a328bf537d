// The program's temporary files: how they are named (with a mark of the
// program's own, "<file>.vorkand-tmp~<pid>-<n>", beside the file they will
// replace), the ones this process has under way, which go however the
// program ends, and the removal of those that a copy of the program left
// behind when it was killed. The record of a set of renames under way is
// named here too ("vorkand-commit~<pid>-<n>").
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vk {

class FolderListingScope;

// What a temporary file is for; each kind has its own word in the name.
enum class TemporaryKind {
    Rewrite,  // "tmp": a whole-file rewrite before its rename
    Staged,   // "new": one of a set of files renamed into place together
    Backup,   // "old": the previous file kept while a set is renamed
};

// `target` with the suffix of a temporary of this process, in the same
// folder: "<target>.vorkand-<kind>~<pid>-<n>".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target, TemporaryKind kind, std::uint64_t n);

// The process that named the file, when `fileName` is exactly as
// TemporaryPathFor names one (letter case, digits and all, after a name of
// its own); nothing for any other name, however like it.
std::optional<pid_t> TemporaryFileProcess(std::string_view fileName);

// True when `fileName` is exactly as TemporaryPathFor names a temporary of
// kind `kind` of the process `pid` for the file named `target`.
bool IsTemporaryOf(std::string_view fileName, std::string_view target, TemporaryKind kind, pid_t pid);

// True when `fileName` is exactly as TemporaryPathFor names a temporary of
// kind `kind` for the file named `target`, by any process.
bool IsTemporaryNameOf(std::string_view fileName, std::string_view target, TemporaryKind kind);

// True when no process `pid` runs any more (one of another user, which may
// not be signalled, runs) and it is not this one.
bool ProcessEnded(pid_t pid);

// The record of a set of files renamed into place together (see
// store/commit_record.h), in `folder`: "vorkand-commit~<pid>-<n>".
std::filesystem::path CommitRecordPathFor(const std::filesystem::path& folder, std::uint64_t n);
// The process that named it, when `fileName` is exactly as
// CommitRecordPathFor names one; nothing for any other name.
std::optional<pid_t> CommitRecordProcess(std::string_view fileName);

// While one lives, its file is removed by RemoveTemporariesUnderWay (the
// program's end). It only notes the name: the owner creates the file, and
// renames or removes it, itself.
class TemporaryUnderWay {
public:
    TemporaryUnderWay() = default;
    explicit TemporaryUnderWay(std::filesystem::path path);
    ~TemporaryUnderWay();
    TemporaryUnderWay(TemporaryUnderWay&& other) noexcept;
    TemporaryUnderWay& operator=(TemporaryUnderWay&& other) noexcept;
    TemporaryUnderWay(const TemporaryUnderWay&) = delete;
    TemporaryUnderWay& operator=(const TemporaryUnderWay&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return id_ == 0; }
    // No longer noted (the file was renamed or removed); the path is cleared.
    void forget();

private:
    std::uint64_t id_ = 0;
    std::filesystem::path path_;
};

// Removes every file noted by a living TemporaryUnderWay. For the program's
// end, which runs no destructor: safe to call from any thread, it only
// removes the noted names.
void RemoveTemporariesUnderWay();

// Under the folder's lock (taken here, at once when this thread holds it;
// nothing is removed when another run keeps it): removes the regular files
// of `folder` that are named as temporary files of this program (see
// TemporaryFileProcess), which are then ended runs' whatever process id
// they carry; nothing else is touched: the temporaries this process has
// under way (TemporaryUnderWay), folders, links, files of any other name.
// The temporaries named with a process id in `kept` stay as well. Returns
// the names removed. Runs behind MakeWholeAfterEndedRuns
// (store/commit_record.h), which comes first.
std::vector<std::string> RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                                   std::span<const pid_t> kept = {});
// The same with the folder's names taken from the listing of `listings`
// (which then knows of the removals), when that scope is the one in force.
std::vector<std::string> RemoveLeftoverTemporaries(const FolderListingScope& listings,
                                                   const std::filesystem::path& folder,
                                                   std::span<const pid_t> kept = {});

}  // namespace vk
