// Writes a game status file GEN<n>.DAT with a timestamp and turn number,
// the rest zero, as the work folder of a game slot holds it.
#pragma once

#include <filesystem>
#include <string>

namespace vk::test {

void WriteGenFile(const std::filesystem::path& folder, int race, const std::string& timestamp, int turn);

}  // namespace vk::test
