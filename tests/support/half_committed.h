// A set of three files that a run which has ended left half renamed into
// place, with its commit record, for the tests and the fuzz target of the
// making whole of a folder (store/commit_record.h).
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <sys/types.h>

#include "store/bytes.h"
#include "store/commit_record.h"

namespace vk::test {

// `target` + ".vorkand-<kind>~<pid>-<n>", spelt out here.
std::string TemporaryName(const std::string& target, const char* kind, pid_t pid, int n);

// In `folder`, as the set stands after its second rename: A.DAT not yet
// replaced (its new file staged), B.DAT replaced (its old file kept), C.DAT
// new (no file before) and renamed. The source, PLAYER2.RST, stands in
// `sourceFolder` (the record does not name it); the flag set is race 2's in
// INIT.TMP. The record and temporaries are named with `process` (by default
// an ended process's id; the id decides nothing).
struct HalfCommitted {
    HalfCommitted(const std::filesystem::path& folder, const std::filesystem::path& sourceFolder);
    HalfCommitted(const std::filesystem::path& folder, const std::filesystem::path& sourceFolder, pid_t process);

    std::filesystem::path folder;
    pid_t process;
    CommitRecord record;
    std::filesystem::path recordPath;
    std::filesystem::path source;
    // The folder's files as the set is undone, and as it is finished.
    std::map<std::string, Bytes> oldFiles, newFiles;
};

}  // namespace vk::test
