#include "platform/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vk::platform {

std::string PrivateFolderProblem(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return folder + " does not exist";
    if (!S_ISDIR(info.st_mode)) return folder + " is not a folder";
    if (info.st_uid != ::geteuid()) return folder + " belongs to another user";
    if ((info.st_mode & 077) != 0) return folder + " may be entered by other users";
    return {};
}

std::string PrivateTempFolder(const std::string& tempFolder, std::string* problem) {
    const std::string folder = tempFolder + "/vorkand-" + std::to_string(::geteuid());
    ::mkdir(folder.c_str(), 0700);  // fails harmlessly when something stands there already
    std::string why = PrivateFolderProblem(folder);
    if (why.empty()) return folder;
    if (problem) *problem = std::move(why);
    return {};
}

std::string PrivateSocketFolder(const std::string& runtimeFolder, const std::string& tempFolder, std::string* problem) {
    if (!runtimeFolder.empty() && PrivateFolderProblem(runtimeFolder).empty()) return runtimeFolder;
    return PrivateTempFolder(tempFolder, problem);
}

}  // namespace vk::platform
