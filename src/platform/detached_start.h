// Starting a program without waiting for it (the companion tools and the
// ship viewer), with an argument list and a working folder. Tests install a
// starter that records the starts instead.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vk::platform {

struct DetachedStart {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::filesystem::path folder;  // the working folder
};

using DetachedStarter = std::function<bool(const DetachedStart&)>;

// Installs a starter; an empty one restores the real one. Returns the previous.
DetachedStarter SetDetachedStarter(DetachedStarter starter);

// Starts the program; false when it could not be started.
bool StartDetached(const DetachedStart& start);

}  // namespace vk::platform
