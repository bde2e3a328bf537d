// Files named as the program's temporary files, and entries much like them,
// planted in a folder for the tests of what a start, an unpack or a race
// load clears away: the temporaries of processes that have ended go, every
// other entry stays as it was.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace vk::test {

// The id of a process that has ended (a child that exited and was waited for).
pid_t EndedProcessId();

// What was planted in one folder.
struct PlantedLeftovers {
    std::vector<std::string> ended;  // temporaries of an ended process: to be removed
    // Everything below the folder as planted, less the temporaries to be removed
    // (names relative to the folder; see SnapshotEntries): the folder must hold
    // exactly this afterwards.
    std::map<std::string, std::string> staying;
};

// Plants the rows in `folder`: temporaries of an ended process of each kind
// (".tmp", ".new", ".old", any case), those of a running process (the
// caller's parent), names of other shapes, a file of another name with a
// like suffix, a folder and a link named as temporaries, beside ordinary
// files. With `ownTemporary`, also one of the calling process.
PlantedLeftovers PlantLeftovers(const std::filesystem::path& folder, bool ownTemporary);

// The planted entries (those staying and those to be removed) as they stand
// in `folder` now, in the form of PlantedLeftovers::staying.
std::map<std::string, std::string> PlantedEntriesNow(const std::filesystem::path& folder,
                                                     const PlantedLeftovers& planted);

}  // namespace vk::test
