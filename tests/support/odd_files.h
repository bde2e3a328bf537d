// Odd things put in place of a file for tests of the file edges: a folder, a
// FIFO, a dangling link, a huge sparse file and an empty file; and a snapshot
// of a folder tree that can hold them.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vk::test {

enum class Odd { Folder, Fifo, DanglingLink, HugeSparse, Empty };

inline constexpr Odd kOdds[] = {Odd::Folder, Odd::Fifo, Odd::DanglingLink, Odd::HugeSparse, Odd::Empty};

const char* OddName(Odd odd);

// Replaces whatever stands at `path` by the odd thing (the folder is not
// empty; the sparse file is 3 GiB of nothing). False when it cannot be made.
bool PutOdd(const std::filesystem::path& path, Odd odd);

// Everything below `folder`, links not followed: regular files with their
// bytes, anything else (and files too large to read here) by kind and size.
std::map<std::string, std::string> SnapshotEntries(const std::filesystem::path& folder);

}  // namespace vk::test
