#include "support/odd_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace vk::test {

namespace fs = std::filesystem;

const char* OddName(Odd odd) {
    switch (odd) {
        case Odd::Folder: return "folder";
        case Odd::Fifo: return "FIFO";
        case Odd::DanglingLink: return "dangling link";
        case Odd::HugeSparse: return "huge sparse file";
        case Odd::Empty: return "empty file";
    }
    return "?";
}

bool PutOdd(const fs::path& path, Odd odd) {
    std::error_code ec;
    fs::remove(path, ec);
    switch (odd) {
        case Odd::Folder:
            if (!fs::create_directory(path, ec)) return false;
            WriteFile(path / "inside", "x");  // not empty, so it cannot simply be replaced
            return true;
        case Odd::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case Odd::DanglingLink:
            fs::create_symlink(path.parent_path() / "nowhere", path, ec);
            return !ec;
        case Odd::HugeSparse: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) return false;
            const bool ok = ::ftruncate(fd, off_t{3} << 30) == 0;
            ::close(fd);
            return ok;
        }
        case Odd::Empty:
            WriteFile(path, "");
            return true;
    }
    return false;
}

std::map<std::string, std::string> SnapshotEntries(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        const auto status = entry.symlink_status();
        if (fs::is_regular_file(status) && entry.file_size() < (std::uintmax_t{1} << 24)) {
            const Bytes bytes = ReadFile(entry.path());
            out[name] = std::string(bytes.begin(), bytes.end());
        } else {
            out[name] = "type " + std::to_string(static_cast<int>(status.type())) +
                        (fs::is_regular_file(status) ? " size " + std::to_string(entry.file_size()) : "");
        }
    }
    return out;
}

}  // namespace vk::test
