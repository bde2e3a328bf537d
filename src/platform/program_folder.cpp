#include "platform/program_folder.h"

#include <QStandardPaths>
#include <system_error>

namespace vk::platform {

std::filesystem::path ChooseProgramFolder(const std::optional<std::string>& commandLine,
                                          const std::optional<std::string>& environment,
                                          const std::filesystem::path& standard) {
    if (commandLine && !commandLine->empty()) return std::filesystem::path(*commandLine);
    if (environment && !environment->empty()) return std::filesystem::path(*environment);
    return standard;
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
