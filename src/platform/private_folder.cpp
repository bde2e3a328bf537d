#include "platform/private_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace vk::platform {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kOwnerOnly = 0700;
constexpr std::size_t kUnforeseenLength = 6;  // the XXXXXX that mkdtemp fills in

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// `variable`'s value when it is an absolute path (without trailing
// slashes), else empty.
std::string AbsoluteVariable(const char* variable) {
    const char* value = std::getenv(variable);
    std::string path = value && IsAbsolute(value) ? std::string(value) : std::string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// $HOME, else the user's home folder in the user database; empty without
// either.
std::string HomeFolder() {
    if (std::string home = AbsoluteVariable("HOME"); !home.empty()) return home;
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry && entry->pw_dir && IsAbsolute(entry->pw_dir)) return entry->pw_dir;
    return {};
}

// `path` with the links and dots in the part that exists resolved.
std::optional<fs::path> ResolvedPath(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::path(path), error);
    if (error) return std::nullopt;
    return resolved;
}

// Why a user other than this one (and the system) could put something into
// `folder` or take out what is there; empty when none can. Only the owner
// of an entry may move it out of a sticky folder.
std::string OpenFolderProblem(const fs::path& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return folder.string() + " does not exist";
    if (!S_ISDIR(info.st_mode)) return folder.string() + " is not a folder";
    if (info.st_uid != ::geteuid() && info.st_uid != 0) return folder.string() + " belongs to another user";
    if ((info.st_mode & 022) != 0 && (info.st_mode & S_ISVTX) == 0) {
        return folder.string() + " may be changed by other users";
    }
    return {};
}

// Why some folder on the way to `folder` (a resolved path; `folder` itself
// included) is open to other users; empty when none is.
std::string OpenWayProblem(const fs::path& folder) {
    fs::path way;
    for (const fs::path& part : folder) {
        way /= part;
        if (std::string why = OpenFolderProblem(way); !why.empty()) return why;
    }
    return {};
}

// Makes `folder` with mode 0700 whatever the umask, when it is missing.
void MakeOwnFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), kOwnerOnly) == 0) ::chmod(folder.c_str(), kOwnerOnly);
}

// Why `folder` will not do for the program's sockets; empty when it will.
std::string UnusableProblem(const fs::path& folder) {
    if (!SocketFitsIn(folder.string())) return folder.string() + " is too long a path for a socket";
    if (std::string why = PrivateFolderProblem(folder.string()); !why.empty()) return why;
    return OpenWayProblem(folder.parent_path());
}

// The runtime folder, when it is a folder of this user's alone.
std::string RuntimeSocketFolder(const std::string& runtimeFolder, std::string& why) {
    std::string folder = runtimeFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!IsAbsolute(folder)) {
        why = "no runtime folder";
        return {};
    }
    const std::optional<fs::path> above = ResolvedPath(fs::path(folder).parent_path().string());
    why = above ? UnusableProblem(*above / fs::path(folder).filename()) : folder + " cannot be resolved";
    return why.empty() ? folder : std::string();
}

// "<stateFolder>/vorkand", made as the folders missing on the way to it are.
std::string StateSocketFolder(const std::string& stateFolder, std::string& why) {
    const std::optional<fs::path> above = IsAbsolute(stateFolder) ? ResolvedPath(stateFolder) : std::nullopt;
    if (!above) {
        why = "no home folder";
        return {};
    }
    const fs::path folder = *above / "vorkand";
    if (!SocketFitsIn(folder.string())) {
        why = folder.string() + " is too long a path for a socket";
        return {};
    }
    // Nothing is made below a folder that another user could change.
    fs::path way;
    for (const fs::path& part : above->relative_path()) {
        way = way.empty() ? above->root_path() / part : way / part;
        MakeOwnFolder(way);
        why = OpenFolderProblem(way);
        if (!why.empty()) return {};
    }
    MakeOwnFolder(folder);
    why = UnusableProblem(folder);
    return why.empty() ? folder.string() : std::string();
}

// The folder of this user's alone named "<prefix>XXXXXX" in `temp` that
// comes first by name, if any.
std::optional<fs::path> FirstOwnFolder(const fs::path& temp, const std::string& prefix) {
    std::vector<fs::path> own;
    std::error_code error;
    for (fs::directory_iterator entry(temp, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.size() != prefix.size() + kUnforeseenLength || !name.starts_with(prefix)) continue;
        if (PrivateFolderProblem(entry->path().string()).empty()) own.push_back(entry->path());
    }
    if (own.empty()) return std::nullopt;
    return *std::min_element(own.begin(), own.end());
}

// A folder "vorkand-<uid>-XXXXXX" of this user's alone in `tempFolder`:
// the one found first, else a new one.
std::string OwnFolderIn(const std::string& tempFolder, std::string& why) {
    const std::optional<fs::path> temp = ResolvedPath(tempFolder);
    const std::string prefix = "vorkand-" + std::to_string(::geteuid()) + "-";
    if (!temp || !SocketFitsIn((*temp / (prefix + std::string(kUnforeseenLength, 'X'))).string())) {
        why = tempFolder + " is too long a path for a socket";
        return {};
    }
    why = OpenWayProblem(*temp);
    if (!why.empty()) return {};
    if (const std::optional<fs::path> found = FirstOwnFolder(*temp, prefix)) return found->string();
    std::string made = (*temp / (prefix + std::string(kUnforeseenLength, 'X'))).string();
    if (::mkdtemp(made.data()) == nullptr) {
        why = "cannot make a folder in " + temp->string() + ": " + std::strerror(errno);
        return {};
    }
    ::chmod(made.c_str(), kOwnerOnly);
    why = UnusableProblem(made);
    return why.empty() ? made : std::string();
}

// OwnFolderIn the temporary folder, else in /tmp.
std::string TempSocketFolder(const std::string& tempFolder, std::string& why) {
    std::string folder = OwnFolderIn(tempFolder, why);
    if (!folder.empty() || tempFolder == "/tmp") return folder;
    std::string whyNot;
    folder = OwnFolderIn("/tmp", whyNot);
    if (folder.empty()) why += "; " + whyNot;
    return folder;
}

}  // namespace

SocketPlaces SocketPlacesFromEnvironment() {
    SocketPlaces places;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) places.runtimeFolder = runtime;
    places.stateFolder = AbsoluteVariable("XDG_STATE_HOME");
    if (places.stateFolder.empty()) {
        const std::string home = HomeFolder();
        if (!home.empty()) places.stateFolder = (fs::path(home) / ".local" / "state").string();
    }
    places.tempFolder = AbsoluteVariable("TMPDIR");
    if (places.tempFolder.empty()) places.tempFolder = "/tmp";
    return places;
}

bool SocketFitsIn(const std::string& folder) {
    return folder.size() + 1 + kLongestSocketName < sizeof(sockaddr_un{}.sun_path);
}

std::string PrivateFolderProblem(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return folder + " does not exist";
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    if (info.st_uid != ::geteuid()) return folder + " belongs to another user";
    if ((info.st_mode & 077) != 0) return folder + " may be entered by other users";
    return {};
}

std::string PrivateSocketFolder(const SocketPlaces& places, std::string* problem) {
    std::string reasons;
    for (const auto& [choose, given] : {std::pair{&RuntimeSocketFolder, &places.runtimeFolder},
                                        std::pair{&StateSocketFolder, &places.stateFolder},
                                        std::pair{&TempSocketFolder, &places.tempFolder}}) {
        std::string why;
        std::string folder = choose(*given, why);
        if (!folder.empty()) return folder;
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    if (problem) *problem = std::move(reasons);
    return {};
}

std::string SocketFolder(std::string* problem) { return PrivateSocketFolder(SocketPlacesFromEnvironment(), problem); }

}  // namespace vk::platform
