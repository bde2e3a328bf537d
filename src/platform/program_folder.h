// Where the program keeps its files (ProgramFolder): the folder given on the
// command line with --program-folder, else the one in the environment
// variable VORKAND_PROGRAM_FOLDER, else the user's application-data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vk::platform {

inline constexpr const char* kProgramFolderVariable = "VORKAND_PROGRAM_FOLDER";

// The folder to use: the first non-empty of the command-line choice, the
// environment's and the standard one, by its whole path (a relative choice
// is taken from the current folder).
std::filesystem::path ChooseProgramFolder(const std::optional<std::string>& commandLine,
                                          const std::optional<std::string>& environment,
                                          const std::filesystem::path& standard);

// The platform's per-user application-data folder for this program.
std::filesystem::path StandardProgramFolder();

// Creates the folder when missing; the error text when it cannot be made.
std::optional<std::string> EnsureFolder(const std::filesystem::path& folder);

}  // namespace vk::platform
