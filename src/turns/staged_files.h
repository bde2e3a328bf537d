// A set of files replaced together: each new file is first written whole to
// a temporary file beside its target, and only when every one is ready are
// they renamed into place. When a rename fails, the files already replaced
// get their previous contents back, so the folder holds either the old set
// or the new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/temporary_files.h"

namespace vk {

class StagedFiles {
public:
    explicit StagedFiles(std::filesystem::path folder);
    ~StagedFiles();  // removes whatever temporary files are left
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes the new contents of `name` (looked up without regard to case),
    // the parts one after the other, to a temporary file. With a piece size,
    // every write takes at most that many bytes and `afterPiece` runs after
    // each. False (with error() set) when it fails.
    bool stage(std::string_view name, const std::vector<std::span<const std::uint8_t>>& parts,
               std::size_t pieceSize = 0, const std::function<void()>& afterPiece = {});

    // Renames every staged file over its target, in the order staged.
    bool commit();

    const std::string& error() const { return error_; }
    std::size_t size() const { return entries_.size(); }

private:
    // The temporary files are noted while they stand, so that however the
    // program ends they go with it.
    struct Entry {
        std::filesystem::path target;
        TemporaryUnderWay temp;
        TemporaryUnderWay backup;  // hard link or copy of the previous file, when there was one
        bool replaced = false;
    };

    bool backUp(Entry& entry);
    void rollBack();
    void discard();

    std::filesystem::path folder_;
    std::vector<Entry> entries_;
    std::string error_;
    bool committed_ = false;
};

}  // namespace vk
