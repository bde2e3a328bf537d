// A fresh temporary folder for one test, removed with everything in it when
// the object goes out of scope, and the clearing away of the folders that
// test programs which ended without unwinding (a crash, a timeout) left in
// the temporary folder.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/bytes.h"

namespace vk::test {

// The start of the names of this process's test folders of a kind ("test",
// "home") in the temporary folder: "vorkand-<kind>-<pid>-<start>-", the
// process's id and its start time (in clock ticks since the system
// started; 0 where the system does not tell) in base 36, so that a later
// run can tell whether the process that made a folder still runs.
std::string TestFolderPrefix(std::string_view kind);
// The same for the process `pid` (a running one, or one not yet waited for).
std::string TestFolderPrefix(std::string_view kind, int pid);

// Removes from `temp` the test folders that processes which have ended
// left behind: only folders (no link, no file) of this user named
// "vorkand-test-…" or "vorkand-home-…" after TestFolderPrefix, whose process
// runs no more (or another process has its id now). Anything else is left
// as it is. The names of the folders removed.
std::vector<std::string> RemoveFoldersOfEndedTests(const std::filesystem::path& temp);

// A new folder "<TestFolderPrefix(kind)><count>" in the temporary folder;
// the first one a process makes first clears away the folders of ended
// test processes there (RemoveFoldersOfEndedTests).
std::filesystem::path MakeTestFolder(std::string_view kind);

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

// Every regular file below `folder` with its bytes, named by its path below
// it, for before/after checks (the folder locks the program leaves, which
// hold nothing, are not among them); the subfolders named in `skipped` (paths below
// `folder`, such as "bmp") are left out. Empty for a missing folder.
std::map<std::string, Bytes> SnapshotFolder(const std::filesystem::path& folder,
                                            const std::vector<std::string>& skipped = {});
// The names SnapshotFolder would give, without reading the files.
std::vector<std::string> FolderFileNames(const std::filesystem::path& folder, const std::vector<std::string>& skipped = {});
// Whether the file at `path` holds exactly `bytes` (read a piece at a time).
bool FileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// The names of the files that two snapshots do not hold alike (added,
// removed or with other bytes), in name order; empty when they are equal.
std::vector<std::string> ChangedFiles(const std::map<std::string, Bytes>& before,
                                      const std::map<std::string, Bytes>& after);

}  // namespace vk::test
