// The record of a set of files renamed into place together (StagedFiles) and
// the making whole of a folder after runs that ended on the way.
//
// The record lives in the set's folder and names only files there, by plain
// names (no separator, no "..", never a link followed): each target, the
// temporary holding its new contents and the one keeping its previous
// contents, each with its length and a hash of its bytes, so that a folder
// copied, restored or moved to another disk is made whole as the original
// would be. No process id and no device or inode decides anything: a run is
// alive while it holds the folder's lock (store/folder_lock.h), so a record
// found by a run holding the lock is an ended run's.
//
// A commit goes: every staged and kept file forced to the disk; the record
// written and forced, the folder forced (the record's entry); each staged
// file renamed over its target; the race's unpacked flag set and forced; the
// record removed and the folder forced: here the set is done. Only then go
// the kept previous files and the file the set is made from (the result,
// which may lie in another folder and so is not named in the record). While
// a record stands the set is not done and its source still stands, so a
// record found is undone (finished only when its files allow nothing else).
// A source still standing beside a done set (an end between the two last
// steps) holds what the set already is; the next unpack makes it again.
//
// The record ends with a hash of all its text: a record cut short, empty or
// damaged can only have been written before the first rename (it reached the
// disk before that), so it goes with the run's temporaries and the folder is
// left as it stands. A whole record naming anything but plain names of its
// folder is refused: nothing is touched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class FolderListingScope;

// What a file holds, as far as telling it from another goes.
struct FileContent {
    std::uint64_t length = 0;
    std::uint64_t hash = 0;  // ContentHash
    bool operator==(const FileContent&) const = default;
};

// The length and hash of the regular file at `path` (a link is not
// followed); nothing when no regular file stands there or it cannot be read.
std::optional<FileContent> ContentOf(const std::filesystem::path& path);

// One file of a set: its name in the folder, the temporary holding its new
// contents, the one keeping its previous contents (empty when there was no
// file), and what each holds.
struct CommitEntry {
    std::string target;
    std::string staged;
    std::string backup;
    FileContent newContent;
    FileContent oldContent;  // when there is a backup
    bool operator==(const CommitEntry&) const = default;
};

// The unpacked flag of a race in the folder's INIT.TMP, set in place once
// every file is in place: 1 when the set is done, `previous` when it is
// undone.
struct UnpackedFlagChange {
    int race = 1;  // 1..11
    std::int16_t previous = 0;
    bool operator==(const UnpackedFlagChange&) const = default;
};

// Writes the flag (1 when `done`, else the previous value) in place and
// forces it to the disk, creating INIT.TMP when missing (but for a previous
// 0); false when it cannot be written or INIT.TMP is not a regular file (a
// link is never written through).
bool WriteUnpackedFlagChange(const std::filesystem::path& folder, const UnpackedFlagChange& change, bool done);

struct CommitRecord {
    std::optional<UnpackedFlagChange> flag;
    std::vector<CommitEntry> entries;
    bool operator==(const CommitRecord&) const = default;
};

// The record's text: a first line naming it, a line for the flag (when
// there is one), one tab-separated line for each file, then an end line with
// a hash of all the text before it.
std::string EncodeCommitRecord(const CommitRecord& record);

enum class RecordProblem {
    None,
    Damaged,  // not a whole record as EncodeCommitRecord writes one
    Foreign,  // whole, but naming something other than plain names of its folder
};

// A record as EncodeCommitRecord writes it, its names plain names (each
// target once, never INIT.TMP when a flag is set, the program's temporaries
// of each target as its other names); nothing for any other text, with
// `problem` (when given) saying why.
std::optional<CommitRecord> DecodeCommitRecord(std::string_view text, RecordProblem* problem = nullptr);

enum class CommitEnding {
    Undone,    // every file as it was before the set
    Finished,  // every file of the set in place
    Refused,   // left as it stands: nothing known to be safe could be done
};

// Makes the set of `record` in `folder` whole: undone when every file can be
// put back, else finished when every file can be, else left. A file is put
// back, replaced or removed only when its length and hash show it is the one
// the record names; INIT.TMP only at the race's flag. The caller holds the
// folder's lock.
CommitEnding EndUnfinishedCommit(const std::filesystem::path& folder, const CommitRecord& record);

// What MakeWholeAfterEndedRuns did in one folder (file names).
struct FolderMending {
    std::vector<std::string> undone;    // records of sets put back as they were
    std::vector<std::string> finished;  // records of sets finished
    std::vector<std::string> refused;   // records left, naming what is not theirs or not to be acted on
    std::vector<std::string> damaged;   // records cut short before any rename: removed, the folder left as it was
    std::vector<std::string> removed;   // temporaries of ended runs removed
    bool busy = false;                  // another run held the folder's lock through the wait: nothing was touched
};

// Before anything reads a folder, under the folder's lock (taken here, at
// once when this thread holds it already; when another run keeps it through
// the wait, nothing is touched and `busy` says so): every set a run that has
// ended left under way there is made whole (EndUnfinishedCommit) and its
// record removed; then the temporaries of ended runs go
// (RemoveLeftoverTemporaries), all of them unless a record was refused,
// whose files then stay with it.
FolderMending MakeWholeAfterEndedRuns(const std::filesystem::path& folder);
// The same with the folder's names taken from the listing of `listings`
// (which then knows of the renames and removals).
FolderMending MakeWholeAfterEndedRuns(const FolderListingScope& listings, const std::filesystem::path& folder);

}  // namespace vk
