// Whether the program can reach a display before the window system is set
// up (which would otherwise abort with several lines of its own).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vk::platform {

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The line to print when no display can be reached, nothing when one can or
// when the platform is chosen on the command line ("-platform").
std::optional<std::string> MissingDisplay(int argc, char** argv, const EnvironmentLookup& environment);

// The process environment.
std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace vk::platform
