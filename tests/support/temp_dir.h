// A fresh temporary folder for one test, removed with everything in it when
// the object goes out of scope.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / std::string(name); }
    // Makes a sub-folder (and its parents) and returns its path.
    std::filesystem::path makeDir(std::string_view name) const;

private:
    std::filesystem::path path_;
};

// Writes a file whole (test data); fails the test on error.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> data);
void WriteFile(const std::filesystem::path& path, std::string_view text);
// Reads a file whole; an empty vector when missing.
Bytes ReadFile(const std::filesystem::path& path);

// Every regular file below `folder` with its bytes, for before/after checks.
std::map<std::string, Bytes> SnapshotFolder(const std::filesystem::path& folder);
// The names of the files that two snapshots do not hold alike (added,
// removed or with other bytes), in name order; empty when they are equal.
std::vector<std::string> ChangedFiles(const std::map<std::string, Bytes>& before,
                                      const std::map<std::string, Bytes>& after);

}  // namespace vk::test
