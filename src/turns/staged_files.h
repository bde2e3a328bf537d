// A set of files replaced together: each new file is first written whole to
// a temporary file beside its target (hashed as it is written; all are
// forced to the disk together before the first rename), and only when every
// one is ready are they renamed into place. When
// a rename fails, the files already replaced get their previous contents
// back, so the folder holds either the old set or the new one. Before the
// first rename every previous file is kept as a hard link (or copy) and a
// record naming them all is forced to the disk (store/commit_record.h, which
// gives the whole order), so that a run ended between two renames, or a
// power cut, is made whole by the next run (MakeWholeAfterEndedRuns).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/commit_record.h"
#include "store/temporary_files.h"

namespace vk {

// Called after each step of a commit with its number from 1: the previous
// files kept, the record written, each rename, the unpacked flag set, the
// record removed (the set done), the kept files removed, the source removed. For tests that end a run at every step; returns the
// previous observer.
using CommitStepObserver = std::function<void(std::size_t step)>;
CommitStepObserver SetCommitStepObserver(CommitStepObserver observer);

class StagedFiles {
public:
    explicit StagedFiles(std::filesystem::path folder);
    ~StagedFiles();  // removes whatever temporary files are left, puts back a commit left on the way
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes the new contents of `name` (looked up without regard to case),
    // the parts one after the other, to a temporary file. With a piece size,
    // every write takes at most that many bytes and `afterPiece` runs after
    // each. False (with error() set) when it fails.
    bool stage(std::string_view name, const std::vector<std::span<const std::uint8_t>>& parts,
               std::size_t pieceSize = 0, const std::function<void()>& afterPiece = {});

    // Makes `existingFile` (a regular file, not a link) part of the set as
    // `name` in the folder: a hard link to it, or a copy where no link can
    // be made, stands beside the target until the set is renamed into place.
    // `existingFile` itself stays. False (with error() set) when it fails.
    bool stageLinkTo(std::string_view name, const std::filesystem::path& existingFile);

    // The file the new set is made from (the result an unpack takes its
    // files from): commit removes it once every file is in place, and until
    // then a run ended in the commit is undone by the next one.
    void setSource(std::filesystem::path source);
    // The race whose unpacked flag in the folder's INIT.TMP commit sets once
    // every file is in place, before the source is removed; an ended commit
    // that is undone puts the previous flag back.
    void setUnpackedFlag(int race);

    // Under the folder's lock (taken here, at once when this thread holds it
    // already; a folder another run keeps busy fails the commit untouched),
    // renames every staged file over its target, in the order staged,
    // sets the unpacked flag, then runs `beforeRemovingSource` and removes
    // the source. When a step fails,
    // every file is put back as it was and the source kept.
    bool commit(const std::function<void()>& beforeRemovingSource = {});

    const std::string& error() const { return error_; }
    std::size_t size() const { return entries_.size(); }

private:
    // The temporary files are noted while they stand, so that however the
    // program ends they go with it.
    // Once the record is written it answers for them: their notes go, and
    // an end of the program leaves them to the next run.
    struct Entry {
        std::filesystem::path target;
        std::filesystem::path temp;
        std::filesystem::path backup;  // hard link or copy of the previous file, when there was one
        TemporaryUnderWay tempNote;
        TemporaryUnderWay backupNote;
        FileContent newContent;
        FileContent oldContent;
        bool backupCopied = false;  // a copy, not a link: forced with the staged files
        bool replaced = false;
    };

    Entry newEntry(std::string_view name);
    bool keepEntry(Entry entry, const std::optional<FileContent>& written, std::string_view name);
    bool backUp(Entry& entry);
    bool backUpAll();
    bool syncAll();
    bool writeRecord();
    bool renameAll(std::size_t& steps);
    bool writeFlag(bool done);
    bool endRecord();
    void removeBackups();
    bool removeSource(const std::function<void()>& beforeRemovingSource);
    void fail(std::string error);
    void rollBack();
    void discard();

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::optional<std::filesystem::path> source_;
    std::optional<UnpackedFlagChange> flag_;
    std::filesystem::path record_;  // while written
    std::string error_;
    bool flagWritten_ = false;
    bool committed_ = false;
};

}  // namespace vk
