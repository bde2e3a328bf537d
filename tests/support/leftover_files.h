// Files named as the program's temporary files, and entries much like them,
// planted in a folder for the tests of what a start, an unpack or a race
// load clears away: the temporaries of processes that have ended go, every
// other entry stays as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "store/temporary_files.h"

namespace vk::test {

// The id of a process that has ended (a child that exited and was waited for).
pid_t EndedProcessId();

// Runs `work` in a child process that is killed with SIGKILL (so that
// nothing of its own runs at its end) the moment it writes a file beyond
// `sizeLimit` bytes. Returns the id of the ended child; the test fails when
// the child was not killed so.
pid_t RunKilledInAWrite(std::uintmax_t sizeLimit, const std::function<void()>& work);

// The names in `folder` (not below it) of temporaries of the process `pid`.
std::vector<std::string> TemporariesOf(const std::filesystem::path& folder, pid_t pid);

// What was planted in one folder.
struct PlantedLeftovers {
    std::vector<std::string> ended;  // temporaries of an ended process: to be removed
    // Everything below the folder as planted, less the temporaries to be removed
    // (names relative to the folder; see SnapshotEntries): the folder must hold
    // exactly this afterwards.
    std::map<std::string, std::string> staying;
    // The calling process's own temporary, noted as under way while it lives.
    std::shared_ptr<TemporaryUnderWay> ownUnderWay;
};

// Plants the rows in `folder`: temporaries of an ended process of each kind
// ("tmp", "new", "old") and of a running process (the caller's parent), a
// player's files that only look like temporaries (the mark in another case
// or shape, names like "SHIP1.DAT.old2024_1"), a folder and a link named as
// temporaries, beside ordinary files. With `ownTemporary`, also one the
// calling process has under way. The names are spelt out here, not made by the program.
PlantedLeftovers PlantLeftovers(const std::filesystem::path& folder, bool ownTemporary);

// The planted entries (those staying and those to be removed) as they stand
// in `folder` now, in the form of PlantedLeftovers::staying.
std::map<std::string, std::string> PlantedEntriesNow(const std::filesystem::path& folder,
                                                     const PlantedLeftovers& planted);

}  // namespace vk::test
