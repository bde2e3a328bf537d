/*
 * Judges from the arguments and the environment alone whether a display is named, without
 * connecting to one. A platform option on the command line settles it first, then the list in
 * QT_QPA_PLATFORM, and only without such a list the two display variables.
 */
#include "platform/display_check.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

namespace vk::platform {
namespace {

bool IsSet(const EnvironmentLookup& environment, const char* name) {
    const auto value = environment(name);
    return value && !value->empty();
}

// A window system platform that needs a display server and finds one, or one
// that needs none (offscreen, framebuffer, VNC ...).
bool PlatformReachable(std::string_view platform, const EnvironmentLookup& environment) {
    // Matched by prefix, so that variants such as wayland-egl need the same variable as their
    // family.
    if (platform.rfind("xcb", 0) == 0) return IsSet(environment, "DISPLAY");
    if (platform.rfind("wayland", 0) == 0) return IsSet(environment, "WAYLAND_DISPLAY");
    return !platform.empty();
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> MissingDisplay(int argc, char** argv, const EnvironmentLookup& environment) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") return std::nullopt;
    }
    const auto chosen = environment("QT_QPA_PLATFORM");
    if (chosen && !chosen->empty()) {
        std::stringstream platforms(*chosen);
        // One reachable entry is enough: with "wayland;xcb" and only DISPLAY set, wayland fails
        // and xcb passes.
        for (std::string platform; std::getline(platforms, platform, ';');) {
            if (PlatformReachable(platform, environment)) return std::nullopt;
        }
    } else if (IsSet(environment, "DISPLAY") || IsSet(environment, "WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "vorkand: no display found; set DISPLAY or WAYLAND_DISPLAY to a running display "
           "(or QT_QPA_PLATFORM=offscreen to run without one).";
}

}  // namespace vk::platform
