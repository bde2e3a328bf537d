// The record of a set of files renamed into place together (StagedFiles),
// written whole before the first rename, and the making whole of a folder
// after runs that ended: a set whose renames a run left unfinished is put
// back as it was while the file it was made from is still there, or else
// finished, before anything reads the folder again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace vk {

class FolderListingScope;

// What tells a file from another that took its name: device, inode, size and
// the time of its last change (nanoseconds since the epoch).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the entry at `path` itself (a link is not followed);
// nothing when nothing stands there.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);
// The identity of an open file.
std::optional<FileIdentity> IdentityOf(int fd);

// One file of a set: its name in the folder, the temporary holding its new
// contents, the one keeping its previous contents (empty when there was no
// file), and the identity of the new contents' file.
struct CommitEntry {
    std::string target;
    std::string staged;
    std::string backup;
    FileIdentity stagedIdentity;
    bool operator==(const CommitEntry&) const = default;
};

// The file a set is made from (the result an unpack takes its files from):
// removed once every file is in place, it marks the set as done.
struct CommitSource {
    std::filesystem::path path;  // absolute
    FileIdentity identity;
    bool operator==(const CommitSource&) const = default;
};

// The unpacked flag of a race in the folder's INIT.TMP, set in place once
// every file is in place: 1 when the set is done, `previous` when it is
// undone.
struct UnpackedFlagChange {
    int race = 1;  // 1..11
    std::int16_t previous = 0;
    bool operator==(const UnpackedFlagChange&) const = default;
};

// Writes the flag (1 when `done`, else the previous value) in place, creating
// INIT.TMP when missing (but for a previous 0); false when it cannot be
// written.
bool WriteUnpackedFlagChange(const std::filesystem::path& folder, const UnpackedFlagChange& change, bool done);

struct CommitRecord {
    pid_t process = 0;
    std::optional<CommitSource> source;
    std::optional<UnpackedFlagChange> flag;
    std::vector<CommitEntry> entries;
    bool operator==(const CommitRecord&) const = default;
};

// The record's text: a first line naming it, then one tab-separated line for
// the process, the source and the flag (when there are), each file, then
// "end".
std::string EncodeCommitRecord(const CommitRecord& record);
// A record as EncodeCommitRecord writes it for `process`, its names those of
// that process's temporaries of each target (plain names, each target once,
// never INIT.TMP when a flag is set); nothing for any other text.
std::optional<CommitRecord> DecodeCommitRecord(std::string_view text, pid_t process);

enum class CommitEnding {
    Undone,    // every file as it was before the set
    Finished,  // every file of the set in place, the source removed
    Refused,   // left as it stands: nothing known to be safe could be done
};

// Makes the set of `record` in `folder` whole: undone while its source is
// still there (or when it has none), else finished; the other way when the
// files allow only that. Only the record's files are touched, and a file
// that is not the program's own only when its identity shows it is the set's;
// INIT.TMP only at the race's flag.
CommitEnding EndUnfinishedCommit(const std::filesystem::path& folder, const CommitRecord& record);

// What MakeWholeAfterEndedRuns did in one folder (file names).
struct FolderMending {
    std::vector<std::string> undone;    // records of sets put back as they were
    std::vector<std::string> finished;  // records of sets finished
    std::vector<std::string> refused;   // records left, damaged or not to be acted on
    std::vector<std::string> removed;   // temporaries of ended runs removed
    bool busy = false;                  // another run held the folder's lock through the wait: nothing was touched
};

// Before anything reads a folder, under the folder's lock (taken here, at
// once when this thread holds it already; when another run keeps it
// through the wait, nothing is touched and `busy` says so): every set that a run which has ended left
// under way there is made whole (EndUnfinishedCommit) and its record
// removed; then the temporaries of ended runs go (RemoveLeftoverTemporaries),
// all but those of a run whose record was refused, which stay with it.
FolderMending MakeWholeAfterEndedRuns(const std::filesystem::path& folder);
// The same with the folder's names taken from the listing of `listings`
// (which then knows of the renames and removals).
FolderMending MakeWholeAfterEndedRuns(const FolderListingScope& listings, const std::filesystem::path& folder);

}  // namespace vk
