// What another user (test::kNobody, at hand when the tests run as root) can
// put first where a program of the test user's would make a folder of its
// own, and a record of it that shows whether anything of it was changed.
#pragma once

#include <filesystem>
#include <string>

namespace vk::test {

enum class Theirs {
    OpenFolder,  // a folder of theirs that anybody may enter and write
    LinkToTheirPrivateFolder,  // a link of theirs to a 0700 folder of theirs beside it
    File,  // a file of theirs
};
inline constexpr Theirs kEveryTheirs[] = {Theirs::OpenFolder, Theirs::LinkToTheirPrivateFolder, Theirs::File};
const char* TheirsName(Theirs what);

// Puts `what` of the other user's at `path` (a link's folder at `path` with
// ".theirs" added); false when it cannot be made (only root can make it).
bool PutTheirs(Theirs what, const std::filesystem::path& path);

// What stands at `path` and, for a folder or a link to one, in that folder:
// kinds, owners, modes, link targets, names and file contents.
std::string EntryRecord(const std::filesystem::path& path);

}  // namespace vk::test
