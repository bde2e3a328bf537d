#include "platform/program_folder.h"

#include <QStandardPaths>
#include <system_error>

namespace vk::platform {

namespace {

// The folder by its whole path from the root, so that every file the
// program names in a message is named whole, whatever the folder the
// program was started from.
std::filesystem::path WholePath(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(folder, error);
    return error ? folder : whole.lexically_normal();
}

}  // namespace

std::filesystem::path ChooseProgramFolder(const std::optional<std::string>& commandLine,
                                          const std::optional<std::string>& environment,
                                          const std::filesystem::path& standard) {
    if (commandLine && !commandLine->empty()) return WholePath(*commandLine);
    if (environment && !environment->empty()) return WholePath(*environment);
    return standard.empty() ? standard : WholePath(standard);
}

std::filesystem::path StandardProgramFolder() {
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}

std::optional<std::string> EnsureFolder(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty()) return std::string("no program folder given");
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot create " + folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + " is not a folder";
    return std::nullopt;
}

}  // namespace vk::platform
