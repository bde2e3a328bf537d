/*
 * Puts an entry owned by kNobody at a path, and describes an entry as one string so that a test
 * can compare what stood there before a run with what stands there after it. PutTheirs makes a
 * thing as the running user and gives it away as the last step, which takes the right to change
 * owners. EntryRecord begins with OwnRecord's view of the entry itself and then looks through a
 * link.
 */
#include "support/others_entries.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "support/odd_files.h"
#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

namespace {

bool HandToOtherUser(const fs::path& path) { return ::lchown(path.c_str(), kNobody, kNobody) == 0; }

// Kind, owner and mode of `path` itself, links not followed.
std::string OwnRecord(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return "missing";
    return "type " + std::to_string(info.st_mode & S_IFMT) + " uid " + std::to_string(info.st_uid) + " mode " +
           std::to_string(info.st_mode & 07777);
}

}  // namespace

const char* TheirsName(Theirs what) {
    switch (what) {
        case Theirs::OpenFolder: return "a folder of theirs open to all";
        case Theirs::LinkToTheirPrivateFolder: return "a link to a private folder of theirs";
        case Theirs::File: return "a file of theirs";
    }
    return "?";
}

bool PutTheirs(Theirs what, const fs::path& path) {
    std::error_code error;
    switch (what) {
        case Theirs::OpenFolder:
            // The umask cuts down the mode of a new folder, hence the chmod. create_directory also
            // yields false for a folder that already stands there, so an old one is not handed
            // over.
            return fs::create_directory(path, error) && ::chmod(path.c_str(), 0777) == 0 && HandToOtherUser(path);
        case Theirs::LinkToTheirPrivateFolder: {
            const fs::path target = path.string() + ".theirs";
            return fs::create_directory(target, error) && ::chmod(target.c_str(), 0700) == 0 &&
                   HandToOtherUser(target) && ::symlink(target.c_str(), path.c_str()) == 0 && HandToOtherUser(path);
        }
        case Theirs::File:
            WriteFile(path, "another user's");
            return HandToOtherUser(path);
    }
    return false;
}

std::string EntryRecord(const fs::path& path) {
    std::string record = OwnRecord(path);
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        const fs::path target = fs::read_symlink(path, error);
        record += " -> " + target.string() + ": " + OwnRecord(target);
    }
    // Unlike the lstat in OwnRecord these checks follow links, so a link to a folder lists that
    // folder's entries too.
    if (fs::is_directory(path, error)) {
        for (const auto& [name, what] : SnapshotEntries(path)) record += "\n  " + name + ": " + what;
    } else if (fs::is_regular_file(path, error)) {
        const Bytes bytes = ReadFile(path);
        record += " holding " + std::string(bytes.begin(), bytes.end());
    }
    return record;
}

}  // namespace vk::test
