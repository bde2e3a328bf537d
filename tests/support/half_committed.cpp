/*
 * Builds on disk the state between the second and third rename of a three-file commit, and keeps
 * in memory what the folder should hold after either outcome. The constructor stages the new files
 * and backs up the old ones, works out both expected snapshots while all contents are still in
 * place, then does two of the renames and writes the record.
 */
#include "support/half_committed.h"

#include "support/leftover_files.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

std::string TemporaryName(const std::string& target, const char* kind, pid_t pid, int n) {
    return target + ".vorkand-" + kind + "~" + std::to_string(pid) + "-" + std::to_string(n);
}

HalfCommitted::HalfCommitted(const fs::path& at, const fs::path& sourceFolder)
    : HalfCommitted(at, sourceFolder, EndedProcessId()) {}

HalfCommitted::HalfCommitted(const fs::path& at, const fs::path& sourceFolder, pid_t ended)
    : folder(at), process(ended), source(sourceFolder / "PLAYER2.RST") {
    WriteFile(folder / "A.DAT", "old a");
    WriteFile(folder / "B.DAT", "old b");
    WriteFile(folder / "INIT.TMP", std::string(22, '\0'));
    WriteFile(source, "the result");
    record.flag = UnpackedFlagChange{2, 0};
    for (const std::string target : {"A.DAT", "B.DAT", "C.DAT"}) {
        const int n = static_cast<int>(record.entries.size());
        CommitEntry entry{target, TemporaryName(target, "new", process, n), "", {}, {}};
        WriteFile(folder / entry.staged, "new " + target);
        entry.newContent = *ContentOf(folder / entry.staged);
        // C.DAT has no file yet, so its backup name and old content stay empty. The hard link
        // keeps the old bytes of B.DAT reachable once the rename has replaced that name.
        if (fs::exists(folder / target)) {
            entry.backup = TemporaryName(target, "old", process, n);
            fs::create_hard_link(folder / target, folder / entry.backup);
            entry.oldContent = *ContentOf(folder / entry.backup);
        }
        record.entries.push_back(entry);
    }
    // Both snapshots have to be taken before the renames, which use up the staged files read here.
    // Temporaries belong to neither outcome and are erased.
    oldFiles = SnapshotFolder(folder);
    for (const CommitEntry& entry : record.entries) {
        oldFiles.erase(entry.staged);
        oldFiles.erase(entry.backup);
    }
    newFiles = oldFiles;
    for (const CommitEntry& entry : record.entries) newFiles[entry.target] = ReadFile(folder / entry.staged);
    // Race 2's flag is the byte at index 2; on disk it stays 0, as the set is unfinished.
    newFiles["INIT.TMP"][2] = 1;
    for (const std::size_t renamed : {1u, 2u}) {
        fs::rename(folder / record.entries[renamed].staged, folder / record.entries[renamed].target);
    }
    recordPath = folder / ("vorkand-commit~" + std::to_string(process) + "-0");
    WriteFile(recordPath, EncodeCommitRecord(record));
}

}  // namespace vk::test
